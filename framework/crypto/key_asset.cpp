/*
 * Supplies the ciphers with key and IV by asset name and checks at start-up that they work.
 * LoadKeyAsset is the one way in: it asks the replaceable loader if one is set, else the built-in
 * store. For the store, the asset loaders registered at the end of the file turn JSON into key
 * assets through ParseKeyAsset. Lengths are not checked on loading, but by CheckKeyAssets and the
 * CheckMaterial calls it makes.
 */
#include "framework/crypto/key_asset.h"

#include "engine/platform/asset_loader_registry.h"
#include "engine/platform/asset_store.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/crypto_error.h"
#include "framework/crypto/des_util.h"
#include "json/jtoken.h"

namespace ZPlugin::Security {

namespace {

// Declared early because LoadKeyAsset needs it before its definition further down.
std::optional<KeyMaterial> LoadFromStore(std::string_view name);

// A function-local static is built on first use, so a loader can be set even while other files'
// globals are still being initialised.
KeyAssetLoader& Loader() {
    static KeyAssetLoader loader;
    return loader;
}

}  // namespace

void SetKeyAssetLoader(KeyAssetLoader loader) {
    Loader() = std::move(loader);
}

KeyMaterial LoadKeyAsset(std::string_view name) {
    // A loader that is set replaces the store entirely: when it answers nullopt, the store is not
    // tried and KeyAssetMissing follows.
    std::optional<KeyMaterial> material = Loader() ? Loader()(name) : LoadFromStore(name);
    if (!material) throw KeyAssetMissing("key asset \"" + std::string(name) + "\" is missing");
    return *std::move(material);
}

std::string AESKey::Key(std::string_view keyName) {
    return LoadKeyAsset(keyName).key;
}
std::string AESKey::IV(std::string_view keyName) {
    return LoadKeyAsset(keyName).iv;
}
std::string DESKey::Key(std::string_view keyName) {
    return LoadKeyAsset(keyName).key;
}
std::string DESKey::IV(std::string_view keyName) {
    return LoadKeyAsset(keyName).iv;
}

std::string CheckKeyAssets() {
    try {
        // Lengths are checked before the round trips, so wrong material is reported as such and
        // not as a cipher failure. Only CryptoError and its subclasses become the returned text;
        // other exceptions reach the caller.
        const KeyMaterial aes = LoadKeyAsset(AESKey::DEFAULT_NAME);
        AESUtil::CheckMaterial(aes.key, aes.iv);
        const KeyMaterial des = LoadKeyAsset(DESKey::DEFAULT_NAME);
        DESUtil::CheckMaterial(des.key, des.iv);
        // A round trip proves the legacy provider is there and usable.
        if (DESUtil::Decrypt(DESUtil::Encrypt("check", des.key, des.iv), des.key, des.iv) !=
            "check") {
            return "DES does not round-trip with the \"DESKey\" asset";
        }
        if (AESUtil::Decrypt(AESUtil::Encrypt("check", aes.key, aes.iv), aes.key, aes.iv) !=
            "check") {
            return "AES does not round-trip with the \"AESKey\" asset";
        }
    } catch (const CryptoError& e) {
        return std::string("key assets are unusable: ") + e.what();
    }
    return {};
}

KeyMaterial ParseKeyAsset(std::string_view jsonText) {
    using ZPlugin::Data::Json::JObject;
    using ZPlugin::Data::Json::JType;
    ZPlugin::Data::Json::JObjectPtr object;
    try {
        object = JObject::Parse(jsonText);
    } catch (const std::exception& e) {
        throw CryptoError(std::string("key asset is not valid JSON: ") + e.what());
    }
    if (!object) throw CryptoError("key asset is not a JSON object");
    const auto key = object->Find("key");
    const auto iv = object->Find("iv");
    // A missing member and one of another type fail alike: {"key": 12345678, "iv": "..."} is
    // refused because the key is a number.
    if (!key || key->Type() != JType::String || !iv || iv->Type() != JType::String) {
        throw CryptoError("key asset needs the text members \"key\" and \"iv\"");
    }
    return KeyMaterial{key->AsString(), iv->AsString()};
}

namespace {

std::optional<KeyMaterial> LoadFromStore(std::string_view name) {
    // Both key classes share one file shape, so any key asset serves by name.
    const auto asset = Engine::AssetStore::Main().Load<KeyAsset>(name);
    if (!asset) return std::nullopt;
    // Copies the material out, so the result does not depend on the asset staying loaded.
    return asset->Material();
}

template <class T>
void RegisterKeyLoader() {
    Engine::AssetLoaderRegistry::Main().Register<T>({"json"}, [](const Engine::AssetSource& s) {
        return std::make_shared<T>(ParseKeyAsset(s.bytes));
    });
}

// Key assets load through the main registry like every other data asset.
const bool kRegistered = [] {
    // Runs during static initialisation, as the initialiser of kRegistered, so no start-up code
    // has to call it.
    RegisterKeyLoader<AESKeyAsset>();
    RegisterKeyLoader<DESKeyAsset>();
    return true;
}();

}  // namespace

}  // namespace ZPlugin::Security
