/*
 * Enciphers and deciphers with single DES in CBC mode, as raw bytes or as Base64 text. The text
 * forms wrap the byte forms: they convert to or from Base64 around them. The default-key forms
 * load the key asset on each call and pass its key and IV on. All paths thus meet in the two byte
 * forms, which check the material before the cipher runs.
 */
#include "framework/crypto/des_util.h"

#include "framework/crypto/crypto_error.h"
#include "framework/crypto/key_asset.h"
#include "framework/crypto/openssl_context.h"

namespace ZPlugin::Security {

namespace {

// A view without a copy, so the text must outlive the returned span.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a byte such as 0x80 would compare as -128 and pass; the cast makes
        // it 128.
        if (static_cast<unsigned char>(c) > 0x7f) return false;
    }
    return true;
}

}  // namespace

void DESUtil::CheckMaterial(std::string_view key, std::string_view iv) {
    if (key.size() != 8 || !IsAscii(key)) {
        throw CryptoError("DES key must be 8 ASCII bytes, not " + std::to_string(key.size()) +
                          " bytes");
    }
    if (iv.size() != 8 || !IsAscii(iv)) {
        throw CryptoError("DES IV must be 8 ASCII bytes, not " + std::to_string(iv.size()) +
                          " bytes");
    }
}

Bytes DESUtil::Encrypt(std::span<const std::uint8_t> bytes, std::string_view key,
                       std::string_view iv) {
    CheckMaterial(key, iv);
    // Padding adds 1 to 8 bytes, so 5 bytes become 8 and 8 bytes become 16.
    return Detail::RunCipher(Detail::DesCbc(), AsBytes(key), AsBytes(iv), bytes, true, true);
}

Bytes DESUtil::Decrypt(std::span<const std::uint8_t> bytes, std::string_view key,
                       std::string_view iv) {
    CheckMaterial(key, iv);
    // Padded ciphertext has at least one block, so empty input is an error here and not an empty
    // plaintext.
    if (bytes.empty() || bytes.size() % 8 != 0) {
        throw CryptoError("DES ciphertext is not a whole, non-empty number of 8-byte blocks");
    }
    return Detail::RunCipher(Detail::DesCbc(), AsBytes(key), AsBytes(iv), bytes, false, true);
}

std::string DESUtil::Encrypt(std::string_view text, std::string_view key, std::string_view iv) {
    return Base64::Encode(Encrypt(AsBytes(text), key, iv));
}

std::string DESUtil::Decrypt(std::string_view text, std::string_view key, std::string_view iv) {
    // The span selects the byte overload, which takes the raw ciphertext.
    return ToText(Decrypt(std::span<const std::uint8_t>(Base64::Decode(text)), key, iv));
}

std::string DESUtil::DefaultEncrypt(std::string_view text) {
    const KeyMaterial m = LoadKeyAsset(DESKey::DEFAULT_NAME);
    return Encrypt(text, m.key, m.iv);
}

Bytes DESUtil::DefaultEncrypt(std::span<const std::uint8_t> bytes) {
    const KeyMaterial m = LoadKeyAsset(DESKey::DEFAULT_NAME);
    return Encrypt(bytes, m.key, m.iv);
}

std::string DESUtil::DefaultDecrypt(std::string_view text) {
    const KeyMaterial m = LoadKeyAsset(DESKey::DEFAULT_NAME);
    return Decrypt(text, m.key, m.iv);
}

Bytes DESUtil::DefaultDecrypt(std::span<const std::uint8_t> bytes) {
    const KeyMaterial m = LoadKeyAsset(DESKey::DEFAULT_NAME);
    return Decrypt(bytes, m.key, m.iv);
}

}  // namespace ZPlugin::Security
