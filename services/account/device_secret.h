// Seals a secret that must stay on this installation (the account password) under a key that
// only this installation holds: a random 32-byte key in "<data>/account.key" (mode 0600, written
// by an atomic replace, made on first use), AES-256-CBC with a fresh random IV per seal. The
// sealed text is "k1:" + Base64(IV ‖ ciphertext ‖ HMAC-SHA256 tag); the preferences then encipher
// it once more, like every value they hold. A package's built-in key alone therefore no longer
// opens it. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace GameClient {

class DeviceSecret {
public:
    static constexpr std::string_view PREFIX = "k1:";
    static constexpr std::string_view KEY_FILE = "account.key";

    /// The sealed form of `plain` (the key file is made when missing). Empty for an empty text;
    /// nullopt when the key cannot be made or stored (the caller keeps nothing then).
    static std::optional<std::string> Seal(std::string_view plain);
    /// The secret inside a sealed text; nullopt when the text is not sealed by this build's
    /// form, the key file is missing or the text is damaged.
    static std::optional<std::string> Open(std::string_view sealed);
    /// Whether a stored text carries the sealed form's prefix.
    static bool IsSealed(std::string_view stored) { return stored.starts_with(PREFIX); }

    /// The key file of the current data folder.
    static std::filesystem::path KeyPath();
};

}  // namespace GameClient
