#include "framework/localization/language_enum.h"

#include <array>
#include <charconv>

#include "engine/core/text/text_util.h"

namespace ZPlugin::Localization {

namespace {

struct Row {
    LanguageEnum lang;
    std::string_view name;
    std::string_view culture;
};

// vi deliberately shares French number formatting.
constexpr std::array<Row, 14> kRows{{
    {LanguageEnum::unkonwn, "unkonwn", ""},
    {LanguageEnum::zh, "zh", "zh-CN"},
    {LanguageEnum::zht, "zht", "zh-TW"},
    {LanguageEnum::en, "en", "en-US"},
    {LanguageEnum::fr, "fr", "fr-FR"},
    {LanguageEnum::vi, "vi", "fr-FR"},
    {LanguageEnum::jp, "jp", "ja-JP"},
    {LanguageEnum::kr, "kr", "ko-KR"},
    {LanguageEnum::de, "de", "de-DE"},
    {LanguageEnum::ru, "ru", "ru-RU"},
    {LanguageEnum::pt, "pt", "pt-PT"},
    {LanguageEnum::es, "es", "es-ES"},
    {LanguageEnum::it, "it", "it-IT"},
    {LanguageEnum::nl, "nl", "nl-NL"},
}};

constexpr auto MakeValues() {
    std::array<LanguageEnum, kRows.size()> values{};
    for (std::size_t i = 0; i < kRows.size(); ++i)
        values[i] = kRows[i].lang;
    return values;
}

constexpr auto kValues = MakeValues();

const Row* FindRow(LanguageEnum lang) {
    for (const Row& row : kRows) {
        if (row.lang == lang) return &row;
    }
    return nullptr;
}

}  // namespace

std::span<const LanguageEnum> AllLanguages() {
    return kValues;
}

bool IsDefined(LanguageEnum lang) {
    return FindRow(lang) != nullptr;
}

std::string_view LanguageName(LanguageEnum lang) {
    const Row* row = FindRow(lang);
    return row ? row->name : kRows[0].name;
}

std::string_view CultureName(LanguageEnum lang) {
    const Row* row = FindRow(lang);
    return row ? row->culture : std::string_view{};
}

std::optional<LanguageEnum> ParseLanguage(std::string_view text) {
    const std::string_view t = Engine::Text::Trim(text);
    if (t.empty()) return std::nullopt;
    for (const Row& row : kRows) {
        if (row.name == t) return row.lang;
    }
    // A number must be all digits after an optional sign and name a defined value.
    std::string_view digits = t;
    if (digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const auto lang = static_cast<LanguageEnum>(value);
    if (!IsDefined(lang)) return std::nullopt;
    return lang;
}

}  // namespace ZPlugin::Localization
