/*
 * Checks the parser that turns text into a language, then runs through the list of languages to
 * confirm that names parse back to their value and that cultures are present.
 */
#include <gtest/gtest.h>

#include "framework/localization/language_enum.h"

using namespace ZPlugin::Localization;

TEST(LanguageEnum, ParsesNamesAndDefinedNumbersOnly) {
    struct Case {
        std::string_view text;
        std::optional<LanguageEnum> lang;
    };
    // White space around the text and a plus sign are accepted, but names are case-sensitive.
    // "1234" is a valid number without a language, and "99999999999" does not fit in 32 bits.
    const Case cases[] = {
        {"zh", LanguageEnum::zh},     {" zht\r\n", LanguageEnum::zht},
        {"2000", LanguageEnum::en},   {"+3000", LanguageEnum::fr},
        {"0", LanguageEnum::unkonwn}, {"unkonwn", LanguageEnum::unkonwn},
        {"1234", std::nullopt},       {"english", std::nullopt},
        {"EN", std::nullopt},         {"", std::nullopt},
        {"20 00", std::nullopt},      {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLanguage(c.text), c.lang);
    }
}

TEST(LanguageEnum, NamesAndCulturesOfEveryValue) {
    EXPECT_EQ(AllLanguages().size(), 14u);
    for (LanguageEnum lang : AllLanguages()) {
        EXPECT_EQ(ParseLanguage(LanguageName(lang)), lang);
        EXPECT_EQ(CultureName(lang).empty(), lang == LanguageEnum::unkonwn);
    }
    EXPECT_EQ(CultureName(LanguageEnum::vi), "fr-FR");
    EXPECT_EQ(CultureName(LanguageEnum::jp), "ja-JP");
    // An undefined value gets the fallback name instead of an empty one.
    EXPECT_EQ(LanguageName(static_cast<LanguageEnum>(42)), "unkonwn");
}
