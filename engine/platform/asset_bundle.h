// Asset bundles: our own container of named assets and scenes (layout in bundle_format.h).
//
// A bundle is opened from bytes (a downloaded patch file read whole), checked completely at
// open (every bound, every name, no duplicates), and then hands out its assets by name and type
// through the same loaders as the built-in store. Unload() drops the bundle's bytes; assets
// already taken from it stay alive, as they are shared values. Malformed input raises
// BundleFormatError with a clear reason and nothing else happens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/asset.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/platform/bundle_format.h"
#include "engine/platform/load_queue.h"

namespace Engine {

/// Bytes that are not a valid bundle.
class BundleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetBundle;

/// An asynchronous bundle open.
class BundleRequest : public AsyncLoad {
public:
    /// The bundle, or null when the bytes were not one (Error() says why).
    const std::shared_ptr<AssetBundle>& GetBundle() const { return bundle_; }
    void Complete(std::shared_ptr<AssetBundle> bundle, std::string error) {
        bundle_ = std::move(bundle);
        Finish(std::move(error));
    }

private:
    std::shared_ptr<AssetBundle> bundle_;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    struct Record {
        BundleFormat::Kind kind;
        std::string type;
        std::string name;
        std::uint64_t offset;
        std::uint64_t size;
    };

    /// Opens a bundle from bytes (copied); raises BundleFormatError.
    static std::shared_ptr<AssetBundle> LoadFromMemory(
        std::string_view bytes, const AssetLoaderRegistry& loaders = AssetLoaderRegistry::Main());
    /// The same at the next LoadQueue::Poll; `onDone` (if any) gets the bundle or null.
    static std::shared_ptr<BundleRequest> LoadFromMemoryAsync(
        std::string bytes, std::function<void(std::shared_ptr<AssetBundle>)> onDone = {},
        const AssetLoaderRegistry& loaders = AssetLoaderRegistry::Main(),
        LoadQueue& queue = LoadQueue::Main());

    /// The asset of that name (ASCII case ignored) if it is a `type`, else null. A content that
    /// its loader cannot read raises the loader's error; after Unload raises std::logic_error.
    std::shared_ptr<const Asset> LoadAsset(std::string_view name, const AssetType& type) const;
    template <class T>
    std::shared_ptr<const T> LoadAsset(std::string_view name) const {
        return std::static_pointer_cast<const T>(LoadAsset(name, AssetTypeOf<T>()));
    }
    /// The same at the next Poll; `onDone` (if any) gets the result.
    std::shared_ptr<AssetRequest> LoadAssetAsync(
        std::string_view name, const AssetType& type,
        std::function<void(std::shared_ptr<const Asset>)> onDone = {},
        LoadQueue& queue = LoadQueue::Main());

    /// True when the bundle has an asset of that name.
    bool Contains(std::string_view name) const;
    /// The asset names, in file order.
    std::vector<std::string> GetAllAssetNames() const;
    /// The scene paths, in file order.
    std::vector<std::string> GetAllScenePaths() const;
    /// A scene's content, for the scene loader; an empty view when there is no such
    /// scene. Valid until Unload.
    std::string_view SceneData(std::string_view path) const;

    /// Drops the bundle's bytes; assets taken from it stay valid.
    void Unload();
    bool IsUnloaded() const { return unloaded_; }

    /// Every record, in file order.
    const std::vector<Record>& Records() const { return records_; }
    /// A record's raw content (tools); valid until Unload.
    std::string_view Content(const Record& r) const;

private:
    AssetBundle(std::string bytes, const AssetLoaderRegistry& loaders);
    const Record* Find(BundleFormat::Kind kind, std::string_view name) const;

    std::string bytes_;
    std::size_t dataStart_ = 0;
    std::vector<Record> records_;
    const AssetLoaderRegistry& loaders_;
    bool unloaded_ = false;
};

}  // namespace Engine
