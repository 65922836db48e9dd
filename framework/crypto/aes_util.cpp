/*
 * Enciphers and deciphers with AES in CBC mode, with Base64 around the ciphertext. The public
 * overloads only convert between text and bytes; the work is done by Cipher and Decipher, which
 * both check the key and IV before anything else. The default forms fetch key and IV from the key
 * asset and then take the same path.
 */
#include "framework/crypto/aes_util.h"

#include "framework/crypto/crypto_error.h"
#include "framework/crypto/key_asset.h"
#include "framework/crypto/openssl_context.h"

namespace ZPlugin::Security {

namespace {

// The AES block size in bytes, which in CBC mode is also the length of the IV.
constexpr std::size_t kBlock = 16;

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    // A view without a copy, valid only as long as the text behind it.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Bytes Cipher(std::span<const std::uint8_t> plain, std::string_view key, std::string_view iv) {
    AESUtil::CheckMaterial(key, iv);
    // Zero padding up to the next whole block; a whole number of blocks
    // (the empty plaintext included) gets none.
    Bytes padded(plain.begin(), plain.end());
    // Rounds up to whole blocks: 17 bytes give (17 + 15) / 16 * 16 = 32, while 16 stay 16 and 0
    // stays 0.
    padded.resize((plain.size() + kBlock - 1) / kBlock * kBlock, 0);
    if (padded.empty()) return {};
    // The key length selects the cipher variant. The first flag is the direction: true here, false
    // in Decipher.
    return Detail::RunCipher(Detail::AesCbc(key.size()), AsBytes(key), AsBytes(iv), padded, true,
                             false);
}

Bytes Decipher(std::string_view base64, std::string_view key, std::string_view iv) {
    AESUtil::CheckMaterial(key, iv);
    const Bytes cipher = Base64::Decode(base64);
    // CBC output comes in whole blocks, so any other length means a cut or foreign text and is
    // refused before the cipher runs.
    if (cipher.size() % kBlock != 0) {
        throw CryptoError("AES ciphertext is not a whole number of 16-byte blocks");
    }
    if (cipher.empty()) return {};
    Bytes plain = Detail::RunCipher(Detail::AesCbc(key.size()), AsBytes(key), AsBytes(iv), cipher,
                                    false, false);
    // Zero padding carries no length: every trailing zero byte goes, and an
    // all-zero plaintext comes back empty.
    std::size_t end = plain.size();
    while (end > 0 && plain[end - 1] == 0)
        --end;
    plain.resize(end);
    return plain;
}

}  // namespace

void AESUtil::CheckMaterial(std::string_view key, std::string_view iv) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        // The message gives the length only, never the key itself.
        throw CryptoError("AES key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
    }
    if (iv.size() != kBlock) {
        throw CryptoError("AES IV must be 16 bytes, not " + std::to_string(iv.size()));
    }
}

std::string AESUtil::Encrypt(std::string_view data, std::string_view key, std::string_view iv) {
    return Base64::Encode(Cipher(AsBytes(data), key, iv));
}

Bytes AESUtil::Encrypt(std::span<const std::uint8_t> data, std::string_view key,
                       std::string_view iv) {
    return ToBytes(Base64::Encode(Cipher(data, key, iv)));
}

std::string AESUtil::Decrypt(std::string_view data, std::string_view key, std::string_view iv) {
    return ToText(Decipher(data, key, iv));
}

Bytes AESUtil::Decrypt(std::span<const std::uint8_t> data, std::string_view key,
                       std::string_view iv) {
    return Decipher(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), key,
                    iv);
}

std::string AESUtil::DefaultEncrypt(std::string_view text) {
    // The asset is loaded on each call, and m stays alive until the result has been built from its
    // key and IV.
    const KeyMaterial m = LoadKeyAsset(AESKey::DEFAULT_NAME);
    return Encrypt(text, m.key, m.iv);
}

std::string AESUtil::DefaultDecrypt(std::string_view text) {
    const KeyMaterial m = LoadKeyAsset(AESKey::DEFAULT_NAME);
    return Decrypt(text, m.key, m.iv);
}

}  // namespace ZPlugin::Security
