// Field converters: every kind read from JSON, written back, and bad values refused without
// touching the field.
#include "engine/reflect/field_codec.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace CodecTest {

// Green is 5 although it is third in the list, so a converter that confused an enumerator's
// position with its value would be caught.
enum class Tint { Red = 0, Blue = 1, Green = 5 };

// The non-zero distance default makes an omitted field (10) distinguishable from one that was
// zeroed.
struct Cull {
    int layer = 0;
    float distance = 10;
};

struct Asset : Engine::AssetOf<Asset> {
    static constexpr std::string_view kAssetTypeName = "CodecTestAsset";
    explicit Asset(std::string p) : path(std::move(p)) {}
    std::string path;
};

// One member for each kind of value the converters handle. Several defaults are non-zero, so a
// refused read that cleared the field would show up in the comparison with a default object.
struct AllKinds {
    int i = 1;
    std::int64_t l = 2;
    float f = 3;
    double d = 4;
    bool b = false;
    std::string s = "x";
    Tint e = Tint::Red;
    Engine::Vector2 v2;
    Engine::Vector3 v3;
    Engine::Vector4 v4;
    Engine::Quaternion q;
    Engine::Color c;
    Engine::Rect r;
    Engine::ResponseCurve curve;
    std::vector<int> list;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // code that reads elements through a plain reference does not fit it. That makes it a case of
    // its own beside the int list.
    std::vector<bool> flags;
    std::map<std::string, float> map;
    std::optional<int> opt;
    Cull record;
    std::vector<Cull> records;
    std::shared_ptr<const Asset> asset;
};

ENGINE_REFLECT(CodecTestTypes) {
    Engine::Enum<Tint>("CodecTest.Tint")
        .Value("Red", Tint::Red)
        .Value("Blue", Tint::Blue)
        .Value("Green", Tint::Green);
    // The names here are the JSON keys and differ from the members: data says "Layer", the code
    // says layer.
    Engine::Class<Cull>("CodecTest.Cull")
        .Field("Layer", &Cull::layer)
        .Field("Distance", &Cull::distance);
    Engine::Class<AllKinds>("CodecTest.AllKinds")
        .Field("i", &AllKinds::i)
        .Field("l", &AllKinds::l)
        .Field("f", &AllKinds::f)
        .Field("d", &AllKinds::d)
        .Field("b", &AllKinds::b)
        .Field("s", &AllKinds::s)
        .Field("e", &AllKinds::e)
        .Field("v2", &AllKinds::v2)
        .Field("v3", &AllKinds::v3)
        .Field("v4", &AllKinds::v4)
        .Field("q", &AllKinds::q)
        .Field("c", &AllKinds::c)
        .Field("r", &AllKinds::r)
        .Field("curve", &AllKinds::curve)
        .Field("list", &AllKinds::list)
        .Field("flags", &AllKinds::flags)
        .Field("map", &AllKinds::map)
        .Field("opt", &AllKinds::opt)
        .Field("record", &AllKinds::record)
        .Field("records", &AllKinds::records)
        .Field("asset", &AllKinds::asset);
}

}  // namespace CodecTest

namespace {

using namespace Engine;
using CodecTest::AllKinds;

// Reads one field of a fresh AllKinds from a JSON value; returns the problems.
std::vector<std::string> ReadField(AllKinds& a, const std::string& field, const std::string& json) {
    // The caller owns the object, and results of earlier reads stay in it. Passing the same object
    // again therefore also tests overwriting a value.
    const TypeInfo* t = TypeRegistry::Get().Find<AllKinds>();
    ReadContext ctx;
    // This becomes the head of the path in a problem text, as in "list[1]: expected integer".
    ctx.where = field;
    // Wrapping the value in a one-element array gives every case a container at the top level,
    // whether the value is a number, a string, null or an object.
    JsonPtr tok = JsonIO::Parse("[" + json + "]");
    t->FindField(field)->read(&a, JsonIO::At(*tok, 0), ctx);
    return ctx.problems;
}

// Assets resolve from a tiny stand-in store: one asset of the field's type, one of another type.
class FieldCodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAssetResolver(
            [](const std::string& path, const AssetType&) -> std::shared_ptr<const Asset> {
                // The lambda ignores the requested type and answers by path alone. Rejecting an
                // asset of the wrong type is thus left to the converter under test.
                if (path == "Prefabs/Car1") return std::make_shared<CodecTest::Asset>(path);
                // A valid asset, but not a CodecTest::Asset: reading it into the asset field must
                // fail just like an unknown path, which yields null.
                if (path == "Texts/Other") return std::make_shared<TextAsset>("x");
                return nullptr;
            });
    }
    void TearDown() override { SetAssetResolver(nullptr); }
};

TEST_F(FieldCodecTest, EveryKindReadsFromData) {
    AllKinds a;
    // Values are picked to expose shortcuts: 9000000000 does not fit in 32 bits, "d" gets a JSON
    // integer for a double, and the second entry of "records" is an empty object.
    const std::pair<const char*, const char*> cases[] = {
        {"i", "-7"},
        {"l", "9000000000"},
        {"f", "2.5"},
        {"d", "3"},
        {"b", "true"},
        {"s", "\"hello\""},
        {"e", "\"Green\""},
        {"v2", "[1, 2]"},
        {"v3", "[1, 2, 3]"},
        {"v4", "[1, 2, 3, 4]"},
        {"q", "[0, 0.7071068, 0, 0.7071068]"},
        {"c", "[1, 0.5, 0]"},
        {"r", "[1, 2, 30, 40]"},
        {"curve", "[[0, 0, 0, 1], [1, 1, 1, 0]]"},
        {"list", "[3, 1, 2]"},
        {"flags", "[true, false, true]"},
        {"map", "{\"a\": 1, \"b\": 2.5}"},
        {"opt", "4"},
        {"record", "{\"Layer\": 9}"},
        {"records", "[{\"Layer\": 1, \"Distance\": 5}, {}]"},
        {"asset", "\"Prefabs/Car1\""},
    };
    // All cases fill the same object, and the values are checked after the loop. A read that
    // disturbed a neighbouring field would therefore be noticed there.
    for (const auto& [field, json] : cases) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(ReadField(a, field, json).empty());
    }
    EXPECT_EQ(a.i, -7);
    EXPECT_EQ(a.l, 9000000000LL);
    EXPECT_FLOAT_EQ(a.f, 2.5f);
    EXPECT_DOUBLE_EQ(a.d, 3.0);
    EXPECT_TRUE(a.b);
    EXPECT_EQ(a.s, "hello");
    EXPECT_EQ(a.e, CodecTest::Tint::Green);
    EXPECT_FLOAT_EQ(a.v2.y, 2);
    EXPECT_FLOAT_EQ(a.v3.z, 3);
    EXPECT_FLOAT_EQ(a.v4.w, 4);
    EXPECT_FLOAT_EQ(a.q.y, 0.7071068f);
    EXPECT_FLOAT_EQ(a.c.g, 0.5f);
    EXPECT_FLOAT_EQ(a.c.a, 1.0f);  // three numbers: opaque
    EXPECT_FLOAT_EQ(a.r.height, 40);
    // The curve has the keys (0, 0) and (1, 1), so halfway between them it must give 0.5.
    EXPECT_FLOAT_EQ(a.curve.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(a.list, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(a.flags, (std::vector<bool>{true, false, true}));
    EXPECT_FLOAT_EQ(a.map.at("b"), 2.5f);
    EXPECT_EQ(a.opt, 4);
    EXPECT_EQ(a.record.layer, 9);
    EXPECT_FLOAT_EQ(a.record.distance, 10);  // omitted: keeps its default
    ASSERT_EQ(a.records.size(), 2u);
    EXPECT_FLOAT_EQ(a.records[0].distance, 5);
    // The entry {} creates a record with its defaults, so distance is 10 and not 0.
    EXPECT_FLOAT_EQ(a.records[1].distance, 10);
    ASSERT_NE(a.asset, nullptr);
    EXPECT_EQ(a.asset->path, "Prefabs/Car1");

    // Enums also by number; optional values by null.
    EXPECT_TRUE(ReadField(a, "e", "1").empty());
    EXPECT_EQ(a.e, CodecTest::Tint::Blue);
    // opt still holds 4 from the loop above, so null has to clear an existing value, not merely
    // leave an empty one alone.
    EXPECT_TRUE(ReadField(a, "opt", "null").empty());
    EXPECT_FALSE(a.opt.has_value());
}

TEST_F(FieldCodecTest, BadValuesAreReportedAndLeaveTheField) {
    // inProblem is a fragment to look for in the message, so the rest of the wording may change
    // freely.
    struct Case {
        const char* field;
        const char* json;
        const char* inProblem;
    };
    // The numeric limits: 3000000000 exceeds the int maximum of 2147483647, and 1e39 exceeds the
    // largest float, about 3.4e38. Some inputs are only partly bad: "[1, \"x\"]" starts with a
    // good element, yet the list must stay empty, so elements may not be added to the field before
    // the whole array has been accepted.
    const Case cases[] = {
        {"i", "\"7\"", "expected integer, got string"},
        {"i", "1.5", "expected integer"},
        {"i", "3000000000", "out of range"},
        {"f", "true", "expected number"},
        {"f", "1e39", "not finite"},
        {"b", "1", "expected bool"},
        {"e", "\"Purple\"", "is no value of CodecTest.Tint"},
        {"v3", "[1, 2]", "expected 3 numbers, got 2"},
        {"v3", "[1, \"a\", 3]", "expected number"},
        {"c", "[1, 1]", "expected 3 to 4 numbers"},
        {"list", "{}", "expected array"},
        {"list", "[1, \"x\"]", "list[1]: expected integer"},
        {"map", "[]", "expected object"},
        {"record", "{\"Layer\": 2, \"Depth\": 1}",
         "record.Depth: CodecTest.Cull has no field 'Depth'"},
        {"asset", "\"Prefabs/Missing\"", "no CodecTestAsset \"Prefabs/Missing\""},
        {"asset", "\"Texts/Other\"", "no CodecTestAsset \"Texts/Other\""},
        {"curve", "[[0]]", "curve[0]: expected 2 to 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        AllKinds a;
        // Built the same way as a, so it holds the values a had before the read.
        const AllKinds before;
        auto problems = ReadField(a, c.field, c.json);
        // Exactly one problem is required: a single mistake must not set off follow-up messages.
        // ASSERT also guards the problems[0] access below.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.inProblem), std::string::npos) << problems[0];
        EXPECT_EQ(a.i, before.i);
        EXPECT_EQ(a.f, before.f);
        EXPECT_EQ(a.v3.x, before.v3.x);
        EXPECT_TRUE(a.list.empty());
        EXPECT_EQ(a.asset, nullptr);
    }
}

// Sends an object through text and into a second, default object. The values set differ from the
// defaults, so a field lost on the way shows up.
TEST(FieldCodec, WritingGivesBackWhatReadingTakes) {
    AllKinds a;
    a.i = 5;
    a.e = CodecTest::Tint::Green;
    a.v3 = {1, 2, 3};
    a.c = {0.25f, 0.5f, 1, 0.5f};
    a.list = {4, 5};
    a.map = {{"k", 1.5f}};
    a.opt = 7;
    a.record.layer = 3;
    a.curve = ResponseCurve::Default();

    const TypeInfo* t = TypeRegistry::Get().Find<AllKinds>();
    WriteContext w;
    JsonPtr obj = detail::WriteRecord(t, typeid(AllKinds), &a, w);
    // Enums are written by name, although reading also accepts the number.
    EXPECT_NE(JsonIO::Write(*obj, false).find("\"e\":\"Green\""), std::string::npos);

    AllKinds b;
    ReadContext r;
    detail::ReadRecord(t, typeid(AllKinds), &b, *JsonIO::Parse(JsonIO::Write(*obj, false)), r);
    // The streamed front() is evaluated only if the check fails, and then the list has an entry.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    EXPECT_EQ(b.i, 5);
    EXPECT_EQ(b.e, CodecTest::Tint::Green);
    EXPECT_FLOAT_EQ(b.v3.y, 2);
    // Alpha 0.5 survives only if all four numbers are written; a color of three numbers reads back
    // as opaque.
    EXPECT_FLOAT_EQ(b.c.a, 0.5f);
    EXPECT_EQ(b.list, a.list);
    EXPECT_EQ(b.map, a.map);
    EXPECT_EQ(b.opt, 7);
    EXPECT_EQ(b.record.layer, 3);
    EXPECT_EQ(b.curve, a.curve);
}

// Each string from Validate becomes its own failure, and ADD_FAILURE lets the loop go on, so one
// run shows them all.
TEST(FieldCodec, RegistryValidationFindsUnregisteredRecords) {
    // Every record type used by the registered fields of this program is registered.
    for (const std::string& p : TypeRegistry::Get().Validate())
        ADD_FAILURE() << p;
}

}  // namespace
