/*
 * Pins down how tokens answer typed reads, how trees behave when they are indexed, changed,
 * merged, copied or built from plain values, and whether they can be handed between threads. The
 * accessor tests set three families side by side: As throws when the token has another type, Get
 * returns an empty result, and Opt returns a default but also converts between text and values.
 * Error texts are compared word for word through ErrorOf. Tests that depend on number formats
 * switch the current culture through CultureScope, which puts en-US back when it ends.
 */
#include "json/jtoken.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "json/number_culture.h"

namespace {

using namespace ZPlugin::Data::Json;

// Runs the function and returns the message of the JsonException it throws, or an empty string
// when it throws nothing, so callers read empty as success. Exceptions of other types pass through
// and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const JsonException& e) {
        return e.what();
    }
    return "";
}

// Sets a culture for one test and puts en-US back.
struct CultureScope {
    // The result of Find is dereferenced at once, so the name must be one that it knows.
    explicit CultureScope(const char* name) {
        Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find(name));
    }
    // Sets en-US and not the culture found on entry, so scopes don't nest: an inner one would
    // leave the rest of the outer one in en-US.
    ~CultureScope() { Engine::NumberCulture::SetCurrent(*Engine::NumberCulture::Find("en-US")); }
};

// --- accessors ---

// One row per token: for each family, whether the token answers it ('Y': all three members,
// 'O': the Opt member only, '-': none). Families in the order of the columns below.
TEST(JTokenAccessors, AnswerTable) {
    struct Row {
        JTokenPtr token;
        const char* answers;  // Int Long Float Double Bool String Value Object Array Collection
    } rows[] = {
        {JInt::New(12), "YYYY-OY---"},      {JLong::New(12), "YYYY-OY---"},
        {JFloat::New(12.f), "YYYY-OY---"},  {JDouble::New(12.0), "YYYY-OY---"},
        {JString::New("12"), "OOOO-YY---"}, {JString::New("true"), "----OYY---"},
        {JBool::New(true), "----YOY---"},   {JObject::New(), "-------Y-Y"},
        {JArray::New(), "--------YY"},      {JNull::New("n"), "----------"},
        {JNone::New("n"), "----------"},
    };
    // The lists names, strict, optional and opt share one column order with the answers strings,
    // and index f picks the same family from each. A new family needs an entry at the same place
    // in all of them and a higher loop bound.
    const char* names[] = {"AsInt",    "AsLong",  "AsFloat",  "AsDouble", "AsBool",
                           "AsString", "AsValue", "AsObject", "AsArray",  "AsCollection"};
    for (const auto& row : rows) {
        const JToken& t = *row.token;
        // Each failure message ends with the token's kind and name. The JNone row carries the name
        // "n", so the name part is checked with text in it too.
        const std::string expected_failure_tail = std::string("() on ") +
                                                  std::string(JTypeName(t.Type())) +
                                                  " token! (name=\"" + t.Name() + "\")";
        std::function<void()> strict[] = {[&] { t.AsInt(); },   [&] { t.AsLong(); },
                                          [&] { t.AsFloat(); }, [&] { t.AsDouble(); },
                                          [&] { t.AsBool(); },  [&] { t.AsString(); },
                                          [&] { t.AsValue(); }, [&] { t.AsObject(); },
                                          [&] { t.AsArray(); }, [&] { t.AsCollection(); }};
        // The value is a variant whose first alternative stands for no value, hence the test on
        // its index. The last three are handles that convert to false when empty.
        bool optional[] = {t.GetInt().has_value(),    t.GetLong().has_value(),
                           t.GetFloat().has_value(),  t.GetDouble().has_value(),
                           t.GetBool().has_value(),   t.GetString().has_value(),
                           t.GetValue().index() != 0, bool(t.GetObject()),
                           bool(t.GetArray()),        bool(t.GetCollection())};
        // The default member answers when it gives something else than a sentinel default.
        JObjectPtr objDef = JObject::New();
        JArrayPtr arrDef = JArray::New();
        JCollectionPtr colDef = JArray::New();
        // This works only because no row holds a sentinel: the numbers are 12 and not -77, and the
        // JBool row is true, since a false one would look like an unanswered default. Containers
        // are compared by address, because the defaults are empty just like the tokens in the
        // rows.
        bool opt[] = {t.OptInt(-77) != -77,
                      t.OptLong(-77) != -77,
                      t.OptFloat(-77.f) != -77.f,
                      t.OptDouble(-77) != -77,
                      t.OptBool(false) != false,
                      t.OptString("<def>") != "<def>",
                      t.OptValue(JScalar(std::string("<def>"))) != JScalar(std::string("<def>")),
                      t.OptObject(objDef).get() != objDef.get(),
                      t.OptArray(arrDef).get() != arrDef.get(),
                      t.OptCollection(colDef).get() != colDef.get()};
        for (int f = 0; f < 10; ++f) {
            const char a = row.answers[f];
            const std::string where = std::string(names[f]) + " on " + t.ToString();
            std::string err = ErrorOf(strict[f]);
            // An 'O' counts as a failure here: JString "12" answers OptInt with 12, yet AsInt on
            // it throws and GetInt is empty.
            EXPECT_EQ(err.empty(), a == 'Y') << where << ": " << err;
            if (a != 'Y') {
                EXPECT_EQ(err, std::string("Try to do ") + names[f] + expected_failure_tail)
                    << where;
            }
            EXPECT_EQ(optional[f], a == 'Y') << where;
            EXPECT_EQ(opt[f], a != '-') << where;
        }
    }
}

TEST(JTokenAccessors, Conversions) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Narrowing an integer keeps the low 32 bits: 4294967297 is 2 to the power 32 plus 1 and gives
    // 1, and 3000000000 minus 4294967296 gives -1294967296.
    EXPECT_EQ(JLong::New(4294967297)->AsInt(), 1);
    EXPECT_EQ(JLong::New(2147483648)->AsInt(), -2147483648);
    EXPECT_EQ(JLong::New(3000000000)->AsInt(), -1294967296);
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(JFloat::New(2.9f)->AsInt(), 2);
    EXPECT_EQ(JFloat::New(-2.9f)->AsInt(), -2);
    // Unlike integers, floating-point sources stop at the nearest limit of the target, and NaN
    // becomes 0.
    EXPECT_EQ(JDouble::New(1e20)->AsInt(), 2147483647);
    EXPECT_EQ(JDouble::New(-1e20)->AsLong(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(JDouble::New(nan)->AsInt(), 0);
    // The default stays unused: a number token does answer OptInt, and NaN converts to 0.
    EXPECT_EQ(JFloat::New(float(nan))->OptInt(5), 0);
    // 16777217 is 2 to the power 24 plus 1, the first whole number a float can't hold, so it
    // rounds to its even neighbour.
    EXPECT_EQ(JInt::New(16777217)->AsFloat(), 16777216.f);
    EXPECT_EQ(JDouble::New(1e300)->AsFloat(), std::numeric_limits<float>::infinity());
    // Widening keeps the float's exact binary value instead of going through its text, 12.99.
    EXPECT_EQ(JFloat::New(12.99f)->AsDouble(), 12.989999771118164);
    EXPECT_EQ(JInt::New(-7)->AsLong(), -7);
    EXPECT_EQ(JInt::New(5)->AsValue(), JScalar(int32_t(5)));
    // Booleans read as text are capitalised, unlike the true and false of JSON.
    EXPECT_EQ(JBool::New(false)->OptString("x"), "False");
    EXPECT_EQ(JBool::New(true)->OptString(), "True");
    EXPECT_EQ(JDouble::New(1.0 / 3)->OptString(), "0.333333333333333");
    EXPECT_EQ(JFloat::New(12.99f)->ToString(), "12.99");
    EXPECT_EQ(JNull::New()->ToString(), "null");
}

TEST(JTokenAccessors, StringParsing) {
    // A default means the text didn't parse or didn't fit. As an integer, "1e3" is refused
    // although it is whole, and "2147483648" is one above the int32_t limit. Surrounding spaces
    // and the case of true are ignored, but "1" is not true. "False" gives the same result as its
    // default, so that row can't tell the two apart.
    struct Case {
        const char* text;
        int32_t optInt;  // OptInt(7)
        float optFloat;  // OptFloat(-1)
        bool optBool;    // OptBool(false)
    } cases[] = {
        {"12", 12, 12.f, false},   {" 12 ", 12, 12.f, false},
        {"12.5", 7, 12.5f, false}, {"1e3", 7, 1000.f, false},
        {"-3", -3, -3.f, false},   {"2147483648", 7, 2147483648.f, false},
        {"1e39", 7, -1, false},    {"true", 7, -1, true},
        {" TRUE ", 7, -1, true},   {"False", 7, -1, false},
        {"1", 1, 1.f, false},      {"", 7, -1, false},
    };
    for (const auto& c : cases) {
        JStringPtr s = JString::New(c.text);
        EXPECT_EQ(s->OptInt(7), c.optInt) << c.text;
        EXPECT_EQ(s->OptFloat(-1), c.optFloat) << c.text;
        EXPECT_EQ(s->OptBool(false), c.optBool) << c.text;
        // Get never parses text, not even where Opt succeeds on it.
        EXPECT_FALSE(s->GetInt().has_value()) << c.text;
    }
    EXPECT_TRUE(JString::New(" tRuE\t")->OptBool(false));
    EXPECT_EQ(JString::New("9223372036854775807")->OptLong(0), INT64_MAX);
    // Text too large for a double falls back to the default, while the word Infinity is accepted
    // as a value.
    EXPECT_EQ(JString::New("1e400")->OptDouble(-1), -1);
    EXPECT_EQ(JString::New("Infinity")->OptDouble(0), std::numeric_limits<double>::infinity());
}

TEST(JTokenAccessors, CultureDependentText) {
    JObjectPtr doc = JObject::Parse("{\"f\":1.5,\"d\":1e39,\"s\":\"0.5\",\"c\":\"0,5\",\"i\":-3}");
    {
        CultureScope fr("fr-FR");
        EXPECT_EQ(doc->Get("f")->OptString(), "1,5");
        EXPECT_EQ(doc->Get("f")->ToString(), "1,5");
        EXPECT_EQ(doc->Get("d")->ToString(), "1E+39");
        // In fr-FR the decimal sign is a comma, so "0.5" doesn't parse and the default comes back,
        // while "0,5" does.
        EXPECT_EQ(doc->Get("s")->OptFloat(-1), -1);
        EXPECT_EQ(doc->Get("c")->OptFloat(-1), 0.5f);
        EXPECT_EQ(doc->Get("i")->ToString(), "-3");
        // JSON text stays invariant.
        EXPECT_EQ(doc->ToString(), "{\"f\":1.5,\"d\":1E+39,\"s\":\"0.5\",\"c\":\"0,5\",\"i\":-3}");
        // The reader takes the point as the decimal sign even while fr-FR is current.
        EXPECT_EQ(JToken::Parse("[0.25]")->Get("0")->AsFloat(), 0.25f);
    }
    // The scope has ended, and the same tokens now answer in en-US form: the earlier fr-FR text
    // does not stick to them.
    EXPECT_EQ(doc->Get("f")->OptString(), "1.5");
    EXPECT_EQ(doc->Get("s")->OptFloat(-1), 0.5f);
    EXPECT_EQ(doc->Get("c")->OptFloat(-1), 5.f);  // en-US reads the comma as a group separator
}

TEST(JTokenAccessors, DefaultsWithoutArguments) {
    JObjectPtr o = JObject::Parse("{\"n\":null,\"o\":{},\"a\":[1]}");
    // A missing member reads as a JNone that carries the requested key as its name, which is how
    // the message below can tell what was absent.
    JTokenPtr missing = (*o)["level"];
    EXPECT_EQ(missing->OptString(), "");
    EXPECT_EQ(missing->OptInt(3), 3);
    EXPECT_FALSE(missing->GetString().has_value());
    EXPECT_EQ(ErrorOf([&] { missing->AsObject(); }),
              "Try to do AsObject() on None token! (name=\"level\")");
    JObjectPtr fresh = missing->OptObject();
    fresh->Set("x", 1);
    EXPECT_EQ(o->Count(), 3);  // the new empty object is stored nowhere
    EXPECT_EQ((*o)["n"]->OptString(), "");
    // When the token already has the wanted kind, Opt hands back that very token and not a copy,
    // so changes through it reach the document.
    EXPECT_EQ((*o)["o"]->OptCollection().get(), (*o)["o"].get());
    // An object is not converted to an array; the call yields a new empty one, and the reverse
    // holds in the next line.
    EXPECT_EQ((*o)["o"]->OptArray()->Count(), 0);
    EXPECT_EQ((*o)["a"]->OptObject()->Count(), 0);
    EXPECT_EQ((*o)["a"]->OptArray().get(), (*o)["a"].get());
}

enum class Kind { A = 1, B = 2 };

TEST(JTokenAccessors, Enumerations) {
    EXPECT_EQ(JInt::New(2)->AsEnum<Kind>(), Kind::B);
    // The cast makes no range check: 42 names no enumerator of Kind and is still passed on.
    EXPECT_EQ(static_cast<int>(JInt::New(42)->AsEnum<Kind>()), 42);
    EXPECT_EQ(JNone::New()->OptEnum(Kind::A), Kind::A);
    // As with numbers, Opt parses the text while As refuses a string token.
    EXPECT_EQ(JString::New("2")->OptEnum(Kind::A), Kind::B);
    EXPECT_THROW(JString::New("2")->AsEnum<Kind>(), JInvalidTypeException);
}

// --- the model ---

TEST(JTokenModel, MissingMembersReadAsNone) {
    JObjectPtr o = JObject::New();
    o->Set("a", 1);
    // Each miss makes its own JNone, and looking adds nothing to the object, as the count of 1
    // below shows.
    JTokenPtr m1 = (*o)["x"], m2 = (*o)["x"];
    EXPECT_TRUE(m1->IsNone());
    EXPECT_EQ(m1->Name(), "x");
    EXPECT_NE(m1.get(), m2.get());
    EXPECT_TRUE(m1 == m2);  // two JNones are equal
    EXPECT_EQ(o->Count(), 1);
    EXPECT_FALSE(m1 == nullptr);  // a JNone is a real token
    // Storing nullptr creates a member holding a JNull; it does not remove the member or leave an
    // empty handle.
    o->Set("n", nullptr);
    EXPECT_TRUE((*o)["n"]->IsNull());
    EXPECT_FALSE((*o)["n"] == nullptr);
    EXPECT_FALSE(JNull::New() == JNone::New());
}

TEST(JTokenModel, Equality) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equality needs the same number class as well as the same value, so 1 as JInt differs from 1
    // as JLong. The JTokenPtr wrappers make sure the comparison of general handles is the one
    // tested.
    EXPECT_FALSE(JTokenPtr(JInt::New(1)) == JTokenPtr(JLong::New(1)));
    EXPECT_FALSE(JTokenPtr(JInt::New(1)) == JTokenPtr(JDouble::New(1)));
    EXPECT_TRUE(JTokenPtr(JLong::New(1)) == JTokenPtr(JLong::New(1)));
    EXPECT_FALSE(JTokenPtr(JFloat::New(nan)) == JTokenPtr(JFloat::New(nan)));
    // Numbers compare by the floating-point rules: the two zeros are equal although a float -0 is
    // written as -0.0, and NaN above is not equal to NaN.
    EXPECT_TRUE(JTokenPtr(JDouble::New(0.0)) == JTokenPtr(JDouble::New(-0.0)));
    EXPECT_TRUE(JTokenPtr(JString::New("a")) == JTokenPtr(JString::New("a")));
    EXPECT_TRUE(JTokenPtr(JNull::New()) == JTokenPtr(JNull::New()));
    // Two separate objects are not equal even when both are empty; their contents don't make them
    // so.
    EXPECT_FALSE(JTokenPtr(JObject::New()) == JTokenPtr(JObject::New()));
    JArrayPtr a = JArray::New();
    a->Add(JString::New("x"));
    a->Add(2);
    EXPECT_EQ(a->IndexOf(JString::New("x")), 0);
    // IndexOf follows the same equality: a new JString "x" finds the stored one, but a JLong 2
    // does not match the JInt 2.
    EXPECT_EQ(a->IndexOf(JLong::New(2)), -1);
    EXPECT_TRUE(a->Remove(JInt::New(2)));
    EXPECT_EQ(a->Count(), 1);
}

TEST(JTokenModel, NamesFollowTheLatestStore) {
    JObjectPtr first = JObject::New(), second = JObject::New();
    JTokenPtr shared = JInt::New(5);
    first->Set("a", shared);
    // The name lives on the token and the lookup key in the object. Storing the shared token again
    // renames it to "b", so the first object writes "b" but still finds it under "a".
    second->Set("b", shared);
    EXPECT_EQ(first->ToString(), "{\"b\":5}");
    EXPECT_EQ(first->Copy()->ToString(), "{\"b\":5}");
    EXPECT_EQ((*first)["a"].get(), shared.get());  // still found under its key
    JArrayPtr arr = JArray::New();
    arr->Add(shared);
    EXPECT_EQ(shared->Name(), "b");  // arrays never touch names
    EXPECT_FALSE(JInt::New(1)->HasName());
    // A member copied on its own loses its name, unlike members copied along with their object.
    EXPECT_FALSE((*first)["a"]->Copy()->HasName());
}

// A parse shares one copy of each repeated name between members: renaming one member must
// leave the others, and the keys they are found under, as they were.
TEST(JTokenModel, ParsedNamesStayApart) {
    JArrayPtr list = JArray::Parse(R"([{"k":1,"m":2},{"k":3},{"k":4}])");
    JTokenPtr first = (*list)[0]["k"];
    // The temporary object goes away after this statement, but the token lives on in the list and
    // keeps its new name "z".
    JObject::New()->Set("z", first);
    (*list)[1]["k"]->SetName("renamed");
    (*list)[2]["k"]->ClearName();
    EXPECT_EQ(first->Name(), "z");
    EXPECT_EQ((*list)[0]["m"]->Name(), "m");
    // The writer uses token names and not the lookup keys; a cleared name is written as an empty
    // string.
    EXPECT_EQ(list->ToString(), R"([{"z":1,"m":2},{"renamed":3},{"":4}])");
    EXPECT_EQ((*list)[0]->AsObject()->Keys(), std::vector<std::string>({"k", "m"}));
    EXPECT_EQ((*list)[2]["k"]->AsInt(), 4);
    EXPECT_FALSE((*list)[2]["k"]->HasName());
}

TEST(JTokenModel, IndexersAcrossKinds) {
    JObjectPtr o = JObject::Parse("{\"3\":\"three\"}");
    // An object turns an integer index into its decimal text, so 3 finds the member "3".
    EXPECT_EQ((*o)[3]->AsString(), "three");
    o->Set(4, "four");
    EXPECT_EQ((*o)["4"]->AsString(), "four");

    JArrayPtr items = JArray::Parse("[10,11]");
    o->Set("items", items);
    // An array does the reverse and parses a string index, surrounding spaces included. Text that
    // is no number is a type error, while a number outside the array is a range error with its own
    // message.
    EXPECT_EQ((*items)["1"]->AsInt(), 11);
    EXPECT_EQ((*items)[" 1 "]->AsInt(), 11);
    EXPECT_EQ(ErrorOf([&] { (*items)["one"]; }),
              "Try to do Get[string]() on Array token! (name=\"items\")");
    EXPECT_EQ(ErrorOf([&] { items->Set("one", 1); }),
              "Try to do Set[string]() on Array token! (name=\"items\")");
    EXPECT_EQ(ErrorOf([&] { (*items)[2]; }),
              "Index 2 out of array range! (count=2,name=\"items\")");
    EXPECT_EQ(ErrorOf([&] { items->Set(-1, 1); }),
              "Index -1 out of array range! (count=2,name=\"items\")");
    items->Set(0, nullptr);
    EXPECT_TRUE((*items)[0]->IsNull());
    items->Insert(2, 12);  // at Count appends
    EXPECT_EQ(items->ToString(), "[null,11,12]");
    // Insert accepts 0 up to Count, here 3, whereas RemoveAt needs an existing element and so
    // stops at 2.
    EXPECT_THROW(items->Insert(4, 1), std::out_of_range);
    EXPECT_THROW(items->RemoveAt(3), std::out_of_range);
    // An empty array gives an empty handle here, not a JNone, so the result must be tested before
    // use.
    EXPECT_FALSE(JArray::New()->First());
    EXPECT_FALSE(JArray::New()->Last());
    EXPECT_EQ(items->Last()->AsInt(), 12);

    JTokenPtr v = JInt::New(1);
    EXPECT_EQ(ErrorOf([&] { v->Count(); }), "Try to do Count() on Number token! (name=\"\")");
    EXPECT_EQ(ErrorOf([&] { (*v)[0]; }), "Try to do Get[int]() on Number token! (name=\"\")");
    EXPECT_EQ(ErrorOf([&] { v->Set(0, 1); }), "Try to do Set[int]() on Number token! (name=\"\")");
    // A JNone can't be indexed, so chained indexers throw at the second step after a miss; a
    // dotted path through Get gives a JNone instead.
    EXPECT_EQ(ErrorOf([&] { (*JNone::New("level"))["x"]; }),
              "Try to do Get[string]() on None token! (name=\"level\")");
}

TEST(JTokenModel, PathLookup) {
    JObjectPtr o = JObject::Parse("{\"a\":{\"b\":5},\"list\":[{\"name\":\"n0\"}],\"\":{\"\":1}}");
    // A path is split at the dots, and empty segments count: "." looks up "" twice and reaches 1,
    // and ".." goes one step further, into a number, and misses. On a miss inside an object the
    // JNone is named after the last segment, so "x.y" gives "y".
    struct Case {
        const char* path;
        const char* result;  // compact text, or "None:<name>"
    } cases[] = {
        {"a.b", "5"},          {"a.b.c", "None:c"}, {"x", "None:x"}, {"x.y", "None:y"},
        {"list.0.name", "n0"}, {"..", "None:"},     {".", "1"},      {"a", "{\"b\":5}"},
    };
    for (const auto& c : cases) {
        JTokenPtr t = o->Get(c.path);
        std::string got = t->IsNone() ? "None:" + t->Name() : t->ToString();
        EXPECT_EQ(got, c.result) << c.path;
    }
    JArrayPtr root = JArray::Parse("[{\"name\":\"first\"}]");
    EXPECT_EQ(root->Get("0.name")->AsString(), "first");
    // Arrays are stricter than objects: a segment that is no number, or an index past the end,
    // throws instead of giving a JNone.
    EXPECT_THROW(root->Get("a.b"), JInvalidTypeException);
    EXPECT_THROW(root->Get("5"), JIndexOutOfRangeException);
    JTokenPtr none = JInt::New(1)->Get("a.b.c");
    EXPECT_TRUE(none->IsNone());
    // Asked of a scalar, the result keeps the whole path as its name, not just the last segment.
    EXPECT_EQ(none->Name(), "a.b.c");
}

TEST(JTokenModel, MemberOrderReusesFreedPositions) {
    JObjectPtr o = JObject::New();
    for (const char* k : {"a", "b", "c", "d"})
        o->Set(k, k);
    // Positions start as a 0, b 1, c 2, d 3. Removing b and then d frees 1 and 3, which are reused
    // from the last freed, so e gets 3 and f gets 1, and the order becomes a, f, c, e.
    o->Remove("b");
    o->Remove("d");
    EXPECT_FALSE(o->Remove("zz"));
    o->Set("e", 1);  // takes d's position (freed last)
    o->Set("f", 2);  // then b's
    o->Set("c", 3);  // replacing keeps the position
    EXPECT_EQ(o->Keys(), (std::vector<std::string>{"a", "f", "c", "e"}));
    EXPECT_EQ(o->ToString(), "{\"a\":\"a\",\"f\":2,\"c\":3,\"e\":1}");
    EXPECT_EQ(o->Copy()->ToString(), o->ToString());
    EXPECT_EQ(o->Count(), 4);
    // Clear must forget the freed positions too, so the new members come out in the order they
    // were stored.
    o->Clear();
    o->Set("z", 0);
    o->Set("y", 0);
    EXPECT_EQ(o->Keys(), (std::vector<std::string>{"z", "y"}));

    // The same in an object big enough to be indexed.
    JObjectPtr big = JObject::New();
    // Forty members, with two removed and one stored in a freed position, check that lookups still
    // reach the right member after the reuse. The count ends at 40 - 2 + 1 = 39.
    for (int i = 0; i < 40; ++i)
        big->Set("k" + std::to_string(i), i);
    big->Remove("k3");
    big->Remove("k30");
    big->Set("new", -1);
    EXPECT_EQ(big->Keys()[29], "new");  // k3 is gone, so k30's position is 29th
    EXPECT_EQ((*big)["k39"]->AsInt(), 39);
    EXPECT_TRUE((*big)["k3"]->IsNone());
    EXPECT_EQ((*big)["new"]->AsInt(), -1);
    EXPECT_EQ(big->Count(), 39);
}

TEST(JTokenModel, RepeatedNamesInLargeParsedObjects) {
    std::string text = "{";
    for (int i = 0; i < 30; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The repeated name replaces the value but keeps the first position, so the count stays 30 and
    // "k5" is still at index 5.
    text += "\"k5\":\"again\"}";
    JObjectPtr o = JObject::Parse(text);
    EXPECT_EQ(o->Count(), 30);
    EXPECT_EQ(o->Keys()[5], "k5");
    EXPECT_EQ((*o)["k5"]->AsString(), "again");
    EXPECT_EQ((*o)["k29"]->AsInt(), 29);
}

TEST(JTokenModel, MergeAndCopy) {
    // Objects merge member by member and arrays index by index, going down wherever both sides
    // have the same container kind. Otherwise the incoming value wins, null included. With [9] and
    // [1,2,3], 9 is replaced and 2 and 3 are appended; a longer target keeps its tail, like the 5
    // in the third row.
    struct Case {
        const char* into;
        const char* from;
        const char* result;
    } cases[] = {
        {"{\"a\":{\"y\":1},\"b\":3}", "{\"a\":{\"x\":2}}", "{\"a\":{\"y\":1,\"x\":2},\"b\":3}"},
        {"{\"a\":[9]}", "{\"a\":[1,2,3]}", "{\"a\":[1,2,3]}"},
        {"[{\"a\":1},5]", "[{\"b\":2}]", "[{\"a\":1,\"b\":2},5]"},
        {"{\"a\":1}", "{\"a\":null}", "{\"a\":null}"},
        {"{\"a\":{\"x\":1}}", "{\"a\":5}", "{\"a\":5}"},
        {"[[1],2]", "[[0,3],[4]]", "[[0,3],[4]]"},
    };
    for (const auto& c : cases) {
        JTokenPtr into = JToken::Parse(c.into);
        JTokenPtr from = JToken::Parse(c.from);
        if (into->IsObject()) {
            into->AsObject()->Merge(from->AsObject());
        } else {
            into->AsArray()->Merge(from->AsArray());
        }
        EXPECT_EQ(into->ToString(), c.result) << c.into << " <- " << c.from;
        // nothing of `from` is shared with the result
        from->IsObject() ? from->AsObject()->Clear() : from->AsArray()->Clear();
        EXPECT_EQ(into->ToString(), c.result);
    }
    JObjectPtr self = JObject::Parse("{\"a\":[1]}");
    // Merging an object into itself leaves it as it was; the array does not grow.
    EXPECT_EQ(self->Merge(self)->ToString(), "{\"a\":[1]}");

    JObjectPtr doc = JObject::Parse("{\"a\":[1,{\"b\":true}],\"c\":\"x\"}");
    // The copy is deep: the element added to the original's nested array afterwards doesn't show
    // up in it.
    JTokenPtr copy = doc->Copy();
    (*doc)["a"]->AsArray()->Add(2);
    EXPECT_EQ(copy->ToString(), "{\"a\":[1,{\"b\":true}],\"c\":\"x\"}");
    EXPECT_EQ((*copy)["c"]->Name(), "c");
}

// A record that travels as JSON, as the RPC messages and analytics events do.
struct Score : IToJson {
    Score(std::string n, int p) : name(std::move(n)), points(p) {}
    std::string name;
    int points;
    // Builds a new object at each call, so the caller can store or change it without touching the
    // record.
    JObjectPtr ToJson() const override {
        auto o = JObject::New();
        o->Set("name", name);
        o->Set("points", points);
        return o;
    }
};

TEST(JTokenModel, CreateFromPlainValues) {
    // The C++ type held in each std::any decides the token class, and an empty one becomes null.
    // The strings are built as std::string so that this is the type held.
    std::vector<std::any> mixed = {std::string("x"),
                                   int32_t(1),
                                   int64_t(2),
                                   1.5f,
                                   2.5,
                                   std::vector<std::any>{true, std::any()}};
    JTokenPtr t = JToken::Create(mixed);
    ASSERT_TRUE(t->IsArray());
    EXPECT_EQ(t->ToString(), "[\"x\",1,2,1.5,2.5,[true,null]]");
    // The text can't tell a JLong 2 from a JInt 2, so the class itself is checked.
    EXPECT_NE(dynamic_cast<JLong*>((*t)[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<JFloat*>((*t)[3].get()), nullptr);
    EXPECT_TRUE(JToken::Create(std::string("abc"))->IsString());
    EXPECT_TRUE(JToken::Create(nullptr)->IsNull());
    EXPECT_EQ(JToken::Create(std::vector<int32_t>{1, 2})->ToString(), "[1,2]");
    JTokenPtr same = JInt::New(1);
    // A value that is already a token passes through as the same token, not a copy.
    EXPECT_EQ(JToken::Create(same).get(), same.get());
    EXPECT_EQ(ErrorOf([] { JToken::Create(5u); }),
              "Can not cast from unsigned int to ZPlugin.Data.Json.JToken!");
    // AddRange keeps what it added before the failing element.
    JArrayPtr partial = JArray::New();
    std::vector<std::any> bad = {int32_t(1), std::any(short(2)), int32_t(3)};
    EXPECT_THROW(partial->AddRange(bad), JInvalidTypeException);
    EXPECT_EQ(partial->ToString(), "[1]");
    // implicit conversions
    JObjectPtr o = JObject::New();
    o->Set("s", "text");
    o->Set("i", 1);
    o->Set("l", int64_t(1) << 40);
    o->Set("b", false);
    o->Set("f", 0.5f);
    // An empty optional and a null character pointer are both stored as null members.
    o->Set("o", std::optional<int32_t>());
    o->Set("p", static_cast<const char*>(nullptr));
    EXPECT_EQ(
        o->ToString(),
        "{\"s\":\"text\",\"i\":1,\"l\":1099511627776,\"b\":false,\"f\":0.5,\"o\":null,\"p\":null}");
    auto list =
        JArray::Parse("[1,2,3]")->ToList<int>([](const JTokenPtr& x) { return x->AsInt() * 2; });
    EXPECT_EQ(list, (std::vector<int>{2, 4, 6}));
    // The null function is never called, as there is no element to convert.
    EXPECT_TRUE(JArray::New()->ToList<int>(nullptr).empty());
    // Arrays from a const list of records, by their own form or by a function.
    const std::vector<Score> scores{{"a", 1}, {"b", 2}};
    EXPECT_EQ(JArray::From(scores)->ToString(),
              "[{\"name\":\"a\",\"points\":1},{\"name\":\"b\",\"points\":2}]");
    EXPECT_EQ(JArray::From(scores, [](const Score& s) { return JInt::New(s.points); })->ToString(),
              "[1,2]");
}

}  // namespace

namespace {

using namespace ZPlugin::Data::Json;

// Trees made on one thread and dropped on another (as a socket thread hands a message to the
// main thread): their blocks move between the threads' caches.
TEST(JTokenThreads, TreesCrossThreads) {
    // The four slots exist before the threads start, and each thread writes just its own, so the
    // vector needs no lock and doesn't move its elements.
    std::vector<JTokenPtr> made(4);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&made, i] {
            JObjectPtr o =
                JObject::Parse("{\"id\":" + std::to_string(i) + ",\"list\":[1,2,{\"x\":\"y\"}]}");
            for (int k = 0; k < 200; ++k)
                o->Set("k" + std::to_string(k), JArray::Parse("[1,[2],\"3\"]"));
            made[i] = o;
        });
    }
    // The joins must come first: they make the trees built by the workers visible to this thread.
    for (auto& w : workers)
        w.join();
    // With these second handles, clearing the first vector on another thread lowers the counts
    // without destroying the trees, which are then freed here at the end of the test.
    std::vector<JTokenPtr> shared(made.begin(), made.end());  // more handles, from this thread
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*made[i])["id"]->AsInt(), i);
    std::thread dropper([&made] { made.clear(); });
    dropper.join();
    // Member k199 is [1,[2],"3"], so index 1 is [2] and index 0 inside it is 2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shared[i]->Get("k199.1.0")->AsInt(), 2);
}

// Members of one parse share their names: parts of one document dropped on several threads at
// once each give their share back.
TEST(JTokenThreads, SharedNamesDroppedOnSeveralThreads) {
    std::string text = "[";
    for (int i = 0; i < 64; ++i)
        text += std::string(i ? "," : "") + R"({"id":1,"name":"x","list":[{"id":2}]})";
    JArrayPtr list = JArray::Parse(text + "]");
    std::vector<std::vector<JTokenPtr>> parts(4);
    // Dealing out by i % 4 gives each thread 16 elements, with neighbours from the text on
    // different threads.
    for (int i = 0; i < list->Count(); ++i)
        parts[i % 4].push_back((*list)[i]);
    // The array must go after the parts have taken their handles and before the threads start.
    // Each element is then held by one part alone, so clearing that part really destroys it on its
    // thread.
    list.reset();
    std::vector<std::thread> droppers;
    for (auto& part : parts)
        droppers.emplace_back([&part] {
            // Names are read while other threads may already be dropping theirs, which checks that
            // a shared name lives as long as one member uses it.
            for (const JTokenPtr& t : part)
                EXPECT_EQ(t->Get("list.0.id")->Name(), "id");
            part.clear();
        });
    for (auto& d : droppers)
        d.join();
}

}  // namespace
