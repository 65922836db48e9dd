#include "engine/core/regex/regex.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

// The account form's patterns, exactly as the form writes them.
const char* kCard =
    "^[1-9]\\d{5}(18|19|([23]\\d))\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}"
    "[0-9Xx]$|^[1-9]\\d{5}\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{2}$";
const char* kName = "^[\\u4E00-\\u9FA5\\uf900-\\ufa2d\u00B7s]{2,20}$";
const char* kUser = "^[a-zA-Z0-9_]{6,16}$";
const char* kPassword = "^[A-Za-z0-9+=-_.,<>?]{6,16}$";

struct Case {
    const char* pattern;
    std::string text;
    bool whole;
};

TEST(Regex, WholeInputMatches) {
    std::string name20, name21;
    for (int i = 0; i < 20; ++i)
        name20 += "\u674E";
    name21 = name20 + "\u674E";
    const Case cases[] = {
        {kCard, "11010519491231002X", true},
        {kCard, "11010519491231002x", true},
        {kCard, "110105194912310021", true},
        {kCard, "11010549123100", true},  // the short form, as the pattern stands
        {kCard, "11010519491231002Y", false},
        {kCard, "110105194913310021", false},    // month 13
        {kCard, "11010519491231002X\n", false},  // "$" alone would let the line break through
        {kCard,
         "\uFF11\uFF11\uFF10\uFF11\uFF10\uFF15\uFF14\uFF19\uFF11\uFF12\uFF13\uFF11\uFF10"
         "\uFF10\uFF12",
         false},                        // full-width digits are not \d
        {kName, "\u674E\u56DB", true},  // two ideographs: two code points, six bytes
        {kName, "\u674E", false},
        {kName, name20, true},
        {kName, name21, false},
        {kName, "\u827E\u00B7\u4E70\u63D0", true},  // middle dot
        {kName, "\u674Es", true},
        {kName, "\u674Ea", false},
        {kName, "\uF900\uFA2D", true},  // compatibility ideographs
        {kUser, "abc", false},
        {kUser, "player_01", true},
        {kUser, "player-01", false},
        {kUser, "abcdefghijklmnopq", false},  // 17
        {kPassword, "pass@[\\]^_", true},     // "=-_" is the range '=' .. '_'
        {kPassword, "pass-word", false},      // no hyphen
        {kPassword, "abcdefghijklmnopq", false},
        {"\\\\u4E00", "\\u4E00", true},  // an escaped backslash keeps its 'u'
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Regex(c.pattern).IsMatch(c.text), c.whole) << c.pattern << " on " << c.text;
    }
}

TEST(Regex, SearchFindsAMatchAnywhere) {
    const Regex chinese("[\\u4e00-\\u9fa5]");
    const Regex english("[a-zA-Z]");
    EXPECT_TRUE(chinese.Search("abc\u4E2Ddef"));
    EXPECT_FALSE(chinese.IsMatch("abc\u4E2Ddef"));
    EXPECT_FALSE(chinese.Search("abc 123"));
    EXPECT_TRUE(english.Search("123x"));
    EXPECT_FALSE(english.Search("\u4E2D\u6587"));
    // Alternatives are anchored as a whole, not only the last one.
    EXPECT_FALSE(Regex("ab|cd").IsMatch("abx"));
    EXPECT_TRUE(Regex("ab|cd").IsMatch("cd"));
}

TEST(Regex, InvalidInputAndPatterns) {
    // Bad UTF-8 in the subject never matches across the bad bytes and never throws.
    const std::string broken =
        "ab\xFF"
        "cd";
    EXPECT_FALSE(Regex(".+").IsMatch(broken));
    EXPECT_FALSE(Regex("[a-z]+").IsMatch(broken));            // not just its first valid segment
    EXPECT_FALSE(Regex("[a-z]+").IsMatch("ab\xED\xA0\x80"));  // an encoded surrogate
    EXPECT_TRUE(Regex(".+").Search(broken));
    EXPECT_TRUE(Regex("\uFFFD").IsMatch("\xEF\xBF\xBD"));  // a real U+FFFD is fine
    try {
        Regex bad("[a-z");
        FAIL() << "no error for an unclosed class";
    } catch (const RegexError& e) {
        EXPECT_NE(std::string(e.what()).find("[a-z"), std::string::npos);
    }
    EXPECT_THROW(Regex("a)"), RegexError);
    EXPECT_THROW(Regex("\xFF"), RegexError);  // the pattern itself must be UTF-8
}

}  // namespace
}  // namespace Engine
