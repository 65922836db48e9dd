/*
 * Puts a cipher between memory and disk. Writers encipher the whole content first and then replace
 * the file in one step; readers load the whole file and decipher it. The AES and DES classes
 * follow the same pattern, and DES adds forms that take no key, among them two that convert one
 * file into another. The key and IV are not written to the file, so a reader must be given the
 * same pair as the writer.
 */
#include "framework/crypto/cipher_file_util.h"

#include "engine/platform/file_system.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/key_asset.h"

namespace ZPlugin::Security {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    return Engine::FileSystem::ReadAllText(path);
}

// A crash leaves the old file or the new one, never a torn mix.
void WriteFile(const std::filesystem::path& path, std::string_view data) {
    Engine::FileSystem::AtomicReplace(path, data);
}

// Only a view: the bytes must outlive it. The callers pass the result of Encrypt directly, and
// that temporary lives until WriteFile has returned.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Also a view, into a string that the readers pass as a temporary, which lasts until Decrypt has
// returned its own result.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void AESFileUtil::WriteAllText(const std::filesystem::path& path, std::string_view text,
                               std::string_view key, std::string_view iv) {
    // Encrypt runs before WriteFile is entered, so a key or IV of the wrong length throws while
    // the file is still untouched.
    WriteFile(path, AESUtil::Encrypt(text, key, iv));
}

std::string AESFileUtil::ReadAllText(const std::filesystem::path& path, std::string_view key,
                                     std::string_view iv) {
    return AESUtil::Decrypt(ReadFile(path), key, iv);
}

void AESFileUtil::WriteAllBytes(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes, std::string_view key,
                                std::string_view iv) {
    // The byte form of Encrypt already returns the characters of a Base64 text, so viewing them as
    // text needs no conversion, and the file has the same form as one from WriteAllText.
    WriteFile(path, AsText(AESUtil::Encrypt(bytes, key, iv)));
}

Bytes AESFileUtil::ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                                std::string_view iv) {
    return AESUtil::Decrypt(AsBytes(ReadFile(path)), key, iv);
}

void DESFileUtil::WriteAllText(const std::filesystem::path& path, std::string_view text,
                               std::string_view key, std::string_view iv) {
    WriteFile(path, DESUtil::Encrypt(text, key, iv));
}

std::string DESFileUtil::ReadAllText(const std::filesystem::path& path, std::string_view key,
                                     std::string_view iv) {
    // The view names the text form of Decrypt explicitly; the string behind it exists until the
    // statement ends.
    return DESUtil::Decrypt(std::string_view(ReadFile(path)), key, iv);
}

void DESFileUtil::WriteAllBytes(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes, std::string_view key,
                                std::string_view iv) {
    WriteFile(path, AsText(DESUtil::Encrypt(bytes, key, iv)));
}

Bytes DESFileUtil::ReadAllBytes(const std::filesystem::path& path, std::string_view key,
                                std::string_view iv) {
    return DESUtil::Decrypt(AsBytes(ReadFile(path)), key, iv);
}

void DESFileUtil::DefaultWrite(const std::filesystem::path& path, std::string_view text) {
    WriteFile(path, DESUtil::DefaultEncrypt(text));
}

std::string DESFileUtil::DefaultRead(const std::filesystem::path& path) {
    return DESUtil::DefaultDecrypt(std::string_view(ReadFile(path)));
}

void DESFileUtil::DefaultEncrypt(const std::filesystem::path& path,
                                 const std::filesystem::path& target) {
    // The source is read and enciphered in full before the target is written, so both paths may
    // name the same file.
    WriteFile(target, DESUtil::DefaultEncrypt(std::string_view(ReadFile(path))));
}

void DESFileUtil::DefaultDecrypt(const std::filesystem::path& path,
                                 const std::filesystem::path& target) {
    // Same order as above: if reading or deciphering throws, the target keeps its former content.
    WriteFile(target, DESUtil::DefaultDecrypt(std::string_view(ReadFile(path))));
}

}  // namespace ZPlugin::Security
