#include "framework/localization/l_resources.h"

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

std::optional<std::filesystem::path> LResources::ReqFile(std::string_view path) {
    if (auto file = Update::UResources::ReqFile(Localization::ConvertAssetPath(path))) return file;
    return Update::UResources::ReqFile(path);
}

}  // namespace ZPlugin::Localization
