// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread for one test.
// Handlers that must hold a response back wait on `Gate`, which the server opens before it
// stops, so no handler outlives the test.
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Engine::Testing {

/// A latch that handlers wait on until the test (or the server's shutdown) opens it.
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

inline std::string TestDataPath(const std::string& name) {
    return std::string(PARKING_SOURCE_DIR) + "/tests/engine/net/data/" + name;
}

class LoopbackHttpServer {
public:
    /// Plain HTTP, or HTTPS with the test certificate for 127.0.0.1 and localhost.
    explicit LoopbackHttpServer(bool tls = false) {
        if (tls) {
            server_ = std::make_unique<httplib::SSLServer>(TestDataPath("server.pem").c_str(),
                                                           TestDataPath("server.key").c_str());
        } else {
            server_ = std::make_unique<httplib::Server>();
        }
        server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
        // One exchange per connection: no worker waits on an idle keep-alive socket.
        server_->set_keep_alive_max_count(1);
    }
    ~LoopbackHttpServer() { Stop(); }

    httplib::Server& operator*() { return *server_; }
    httplib::Server* operator->() { return server_.get(); }

    /// Binds and serves; returns the base address ("http://127.0.0.1:port"). The socket listens
    /// once this returns, so clients may connect at once. It also returns only once the serving
    /// loop runs: a `stop()` before that point does nothing, and the loop would then never end.
    std::string Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_->listen_after_bind();
            ended_ = true;
        });
        while (!server_->is_running() && !ended_)
            std::this_thread::yield();
        return Base();
    }
    std::string Base() const {
        return std::string(dynamic_cast<httplib::SSLServer*>(server_.get()) ? "https" : "http") +
               "://127.0.0.1:" + std::to_string(port_);
    }
    int Port() const { return port_; }

    /// Handlers hold their answers back on this until the test or Stop opens it.
    Gate& Hold() { return hold_; }

    void Stop() {
        hold_.Open();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> ended_{false};
    Gate hold_;
};

}  // namespace Engine::Testing
