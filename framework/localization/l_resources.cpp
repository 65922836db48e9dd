#include "framework/localization/l_resources.h"

#include "engine/platform/file_request.h"
#include "framework/localization/localization.h"
#include "framework/resources/u_resources.h"

namespace ZPlugin::Localization {

std::shared_ptr<const Engine::Asset> LResources::Load(std::string_view path,
                                                      const Engine::AssetType& type) {
    if (auto asset = Update::UResources::Load(Localization::ConvertAssetPath(path), type)) {
        return asset;
    }
    return Update::UResources::Load(path, type);
}

void LResources::LoadAsync(std::string_view path, const Engine::AssetType& type,
                           Update::AssetCallback onDone) {
    Update::UResources::LoadAsync(Localization::ConvertAssetPath(path), type,
                                  [plain = std::string(path), &type, onDone = std::move(onDone)](
                                      std::shared_ptr<const Engine::Asset> asset) mutable {
                                      if (asset) {
                                          if (onDone) onDone(std::move(asset));
                                          return;
                                      }
                                      Update::UResources::LoadAsync(plain, type, std::move(onDone));
                                  });
}

std::shared_ptr<Engine::FileRequest> LResources::LoadStreamingAsset(std::string_view path) {
    auto request = Update::UResources::LoadStreamingAsset(Localization::ConvertAssetPath(path));
    if (!request->Error().empty()) return Update::UResources::LoadStreamingAsset(path);
    return request;
}

void LResources::LoadStreamingAssetAsync(std::string_view path,
                                         Update::FileRequestCallback onDone) {
    Update::UResources::LoadStreamingAssetAsync(
        Localization::ConvertAssetPath(path),
        [plain = std::string(path),
         onDone = std::move(onDone)](std::shared_ptr<Engine::FileRequest> request) mutable {
            if (request->Error().empty()) {
                if (onDone) onDone(std::move(request));
                return;
            }
            Update::UResources::LoadStreamingAssetAsync(plain, std::move(onDone));
        });
}

std::optional<std::filesystem::path> LResources::ReqFile(std::string_view path) {
    if (auto file = Update::UResources::ReqFile(Localization::ConvertAssetPath(path))) return file;
    return Update::UResources::ReqFile(path);
}

}  // namespace ZPlugin::Localization
