/*
 * Compares the text a JsonWriter produces with expected strings, both when it is driven call by
 * call and when a token tree is written through it. Most tests walk a table of inputs and results,
 * and single values are put in a one-element array, because ToString on a lone scalar gives plain,
 * culture-dependent text and not JSON. The culture test changes a setting that outlives it, so it
 * must put en-US back. The last test reads bench files, writes them, parses the result again and
 * walks both trees side by side.
 */
#include "json/json_writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "json/jtoken.h"
#include "json/number_culture.h"

namespace {

using namespace ZPlugin::Data::Json;

TEST(JsonWriter, CompactAndIndentedLayout) {
    JObjectPtr doc = JObject::Parse("{\"a\":1,\"b\":[1,2]}");
    EXPECT_EQ(doc->ToString(), "{\"a\":1,\"b\":[1,2]}");
    // Formatted text indents one tab per level and puts a space after the colon; compact text has
    // neither.
    EXPECT_EQ(doc->ToFormatString(), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t]\n}");
    JTokenPtr nested = JToken::Parse("[{},[],{\"x\":{\"y\":null}},\"s\"]");
    EXPECT_EQ(nested->ToString(), "[{},[],{\"x\":{\"y\":null}},\"s\"]");
    // An empty container still breaks the line before its closing bracket, so {} becomes two lines
    // at its own depth.
    EXPECT_EQ(
        nested->ToFormatString(),
        "[\n\t{\n\t},\n\t[\n\t],\n\t{\n\t\t\"x\": {\n\t\t\t\"y\": null\n\t\t}\n\t},\n\t\"s\"\n]");
    EXPECT_EQ(JObject::New()->ToFormatString(), "{\n}");

    JsonWriter w;
    w.SetPrettyPrint(true);
    // The indent value counts tabs per level: with 2, the member at depth 1 gets two tabs and the
    // element at depth 2 gets four.
    w.SetIndentValue(2);
    JObject::Parse("{\"a\":[1]}")->Write(w);
    EXPECT_EQ(w.ToString(), "{\n\t\t\"a\": [\n\t\t\t\t1\n\t\t]\n}");
}

TEST(JsonWriter, Escaping) {
    // The value is a std::string so that a NUL inside it counts; the second row passes its length,
    // 6, for that reason. Characters outside ASCII are written as UTF-16 units: U+1F600 minus
    // 0x10000 is 0xF600, which splits into D83D and DE00.
    struct Case {
        std::string value;
        const char* json;
    } cases[] = {
        {"\t\n\"\\/\x7F\u00E9", "\"\\t\\n\\\"\\\\/\\u007F\\u00E9\""},
        {std::string("\b\f\r\x01\x1F\0", 6), "\"\\b\\f\\r\\u0001\\u001F\\u0000\""},
        {"\u4E2D\U0001F600", "\"\\u4E2D\\uD83D\\uDE00\""},
        {"\xED\xA0\x80", "\"\\uD800\""},  // an unpaired unit goes back to its escape
        {"a\xFF"
         "b",
         "\"a\\uFFFD"
         "b\""},
        {" ~", "\" ~\""},
    };
    for (const auto& c : cases) {
        JArrayPtr a = JArray::New();
        a->Add(JString::New(c.value));
        EXPECT_EQ(a->ToString(), std::string("[") + c.json + "]") << c.json;
    }
    // unpaired units survive a round trip
    for (const char* text : {"[\"\\uD800\"]", "[\"\\uDFFF\\uD800\"]", "[\"\\uD83D\\uDE00\"]"}) {
        // The first writing may normalise the text, so stability is checked between the first and
        // second writings.
        std::string once = JToken::Parse(text)->ToString();
        EXPECT_EQ(JToken::Parse(once)->ToString(), once) << text;
    }
    // Stability alone would also hold if both units had turned into the same replacement, so the
    // exact text is pinned here. A low unit before a high one must not be joined into a pair.
    EXPECT_EQ(JToken::Parse("[\"\\uDFFF\\uD800\"]")->ToString(), "[\"\\uDFFF\\uD800\"]");
}

// Long texts are checked a word at a time: a byte that needs an escape must be found wherever
// it falls in the word, in values and member names alike; its neighbours need none.
TEST(JsonWriter, EscapesAtEveryOffset) {
    struct Case {
        std::string raw;
        const char* json;
    } cases[] = {
        {std::string(1, '\0'), "\\u0000"},
        {"\x1F", "\\u001F"},
        {"\x7F", "\\u007F"},
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\xC3\xA9", "\\u00E9"},
        {"\xFF", "\\uFFFD"},
        {" ", " "},
        {"!", "!"},
        {"#", "#"},
        {"[", "["},
        {"]", "]"},
        {"~", "~"},
    };
    for (const auto& c : cases) {
        // The 17 filler bytes are shared out around the probe, so it lands on each offset of the
        // first two 8-byte groups and just past them.
        for (std::size_t at = 0; at <= 17; ++at) {
            std::string head(at, 'a'), tail(17 - at, 'b');
            std::string raw = head + c.raw + tail;
            std::string json = "\"" + head + c.json + tail + "\"";
            JObjectPtr o = JObject::New();
            // Using the same text as name and value sends it through both writing paths in one
            // comparison.
            o->Set(raw, raw);
            EXPECT_EQ(o->ToString(), "{" + json + ":" + json + "}") << c.json << " at " << at;
        }
    }
}

TEST(JsonWriter, NumberTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    // Floats are written with up to 7 significant digits and doubles with 15, so 123456789.f gives
    // 1.234568E+08. NaN and the infinities have no JSON form and become null. DBL_MAX needs 17
    // digits, since rounding it to 15 would give a number above the double range. 2 to the power
    // 64 is written as the largest unsigned 64-bit value, one less.
    struct Case {
        JTokenPtr token;
        const char* json;
    } cases[] = {
        {JFloat::New(3.f), "3.0"},
        {JFloat::New(12.99f), "12.99"},
        {JFloat::New(0.5f), "0.5"},
        {JFloat::New(-0.f), "-0.0"},
        {JFloat::New(1e-7f), "1E-07"},
        {JFloat::New(123456789.f), "1.234568E+08"},
        {JDouble::New(1.0 / 3), "0.333333333333333"},
        {JDouble::New(1e20), "1E+20"},
        {JDouble::New(1e39), "1E+39"},
        {JLong::New(-5), "-5"},
        {JInt::New(INT32_MIN), "-2147483648"},
        {JBool::New(true), "true"},
        {JNull::New(), "null"},
        {JNone::New(), "null"},
        // mended: no text the reader would take for something else
        {JFloat::New(std::numeric_limits<float>::quiet_NaN()), "null"},
        {JDouble::New(inf), "null"},
        {JDouble::New(-inf), "null"},
        {JDouble::New(DBL_MAX), "1.7976931348623157E+308"},
        {JDouble::New(9223372036854775808.0), "9223372036854775808"},
        {JDouble::New(18446744073709551616.0), "18446744073709551615"},
    };
    for (const auto& c : cases) {
        JArrayPtr a = JArray::New();
        a->Add(c.token);
        EXPECT_EQ(a->ToString(), std::string("[") + c.json + "]") << c.json;
    }
    EXPECT_EQ(JToken::Parse("[1.7976931348623157E+308]")->Get("0")->AsDouble(), DBL_MAX);
    JsonWriter w;
    w.SetValidate(false);
    w.Write(std::numeric_limits<double>::quiet_NaN());
    // This value lies above the signed 64-bit range and must not come out negative. With
    // validation off, two values can follow each other at the top level, parted by a comma.
    w.Write(uint64_t(18446744073709551615ull));
    EXPECT_EQ(w.ToString(), "null,18446744073709551615");
}

TEST(JsonWriter, InvariantWhateverTheCulture) {
    Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find("de-DE"));
    JObjectPtr o = JObject::New();
    o->Set("f", 0.5f);
    o->Set("d", 1e300);
    std::string text = o->ToString();
    // A lone number follows the current culture, so this text differs from the JSON taken one line
    // earlier.
    std::string plain = (*o)["f"]->ToString();
    // Both texts have been taken by now; en-US goes back before they are compared, so later tests
    // start from it.
    Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find("en-US"));
    EXPECT_EQ(text, "{\"f\":0.5,\"d\":1E+300}");
    EXPECT_EQ(plain, "0,5");
}

TEST(JsonWriter, ValidationMessages) {
    using Calls = std::function<void(JsonWriter&)>;
    struct Case {
        Calls calls;
        const char* message;
        const char* unvalidated;  // what the same calls write with validation off
    } cases[] = {
        {[](JsonWriter& w) { w.Write(5); }, "Can't add a value here", "5"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WritePropertyName("b");
         },
         "Can't add a property here", "{\"a\":\"b\":"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.Write(true);
         },
         "Can't add a value here", "{true"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteObjectStart();
         },
         "Expected a property", "{{"},
        {[](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteArrayEnd();
         },
         "Can't close an array here", "{]"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteObjectEnd();
         },
         "Can't close an object here", "[}"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WritePropertyName("a");
         },
         "Can't add a property here", "[\"a\":"},
        {[](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteArrayEnd();
             w.WriteArrayStart();
         },
         "A complete JSON symbol has already been written", "[],["},
    };
    // Each call sequence runs twice, on two fresh writers: the validating one must throw with the
    // exact message, the other must write the text in the third column.
    for (const auto& c : cases) {
        JsonWriter w;
        try {
            c.calls(w);
            ADD_FAILURE() << "no error, expected " << c.message;
        } catch (const JsonException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Without validation the writer still places commas by what came before: a start after a
        // closed array gives [],[ while a name straight after a name gets none.
        JsonWriter loose;
        loose.SetValidate(false);
        c.calls(loose);
        EXPECT_EQ(loose.ToString(), c.unvalidated) << c.message;
    }
    // Nothing is written by the failing call.
    JsonWriter w;
    w.WriteArrayStart();
    w.Write(1);
    EXPECT_THROW(w.WritePropertyName("x"), JsonException);
    // The rejected name leaves no trace, not even the comma that would have preceded it.
    EXPECT_EQ(w.ToString(), "[1");
    // Reset must drop the nesting state as well as the text; otherwise the next array would be
    // written inside the one still open.
    w.Reset();
    w.WriteArrayStart();
    w.WriteArrayEnd();
    EXPECT_EQ(w.ToString(), "[]");
    // Scalars and JNone have no formatted form, although their ToString works.
    EXPECT_THROW(JInt::New(1)->ToFormatString(), JsonException);
    EXPECT_THROW(JNone::New()->ToFormatString(), JsonException);
}

TEST(JsonWriter, Destinations) {
    std::string sb = "prefix:";
    // The writer appends to the caller's string and keeps what is already there; its own ToString
    // then stays empty.
    JsonWriter into(sb);
    JArray::Parse("[1]")->Write(into);
    EXPECT_EQ(sb, "prefix:[1]");
    EXPECT_EQ(into.ToString(), "");

    struct Collect : TextWriter {
        std::string text;
        void Write(std::string_view t) override { text.append(t); }
    } sink;
    JsonWriter out(&sink);
    JObject::Parse("{\"a\":[true]}")->Write(out);
    EXPECT_EQ(sink.text, "{\"a\":[true]}");
    EXPECT_EQ(out.GetTextWriter(), &sink);
    // The cast selects the constructor that takes a TextWriter pointer, which rejects null.
    EXPECT_THROW(JsonWriter(static_cast<TextWriter*>(nullptr)), std::invalid_argument);
}

std::string BenchDataDir() {
    // PARKING_BENCH_DATA_DIR in the environment moves the folder (for work trees).
    const char* dir = std::getenv("PARKING_BENCH_DATA_DIR");
    // A variable that is set but empty still wins over the compiled-in folder, as only a null
    // result falls back.
    return dir ? dir : PARKING_BENCH_DATA_DIR;
}

// Returns the file's bytes untranslated, or an empty string when it can't be opened, which the
// caller takes as absent.
std::string BenchFile(const char* name) {
    std::ifstream in(BenchDataDir() + "/json/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Same kinds, values, names and member order.
void ExpectSameTree(const JTokenPtr& a, const JTokenPtr& b, const std::string& path) {
    // A failed ASSERT leaves just this call, so the caller goes on with its next child. The kinds
    // are compared first because the branches below cast both sides by the kind of the first.
    ASSERT_EQ(a->Type(), b->Type()) << path;
    if (a->IsObject()) {
        // Equal key lists cover count, names and order, so the lookups below find a member on both
        // sides.
        ASSERT_EQ(a->AsObject()->Keys(), b->AsObject()->Keys()) << path;
        for (const auto& k : a->AsObject()->Keys())
            ExpectSameTree((*a)[k], (*b)[k], path + "." + k);
    } else if (a->IsArray()) {
        ASSERT_EQ(a->Count(), b->Count()) << path;
        for (int i = 0; i < a->Count(); ++i) {
            ExpectSameTree((*a)[i], (*b)[i], path + "." + std::to_string(i));
        }
    } else {
        ASSERT_TRUE(a == b) << path << ": " << a->ToString() << " vs " << b->ToString();
    }
}

TEST(JsonWriter, BenchFilesRoundTrip) {
    for (const char* name : {"twitter.json", "citm_catalog.json", "canada.json"}) {
        std::string file = BenchFile(name);
        if (file.empty()) {
            // Skipping returns from the whole test, so the files after the absent one are not
            // tried.
            GTEST_SKIP() << "bench file " << name << " absent: expected in " << BenchDataDir()
                         << "/json/";
        }
        JTokenPtr fromFile = JToken::Parse(file);
        ASSERT_TRUE(fromFile) << name;
        std::string t = fromFile->ToString();
        JTokenPtr fromText = JToken::Parse(t);
        // The written text is compared with its own rewriting and not with the file, whose spacing
        // and number forms may differ.
        EXPECT_EQ(fromText->ToString(), t) << name;
        EXPECT_EQ(JToken::Parse(fromFile->ToFormatString())->ToString(), t) << name;
        // Doubles are written with 15 digits, so one that needs more can come back slightly
        // changed while its text stays stable. For canada.json the comparison therefore stays with
        // the text.
        if (std::string(name) != "canada.json") ExpectSameTree(fromText, fromFile, name);
    }
}

}  // namespace
