#include "framework/crypto/key_asset.h"

#include "framework/crypto/aes_util.h"
#include "framework/crypto/crypto_error.h"
#include "framework/crypto/des_util.h"

namespace ZPlugin::Security {

namespace {

std::optional<KeyMaterial> LoadFromStore(std::string_view name);

KeyAssetLoader& Loader() {
    static KeyAssetLoader loader;
    return loader;
}

}  // namespace

void SetKeyAssetLoader(KeyAssetLoader loader) {
    Loader() = std::move(loader);
}

KeyMaterial LoadKeyAsset(std::string_view name) {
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

namespace {

std::optional<KeyMaterial> LoadFromStore(std::string_view) {
    return std::nullopt;
}

}  // namespace

}  // namespace ZPlugin::Security
