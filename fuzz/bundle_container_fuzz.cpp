// Fuzzes the asset-bundle reader: any bytes either open as a bundle or raise BundleFormatError.
// An opened bundle must hand out every record, and writing its records again must give a bundle
// that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/asset_bundle.h"
#include "engine/platform/bundle_writer.h"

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
            auto asset = bundle->LoadAsset(r.name, Engine::AssetTypeOf<Engine::Asset>());
            if (asset && asset->Name() != r.name) std::abort();
            auto text = bundle->LoadAsset<Engine::TextAsset>(r.name);
            if (text && text->Size() != r.size) std::abort();
            writer.AddAsset(r.name, r.type, bundle->Content(r));
        } else {
            if (bundle->SceneData(r.name).size() != r.size) std::abort();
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
