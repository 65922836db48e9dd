// The engine's one hand-over from other threads to the main thread: any thread posts an action,
// the frame drains the queue once (step 5), running each action under the dispatch guard in the
// order posted. Actions posted while draining run in the next frame's drain.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadQueue {
public:
    static MainThreadQueue& Get();

    /// Thread-safe.
    void Post(std::function<void()> action);
    /// Main thread: runs what was posted before the call. Returns how many ran.
    std::size_t Drain();
    /// Thread-safe.
    std::size_t pending() const;
    /// Drops everything pending (the application is being reset).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> draining_;
    bool inDrain_ = false;
};

}  // namespace Engine
