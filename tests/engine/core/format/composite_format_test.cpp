#include "engine/core/format/composite_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace Engine {
namespace {

// Restores the process-wide culture whatever a test sets.
class CultureGuard {
public:
    CultureGuard() : saved_(NumberCulture::Current()) {}
    ~CultureGuard() { NumberCulture::SetCurrent(saved_); }

private:
    const NumberCulture& saved_;
};

const NumberCulture& Culture(std::string_view name) {
    const NumberCulture* c = NumberCulture::Find(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? *c : NumberCulture::Invariant();
}

TEST(CompositeFormat, ItemsEscapesAndAlignment) {
    const std::string name = "car";
    EXPECT_EQ(Format("{0} and {1}", 1, name), "1 and car");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("}}{{"), "}{");
    EXPECT_EQ(Format("[{0,5}|{1,-3}]", 42, "a"), "[   42|a  ]");
    EXPECT_EQ(Format("[{0, -4 :F1}]", 1.25), "[1.3 ]");  // spaces around the alignment
    EXPECT_EQ(Format("[{0,2}]", "longer"), "[longer]");  // never cut
    // Alignment counts code points, not bytes.
    EXPECT_EQ(Format("[{0,3}]", "\u4E2D"), "[  \u4E2D]");
    EXPECT_EQ(Format("当前在线：{0} 人", 5), "当前在线：5 人");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(CompositeFormat, ArgumentKinds) {
    struct Named {
        std::string ToString() const { return "named"; }
    };
    const char* nothing = nullptr;
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("{0}{1}", 'x', U'\u00E9'), "x\u00E9");
    EXPECT_EQ(Format("{0}|{1}", nothing, std::string_view("view")), "|view");
    EXPECT_EQ(Format("{0}", Named{}), "named");
    EXPECT_EQ(Format("{0:F2}", "text"), "text");  // texts ignore the format string
    EXPECT_EQ(
        Format("{0} {1}", std::numeric_limits<int64_t>::min(), uint64_t{18446744073709551615u}),
        "-9223372036854775808 18446744073709551615");
}

struct NumberCase {
    const char* format;
    double value;
    bool isFloat;
    const char* expected;
};

TEST(CompositeFormat, NumberFormatsInvariant) {
    const NumberCase cases[] = {
        // General: 7 digits for float, 15 for double.
        {"{0}", 54.000004f, true, "54"},  // 0.54f * 100, shown as "54%" by the dialog
        {"{0}", 0.1f, true, "0.1"},
        {"{0}", 1.0 / 3.0, false, "0.333333333333333"},
        {"{0}", 1.0 / 3.0, true, "0.3333333"},
        {"{0}", 1e20, false, "1E+20"},
        {"{0}", 0.00001, false, "1E-05"},
        {"{0:G3}", 3.14159, false, "3.14"},
        // Fixed: default two decimals, halves away from zero on the exact value.
        {"{0:F2}", 59.9351, false, "59.94"},
        {"{0:F}", 2.0, false, "2.00"},
        {"{0:F0}", 2.5, false, "3"},
        {"{0:F0}", -2.5, false, "-3"},
        {"{0:F2}", 0.125, false, "0.13"},
        {"{0:F2}", 2.675, false, "2.67"},  // 2.67499999... in binary
        {"{0:F1}", 9.96, false, "10.0"},
        {"{0:F3}", 1e-10, false, "0.000"},
        {"{0:F2}", -0.001, false, "0.00"},  // no sign on a value that shows as zero
        {"{0:F2}", 12345678.5, false, "12345678.50"},
        // Grouped.
        {"{0:N}", 1234567.891, false, "1,234,567.89"},
        {"{0:N0}", -999.5, false, "-1,000"},
        {"{0:N1}", 123.0, false, "123.0"},
        // Non-finite values use the culture's symbols in every format.
        {"{0}", std::numeric_limits<double>::quiet_NaN(), false, "NaN"},
        {"{0:F2}", -std::numeric_limits<double>::infinity(), false, "-Infinity"},
    };
    for (const NumberCase& c : cases) {
        const std::string got =
            c.isFloat ? FormatIn(NumberCulture::Invariant(), c.format, static_cast<float>(c.value))
                      : FormatIn(NumberCulture::Invariant(), c.format, c.value);
        EXPECT_EQ(got, c.expected) << c.format << " of " << c.value;
    }
}

TEST(CompositeFormat, IntegerFormats) {
    struct Case {
        const char* format;
        int64_t value;
        const char* expected;
    };
    const Case cases[] = {
        {"{0}", -42, "-42"},
        {"{0:D5}", -42, "-00042"},
        {"{0:D1}", 123, "123"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:F2}", 3, "3.00"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:G}", 1234567, "1234567"},
        {"{0:G2}", 1234567, "1.2E+06"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatIn(NumberCulture::Invariant(), c.format, c.value), c.expected) << c.format;
    }
    // Hexadecimal of a negative value is its two's complement at the argument's own width.
    EXPECT_EQ(Format("{0:X}", int32_t{-1}), "FFFFFFFF");
    EXPECT_EQ(Format("{0:X2}", int8_t{-2}), "FE");
    EXPECT_EQ(Format("{0:x}", uint8_t{0xAB}), "ab");
}

TEST(CompositeFormat, FollowsTheCurrentCulture) {
    CultureGuard guard;
    struct Case {
        const char* culture;
        const char* expected;  // of "{0} {1:F2} {2:N2} {3}" with 1.5f, -2.25, 12345.5, 7
    };
    const Case cases[] = {
        {"en-US", "1.5 -2.25 12,345.50 7"},      {"zh-CN", "1.5 -2.25 12,345.50 7"},
        {"fr-FR", "1,5 -2,25 12\u00A0345,50 7"}, {"de-DE", "1,5 -2,25 12.345,50 7"},
        {"ru-RU", "1,5 -2,25 12\u00A0345,50 7"}, {"nl-NL", "1,5 -2,25 12.345,50 7"},
    };
    for (const Case& c : cases) {
        NumberCulture::SetCurrent(Culture(c.culture));
        EXPECT_EQ(Format("{0} {1:F2} {2:N2} {3}", 1.5f, -2.25, 12345.5, 7), c.expected)
            << c.culture;
    }
    // Invariant texts do not move with the culture.
    NumberCulture::SetCurrent(Culture("de-DE"));
    EXPECT_EQ(FormatInvariant("{0}|{1}|{2}|{3}", 0.5f, 0.25f, 1.0f, 0.125f), "0.5|0.25|1|0.125");
    EXPECT_EQ(ToText(0.5, "F1"), "0,5");
}

TEST(CompositeFormat, BadFormatTextsAreLoggedAndReturnedUnformatted) {
    const char* bad[] = {
        "{1}",         // no such argument
        "{0} {",       // unclosed item
        "a } b",       // lone closing brace
        "{x}",         // no index
        "{ 0}",        // space before the index
        "{0,}",        // alignment without digits
        "{0:F2{}",     // brace inside the format string
        "{0:Q}",       // unknown format string
        "{0:D2} {1}",  // D on a float (and no second argument)
    };
    for (const char* format : bad) {
        Log::Capture capture;
        EXPECT_EQ(Format(format, 1.5), format);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << format;
        EXPECT_THROW(FormatStrict(format, 1.5), FormatException) << format;
    }
    Log::Capture capture;
    EXPECT_EQ(Format("{0} of {1}", 3), "{0} of {1}");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "{0} of {1}"));
}

}  // namespace
}  // namespace Engine
