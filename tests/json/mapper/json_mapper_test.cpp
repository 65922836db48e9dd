#include "json/mapper/json_mapper.h"

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/reflect/reflect.h"

namespace MapperTest {

enum class Tint { Red = 0, Blue = 1, Green = 7 };
enum class Small : std::uint8_t { One = 1 };
enum class Wide : std::uint64_t { Big = 1ull << 40 };
enum class Signed64 : std::int64_t { Neg = -5 };

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Car {
    std::string name;
    std::int32_t speed = 0;
    float weight = 0;
    double mileage = 0;
    bool parked = false;
    Tint tint = Tint::Red;
    Point pos;
    std::vector<std::int32_t> laps;
    std::vector<Point> path;
    std::map<std::string, std::int32_t> scores;
    std::optional<std::int32_t> slot;
    std::int64_t id = 0;
    bool operator==(const Car&) const = default;
};

// Never named by a mapper call: its container fields go through their registry converters.
struct Garage {
    std::vector<Point> spots;
    std::vector<Tint> tints;
    Tint main = Tint::Red;
    Engine::Vector3 centre;
    bool operator==(const Garage& o) const {
        return spots == o.spots && tints == o.tints && main == o.main && centre.x == o.centre.x &&
               centre.y == o.centre.y && centre.z == o.centre.z;
    }
};

struct Base {
    std::int32_t a = 0;
};
struct Derived : Base {
    std::int32_t b = 0;
    std::int32_t hidden = 0;
    std::int32_t Twice() const { return b * 2; }
};

struct Node {
    std::vector<Node> kids;
};

struct Meters {
    double v = 0;
    Meters() = default;
    Meters(double d) : v(d) {}  // NOLINT: the implicit conversion is the point
};

struct Shared {
    std::int32_t n = 0;
    std::vector<std::string> tags;
    std::map<std::string, Point> at;
};

}  // namespace MapperTest

using namespace MapperTest;

ENGINE_REFLECT(MapperTestTypes) {
    Engine::Enum<Tint>("MapperTest.Tint")
        .Value("Red", Tint::Red)
        .Value("Blue", Tint::Blue)
        .Value("Green", Tint::Green);
    Engine::Class<Point>("MapperTest.Point").Field("x", &Point::x).Field("y", &Point::y);
    Engine::Class<Car>("MapperTest.Car")
        .Field("name", &Car::name)
        .Field("speed", &Car::speed)
        .Field("weight", &Car::weight)
        .Field("mileage", &Car::mileage)
        .Field("parked", &Car::parked)
        .Field("tint", &Car::tint)
        .Field("pos", &Car::pos)
        .Field("laps", &Car::laps)
        .Field("path", &Car::path)
        .Field("scores", &Car::scores)
        .Field("slot", &Car::slot)
        .Field("id", &Car::id);
    Engine::Class<Garage>("MapperTest.Garage")
        .Field("spots", &Garage::spots)
        .Field("tints", &Garage::tints)
        .Field("main", &Garage::main)
        .Field("centre", &Garage::centre);
    Engine::Class<Base>("MapperTest.Base").Field("a", &Base::a);
    Engine::Class<Derived, Base>("MapperTest.Derived")
        .Field("b", &Derived::b)
        .Field("hidden", &Derived::hidden)
        .Property("twice", &Derived::Twice, nullptr);
    Engine::Class<Node>("MapperTest.Node").Field("kids", &Node::kids);
    Engine::Class<Meters>("MapperTest.Meters").Field("v", &Meters::v);
    Engine::Class<Shared>("MapperTest.Shared")
        .Field("n", &Shared::n)
        .Field("tags", &Shared::tags)
        .Field("at", &Shared::at);
    ZPlugin::Data::Json::JsonIgnoreAttribute::Mark<Derived>("hidden");
}

namespace {

using namespace ZPlugin::Data::Json;

Car SampleCar() {
    Car c;
    c.name = "Car \"1\"";
    c.speed = 5;
    c.weight = 1.5f;
    c.mileage = 0.25;
    c.parked = true;
    c.tint = Tint::Green;
    c.pos = {3, -4};
    c.laps = {1, 2, 3};
    c.path = {{1, 1}, {2, 3}};
    c.scores = {{"Count", 4}, {"b", 2}};
    c.slot = 9;
    c.id = 5000000000;
    return c;
}

std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonMapper, RecordsRoundTripWithTheirNestedValues) {
    const Car car = SampleCar();
    const std::string text = JsonMapper::ToJson(car);
    // Enumerations travel as numbers; a dictionary key that looks like a member stays an entry.
    EXPECT_EQ(text,
              "{\"name\":\"Car \\\"1\\\"\",\"speed\":5,\"weight\":1.5,\"mileage\":0.25,"
              "\"parked\":true,\"tint\":7,\"pos\":{\"x\":3,\"y\":-4},\"laps\":[1,2,3],"
              "\"path\":[{\"x\":1,\"y\":1},{\"x\":2,\"y\":3}],\"scores\":{\"Count\":4,\"b\":2},"
              "\"slot\":9,\"id\":5000000000}");
    EXPECT_EQ(JsonMapper::ToObject<Car>(text), car);

    // The same once every container type inside is named to the mapper.
    DescribeType<std::vector<Point>>();
    DescribeType<std::map<std::string, std::int32_t>>();
    DescribeType<std::optional<std::int32_t>>();
    DescribeType<std::vector<std::int32_t>>();
    EXPECT_EQ(JsonMapper::ToJson(car), text);
    EXPECT_EQ(JsonMapper::ToObject<Car>(text), car);

    Car empty;
    empty.slot.reset();
    const std::string pretty = JsonMapper::ToJson(std::vector<Car>{empty}, true);
    EXPECT_NE(pretty.find("\n\t\t\"slot\": null"), std::string::npos) << pretty;
    EXPECT_EQ(JsonMapper::ToObject<std::vector<Car>>(pretty), std::vector<Car>{empty});

    // Fields of types no mapper call named use the registry's converters, and still round-trip.
    Garage g{{{1, 2}}, {Tint::Blue, Tint::Green}, Tint::Blue, {1, 2.5f, -3}};
    const std::string gt = JsonMapper::ToJson(g);
    EXPECT_NE(gt.find("\"main\":1"), std::string::npos) << gt;
    // Engine value types keep their registry form.
    EXPECT_NE(gt.find("\"centre\":[1.0,2.5,-3.0]"), std::string::npos) << gt;
    EXPECT_EQ(JsonMapper::ToObject<Garage>(gt), g);
}

TEST(JsonMapper, BaseMembersFirstReadOnlyWrittenIgnoredLeftOut) {
    Derived d;
    d.a = 1;
    d.b = 2;
    d.hidden = 3;
    EXPECT_EQ(JsonMapper::ToJson(d), "{\"a\":1,\"b\":2,\"twice\":4}");
    const Derived r = JsonMapper::ToObject<Derived>("{\"a\":5,\"b\":6,\"twice\":100,\"hidden\":9}");
    EXPECT_EQ(r.a, 5);
    EXPECT_EQ(r.b, 6);
    EXPECT_EQ(r.hidden, 0);
}

TEST(JsonMapper, ScalarConversions) {
    // An integer text into a float member goes through the base importer.
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"weight\": 2}").weight, 2.0f);
    // A text with a fraction reads as a float; into a double it keeps its decimal value.
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"mileage\": 0.1}").mileage, 0.1);
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"weight\": 0.1}").weight, 0.1f);
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"mileage\": 1e300}").mileage, 1e300);
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"id\": 7}").id, 7);
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"slot\": null}").slot, std::nullopt);
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"slot\": 3}").slot, 3);
    EXPECT_EQ(JsonMapper::ToObject<Car>("{\"name\": null}").name, "");

    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(JsonMapper::ToObject<Bytes>("[0, 255]"), (Bytes{0, 255}));
    EXPECT_EQ(JsonMapper::ToJson(Bytes{0, 255}), "[0,255]");
    const std::vector<std::uint64_t> big{18446744073709551615ull, 2};
    EXPECT_EQ(JsonMapper::ToJson(big), "[18446744073709551615,2]");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<std::uint64_t>>("[18446744073709551615]")[0],
              18446744073709551615ull);
    EXPECT_EQ(JsonMapper::ToJson(std::vector<char>{'a'}), "[\"a\"]");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<char>>("[\"z\"]"), std::vector<char>{'z'});

    // Enumerations: numbers both ways; the wide ones as unsigned 64-bit numbers.
    EXPECT_EQ(JsonMapper::ToJson(std::vector<Tint>{Tint::Blue}), "[1]");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<Tint>>("[7]"), std::vector<Tint>{Tint::Green});
    EXPECT_EQ(JsonMapper::ToJson(std::vector<Wide>{Wide::Big}), "[1099511627776]");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<Wide>>("[1099511627776]")[0], Wide::Big);
    // A signed 64-bit enumeration keeps its sign, so that it reads back.
    EXPECT_EQ(JsonMapper::ToJson(std::vector<Signed64>{Signed64::Neg}), "[-5]");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<Signed64>>("[-5]")[0], Signed64::Neg);
    // Dictionary keys of enumerations travel by name.
    const std::map<Tint, int> byTint{{Tint::Blue, 1}, {Tint::Green, 2}};
    EXPECT_EQ(JsonMapper::ToJson(byTint), "{\"Blue\":1,\"Green\":2}");
    EXPECT_EQ((JsonMapper::ToObject<std::map<Tint, int>>("{\"Blue\":1,\"Green\":2}")), byTint);
    EXPECT_EQ((JsonMapper::ToObject<std::map<int, int>>("{\"-3\":1}")),
              (std::map<int, int>{{-3, 1}}));

    // An implicit conversion of a record from a JSON value type.
    EXPECT_EQ(JsonMapper::ToObject<std::vector<Meters>>("[2.5]")[0].v, 2.5);
}

TEST(JsonMapper, ErrorTexts) {
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"null into int", [] { JsonMapper::ToObject<Car>("{\"speed\": null}"); },
         "Can't assign null to an Instance of type int"},
        {"text into int", [] { JsonMapper::ToObject<Car>("{\"speed\": \"x\"}"); },
         "Can't assign value 'x' (type string) to type int"},
        {"fraction into int", [] { JsonMapper::ToObject<Car>("{\"speed\": 1.5}"); },
         "Can't assign value '1.5' (type float) to type int"},
        {"long into int", [] { JsonMapper::ToObject<Point>("{\"x\": 3000000000}"); },
         "Can't assign value '3000000000' (type long) to type int"},
        {"byte out of range", [] { JsonMapper::ToObject<std::vector<std::uint8_t>>("[256]"); },
         "Can't assign value '256' (type int) to type byte"},
        {"enumeration out of range", [] { JsonMapper::ToObject<std::vector<Small>>("[300]"); },
         "Can't assign value '300' (type int) to type MapperTest::Small"},
        {"two characters", [] { JsonMapper::ToObject<std::vector<char>>("[\"ab\"]"); },
         "Can't assign value 'ab' (type string) to type char"},
        {"no conversion narrows", [] { JsonMapper::ToObject<std::vector<Meters>>("[2]"); },
         "Can't assign value '2' (type int) to type MapperTest.Meters"},
        {"bad dictionary key", [] { JsonMapper::ToObject<std::map<int, int>>("{\"x\":1}"); },
         "Can't assign value 'x' (type string) to type int"},
        {"array into record", [] { JsonMapper::ToObject<Point>("[1]"); },
         "Type MapperTest.Point can't act as an array"},
        {"unknown member, strict",
         [] {
             JsonReader r("{\"zz\": 1}");
             r.SetSkipNonMembers(false);
             JsonMapper::ToObject<Point>(r);
         },
         "The type MapperTest.Point doesn't have the property 'zz'"},
        {"null object", [] { JsonMapper::ToJson(nullptr); }, "obj"},
        {"null pointer", [] { JsonMapper::ToJson(static_cast<const Point*>(nullptr)); }, "obj"},
        {"bare text", [] { JsonMapper::ToJson(std::string("x")); }, "Can't add a value here"},
        {"bare number", [] { JsonMapper::ToJson(42); }, "Can't add a value here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.run), c.message) << c.what;
    }
    // A failed write leaves the shared writer usable.
    EXPECT_EQ(JsonMapper::ToJson(std::vector<std::string>{"a", "b"}), "[\"a\",\"b\"]");
}

TEST(JsonMapper, UnknownMembersAreSkippedWhole) {
    const Point p = JsonMapper::ToObject<Point>("{\"x\": 1, \"zz\": [1, {\"y\": 2}], \"y\": 3}");
    EXPECT_EQ(p, (Point{1, 3}));
    EXPECT_EQ(JsonMapper::ToObject<Point>(""), Point{});
    StringReader text("[{\"x\": 4}]");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<Point>>(&text), (std::vector<Point>{{4, 0}}));
}

TEST(JsonMapper, DepthLimit) {
    DescribeType<std::vector<Node>>();
    // Node k sits at depth 2k and its list of children at 2k + 1.
    auto chain = [](int n) {
        Node top;
        Node* at = &top;
        for (int i = 1; i < n; ++i) {
            at->kids.emplace_back();
            at = &at->kids.back();
        }
        return top;
    };
    EXPECT_NO_THROW(JsonMapper::ToJson(chain(50)));
    EXPECT_EQ(ErrorOf([&] { JsonMapper::ToJson(chain(51)); }),
              "Max allowed object depth reached while trying to export from type "
              "vector<MapperTest.Node>");
    const std::string deep = JsonMapper::ToJson(chain(50));
    EXPECT_EQ(JsonMapper::ToJson(JsonMapper::ToObject<Node>(deep)), deep);
}

TEST(JsonMapper, CustomExportersAndImporters) {
    struct Restore {
        ~Restore() {
            JsonMapper::UnregisterExporters();
            JsonMapper::UnregisterImporters();
        }
    } restore;
    JsonMapper::RegisterExporter<Point>([](const Point& p, JsonWriter& w) {
        w.Write(std::to_string(p.x) + "," + std::to_string(p.y));
    });
    JsonMapper::RegisterImporter<std::string, Point>([](const std::string& s) {
        const auto comma = s.find(',');
        return Point{std::stoi(s.substr(0, comma)), std::stoi(s.substr(comma + 1))};
    });
    // A custom importer comes before the base one.
    JsonMapper::RegisterImporter<std::int32_t, std::uint8_t>(
        [](const std::int32_t& v) { return static_cast<std::uint8_t>(v & 0xff); });

    EXPECT_EQ(JsonMapper::ToJson(std::vector<Point>{{1, 2}}), "[\"1,2\"]");
    EXPECT_EQ(JsonMapper::ToObject<std::vector<Point>>("[\"3,4\"]"), (std::vector<Point>{{3, 4}}));
    EXPECT_EQ(JsonMapper::ToObject<std::vector<std::uint8_t>>("[257]"),
              std::vector<std::uint8_t>{1});

    JsonMapper::UnregisterExporters();
    JsonMapper::UnregisterImporters();
    EXPECT_EQ(JsonMapper::ToJson(std::vector<Point>{{1, 2}}), "[{\"x\":1,\"y\":2}]");
    EXPECT_EQ(ErrorOf([] { JsonMapper::ToObject<std::vector<Point>>("[\"3,4\"]"); }),
              "Can't assign value '3,4' (type string) to type MapperTest.Point");
}

TEST(JsonMapper, SharedFromManyThreads) {
    // Run on its own (as ctest runs it), the threads race to build every cache entry of Shared and
    // Derived.
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::string> out(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            for (int round = 0; round < 20; ++round) {
                Shared s;
                s.n = i;
                s.tags = {"t" + std::to_string(i)};
                s.at = {{"p", Point{i, round}}};
                const std::string text = JsonMapper::ToJson(s, round % 2 == 0);
                const Shared back = JsonMapper::ToObject<Shared>(text);
                if (back.n != i || back.tags != s.tags || back.at != s.at) {
                    out[i] = "mismatch: " + text;
                    return;
                }
                Derived d;
                d.a = i;
                d.b = round;
                if (JsonMapper::ToObject<Derived>(JsonMapper::ToJson(d)).a != i) {
                    out[i] = "base member lost";
                    return;
                }
                JsonWriter own;
                JsonMapper::ToJson(std::vector<Shared>{s}, own);
                out[i] = own.ToString();
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(out[i], "[{\"n\":" + std::to_string(i) + ",\"tags\":[\"t" + std::to_string(i) +
                              "\"],\"at\":{\"p\":{\"x\":" + std::to_string(i) + ",\"y\":19}}}]");
    }
}

}  // namespace
