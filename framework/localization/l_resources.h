// Localized resource loads: the current language's folder first ("de/" +
// path), then the plain path, both through UResources (so patches apply to
// either). With the language unkonwn both tries ask for the same path.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "framework/resources/res_manager.h"
#include "framework/resources/typed_loads.h"

namespace ZPlugin::Localization {

struct LResources : Update::TypedLoads<LResources> {
    using TypedLoads::Load;
    using TypedLoads::LoadAsync;

    static std::shared_ptr<const Engine::Asset> Load(std::string_view path,
                                                     const Engine::AssetType& type);
    /// The language path's load; when that gives nothing, the plain path's.
    static void LoadAsync(std::string_view path, const Engine::AssetType& type,
                          Update::AssetCallback onDone);

    /// The streaming asset at the language path; when that read has an error,
    /// the plain path's read instead.
    static std::shared_ptr<Engine::FileRequest> LoadStreamingAsset(std::string_view path);
    static void LoadStreamingAssetAsync(std::string_view path, Update::FileRequestCallback onDone);

    /// The downloaded file of the language path, else of the plain path.
    static std::optional<std::filesystem::path> ReqFile(std::string_view path);
};

}  // namespace ZPlugin::Localization
