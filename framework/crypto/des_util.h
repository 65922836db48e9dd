// Single DES in CBC mode with PKCS#7 padding, the cipher of the local patch
// index and of the enciphered build configuration. Unlike AESUtil, the byte
// forms are raw ciphertext both ways. A wrong key or IV usually surfaces as a
// bad padding, a CryptoError the callers decide to catch.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/crypto/base64.h"

namespace ZPlugin::Security {

class DESUtil {
public:
    /// Base64 text of the ciphertext of the text's bytes.
    static std::string Encrypt(std::string_view text, std::string_view key, std::string_view iv);
    /// Raw ciphertext.
    static Bytes Encrypt(std::span<const std::uint8_t> bytes, std::string_view key,
                         std::string_view iv);
    /// Text of the plaintext of a Base64 text.
    static std::string Decrypt(std::string_view text, std::string_view key, std::string_view iv);
    /// Raw plaintext of raw ciphertext.
    static Bytes Decrypt(std::span<const std::uint8_t> bytes, std::string_view key,
                         std::string_view iv);

    /// The same with the "DESKey" asset's key and IV.
    static std::string DefaultEncrypt(std::string_view text);
    static Bytes DefaultEncrypt(std::span<const std::uint8_t> bytes);
    static std::string DefaultDecrypt(std::string_view text);
    static Bytes DefaultDecrypt(std::span<const std::uint8_t> bytes);

    /// Throws CryptoError unless key and IV are 8 ASCII bytes each.
    static void CheckMaterial(std::string_view key, std::string_view iv);
};

}  // namespace ZPlugin::Security
