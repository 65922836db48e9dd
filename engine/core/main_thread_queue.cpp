/*
 * Collects actions from any thread and runs them in batches on the main thread. Drain swaps the
 * pending list out under the lock and runs it unlocked, so an action can call Post without
 * deadlocking.
 */
#include "engine/core/main_thread_queue.h"

#include "engine/core/dispatch.h"

namespace Engine {

MainThreadQueue& MainThreadQueue::Get() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(action));
}

std::size_t MainThreadQueue::Drain() {
    if (inDrain_) return 0;  // an action draining again waits for the next frame
    inDrain_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        draining_.swap(queue_);
    }
    DispatchScope scope;
    for (auto& action : draining_)
        Guarded(action);
    std::size_t n = draining_.size();
    draining_.clear();
    inDrain_ = false;
    return n;
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

// Leaves draining_ alone: called from a running action, it drops newly posted work, but the rest
// of the current batch still runs.
void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

}  // namespace Engine
