#include "json/json_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "json/jtoken.h"

namespace {

using namespace ZPlugin::Data::Json;

// What a parse makes of a text: "null" (no token), "Object ..."/"Array ..." with the compact
// text, or "error: <message>".
template <class F>
std::string OutcomeOf(F parse) {
    try {
        JTokenPtr t = parse();
        if (!t) return "null";
        return std::string(JTypeName(t->Type())) + " " + t->ToString();
    } catch (const JsonException& e) {
        return std::string("error: ") + e.what();
    }
}

// Parse builds trees directly; the pull reader driven by ParseToken must agree with it.
std::string Outcome(std::string_view text) {
    std::string direct = OutcomeOf([&] { return JToken::Parse(text); });
    std::string pulled = OutcomeOf([&] {
        JsonReader r{std::string(text)};
        return r.Read() ? JToken::ParseToken(r) : JTokenPtr();
    });
    EXPECT_EQ(direct, pulled) << "text: " << text;
    return direct;
}

TEST(JsonParse, GrammarTable) {
    const std::string end = "error: Invalid character '\uFFFF' in input string";
    struct Case {
        std::string text;
        std::string outcome;
    } cases[] = {
        // absent results
        {"", "null"},
        {" \t\r\n", "null"},
        {"/* only */ // comments", "null"},
        {"123", "null"},
        // containers
        {"{}", "Object {}"},
        {"[]", "Array []"},
        {" [1, 2.5, \"x\", true, false, null, {}, []] ",
         "Array [1,2.5,\"x\",true,false,null,{},[]]"},
        {"{\"a\":1,\"b\":2,\"a\":3}", "Object {\"a\":3,\"b\":2}"},
        // leniencies: comments, single quotes, escapes, raw control characters, 1e+
        {"/*x**/{/*y*/\"a\"//z\n:1}", "Object {\"a\":1}"},
        {"{'k':'say \"hi\"', \"q\":'it\\'s'}", "Object {\"k\":\"say \\\"hi\\\"\",\"q\":\"it's\"}"},
        {"[\"\\u0041\\/\\b\\f\\n\\r\\t\"]", "Array [\"A/\\b\\f\\n\\r\\t\"]"},
        {"[\"a\tb\nc\"]", "Array [\"a\\tb\\nc\"]"},
        {"[1e+,2e-]", "Array [0,0]"},
        // one token after the document is read, and must lex
        {"{} [", "Object {}"},
        {"{} 5", "Object {}"},
        {"{}{\"a\":1}", "Object {}"},
        {"{} \"open", "Object {}"},
        {"{} x", "error: Invalid character 'x' in input string"},
        {"{}0", end},
        {"{}tr", end},
        // tokens the grammar does not allow
        {"123 ", "error: Invalid token 'Number' in input string"},
        {"true", "error: Invalid token 'True' in input string"},
        {"null ", "error: Invalid token 'Null' in input string"},
        {"\"s\"", "error: Invalid token '34' in input string"},
        {"{\"a\":1,}", "error: Invalid token '125' in input string"},
        {"[1,]", "error: Invalid token '93' in input string"},
        {"[,]", "error: Invalid token '44' in input string"},
        {"{\"a\" 1}", "error: Invalid token 'Number' in input string"},
        {"{1 :2}", "error: Invalid token 'Number' in input string"},
        {"{1:2}", "error: Invalid character ':' in input string"},
        {"[1}", "error: Invalid token '125' in input string"},
        {"{\"a\":1]", "error: Invalid token '93' in input string"},
        {"[1 2]", "error: Invalid token 'Number' in input string"},
        // the input ends inside a document
        {"{\"a\":1", "error: Input doesn't evaluate to proper JSON text"},
        {"[1", "error: Input doesn't evaluate to proper JSON text"},
        {"[\"open", "error: Input doesn't evaluate to proper JSON text"},
        {"[\"\\u00", "error: Input doesn't evaluate to proper JSON text"},
        {"[/* open", "error: Input doesn't evaluate to proper JSON text"},
        // characters the lexer rejects
        {"0", end},
        {"[0", end},
        {"[-", end},
        {"[tru", end},
        {"[1.", end},
        {"[\"\\", end},
        {"/", end},
        {"[1x]", "error: Invalid character 'x' in input string"},
        {"[-,1]", "error: Invalid character ',' in input string"},
        {"[01]", "error: Invalid character '1' in input string"},
        {"[.5]", "error: Invalid character '.' in input string"},
        {"[1.]", "error: Invalid character ']' in input string"},
        {"[1e]", "error: Invalid character ']' in input string"},
        {"[1/*c*/]", "error: Invalid character '/' in input string"},
        {"[truex]", "error: Invalid character 'x' in input string"},
        {"[True]", "error: Invalid character 'T' in input string"},
        {"[\"\\x\"]", "error: Invalid character 'x' in input string"},
        {"[\"\\u12G4\"]", "error: Invalid character 'G' in input string"},
        {"[/x]", "error: Invalid character 'x' in input string"},
        {"{a:1}", "error: Invalid character 'a' in input string"},
        // whole code points in the message; ill-formed UTF-8 as U+FFFD
        {"[\u00A01]", "error: Invalid character '\u00A0' in input string"},
        {"[\U0001F600]", "error: Invalid character '\U0001F600' in input string"},
        {"[\xFF]", "error: Invalid character '\uFFFD' in input string"},
        {"\xEF\xBB\xBF{}", "error: Invalid character '\uFEFF' in input string"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(c.text), c.outcome) << "text: " << c.text;
}

enum class Cls { Int, Long, Float, Double };

Cls ClassOf(const JTokenPtr& t) {
    if (dynamic_cast<JInt*>(t.get())) return Cls::Int;
    if (dynamic_cast<JLong*>(t.get())) return Cls::Long;
    if (dynamic_cast<JFloat*>(t.get())) return Cls::Float;
    EXPECT_NE(dynamic_cast<JDouble*>(t.get()), nullptr);
    return Cls::Double;
}

TEST(JsonParse, NumberTable) {
    struct Case {
        const char* text;
        Cls cls;
        double value;  // as AsDouble gives it
    } cases[] = {
        {"0", Cls::Int, 0},
        {"-0", Cls::Int, 0},
        {"2147483647", Cls::Int, 2147483647.0},
        {"-2147483648", Cls::Int, -2147483648.0},
        {"2147483648", Cls::Long, 2147483648.0},
        {"9223372036854775807", Cls::Long, 9223372036854775807.0},
        {"-9223372036854775808", Cls::Long, -9223372036854775808.0},
        {"-9223372036854775809", Cls::Int, 0},
        {"9223372036854775808", Cls::Double, 9223372036854775808.0},
        {"18446744073709551615", Cls::Double, 18446744073709551615.0},
        {"18446744073709551616", Cls::Int, 0},
        {"9999999999999999999", Cls::Double, 9999999999999999999.0},
        {"99999999999999999999", Cls::Int, 0},
        {"12.99", Cls::Float, double(12.99f)},
        {"1.0", Cls::Float, 1},
        {"1e2", Cls::Float, 100},
        {"1E-2", Cls::Float, double(0.01f)},
        {"-0.0", Cls::Float, -0.0},
        {"1e-400", Cls::Float, 0},
        {"3.4028235e38", Cls::Float, double(FLT_MAX)},
        {"3.5e38", Cls::Double, 3.5e38},
        {"1e39", Cls::Double, 1e39},
        {"1.7976931348623157e308", Cls::Double, DBL_MAX},
        {"1e400", Cls::Int, 0},
        {"-1e400", Cls::Int, 0},
        {"1e+", Cls::Int, 0},
    };
    for (const auto& c : cases) {
        JTokenPtr a = JToken::Parse(std::string("[") + c.text + "]");
        ASSERT_TRUE(a) << c.text;
        JTokenPtr n = (*a)[0];
        EXPECT_EQ(ClassOf(n), c.cls) << c.text;
        EXPECT_EQ(n->AsDouble(), c.value) << c.text;
        EXPECT_EQ(std::signbit(n->AsDouble()), std::signbit(c.value)) << c.text;
    }
    // A fraction reads as a float, so a double reader sees the float widened.
    EXPECT_EQ(JToken::Parse("[12.99]")->Get("0")->AsDouble(), 12.989999771118164);
}

// What a fraction's text must read as: the nearest double (std::from_chars), then the nearest
// float while that stays finite; a double beyond the float range; underflow gives a signed zero,
// overflow the integer 0.
struct Expected {
    Cls cls;
    double value;
};
Expected ExpectedOf(const std::string& text) {
    const char* first = text.data() + (text[0] == '-');
    double d = 0;
    auto r = std::from_chars(first, text.data() + text.size(), d);
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    if (r.ec == std::errc::result_out_of_range) {
        // Tell underflow from overflow by the exponent's sign (the texts here have one).
        const bool under = text.find("e-") != std::string::npos;
        if (!under) return {Cls::Int, 0};
        d = 0;
    }
    if (text[0] == '-') d = -d;
    const float f = static_cast<float>(d);
    if (std::isinf(f)) return {Cls::Double, d};
    return {Cls::Float, static_cast<double>(f)};
}

void ExpectReadsAsFromChars(const std::vector<std::string>& texts) {
    std::string doc = "[";
    for (const auto& t : texts)
        doc += (doc.size() > 1 ? "," : "") + t;
    JArrayPtr a = JArray::Parse(doc + "]");
    ASSERT_EQ(a->Count(), static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Expected e = ExpectedOf(texts[i]);
        JTokenPtr n = (*a)[static_cast<int>(i)];
        EXPECT_EQ(ClassOf(n), e.cls) << texts[i];
        const double got = n->AsDouble();
        EXPECT_EQ(std::memcmp(&got, &e.value, sizeof got), 0)
            << texts[i] << ": " << got << " vs " << e.value;
    }
}

// The reader takes the significand and exponent on its way through a number and converts them
// exactly where it can: at the edges of that fast path it must agree with a full reading.
TEST(JsonParse, FractionsReadAsTheNearestDoubleThenFloat) {
    ExpectReadsAsFromChars({
        // 19 and 20 significant digits (the fast path takes 19)
        "1234567890123456789e0",
        "12345678901234567890e0",
        "9999999999999999999.0",
        "0.1234567890123456789",
        "0.12345678901234567891",
        "-65.613616999999977",
        "1.00000000000000000000",
        "0.0000000000000000000001",
        // the float limits: largest float, just past it, smallest normal and subnormal floats
        "3.4028234e38",
        "3.40282347e38",
        "3.4028235e38",
        "3.40282357e38",
        "3.4028236e38",
        "1.17549435e-38",
        "1.4e-45",
        "7e-46",
        "1e-46",
        // the double limits: largest, past it, smallest normal, subnormals, below the least
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.8e308",
        "2.2250738585072014e-308",
        "2.2250738585072011e-308",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "1e-330",
        // zeros
        "-0.0",
        "0.0",
        "-0e5",
        "0e-400",
        "0.000",
        // halfway between two doubles (ties to even), and a hair either side of it
        "9007199254740993e0",
        "9007199254740992.5e0",
        "9007199254740995e0",
        "9007199254740993.00001e0",
        "9007199254740992.99999e0",
        "4503599627370497.5e0",
        "1.00000017881393432617187499",
        "1.000000178813934326171875",
        "1.00000017881393432617187501",
        // exponents the exact products reach and those they do not
        "1e22",
        "1e23",
        "9007199254740993e22",
        "123456789e-22",
        "123456789e-23",
        "5e-100",
        "5e-101",
        "5e100",
        "5e101",
        "1.5e+10",
        "1.5E-10",
    });
}

// Random significands of 1 to 19 digits with the point anywhere and exponents around the float
// and double ranges.
TEST(JsonParse, RandomFractionsReadAsFromChars) {
    std::mt19937_64 rng(20270102);
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        std::string sig;
        for (int d = 0; d < digits; ++d)
            sig += static_cast<char>('0' + rng() % 10);
        const int point = static_cast<int>(rng() % (digits + 1));
        if (point > 1 && sig[0] == '0') sig[0] = '1';  // no leading zeros before the point
        std::string text = (rng() & 1 ? "-" : "") + (point == 0 ? "0" : sig.substr(0, point)) +
                           "." + (point == digits ? "0" : sig.substr(point));
        const int range = i % 3 == 0 ? 50 : i % 3 == 1 ? 330 : 10;
        const int exponent = static_cast<int>(rng() % (2 * range + 1)) - range;
        if (exponent != 0) text += "e" + std::to_string(exponent);
        texts.push_back(std::move(text));
    }
    ExpectReadsAsFromChars(texts);
}

// Plain text and runs of spaces are scanned a word at a time: whatever ends a run (a quote, an
// escape, a UTF-8 sequence, an ill-formed byte, other white space) must count wherever it falls
// in the word, for names and values, in trees and in pulled tokens alike.
TEST(JsonParse, StringsAndSpacesAtEveryOffset) {
    const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string json;
        std::string value;
    } cases[] = {
        {"\\n", "\n"},
        {"\\\"", "\""},
        {"\\u00e9", "\xC3\xA9"},
        {"'", "'"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {"\xEF\xBF\xBD", kBad},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xFF", kBad},
        {"\xC3!", kBad + "!"},
        {"\xE4\xB8", kBad},
        {"\xE0\x80\x80", kBad + kBad + kBad},  // overlong
        {"\xED\xA0\x80", kBad + kBad + kBad},  // a surrogate's bytes
    };
    for (const auto& c : cases) {
        for (std::size_t at = 0; at <= 17; ++at) {
            std::string head(at, 'a'), tail(17 - at, 'b');
            std::string str = "\"" + head + c.json + tail + "\"";
            std::string value = head + c.value + tail;
            std::string text = "{" + str + ":" + str + "}";
            JObjectPtr o = JObject::Parse(text);
            ASSERT_TRUE(o) << text;
            EXPECT_EQ(o->Keys(), std::vector<std::string>{value}) << text;
            EXPECT_EQ(o->Get(value)->OptString(), value) << text;

            JsonReader r{text};
            ASSERT_TRUE(r.Read() && r.Read());
            EXPECT_EQ(r.StringValue(), value) << text;
            ASSERT_TRUE(r.Read());
            EXPECT_EQ(r.StringValue(), value) << text;
        }
    }
    for (std::size_t n = 0; n <= 17; ++n) {
        for (const std::string& gap :
             {std::string(n, ' '), std::string(n, ' ') + "\t\n" + std::string(n, ' ')}) {
            std::string text = "[" + gap + "1" + gap + "," + gap + "\"x\"" + gap + "," + gap + "{" +
                               gap + "\"k\"" + gap + ":" + gap + "true" + gap + "}" + gap + "]" +
                               gap;
            EXPECT_EQ(Outcome(text), "Array [1,\"x\",{\"k\":true}]") << n;
        }
    }
}

TEST(JsonParse, EntryPointsByKind) {
    EXPECT_FALSE(JObject::Parse("[1]"));
    EXPECT_EQ(JObject::OptParse("[1]")->Count(), 0);
    JObjectPtr def = JObject::New();
    EXPECT_EQ(JObject::OptParse("{bad", def).get(), def.get());
    EXPECT_EQ(JObject::OptParse("{\"a\":1}", def)->Get("a")->AsInt(), 1);
    EXPECT_FALSE(JArray::Parse("{}"));
    EXPECT_EQ(JArray::OptParse("{}")->Count(), 0);
    EXPECT_EQ(JArray::Parse("[1,2]")->Count(), 2);
    // OptParse keeps an absent result absent: the default is for failures only.
    JTokenPtr fallback = JArray::New();
    EXPECT_FALSE(JToken::OptParse("5", fallback));
    EXPECT_EQ(JToken::OptParse("5 ", fallback).get(), fallback.get());
    EXPECT_THROW(JObject::Parse("{\"a\":"), JsonException);
}

std::string NestedObjects(int depth) {
    std::string s;
    for (int i = 1; i < depth; ++i)
        s += "{\"k\":";
    s += "{}";
    s += std::string(static_cast<std::size_t>(depth - 1), '}');
    return s;
}

TEST(JsonParse, NestingIsBounded) {
    std::string ok = std::string(1000, '[') + std::string(1000, ']');
    JTokenPtr t = JToken::Parse(ok);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ToString(), ok);
    std::string deep = std::string(1001, '[') + std::string(1001, ']');
    try {
        JToken::Parse(deep);
        FAIL() << "1,001 levels parsed";
    } catch (const JsonException& e) {
        EXPECT_STREQ(e.what(), "Input nesting too deep in input string");
    }
    EXPECT_TRUE(JToken::Parse(NestedObjects(1000)));
    EXPECT_THROW(JToken::Parse(NestedObjects(1001)), JsonException);
    // A hostile depth fails the same way instead of exhausting the stack.
    EXPECT_THROW(JToken::Parse(std::string(1 << 20, '[')), JsonException);
}

TEST(JsonParse, SurrogatesAndUtf8) {
    struct Case {
        const char* text;
        std::string value;
    } cases[] = {
        {"[\"\\uD83D\\uDE00\"]", "\U0001F600"},                // a pair joins into one code point
        {"[\"\\uD800x\"]", "\xED\xA0\x80x"},                   // unpaired high unit kept alone
        {"[\"\\uDC00\\uD800\"]", "\xED\xB0\x80\xED\xA0\x80"},  // wrong order: two units
        {"[\"\\uD800\\u0041\"]",
         "\xED\xA0\x80"
         "A"},
        {"[\"\xC3\xA9\xE4\xB8\xAD\"]", "\xC3\xA9\xE4\xB8\xAD"},  // valid UTF-8 kept
        {"[\"a\xFF"
         "b\"]",
         "a\uFFFD"
         "b"},                                         // ill-formed bytes replaced
        {"[\"\xED\xA0\x80\"]", "\uFFFD\uFFFD\uFFFD"},  // raw surrogate bytes are ill-formed
        {"[\"\xE4\xB8\"]", "\uFFFD"},                  // truncated sequence
    };
    for (const auto& c : cases) {
        JTokenPtr t = JToken::Parse(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ((*t)[0]->AsString(), c.value) << c.text;
    }
}

TEST(JsonReader, PullTokensAndValues) {
    JsonReader r("{\"a\":[1,2.5,\"x\",true,null,3000000000],'b':{}} [7]");
    struct Step {
        JsonToken token;
        JScalar value;
    } steps[] = {
        {JsonToken::ObjectStart, {}},
        {JsonToken::PropertyName, std::string("a")},
        {JsonToken::ArrayStart, {}},
        {JsonToken::Int, int32_t(1)},
        {JsonToken::Float, 2.5f},
        {JsonToken::String, std::string("x")},
        {JsonToken::Boolean, true},
        {JsonToken::Null, {}},
        {JsonToken::Long, int64_t(3000000000)},
        {JsonToken::ArrayEnd, {}},
        {JsonToken::PropertyName, std::string("b")},
        {JsonToken::ObjectStart, {}},
        {JsonToken::ObjectEnd, {}},
        {JsonToken::ObjectEnd, {}},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.Token(), s.token);
        EXPECT_EQ(r.Value(), s.value);
    }
    EXPECT_TRUE(r.EndOfJson());
    EXPECT_FALSE(r.EndOfInput());
    // a second text in the same input
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.Token(), JsonToken::ArrayStart);
    EXPECT_FALSE(r.EndOfJson());
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.Value(), JScalar(int32_t(7)));
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.Token(), JsonToken::ArrayEnd);
    EXPECT_TRUE(r.EndOfInput());
    EXPECT_FALSE(r.Read());
    EXPECT_EQ(r.Token(), JsonToken::ArrayEnd);  // a failed Read leaves the last token
}

TEST(JsonReader, UnsignedLongTokenAndTextReader) {
    StringReader source("[18446744073709551615]");
    JsonReader r(&source);
    ASSERT_TRUE(r.Read());
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.Token(), JsonToken::Long);
    EXPECT_EQ(r.Value(), JScalar(uint64_t(18446744073709551615ull)));
    EXPECT_THROW(JsonReader(static_cast<TextReader*>(nullptr)), std::invalid_argument);
}

TEST(JsonReader, LeniencySwitches) {
    auto fails = [](const char* text, bool comments, bool quotes) -> std::string {
        JsonReader r{std::string(text)};
        r.SetAllowComments(comments);
        r.SetAllowSingleQuotedStrings(quotes);
        try {
            while (r.Read()) {
            }
            return "";
        } catch (const JsonException& e) {
            return e.what();
        }
    };
    EXPECT_EQ(fails("[/*x*/1]", true, true), "");
    EXPECT_EQ(fails("[/*x*/1]", false, true), "Invalid character '/' in input string");
    EXPECT_EQ(fails("['a']", true, true), "");
    EXPECT_EQ(fails("['a']", true, false), "Invalid character ''' in input string");
}

TEST(JsonReader, ErrorsSurfaceOneTokenAhead) {
    // The read that returns a token has already lexed the next one.
    JsonReader bad(std::string("[1x]"));
    EXPECT_THROW(bad.Read(), JsonException);
    JsonReader open(std::string("[true"));
    ASSERT_TRUE(open.Read());
    EXPECT_THROW(open.Read(), JsonException);  // true, but the input ends inside the array
}

}  // namespace
