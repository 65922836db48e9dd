// The registry of asset loaders by type.
//
// A loader turns the bytes of one file (from the built-in store or a bundle entry) into an asset
// of one type. Loaders are registered for file extensions; a load asks for an extension and a
// type, and gets the first loader whose product is that type (or derives from it). A request for
// the base Asset takes the extension's primary loader (the last one registered as primary), else
// its first. The main registry starts with the text loader; other modules register theirs at
// start-up (templates and scenes, textures, clips, fonts, materials).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ascii.h"
#include "engine/platform/asset.h"

namespace Engine {

/// What a loader gets: the asset's name and path, the file extension (lower case, no dot) and
/// the whole content.
struct AssetSource {
    std::string_view name;
    std::string_view path;
    std::string_view extension;
    std::string_view bytes;
};

using AssetLoaderFn = std::function<std::shared_ptr<Asset>(const AssetSource&)>;

class AssetLoaderRegistry {
public:
    struct Loader {
        const AssetType* produces;
        std::vector<std::string> extensions;
        AssetLoaderFn load;
        bool primary;
    };

    /// A registry with the text loader (txt, json, bytes, csv, xml, yaml, yml, md).
    AssetLoaderRegistry();

    /// Registers a loader of assets of type `produces` for the given extensions (no dot).
    void Register(const AssetType& produces, std::vector<std::string> extensions,
                  AssetLoaderFn load, bool primary = false);
    template <class T, class Fn>
    void Register(std::vector<std::string> extensions, Fn load, bool primary = false) {
        Register(
            AssetTypeOf<T>(), std::move(extensions),
            [load = std::move(load)](const AssetSource& s) -> std::shared_ptr<Asset> {
                return load(s);
            },
            primary);
    }

    /// The loader for files of `extension` whose product is a `requested`, or null.
    const Loader* Find(std::string_view extension, const AssetType& requested) const;
    /// True when some loader reads files of `extension`.
    bool HandlesExtension(std::string_view extension) const;

    /// Loads `source` as a `requested`: null when no loader fits; a loader's error propagates.
    /// The asset is named after source.name.
    std::shared_ptr<const Asset> Load(const AssetSource& source, const AssetType& requested) const;

    /// The registry the built-in store and bundles use unless given another.
    static AssetLoaderRegistry& Main();

private:
    std::vector<Loader> loaders_;
};

}  // namespace Engine
