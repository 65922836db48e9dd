/*
 * Keeps typed values as enciphered text in a plain preference store. The typed setters format
 * their value and pass it to SetString, which enciphers and writes it; the getters start from
 * Read, which looks up the hashed name and deciphers. Read turns an absent value, a missing key
 * asset or a cipher failure into nullopt, and the getter then returns its default. SetString
 * catches nothing, so the same key or cipher failures reach the caller on the writing side.
 */
#include "framework/prefs/user_prefs_aes.h"

#include "engine/core/log.h"
#include "engine/core/text/text_util.h"
#include "engine/platform/preference_store.h"
#include "framework/crypto/aes_util.h"
#include "framework/crypto/crypto_error.h"
#include "framework/crypto/key_asset.h"
#include "framework/crypto/md5_util.h"
#include "json/number_culture.h"

namespace ZPlugin::Security {

namespace {

// Stored numbers use en-US texts whatever the current culture: a value
// written under a decimal comma must read back equal under a decimal point.
const Engine::NumberCulture& Stored() {
    static const Engine::NumberCulture& culture = *Engine::NumberCulture::Find("en-US");
    return culture;
}

// Borrowed, not owned: a store given to UseStore must stay alive until another one, or null, takes
// its place.
Engine::PreferenceStore* gStore = nullptr;

Engine::PreferenceStore& Store() {
    return gStore ? *gStore : Engine::PreferenceStore::Main();
}

std::string ReadStored(const std::string& name) {
    return Store().GetString(name);
}

void WriteStored(const std::string& name, const std::string& value) {
    Store().SetString(name, value);
}

// The deciphered text, or nullopt for an absent value and for one that
// cannot be deciphered (the latter with a warning naming the key).
std::optional<std::string> Read(std::string_view key) {
    const std::string stored = ReadStored(UserPrefsAES::StoredName(key));
    // Returns before the key asset is loaded, so a value that was never saved costs no decryption
    // and logs nothing.
    if (stored.empty()) return std::nullopt;
    try {
        const KeyMaterial m = LoadKeyAsset(AESKey::DEFAULT_NAME);
        return AESUtil::Decrypt(stored, m.key, m.iv);
    } catch (const KeyAssetMissing& e) {
        // Start-up refuses to run without the key assets; should one vanish
        // later, the caller still gets its default rather than an exception.
        Engine::Log::Error(std::string("UserPrefsAES: ") + e.what());
        return std::nullopt;
    } catch (const CryptoError& e) {
        // Names the logical key because the stored name is only its MD5 hash, from which the key
        // cannot be read back.
        Engine::Log::Warning("UserPrefsAES: the stored value of \"" + std::string(key) +
                             "\" cannot be deciphered (" + e.what() + "); using the default");
        return std::nullopt;
    }
}

}  // namespace

void UserPrefsAES::UseStore(Engine::PreferenceStore* store) {
    gStore = store;
}

std::string UserPrefsAES::StoredName(std::string_view key) {
    return MD5Util::GetMD5(key);
}

std::string UserPrefsAES::FloatText(float value) {
    // Seven significant digits drop the binary noise of a float: 0.1f, held as about
    // 0.10000000149, is stored as 0.1.
    return Stored().FormatGeneral(value, 7);
}

std::string UserPrefsAES::DoubleText(double value) {
    // Fifteen is the number of decimal digits a double is sure to carry, so the sum 0.1 + 0.2,
    // held as about 0.30000000000000004, is stored as 0.3.
    return Stored().FormatGeneral(value, 15);
}

void UserPrefsAES::SetString(std::string_view key, std::string_view value) {
    const KeyMaterial m = LoadKeyAsset(AESKey::DEFAULT_NAME);
    WriteStored(StoredName(key), AESUtil::Encrypt(value, m.key, m.iv));
}

std::string UserPrefsAES::GetString(std::string_view key, std::string_view opt) {
    std::optional<std::string> text = Read(key);
    // A saved empty text counts as no value: after SetString(key, "") a call with the default "x"
    // returns "x".
    if (!text || text->empty()) return std::string(opt);
    return *std::move(text);
}

void UserPrefsAES::SetInt(std::string_view key, std::int32_t value) {
    SetString(key, Stored().FormatInteger(value));
}

void UserPrefsAES::SetLong(std::string_view key, std::int64_t value) {
    SetString(key, Stored().FormatInteger(value));
}

void UserPrefsAES::SetFloat(std::string_view key, float value) {
    SetString(key, FloatText(value));
}

void UserPrefsAES::SetDouble(std::string_view key, double value) {
    SetString(key, DoubleText(value));
}

void UserPrefsAES::SetBool(std::string_view key, bool value) {
    SetString(key, BoolText(value));
}

std::int32_t UserPrefsAES::GetInt(std::string_view key, std::int32_t opt) {
    const std::optional<std::string> text = Read(key);
    std::int32_t value = 0;
    // The text is tested before it is dereferenced, and a failed parse gives opt rather than the 0
    // in value. A key written by SetLong with 3000000000 is beyond the int32 limit of 2147483647,
    // so reading it here gives opt.
    return text && Stored().TryParseInt32(*text, value) ? value : opt;
}

std::int64_t UserPrefsAES::GetLong(std::string_view key, std::int64_t opt) {
    const std::optional<std::string> text = Read(key);
    std::int64_t value = 0;
    return text && Stored().TryParseInt64(*text, value) ? value : opt;
}

float UserPrefsAES::GetFloat(std::string_view key, float opt) {
    const std::optional<std::string> text = Read(key);
    float value = 0;
    return text && Stored().TryParseFloat(*text, value) ? value : opt;
}

double UserPrefsAES::GetDouble(std::string_view key, double opt) {
    const std::optional<std::string> text = Read(key);
    double value = 0;
    return text && Stored().TryParseDouble(*text, value) ? value : opt;
}

bool UserPrefsAES::GetBool(std::string_view key, bool opt) {
    const std::optional<std::string> text = Read(key);
    if (!text) return opt;
    // More forgiving than BoolText, which writes only True or False: " TRUE " reads as true, while
    // "1" or "yes" gives opt.
    const std::string_view t = Engine::Text::Trim(*text);
    if (Engine::Text::EqualsIgnoreAsciiCase(t, "true")) return true;
    if (Engine::Text::EqualsIgnoreAsciiCase(t, "false")) return false;
    return opt;
}

}  // namespace ZPlugin::Security
