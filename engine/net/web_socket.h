// A WebSocket client connection (ws and wss) with an I/O thread of its own.
//
// Each object is one connection: `Connect` once, send text, `Close`; to reconnect, make a new
// object. Events are raised on the I/O thread, in this order: opened, then messages, then
// closed, exactly once, whatever ended the connection; an error event comes before the closed
// event when a failure ended it. Handlers only hand the event over (to a locked queue, say) and
// never wait on the main thread. Unsubscribing is synchronous: once `Unsubscribe` returns, the
// handler does not run and will not start (it may unsubscribe itself from inside). Sends are
// queued in order with one write outstanding; text sent while connecting goes out once open.
// TLS peers and host names are verified. The worker never logs: it reports through events.
// The destructor stops the thread and never joins from the I/O thread itself, so a handler may
// destroy its own connection.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

struct WebSocketOptions {
    /// Seconds from `Connect` to the end of the opening handshake (real time, on the I/O thread).
    double connectTimeoutSeconds = 10;
    /// PEM file of trusted authorities for wss; empty for the system's store.
    std::string certificateAuthorityFile;
    /// The largest incoming message in bytes; a bigger one closes the connection with 1009
    /// (an error, then the closed event). 0 keeps the library's limit (16 MiB).
    std::size_t maxMessageBytes = 0;
};

class WebSocket {
public:
    enum class State { Idle, Connecting, Open, Closing, Closed };
    using Token = std::uint64_t;

    /// Code given to the closed event when the connection ended without a close frame.
    static constexpr int kAbnormalClosure = 1006;
    /// Error text when the opening handshake took longer than the connect time-out.
    static constexpr const char* kConnectTimeoutError = "WebSocket connect timed out";

    /// Throws std::invalid_argument unless `url` is a ws:// or wss:// address with a host.
    explicit WebSocket(std::string url, WebSocketOptions options = {});
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // --- events (raised on the I/O thread)
    Token OnOpen(std::function<void()> handler);
    Token OnMessage(std::function<void(const std::string& text)> handler);
    Token OnClose(std::function<void(int code, const std::string& reason)> handler);
    Token OnError(std::function<void(const std::string& error)> handler);
    void Unsubscribe(Token token);

    // --- actions (from any thread)
    /// Starts the connection; a second call throws std::logic_error.
    void Connect();
    /// Queues one text message; false (and dropped) once closing or closed.
    bool Send(std::string text);
    /// Starts the closing handshake (or abandons a connection still being made). Throws
    /// std::invalid_argument for a code a peer may not be sent or a reason over 123 bytes.
    void Close(int code = 1000, std::string reason = {});

    State GetState() const;
    const std::string& Url() const { return url_; }
    /// A number unique to this connection object in the process, increasing with creation.
    std::uint64_t Generation() const { return generation_; }

    struct Impl;

private:
    std::string url_;
    std::uint64_t generation_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace Engine
