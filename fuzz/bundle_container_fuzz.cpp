// Fuzzes the asset-bundle reader: any bytes either open as a bundle or raise BundleFormatError.
// An opened bundle must hand out every record, and writing its records again must give a bundle
// that reads back the same. Every asset record is also read as each kind of asset the game asks
// for, and every scene record built as a patched scene: a loader may refuse the content only
// with its documented error (fuzz/loader_errors.h). Seeds: fuzz/corpus/bundle_container_fuzz/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/asset_bundle.h"
#include "engine/platform/bundle_writer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/scene_types.h"
#include "engine/ui/font.h"
#include "framework/crypto/key_asset.h"
#include "framework/resources/atlas.h"
#include "fuzz/loader_errors.h"

namespace {

// Every type a load from a patch may ask for.
const Engine::AssetType* const kAskedTypes[] = {
    &Engine::AssetTypeOf<Engine::Asset>(),
    &Engine::AssetTypeOf<Engine::TextAsset>(),
    &Engine::AssetTypeOf<Engine::Texture2D>(),
    &Engine::AssetTypeOf<Engine::Sprite>(),
    &Engine::AssetTypeOf<Engine::SpriteAtlas>(),
    &Engine::AssetTypeOf<ZPlugin::Update::Atlas>(),
    &Engine::AssetTypeOf<Engine::Mesh>(),
    &Engine::AssetTypeOf<Engine::Material>(),
    &Engine::AssetTypeOf<Engine::AudioClip>(),
    &Engine::AssetTypeOf<Engine::SceneTemplate>(),
    &Engine::AssetTypeOf<Engine::UI::Font>(),
    &Engine::AssetTypeOf<ZPlugin::Security::DESKeyAsset>(),
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::PrepareWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<Engine::AssetBundle> bundle;
    try {
        bundle = Engine::AssetBundle::LoadFromMemory(bytes);
    } catch (const Engine::BundleFormatError&) {
        return 0;
    }
    Engine::BundleWriter writer;
    for (const auto& r : bundle->Records()) {
        if (r.kind == Engine::BundleFormat::Kind::Asset) {
            for (const Engine::AssetType* type : kAskedTypes) {
                FuzzSupport::ExpectLoaderErrorsOnly(r.type.c_str(), [&] {
                    auto asset = bundle->LoadAsset(r.name, *type);
                    if (asset && (asset->Name() != r.name || !asset->Type().IsA(*type)))
                        std::abort();
                    auto text = std::dynamic_pointer_cast<const Engine::TextAsset>(asset);
                    if (text && text->Size() != r.size) std::abort();
                });
            }
            writer.AddAsset(r.name, r.type, bundle->Content(r));
        } else {
            if (bundle->SceneData(r.name).size() != r.size) std::abort();
            FuzzSupport::ExpectOnly<Engine::SceneFormatError>("scene", [&] {
                auto built = Engine::SceneLoader::BuildText(bundle->SceneData(r.name),
                                                            Engine::DataSource::Patched, r.name);
                for (Engine::SceneObject* root : built.roots)
                    Engine::DisposeDormant(root);
            });
            writer.AddScene(r.name, r.type, bundle->SceneData(r.name));
        }
    }
    auto again = Engine::AssetBundle::LoadFromMemory(writer.Build());
    if (again->Records().size() != bundle->Records().size()) std::abort();
    for (std::size_t i = 0; i < again->Records().size(); ++i)
        if (again->Records()[i].name != bundle->Records()[i].name ||
            again->Records()[i].type != bundle->Records()[i].type ||
            again->Content(again->Records()[i]) != bundle->Content(bundle->Records()[i]))
            std::abort();
    bundle->Unload();
    return 0;
}
