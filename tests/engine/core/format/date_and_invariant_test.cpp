/*
 * Checks date patterns written from Unix seconds in UTC, and number text that must not depend on
 * the current culture. The date tests run a table of patterns, then the inputs that must throw.
 * The number tests write under a French culture, parse accepted and rejected texts, and finally
 * join both directions in a round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/format/date_format.h"
#include "engine/core/format/invariant.h"
#include "json/number_culture.h"

namespace Engine {
namespace {

TEST(FormatUtcDate, Patterns) {
    struct Case {
        int64_t seconds;
        const char* pattern;
        const char* expected;
    };
    // Fraction letters differ: fff keeps its zeros, while FFF drops them and leaves the point,
    // giving "20.". A lone y is the year within its century, and five pad 2023 to 02023. On the
    // 12-hour clock both midnight and noon show as 12.
    const Case cases[] = {
        {0, "yyyy-MM-dd HH:mm:ss", "1970-01-01 00:00:00"},
        {951782400, "yyyy-MM-dd", "2000-02-29"},  // leap day
        {1767225599, "yyyy-MM-dd HH:mm:ss", "2025-12-31 23:59:59"},
        {-1, "yyyy-MM-dd HH:mm:ss", "1969-12-31 23:59:59"},  // before the epoch
        {1700000000, "yy/M/d H:m:s", "23/11/14 22:13:20"},
        {1700000000, "ddd dd MMM yyyy hh:mm tt", "Tue 14 Nov 2023 10:13 PM"},
        {1700000000, "dddd, MMMM d", "Tuesday, November 14"},
        {43200, "h tt", "12 PM"},
        {0, "h t", "12 A"},
        {1700000000, "'yyyy' \\H HH\"h\"", "yyyy H 22h"},  // quoted and escaped text
        {1700000000, "ss.fff", "20.000"},
        {1700000000, "ss.FFF|y|yyyyy", "20.|23|02023"},
        {1700000000, "yyyy-MM-ddTHH:mm:sszzz|K", "2023-11-14T22:13:20+00:00|Z"},
        {-62135596800, "yyyy-MM-dd", "0001-01-01"},
        {253402300799, "yyyy-MM-dd HH:mm:ss", "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatUtcDate(c.seconds, c.pattern), c.expected) << c.seconds << " " << c.pattern;
    }
    EXPECT_EQ(FormatUtcDate(0), "1970-01-01 00:00:00");
}

TEST(FormatUtcDate, RejectsWhatItCannotShow) {
    // One second past the last accepted value, 9999-12-31 23:59:59; the next line is one second
    // before year 1.
    EXPECT_THROW(FormatUtcDate(253402300800), std::invalid_argument);
    EXPECT_THROW(FormatUtcDate(-62135596801), std::invalid_argument);
    EXPECT_THROW(FormatUtcDate(0, "HH 'open"), std::invalid_argument);
}

TEST(Invariant, WritesTheSameUnderEveryCulture) {
    // The current culture is shared by the whole process, so it is put back at the end; EXPECT
    // checks don't return early, so a failed one still reaches that line.
    const NumberCulture& saved = NumberCulture::Current();
    NumberCulture::SetCurrent(*NumberCulture::Find("fr-FR"));
    EXPECT_EQ(Invariant::ToString(1.5f), "1.5");
    EXPECT_EQ(Invariant::ToString(-0.1), "-0.1");
    EXPECT_EQ(Invariant::ToString(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(Invariant::ToString(1e20f), "1E+20");
    // This is -(2^53 + 1), which a double can't hold, so a detour through double would change the
    // last digit.
    EXPECT_EQ(Invariant::ToString(int64_t{-9007199254740993}), "-9007199254740993");
    EXPECT_EQ(Invariant::ToString(std::numeric_limits<double>::infinity()), "Infinity");
    NumberCulture::SetCurrent(saved);
}

TEST(Invariant, ParsesItsOwnFormAndNothingLooser) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Underflow and overflow are treated differently: 1e-400 is accepted as 0, but 1e400 is
    // refused. Outer spaces and one leading sign are allowed.
    const Case doubles[] = {
        {"1.5", true, 1.5},     {" -2.25e3 ", true, -2250}, {"+7", true, 7},   {".5", true, 0.5},
        {"1E-05", true, 1e-05}, {"1e-400", true, 0},        {"1,5", false, 0}, {"1 000", false, 0},
        {"", false, 0},         {"1.5x", false, 0},         {"+-1", false, 0}, {"inf", false, 0},
        {"1e400", false, 0},    {"0x10", false, 0},
    };
    for (const Case& c : doubles) {
        // A marker no case yields, which proves that a failed parse leaves the output untouched.
        double v = -123;
        EXPECT_EQ(Invariant::TryParse(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -123) << c.text;
    }
    float f = 0;
    // 1e39 would fit a double, so the limit applied is that of the output type.
    EXPECT_FALSE(Invariant::TryParse("1e39", f));  // beyond float
    EXPECT_TRUE(Invariant::TryParse("NaN", f) && std::isnan(f));
    EXPECT_TRUE(Invariant::TryParse("-Infinity", f) && std::isinf(f) && f < 0);

    EXPECT_EQ(Invariant::Parse<int32_t>(" 2147483647 "), 2147483647);
    // One above the int32_t maximum gives no value instead of wrapping round.
    EXPECT_EQ(Invariant::Parse<int32_t>("2147483648"), std::nullopt);
    EXPECT_EQ(Invariant::Parse<int32_t>("1.0"), std::nullopt);
    EXPECT_EQ(Invariant::Parse<int64_t>("+9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Invariant::Parse<int64_t>("-"), std::nullopt);

    // What is written reads back to the same text.
    for (float v : {0.54f, 123456.7f, -1e-7f, 3.4e38f}) {
        const auto back = Invariant::Parse<float>(Invariant::ToString(v));
        ASSERT_TRUE(back.has_value());
        // Texts are compared, not floats, because seven digits can lose the last bit: 1.0f / 3.0f
        // is written as 0.3333333, which reads back as the neighbouring float.
        EXPECT_EQ(Invariant::ToString(*back), Invariant::ToString(v));
    }
}

}  // namespace
}  // namespace Engine
