// The current language and its culture. Setting the language also sets the
// process-wide number culture (Part of every text the game shows: lookups,
// value texts, typed input), en-US for a language without one. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/platform/system_language.h"
#include "framework/localization/language_enum.h"

namespace ZPlugin::Localization {

class Localization {
public:
    /// The current language; unkonwn until Init.
    static LanguageEnum Language();
    /// Sets the language (an undefined value counts as unkonwn), logs
    /// "设置语言:" + its name, sets the number culture and raises
    /// OnLanguageChanged, also when the value did not change.
    static void Init(LanguageEnum lang);

    /// The language to use when no choice is stored: "language.txt" among the
    /// streaming assets (a downloaded file named "language" wins), else the
    /// device language.
    static LanguageEnum SystemLang();
    /// The language of a "language.txt" text: a name or a defined number;
    /// one that names no language logs a warning and gives nullopt.
    static std::optional<LanguageEnum> FromLanguageFile(std::string_view text);
    /// The device language as the game's languages (unkonwn for the others).
    static LanguageEnum FromSystemLanguage(Engine::SystemLanguage language);

    /// The folder of a language: its name and "/", empty for unkonwn.
    static std::string LanguagePath(LanguageEnum lang);
    /// The folder of the current language.
    static std::string CurrentPath() { return LanguagePath(Language()); }
    /// CurrentPath() + path.
    static std::string ConvertAssetPath(std::string_view path);

    /// Raised by every Init with the old and the new language, also when the
    /// value did not change.
    static Engine::Delegate<LanguageEnum, LanguageEnum>& OnLanguageChanged();
};

}  // namespace ZPlugin::Localization
