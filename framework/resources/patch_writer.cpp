/*
 * Packs one source file into a bundle holding a single asset and puts it in a folder under the
 * name ResManager::DownloadName gives for the resource path. Build makes the bytes alone; Write
 * adds the type, taken from the source's extension, and the file handling.
 */
#include "framework/resources/patch_writer.h"

#include <stdexcept>

#include "engine/platform/asset_loader_registry.h"
#include "engine/platform/bundle_writer.h"
#include "engine/platform/file_system.h"
#include "engine/platform/path_safety.h"
#include "framework/resources/res_manager.h"

namespace ZPlugin::Update {

std::string PatchWriter::Build(std::string_view resourcePath, std::string_view type,
                               std::string_view bytes) {
    const auto slash = resourcePath.rfind('/');
    // The asset is named by the part after the last slash: "UI/icon" gives "icon", "icon" stays as
    // it is, and "UI/" leaves nothing and is refused.
    const std::string_view name =
        slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
    if (name.empty()) {
        throw std::invalid_argument("resource path \"" + std::string(resourcePath) +
                                    "\" names no asset");
    }
    Engine::BundleWriter writer;
    writer.AddAsset(name, type, bytes);
    return writer.Build();
}

std::filesystem::path PatchWriter::Write(const std::filesystem::path& folder,
                                         std::string_view resourcePath,
                                         const std::filesystem::path& source) {
    std::string type = source.extension().string();
    // extension() keeps its dot, so ".PNG" becomes "PNG" here and "png" when passed to Build.
    if (!type.empty()) type.erase(0, 1);
    const std::string fileName = ResManager::DownloadName(resourcePath);
    // The file must land directly in the flat download folder.
    const std::filesystem::path target = Engine::PathSafety::ResolveChild(folder, fileName);
    const std::string bytes = Engine::FileSystem::ReadAllText(source);
    Engine::FileSystem::CreateDirectories(folder);
    Engine::FileSystem::AtomicReplace(target, Build(resourcePath, Engine::AsciiLower(type), bytes));
    return target;
}

}  // namespace ZPlugin::Update
