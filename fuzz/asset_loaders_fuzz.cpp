// Fuzzes every asset loader the game registers, by type: the first byte picks the loader, the
// rest is the file's content. Each must read the content or refuse it with its documented error
// (the same errors a patch bundle's record may raise, fuzz/loader_errors.h); nothing else may
// escape. Seeds: fuzz/corpus/asset_loaders_fuzz/ (a selector byte followed by a shipped file).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "client/client_config.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/scene_types.h"
#include "engine/ui/font.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/key_asset.h"
#include "framework/localization/localized_dict.h"
#include "framework/resources/atlas.h"
#include "fuzz/loader_errors.h"

namespace {

using Engine::AssetTypeOf;

using Reader = std::function<void(std::string_view)>;

// A load through the registry, as the built-in store and bundles do it.
template <class Documented, class T>
Reader Through(const char* what, const char* extension) {
    return [what, extension](std::string_view bytes) {
        FuzzSupport::ExpectOnly<Documented>(what, [&] {
            const auto& type = AssetTypeOf<T>();
            auto asset = Engine::AssetLoaderRegistry::Main().Load(
                Engine::AssetSource{"Fuzz", "Fuzz/Fuzz", extension, bytes}, type);
            if (asset && !asset->Type().IsA(type)) __builtin_trap();
        });
    };
}

// A scene from a patch, built the way the scene manager builds one.
void Scene(std::string_view bytes) {
    FuzzSupport::ExpectOnly<Engine::SceneFormatError>("scene", [&] {
        auto built = Engine::SceneLoader::BuildText(bytes, Engine::DataSource::Patched, "Fuzz");
        for (Engine::SceneObject* root : built.roots)
            Engine::DisposeDormant(root);
    });
}

// A text table: its reader logs what it cannot use and never raises.
void TextTable(std::string_view bytes) {
    FuzzSupport::ExpectOnly<FuzzSupport::NoError>("text table", [&] {
        ZPlugin::Localization::LocalizedDict::LoadText("Fuzz", bytes);
        ZPlugin::Localization::LocalizedDict::UnLoad();
    });
}

// The configuration: the bytes as they arrive (mostly refused by the cipher), and the bytes as
// the deciphered text, which reaches the JSON reading behind it.
void Configuration(std::string_view bytes) {
    FuzzSupport::ExpectOnly<GameClient::ClientConfigError>(
        "configuration", [&] { GameClient::ClientConfig::Decipher(bytes); });
    const std::string enciphered = ZPlugin::Security::DESUtil::DefaultEncrypt(bytes);
    FuzzSupport::ExpectOnly<GameClient::ClientConfigError>(
        "configuration", [&] { GameClient::ClientConfig::Decipher(enciphered); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::PrepareWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ZPlugin::Security::CryptoError;
    static const Reader kReaders[] = {
        Through<std::invalid_argument, Engine::Material>("material", "mat"),
        Through<std::invalid_argument, Engine::Mesh>("mesh", "mesh"),
        Through<std::invalid_argument, Engine::SpriteAtlas>("sprite atlas", "atlas"),
        Through<std::invalid_argument, ZPlugin::Update::Atlas>("atlas", "atlas"),
        Through<Engine::TextureDecodeError, Engine::Texture2D>("texture", "png"),
        Through<Engine::TextureDecodeError, Engine::Sprite>("sprite", "png"),
        Through<Engine::AudioClipError, Engine::AudioClip>("sound", "wav"),
        Through<Engine::AudioClipError, Engine::AudioClip>("sound", "ogg"),
        Scene,
        Through<Engine::SceneFormatError, Engine::SceneTemplate>("template", "json"),
        TextTable,
        Configuration,
        Through<CryptoError, ZPlugin::Security::DESKeyAsset>("key", "json"),
        Through<std::invalid_argument, Engine::UI::Font>("font", "ttf"),
    };
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    kReaders[data[0] % std::size(kReaders)](bytes);
    return 0;
}
