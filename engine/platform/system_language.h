// The device's language.
//
// On the desktop it comes from the locale environment (LC_ALL, then LC_MESSAGES, then LANG, as
// POSIX orders them); the app's Java side reports it on Android through SetSystemLanguage.
// Chinese locales are told apart by script or region: zh_CN, zh_SG and zh-Hans are Simplified,
// zh_TW, zh_HK, zh_MO and zh-Hant are Traditional, a bare "zh" is plain Chinese.
#pragma once

#include <optional>
#include <string_view>

namespace Engine {

enum class SystemLanguage {
    Unknown,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    French,
    Vietnamese,
    Japanese,
    Korean,
    German,
    Russian,
    Portuguese,
    Spanish,
    Italian,
    Dutch,
};

/// "ChineseSimplified", "English", ... ("Unknown" for Unknown).
std::string_view SystemLanguageName(SystemLanguage language);

/// The language of a locale name ("zh_TW.UTF-8", "pt-BR", "C"); Unknown when it names none.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// The system language: the one set by SetSystemLanguage, else the locale environment's.
SystemLanguage GetSystemLanguage();
/// Sets the language the platform reports (the Android bridge; tests); nullopt goes back to the
/// environment.
void SetSystemLanguage(std::optional<SystemLanguage> language);

}  // namespace Engine
