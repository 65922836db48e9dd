// The built-in asset store: the files under assets/Resources/, loaded by resource path and type.
//
// A resource path is the file's path below the root without its extension ("UI/GameBoard" for
// UI/GameBoard.json); it names one asset, and it is looked up ignoring ASCII letter case (the
// data spells some names in two ways). CaseCollisions() lists shipped files that would clash
// that way; a test keeps the shipped folder free of them. The file's extension chooses its loader
// from the registry, and the asked-for type must be the loader's product or a base of it;
// otherwise the load gives nothing. Loads of the same file and type share one asset while anyone
// holds it. This store never sees downloaded patches: the patch overlay sits above it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/asset.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/platform/load_queue.h"

namespace Engine {

class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root,
                        const AssetLoaderRegistry& loaders = AssetLoaderRegistry::Main(),
                        LoadQueue& queue = LoadQueue::Main());
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    /// The asset at `path` if it is a `type`, else null (missing, or of another type). A file that
    /// its loader cannot read raises the loader's error.
    std::shared_ptr<const Asset> Load(std::string_view path, const AssetType& type) const;
    std::shared_ptr<const Asset> Load(std::string_view path) const {
        return Load(path, AssetTypeOf<Asset>());
    }
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) const {
        return std::static_pointer_cast<const T>(Load(path, AssetTypeOf<T>()));
    }

    /// The same load, completed at the next LoadQueue::Poll; `onDone` (if any) then gets the
    /// result. A loader's error is logged and completes the request with null and the error; so
    /// does a store destroyed before the queue got to the load.
    std::shared_ptr<AssetRequest> LoadAsync(
        std::string_view path, const AssetType& type,
        std::function<void(std::shared_ptr<const Asset>)> onDone = {}) const;
    template <class T>
    std::shared_ptr<AssetRequest> LoadAsync(std::string_view path,
                                            std::function<void(std::shared_ptr<const T>)> onDone) {
        return LoadAsync(path, AssetTypeOf<T>(),
                         [onDone = std::move(onDone)](std::shared_ptr<const Asset> a) {
                             if (onDone) onDone(std::static_pointer_cast<const T>(a));
                         });
    }

    /// True when some file has this resource path.
    bool Contains(std::string_view path) const;
    /// The file that `path` names, relative to the root ("UI/GameBoard.json"), or empty.
    std::string FileOf(std::string_view path) const;
    /// Every resource path, sorted.
    std::vector<std::string> Paths() const;
    /// Groups of files whose resource paths differ only in ASCII case (or only in extension).
    std::vector<std::vector<std::string>> CaseCollisions() const;
    /// Reads the folder again (tests; the shipped folder does not change at run time).
    void Rescan();

    const std::filesystem::path& Root() const { return root_; }

    /// The store over DataPaths::ResourcesPath().
    static AssetStore& Main();

private:
    void EnsureIndex() const;

    std::filesystem::path root_;
    const AssetLoaderRegistry& loaders_;
    LoadQueue& queue_;
    // Queued loads hold it weakly: the queue outlives stores made for one job.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    mutable bool indexed_ = false;
    // Lower-cased resource path -> files (relative, '/' separated), sorted.
    mutable std::map<std::string, std::vector<std::string>> index_;
    mutable std::map<std::pair<std::string, const AssetType*>, std::weak_ptr<const Asset>> cache_;
};

}  // namespace Engine
