// Writes downloaded-patch files as the resource loader reads them: one bundle
// per asset path, named after the path with "/" -> "_!_", holding the asset
// under the path's last part. The patch tool and tests use it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ZPlugin::Update {

struct PatchWriter {
    /// The bytes of a patch for `resourcePath` whose content is `bytes` of the
    /// loader type `type` ("json", "txt", "png", ...).
    static std::string Build(std::string_view resourcePath, std::string_view type,
                             std::string_view bytes);
    /// Writes the patch for `resourcePath` from `source` (typed by its
    /// extension) into `folder`, atomically; returns the patch file's path.
    /// Raises std::invalid_argument for an unusable path, Engine::FileError.
    static std::filesystem::path Write(const std::filesystem::path& folder,
                                       std::string_view resourcePath,
                                       const std::filesystem::path& source);
};

}  // namespace ZPlugin::Update
