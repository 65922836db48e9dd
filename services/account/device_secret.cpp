/*
 * Seals and opens a secret with a key file in the data folder. Seal reads or makes the key,
 * encrypts under a new IV, appends a tag and encodes the whole behind the prefix; Open takes these
 * steps back and compares the tag before it decrypts. Open does not make a key, since a new one
 * could not open an old text. Both must agree on the layout: IV first, tag last.
 */
#include "services/account/device_secret.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/guid.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/base64.h"

namespace GameClient {

namespace {

using ZPlugin::Security::AESUtil;
using ZPlugin::Security::Base64;
using ZPlugin::Security::Bytes;

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kIvBytes = 16;
constexpr std::size_t kTagBytes = 32;

// Encrypt-then-MAC: the tag over IV and ciphertext, under a key derived from the account key,
// so a damaged or forged text is refused instead of opening to garbage.
Bytes Tag(const std::string& key, const Bytes& ivAndCipher) {
    // Part of the stored format: another label gives another tag key, and texts sealed before
    // would be refused.
    static constexpr std::string_view kLabel = "account secret tag";
    unsigned char macKey[EVP_MAX_MD_SIZE];
    unsigned int macKeyLength = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(kLabel.data()), kLabel.size(), macKey,
         &macKeyLength);
    unsigned char tag[EVP_MAX_MD_SIZE];
    unsigned int tagLength = 0;
    HMAC(EVP_sha256(), macKey, static_cast<int>(macKeyLength), ivAndCipher.data(),
         ivAndCipher.size(), tag, &tagLength);
    return Bytes(tag, tag + tagLength);
}

// A missing file, a read error and a wrong length look the same to the callers: no key.
std::optional<std::string> ReadKey() {
    try {
        const std::vector<std::uint8_t> bytes =
            Engine::FileSystem::ReadAllBytes(DeviceSecret::KeyPath());
        if (bytes.size() != kKeyBytes) return std::nullopt;
        return std::string(bytes.begin(), bytes.end());
    } catch (const Engine::FileError&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadOrMakeKey() {
    if (auto key = ReadKey()) return key;
    std::array<std::uint8_t, kKeyBytes> fresh{};
    if (!Engine::Guid::FillRandom(fresh.data(), fresh.size())) {
        Engine::Log::Error("The account key could not be made: no random source.");
        return std::nullopt;
    }
    Engine::AtomicWriteOptions options;
    options.mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    try {
        Engine::FileSystem::AtomicReplace(DeviceSecret::KeyPath(),
                                          std::vector<std::uint8_t>(fresh.begin(), fresh.end()),
                                          options);
    } catch (const Engine::FileError& e) {
        Engine::Log::Error(std::string("The account key could not be stored: ") + e.what());
        // The key is handed out only once it is on disk; a text sealed under an unsaved key could
        // not be opened after a restart.
        return std::nullopt;
    }
    return std::string(fresh.begin(), fresh.end());
}

}  // namespace

std::filesystem::path DeviceSecret::KeyPath() {
    return Engine::DataPaths::PersistentDataPath() / KEY_FILE;
}

std::optional<std::string> DeviceSecret::Seal(std::string_view plain) {
    // The empty result carries no prefix, so IsSealed is false for it and Open gives nullopt, not
    // an empty text.
    if (plain.empty()) return std::string();
    const std::optional<std::string> key = ReadOrMakeKey();
    if (!key) return std::nullopt;
    std::array<std::uint8_t, kIvBytes> iv{};
    if (!Engine::Guid::FillRandom(iv.data(), iv.size())) return std::nullopt;
    const std::string ivText(iv.begin(), iv.end());
    try {
        // Encrypt returns Base64; it is decoded so that IV, ciphertext and tag are joined as raw
        // bytes and encoded once.
        const Bytes cipher = Base64::Decode(AESUtil::Encrypt(plain, *key, ivText));
        Bytes all(iv.begin(), iv.end());
        all.insert(all.end(), cipher.begin(), cipher.end());
        // Taken before the tag itself is appended, and over the IV too, so a changed IV is also
        // refused.
        const Bytes tag = Tag(*key, all);
        all.insert(all.end(), tag.begin(), tag.end());
        return std::string(PREFIX) + Base64::Encode(all);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("The account secret could not be sealed: ") + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> DeviceSecret::Open(std::string_view sealed) {
    if (!IsSealed(sealed)) return std::nullopt;
    const std::optional<std::string> key = ReadKey();
    if (!key) return std::nullopt;
    try {
        Bytes all = Base64::Decode(sealed.substr(PREFIX.size()));
        // The IV, at least one block of ciphertext, the tag.
        if (all.size() < kIvBytes + 16 + kTagBytes) return std::nullopt;
        const Bytes tag(all.end() - kTagBytes, all.end());
        all.resize(all.size() - kTagBytes);
        // `all` is now IV and ciphertext, the same bytes Seal took the tag over. The ciphertext
        // must be whole 16-byte blocks: a 64-byte text leaves 32 here and 16 after the IV, which
        // passes.
        if ((all.size() - kIvBytes) % 16 != 0 || Tag(*key, all) != tag) return std::nullopt;
        const std::string ivText(all.begin(), all.begin() + kIvBytes);
        const std::string cipher = Base64::Encode(
            std::span<const std::uint8_t>(all.data() + kIvBytes, all.size() - kIvBytes));
        return AESUtil::Decrypt(cipher, *key, ivText);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace GameClient
