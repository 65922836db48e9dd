// Asynchronous loads that complete on the main thread at one fixed point of the frame.
//
// An asynchronous asset, bundle or file load is queued and done by the next Poll(), which the
// frame calls once (with the web request polling and the main-thread queue); its completion runs
// there too. Loading itself also happens inside Poll, so results never depend on thread timing:
// a load started in frame N is complete, and its callback has run, after frame N's Poll when it
// was started before it, else after frame N+1's. Loads queued by a completion wait for the next
// Poll. Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/platform/asset.h"

namespace Engine {

/// A load in flight; routines wait for it (WaitFor) like for any other operation.
class AsyncLoad : public AsyncOperation {
public:
    /// True once the load finished (successfully or not) and its completion ran.
    bool isDone() const override { return done_; }
    /// Empty on success, else what went wrong.
    const std::string& Error() const { return error_; }

protected:
    void Finish(std::string error) {
        error_ = std::move(error);
        done_ = true;
    }

private:
    bool done_ = false;
    std::string error_;
};

/// An asynchronous asset load: the asset (null when there was none of the type asked for).
class AssetRequest : public AsyncLoad {
public:
    const std::shared_ptr<const Asset>& GetAsset() const { return asset_; }
    /// The asset as a T (InvalidCastError for another type).
    template <class T>
    std::shared_ptr<const T> As() const {
        return AssetCast<T>(asset_);
    }
    void Complete(std::shared_ptr<const Asset> asset, std::string error = {}) {
        asset_ = std::move(asset);
        Finish(std::move(error));
    }

private:
    std::shared_ptr<const Asset> asset_;
};

/// The queue of pending loads.
class LoadQueue {
public:
    /// Queues a job for the next Poll.
    void Enqueue(std::function<void()> job);
    /// Queues an asset load: `load` runs at the next Poll, its error (logged) or its result
    /// completes the request, then `onDone` (if any) gets the result, null on error.
    std::shared_ptr<AssetRequest> EnqueueAssetLoad(
        std::function<std::shared_ptr<const Asset>()> load,
        std::function<void(std::shared_ptr<const Asset>)> onDone);
    /// Runs every job queued before this call, in order. A job's exception is logged and the
    /// others go on.
    void Poll();
    /// Jobs waiting for a Poll.
    std::size_t Pending() const { return jobs_.size(); }
    /// The queue the frame polls.
    static LoadQueue& Main();

private:
    std::deque<std::function<void()>> jobs_;
};

}  // namespace Engine
