// A proxy like the native bridge's: it only appends what the Java side sends to a locked
// queue, and records the thread it was called on; the test drains the queue on its own thread.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/native/native_side.h"

namespace Engine::Testing {

class RecordingProxy : public NativeProxy {
public:
    using NativeProxy::NativeProxy;

    NativeValue Invoke(const std::string& method, const NativeArgs& args) override {
        std::lock_guard lock(mutex_);
        std::string line;
        if (method == "onCallback") {
            line = "cb " + std::to_string(std::get<std::int32_t>(args.at(0))) + " " +
                   std::get<std::string>(args.at(1));
        } else {
            line = "event " + std::get<std::string>(args.at(0)) + " " +
                   std::get<std::string>(args.at(1));
        }
        queue_.push_back(line);
        threads_.push_back(std::this_thread::get_id());
        return {};
    }

    /// Takes everything queued so far, in order of arrival.
    std::vector<std::string> Drain() {
        std::lock_guard lock(mutex_);
        return std::exchange(queue_, {});
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> queue_;
    std::vector<std::thread::id> threads_;
};

}  // namespace Engine::Testing
