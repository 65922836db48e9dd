// The two key assets of the cipher helpers. Key material never stands in
// code: "AESKey" and "DESKey" are data assets of the built-in store, each a
// key text and an IV text. They are read on every call (no cache here), so a
// test or a tool that swaps the loader sees the new material at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/asset.h"

namespace ZPlugin::Security {

/// A key asset's content: the key text and the IV text.
struct KeyMaterial {
    std::string key;
    std::string iv;
};

/// The data assets themselves, as the built-in store holds them: a JSON
/// object {"key": text, "iv": text} under "AESKey" and "DESKey". Any other
/// member (a note) is ignored.
class KeyAsset : public Engine::AssetOf<KeyAsset> {
public:
    static constexpr std::string_view kAssetTypeName = "KeyAsset";
    explicit KeyAsset(KeyMaterial material) : material_(std::move(material)) {}
    const KeyMaterial& Material() const { return material_; }

private:
    KeyMaterial material_;
};

class AESKeyAsset : public Engine::AssetOf<AESKeyAsset, KeyAsset> {
public:
    static constexpr std::string_view kAssetTypeName = "AESKey";
    using AssetOf::AssetOf;
};

class DESKeyAsset : public Engine::AssetOf<DESKeyAsset, KeyAsset> {
public:
    static constexpr std::string_view kAssetTypeName = "DESKey";
    using AssetOf::AssetOf;
};

/// Reads a key asset's JSON text; throws CryptoError when it is not an object
/// with text members "key" and "iv".
KeyMaterial ParseKeyAsset(std::string_view jsonText);

/// Finds a key asset by resource name; nullopt when the store has none.
using KeyAssetLoader = std::function<std::optional<KeyMaterial>(std::string_view name)>;

/// Replaces where key assets come from (the built-in store by default, never
/// the patch overlay: keys are not patchable). An empty function restores
/// the default.
void SetKeyAssetLoader(KeyAssetLoader loader);

/// Loads the named key asset; throws KeyAssetMissing when there is none.
KeyMaterial LoadKeyAsset(std::string_view name);

/// The AES key asset: key of 16, 24 or 32 bytes, IV of 16.
class AESKey {
public:
    static constexpr std::string_view DEFAULT_NAME = "AESKey";
    /// The key text of the named asset.
    static std::string Key(std::string_view keyName);
    /// The IV text of the named asset.
    static std::string IV(std::string_view keyName);
    static std::string DefaultKey() { return Key(DEFAULT_NAME); }
    static std::string DefaultIV() { return IV(DEFAULT_NAME); }
};

/// The DES key asset: key of 8 bytes, IV of 8.
class DESKey {
public:
    static constexpr std::string_view DEFAULT_NAME = "DESKey";
    static std::string Key(std::string_view keyName);
    static std::string IV(std::string_view keyName);
    static std::string DefaultKey() { return Key(DEFAULT_NAME); }
    static std::string DefaultIV() { return IV(DEFAULT_NAME); }
};

/// Start-up check: both default key assets exist, their material has valid
/// lengths, and DES (OpenSSL's legacy provider) works. Returns an empty text
/// when all is well, else one line saying what is wrong. A game that started
/// without its keys would show a fresh game while the stored progress sits
/// unread, so the caller stops on a non-empty answer.
std::string CheckKeyAssets();

}  // namespace ZPlugin::Security
