// Whole-file forms of the ciphers. AES files always hold Base64 text (the
// byte forms too); DES text files hold Base64, DES byte files raw ciphertext.
// Writes go through the atomic replace, so a crash leaves the old file or
// the new one. File errors raise Engine::FileError.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "framework/crypto/base64.h"

namespace ZPlugin::Security {

class AESFileUtil {
public:
    static void WriteAllText(const std::filesystem::path& path, std::string_view text,
                             std::string_view key, std::string_view iv);
    static std::string ReadAllText(const std::filesystem::path& path, std::string_view key,
                                   std::string_view iv);
    static void WriteAllBytes(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, std::string_view key,
                              std::string_view iv);
    static Bytes ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                              std::string_view iv);
};

class DESFileUtil {
public:
    static void WriteAllText(const std::filesystem::path& path, std::string_view text,
                             std::string_view key, std::string_view iv);
    static std::string ReadAllText(const std::filesystem::path& path, std::string_view key,
                                   std::string_view iv);
    static void WriteAllBytes(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, std::string_view key,
                              std::string_view iv);
    static Bytes ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                              std::string_view iv);

    /// Writes the Base64 DES text of `text` (default key) to `path`.
    static void DefaultWrite(const std::filesystem::path& path, std::string_view text);
    /// Reads the file at `path` and deciphers its Base64 DES text (default key).
    static std::string DefaultRead(const std::filesystem::path& path);
    /// Enciphers the plain text file `path` into the Base64 DES file `target` (default key).
    static void DefaultEncrypt(const std::filesystem::path& path,
                               const std::filesystem::path& target);
    /// Deciphers the Base64 DES file `path` into the plain text file `target` (default key).
    static void DefaultDecrypt(const std::filesystem::path& path,
                               const std::filesystem::path& target);
};

}  // namespace ZPlugin::Security
