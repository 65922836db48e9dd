#include "engine/core/text/text_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Engine::Text {
namespace {

TEST(TextUtf, RoundTripsThroughUtf16) {
    const std::string samples[] = {
        "", "plain", "caf\u00E9", "\u4E2D\u6587", "\U0001F697 car", std::string("nul\0inside", 10)};
    for (const std::string& s : samples)
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
    EXPECT_EQ(Utf8ToUtf16("\U0001F697"), (std::u16string{0xD83D, 0xDE97}));
    EXPECT_EQ(Utf8ToUtf16("\u00E9\u4E2D"), (std::u16string{0xE9, 0x4E2D}));
}

TEST(TextUtf, LoneSurrogatesSurviveAsWtf8) {
    // A lone high surrogate, a lone low one, and a reversed pair: each kept as three bytes.
    const std::u16string units[] = {{u'a', 0xD800, u'b'}, {0xDC00}, {0xDE97, 0xD83D}};
    for (const std::u16string& u : units)
        EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(u)), u);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800}), "\xED\xA0\x80");
}

TEST(TextUtf, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                                      // byte that never starts a sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/' is not a slash
        {"\xE4\xB8", u"\uFFFD"},                            // truncated at the end
        {"\xE4\xB8x", u"\uFFFDx"},                          // truncated before ASCII: x is kept
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\x80", u"\uFFFD"},                                // stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units) << c.bytes;
    EXPECT_EQ(CodePointCount("a\u00E9\U0001F697"), 3u);
}

TEST(TextCase, SimpleFolding) {
    EXPECT_EQ(FoldCase("HeLLo \u00C9\u0391\u03A3"), "hello \u00E9\u03B1\u03C3");
    EXPECT_EQ(FoldCase(U'\u03C2'), U'\u03C3');          // final sigma folds with sigma
    EXPECT_EQ(FoldCase(U'\u212A'), U'k');               // Kelvin sign
    EXPECT_EQ(FoldCase(U'\u1E9E'), U'\u00DF');          // capital sharp s: one-to-one form
    EXPECT_EQ(FoldCase(U'\u00DF'), U'\u00DF');          // only full folding would make "ss"
    EXPECT_EQ(FoldCase(U'\u0130'), U'\u0130');          // dotted capital I has no simple folding
    EXPECT_EQ(FoldCase(U'\U00010400'), U'\U00010428');  // outside the BMP
    EXPECT_EQ(FoldCase(U'\u4E2D'), U'\u4E2D');
    EXPECT_TRUE(EqualsFolded("Stra\u1E9Ee", "STRA\u00DFE"));
    EXPECT_FALSE(EqualsFolded("abc", "abcd"));
}

TEST(TextCase, AsciiCaseInsensitiveCompare) {
    EXPECT_TRUE(EqualsIgnoreAsciiCase("9E107D9D372BB6826BD81D3542A419D6",
                                      "9e107d9d372bb6826bd81d3542a419d6"));
    EXPECT_FALSE(EqualsIgnoreAsciiCase("\u00C9", "\u00E9"));  // ASCII only
    EXPECT_FALSE(EqualsIgnoreAsciiCase("abc", "abcd"));
    EXPECT_LT(CompareIgnoreAsciiCase("apple", "BANANA"), 0);
    EXPECT_GT(CompareIgnoreAsciiCase("b", "A"), 0);
    EXPECT_LT(CompareIgnoreAsciiCase("ab", "AB c"), 0);
    EXPECT_EQ(CompareIgnoreAsciiCase("[x]", "[X]"), 0);
    // '_' lies between the upper- and lower-case letters: folding to lower case orders it first.
    EXPECT_LT(CompareIgnoreAsciiCase("_", "a"), 0);
    EXPECT_LT(CompareIgnoreAsciiCase("_", "A"), 0);
}

TEST(TextTrimSplit, TrimUnicodeWhiteSpace) {
    EXPECT_EQ(Trim(" \t\r\n x y \u3000\u00A0"), "x y");
    EXPECT_EQ(TrimStart("\u2003 a "), "a ");
    EXPECT_EQ(TrimEnd(" a\u2028"), " a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\u4E2D"), "\u4E2D");   // its last byte is not a space
    EXPECT_EQ(TrimEnd("a\xA0"), "a\xA0");  // a stray byte is not U+00A0
}

TEST(TextTrimSplit, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Split("a\r\nb\r\n\r\nc", "\r\n"), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Split("", ","), (V{""}));
    EXPECT_EQ(Split(",a,", ","), (V{"", "a", ""}));
    EXPECT_EQ(Split("aaa", "aa"), (V{"", "a"}));
    EXPECT_THROW(Split("a", ""), std::invalid_argument);
    EXPECT_EQ(ReplaceAll("a\r\nb\r\n", "\r\n", "$$$"), "a$$$b$$$");
    EXPECT_EQ(ReplaceAll("Effects/Boom", "/", "_!_"), "Effects_!_Boom");
    EXPECT_THROW(ReplaceAll("a", "", "b"), std::invalid_argument);
}

}  // namespace
}  // namespace Engine::Text
