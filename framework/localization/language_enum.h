// The game's languages. The names double as the per-language folder names of
// the resource store ("de/UI/Shop"), and the values are what "language.txt"
// and stored choices may hold as numbers, so neither may change.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ZPlugin::Localization {

enum class LanguageEnum : int {
    unkonwn = 0,
    zh = 1000,
    zht = 1001,
    en = 2000,
    fr = 3000,
    vi = 4000,
    jp = 5000,
    kr = 6000,
    de = 7000,
    ru = 8000,
    pt = 9000,
    es = 10000,
    it = 20000,
    nl = 30000,
};

/// Every defined value, in value order.
std::span<const LanguageEnum> AllLanguages();
/// True for a defined value.
bool IsDefined(LanguageEnum lang);
/// The value's name ("zht"); "unkonwn" for an undefined value.
std::string_view LanguageName(LanguageEnum lang);
/// The culture name of a language ("fr-FR" for fr and vi); empty for unkonwn.
std::string_view CultureName(LanguageEnum lang);
/// A language from its exact name or its decimal value, surrounding blanks
/// allowed; nullopt when the text names no defined value.
std::optional<LanguageEnum> ParseLanguage(std::string_view text);

}  // namespace ZPlugin::Localization
