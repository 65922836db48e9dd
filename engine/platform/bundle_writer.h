// Writes asset bundles (layout in bundle_format.h): the patch tools, test fixtures and fuzz
// seeds make their bundles with it. Records keep the order they were added in, so the same
// inputs always give the same bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/bundle_format.h"

namespace Engine {

class BundleWriter {
public:
    /// Adds an asset: its name, its content type (the loader's extension: "json", "png", ...)
    /// and its bytes. A bad name or type, or a name already added, raises std::invalid_argument.
    BundleWriter& AddAsset(std::string_view name, std::string_view type, std::string_view bytes);
    /// Adds a scene by its path ("Scenes/Level_5.json"), with its content type and bytes.
    BundleWriter& AddScene(std::string_view path, std::string_view type, std::string_view bytes);
    /// The bundle's bytes.
    std::string Build() const;

private:
    struct Entry {
        BundleFormat::Kind kind;
        std::string type;
        std::string name;
        std::string bytes;
    };
    BundleWriter& Add(BundleFormat::Kind kind, std::string_view name, std::string_view type,
                      std::string_view bytes);
    std::vector<Entry> entries_;
};

}  // namespace Engine
