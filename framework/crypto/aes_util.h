// AES-CBC with zero padding, the cipher of the encrypted preferences and of
// the RPC frames. Texts travel as Base64; the byte forms carry the UTF-8
// bytes of that Base64 text, not raw ciphertext. Deciphering cuts every
// trailing zero byte, so a plaintext that ends in NULs does not survive a
// round trip, and an all-zero or empty plaintext comes back empty.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/crypto/base64.h"

namespace ZPlugin::Security {

class AESUtil {
public:
    /// Base64 text of the ciphertext of the text's bytes.
    static std::string Encrypt(std::string_view data, std::string_view key, std::string_view iv);
    /// The bytes of the Base64 text of the ciphertext.
    static Bytes Encrypt(std::span<const std::uint8_t> data, std::string_view key,
                         std::string_view iv);
    /// Text of the plaintext of a Base64 text.
    static std::string Decrypt(std::string_view data, std::string_view key, std::string_view iv);
    /// Plaintext bytes of the bytes of a Base64 text.
    static Bytes Decrypt(std::span<const std::uint8_t> data, std::string_view key,
                         std::string_view iv);

    /// Encrypt with the "AESKey" asset's key and IV.
    static std::string DefaultEncrypt(std::string_view text);
    /// Decrypt with the "AESKey" asset's key and IV.
    static std::string DefaultDecrypt(std::string_view text);

    /// Throws CryptoError unless the key has 16, 24 or 32 bytes and the IV 16.
    static void CheckMaterial(std::string_view key, std::string_view iv);
};

}  // namespace ZPlugin::Security
