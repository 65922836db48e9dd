// The one asset entry point of game code: a downloaded patch file first,
// then the built-in store (see ResManager).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "framework/resources/res_manager.h"
#include "framework/resources/typed_loads.h"
#include "framework/resources/url_file_cache.h"

namespace ZPlugin::Update {

// Forwards asset, scene and streaming calls to the ResManager instance, which Ins() creates on
// first use, and URL calls to UrlFileCache, which needs no instance. The by-type Load and
// LoadAsync are the two operations that TypedLoads builds its shorter forms on. Declaring them
// here hides the base overloads of the same name, so the using lines are needed to keep Load(path)
// and Load<T>(path) callable.
struct UResources : TypedLoads<UResources> {
    using TypedLoads::Load;
    using TypedLoads::LoadAsync;

    static std::shared_ptr<const Engine::Asset> Load(std::string_view path,
                                                     const Engine::AssetType& type) {
        return ResManager::Ins().Load(path, type);
    }
    static void LoadAsync(std::string_view path, const Engine::AssetType& type,
                          AssetCallback onDone) {
        // onDone may run before this returns, when the asset is already cached.
        ResManager::Ins().LoadAsync(path, type, std::move(onDone));
    }

    /// Blocking streaming-asset read; the returned request is done.
    static std::shared_ptr<Engine::FileRequest> LoadStreamingAsset(std::string_view path) {
        return ResManager::Ins().LoadStreamingAsset(path);
    }
    static void LoadStreamingAssetAsync(std::string_view path, FileRequestCallback onDone) {
        ResManager::Ins().LoadStreamingAssetAsync(path, std::move(onDone));
    }

    /// The URL file cache (see url_file_cache.h).
    static std::shared_ptr<CachedUrlRequest> LoadAsset(std::string_view dir, std::string_view url) {
        return UrlFileCache::LoadAsset(dir, url);
    }
    // With maxBytes at 0 a cached file of any size is accepted; otherwise a larger one is answered
    // with an error.
    static void LoadAssetAsync(std::string_view dir, std::string_view url, CachedUrlCallback onDone,
                               double timeout = 0, std::uint64_t maxBytes = 0) {
        UrlFileCache::LoadAssetAsync(dir, url, std::move(onDone), timeout, maxBytes);
    }
    static bool SaveAsset(std::string_view dir, std::string_view url, const CachedUrlRequest& www) {
        return UrlFileCache::SaveAsset(dir, url, www);
    }
    static bool RemoveAsset(std::string_view dir, std::string_view url) {
        return UrlFileCache::RemoveAsset(dir, url);
    }

    /// The downloaded file named exactly `path` (no "_!_" conversion).
    static std::optional<std::filesystem::path> ReqFile(std::string_view path) {
        return ResManager::Ins().ReqFile(path);
    }
    static bool ReqScene(std::string_view path) { return ResManager::Ins().ReqScene(path); }
    static void ReqSceneAsync(std::string_view path, SceneCallback onDone) {
        // onDone runs inside this call when the scene's bundle is already kept or no downloaded
        // file has that name.
        ResManager::Ins().ReqSceneAsync(path, std::move(onDone));
    }
};

}  // namespace ZPlugin::Update
