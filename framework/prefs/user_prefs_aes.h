// The one store of the player's progress and settings. Each logical key is
// kept in the engine's plain preference storage under the MD5 hex of the key,
// its value as AES text (default key asset). Typed values are stored as their
// en-US texts (G7 floats, G15 doubles, "True"/"False") whatever the current
// culture, so a value written under one language reads back equal under any
// other. Getters never throw: an absent, empty or unparsable value gives the
// caller's default; one that cannot be deciphered also logs a warning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class PreferenceStore;
}

namespace ZPlugin::Security {

class UserPrefsAES {
public:
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view opt = {});

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetBool(std::string_view key, bool value);

    static std::int32_t GetInt(std::string_view key, std::int32_t opt);
    static std::int64_t GetLong(std::string_view key, std::int64_t opt);
    static float GetFloat(std::string_view key, float opt);
    static double GetDouble(std::string_view key, double opt);
    static bool GetBool(std::string_view key, bool opt);

    /// Test seam: the plain store to sit on (null: Engine::PreferenceStore::Main(),
    /// which the frame saves at the end of every frame that changed it).
    static void UseStore(Engine::PreferenceStore* store);

    /// The stored name of a logical key (32 lower-case hex digits).
    static std::string StoredName(std::string_view key);

    /// The stored texts of typed values (en-US forms).
    static std::string FloatText(float value);
    static std::string DoubleText(double value);
    static std::string BoolText(bool value) { return value ? "True" : "False"; }
};

}  // namespace ZPlugin::Security
