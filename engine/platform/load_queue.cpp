/*
 * Holds load jobs until Poll runs them in order on the calling thread; an asset load is such a
 * job, wrapped to fill its request and then call back.
 */
#include "engine/platform/load_queue.h"

#include <exception>

#include "engine/core/log.h"

namespace Engine {

void LoadQueue::Enqueue(std::function<void()> job) {
    jobs_.push_back(std::move(job));
}

std::shared_ptr<AssetRequest> LoadQueue::EnqueueAssetLoad(
    std::function<std::shared_ptr<const Asset>()> load,
    std::function<void(std::shared_ptr<const Asset>)> onDone) {
    auto request = std::make_shared<AssetRequest>();
    Enqueue([request, load = std::move(load), onDone = std::move(onDone)] {
        std::shared_ptr<const Asset> asset;
        std::string error;
        try {
            asset = load();
        } catch (const std::exception& e) {
            Log::Exception(e);
            error = e.what();
        }
        // The request is completed before the callback, so onDone already sees it done.
        request->Complete(asset, std::move(error));
        if (onDone) onDone(asset);
    });
    return request;
}

void LoadQueue::Poll() {
    std::deque<std::function<void()>> due;
    // Jobs that queue further jobs push onto the emptied jobs_, not the deque being walked, whose
    // iterators would be invalidated.
    due.swap(jobs_);
    for (auto& job : due) {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

LoadQueue& LoadQueue::Main() {
    static LoadQueue queue;
    return queue;
}

}  // namespace Engine
