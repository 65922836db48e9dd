/*
 * Checks number formatting and parsing per culture, with tables of inputs run through a culture
 * looked up by name. The formatting and parsing tests go through a shared helper that turns a
 * failed lookup into a test failure plus a usable fallback. The current culture is process-wide
 * state, so the test that switches it has to put en-US back for the others.
 */
#include "json/number_culture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Engine::NumberCulture;

// Uses EXPECT because ASSERT needs a function returning void; after an unknown name the invariant
// culture keeps the caller from dereferencing null.
const NumberCulture& Culture(const char* name) {
    const NumberCulture* c = NumberCulture::Find(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? *c : NumberCulture::Invariant();
}

TEST(NumberCulture, KnowsTheTwelveCulturesOnly) {
    for (const char* n : {"zh-CN", "zh-TW", "en-US", "fr-FR", "ja-JP", "ko-KR", "de-DE", "ru-RU",
                          "pt-PT", "es-ES", "it-IT", "nl-NL"}) {
        // ASSERT stops the test here, since the next two lines dereference the result.
        ASSERT_NE(NumberCulture::Find(n), nullptr) << n;
        EXPECT_EQ(NumberCulture::Find(n)->name, n);
        EXPECT_EQ(NumberCulture::Find(n)->nanSymbol, "NaN");
    }
    EXPECT_EQ(NumberCulture::Find("vi-VN"), nullptr);
    EXPECT_EQ(NumberCulture::Find(""), nullptr);
    EXPECT_EQ(NumberCulture::Current().name, "en-US");
}

// The digit count decides when the exponent form starts: with 7 digits 1234567 still prints in
// full, while 12345678 needs eight and becomes 1.234568E+07. Small values switch between 1e-4 and
// 1e-5. At 15 digits the widened float 12.99f shows its binary error.
TEST(NumberCulture, FormatGeneral) {
    struct Case {
        double v;
        int digits;
        const char* culture;
        const char* text;
    } cases[] = {
        {1.0, 7, "en-US", "1"},
        {0.5, 7, "en-US", "0.5"},
        {0.5, 7, "fr-FR", "0,5"},
        {-1.25, 15, "de-DE", "-1,25"},
        {1.0 / 3, 15, "en-US", "0.333333333333333"},
        {double(12.99f), 7, "en-US", "12.99"},
        {double(12.99f), 15, "en-US", "12.9899997711182"},
        {1e20, 15, "en-US", "1E+20"},
        {1e-5, 15, "en-US", "1E-05"},
        {1e-4, 15, "en-US", "0.0001"},
        {1234567.0, 7, "en-US", "1234567"},
        {12345678.0, 7, "en-US", "1.234568E+07"},
        {1.5e300, 15, "ru-RU", "1,5E+300"},
        {0.0, 7, "en-US", "0"},
        {std::numeric_limits<double>::quiet_NaN(), 7, "fr-FR", "NaN"},
        {-std::numeric_limits<double>::infinity(), 15, "de-DE", "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Culture(c.culture).FormatGeneral(c.v, c.digits), c.text)
            << c.v << " " << c.culture;
    }
    // The minimum is written as a subtraction because 9223372036854775808 alone does not fit a
    // signed 64-bit literal.
    EXPECT_EQ(Culture("en-US").FormatInteger(-9223372036854775807 - 1), "-9223372036854775808");
}

TEST(NumberCulture, ParseIntegers) {
    struct Case {
        const char* text;
        bool ok;
        int64_t v;
    } cases[] = {
        {"12", true, 12},         {" \t12\n", true, 12},
        {"+7", true, 7},          {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0}, {"1 2", false, 0},
        {"", false, 0},           {"-", false, 0},
        {"12.0", false, 0},       {"0x10", false, 0},
        {"1,000", false, 0},
    };
    const NumberCulture& en = Culture("en-US");
    for (const auto& c : cases) {
        int32_t v = -1;
        EXPECT_EQ(en.TryParseInt32(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
    int64_t l = 0;
    EXPECT_TRUE(en.TryParseInt64("-9223372036854775808", l));
    EXPECT_EQ(l, INT64_MIN);
    EXPECT_FALSE(en.TryParseInt64("9223372036854775808", l));
}

// Separators follow the culture: "1.000,5" is 1000.5 in German, and French groups with a plain or
// a no-break space but rejects "0.5". Out of range is lopsided: 1e400 fails, whereas 1e-400
// succeeds as 0.
TEST(NumberCulture, ParseFloats) {
    struct Case {
        const char* culture;
        const char* text;
        bool ok;
        double v;
    } cases[] = {
        {"en-US", "0.5", true, 0.5},
        {"fr-FR", "0,5", true, 0.5},
        {"fr-FR", "0.5", false, 0},
        {"de-DE", "1.000,5", true, 1000.5},
        {"en-US", "1,000.5", true, 1000.5},
        {"fr-FR", "1 000,5", true, 1000.5},
        {"fr-FR", "1\u00A0000,5", true, 1000.5},
        {"en-US", " -1e3 ", true, -1000},
        {"en-US", "1E+2", true, 100},
        {"en-US", ".5", true, 0.5},
        {"en-US", "5.", true, 5},
        {"en-US", "1e", false, 0},
        {"en-US", "1e+", false, 0},
        {"en-US", ".", false, 0},
        {"en-US", ",5", false, 0},
        {"en-US", "1e400", false, 0},
        {"en-US", "1e-400", true, 0},
        {"en-US", "inf", false, 0},
        {"en-US", "nan", false, 0},
        {"en-US", " Infinity ", true, std::numeric_limits<double>::infinity()},
        {"de-DE", "-Infinity", true, -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(Culture(c.culture).TryParseDouble(c.text, v), c.ok) << c.culture << " " << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.culture << " " << c.text;
        }
    }
    double nan = 0;
    EXPECT_TRUE(Culture("ru-RU").TryParseDouble("NaN", nan));
    // NaN compares unequal even to itself, so it cannot sit in the table above.
    EXPECT_TRUE(std::isnan(nan));
    float f = 0;
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the float parser has to
    // refuse it.
    EXPECT_FALSE(Culture("en-US").TryParseFloat("1e39", f));
    EXPECT_TRUE(Culture("en-US").TryParseFloat("12.5", f));
    EXPECT_EQ(f, 12.5f);
}

TEST(NumberCulture, SetCurrentIsProcessWide) {
    NumberCulture::SetCurrent(Culture("fr-FR"));
    EXPECT_EQ(NumberCulture::Current().decimalSeparator, ",");
    // Restores the culture that the lookup test expects as current; the EXPECT above lets this run
    // even when it fails.
    NumberCulture::SetCurrent(Culture("en-US"));
    EXPECT_EQ(NumberCulture::Current().name, "en-US");
}

}  // namespace
