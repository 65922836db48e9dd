// Pay orders against the analytics service's peer: the product list (offline catalogue and
// service), starting a payment offline and online, and the pay results, with their faults.
#include "services/analytics/orbit_pay_order.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "tests/services/orbit_fixture.h"
#include "tests/services/orbit_peer_fixture.h"

namespace OrbitTest {
namespace {

using ZPlugin::Data::Json::JArrayPtr;
using ZPlugin::OrbitCenter::OrbitPayOrder;

// The well-formed record that the tests below share. Its first digit, the 7, stands at index 6 of
// the text, and TheProductList replaces that one character to get a second product, so the text
// has to go on starting with {"id":7.
constexpr const char* kRecord =
    R"({"id":7,"name":"Coins","payload":[1,2],"info":{"icon":"c"},"usPrice":0.99,"cnPrice":6.0,)"
    R"("order":2,"googlePlayID":"coins_7"})";

// Adds to the peer fixture a started client with the account "u1" and a data folder of its own.
// The base constructor has by then pointed the service address at the peer and reset the client,
// and the members below are built before this constructor's body uses them.
class OrbitPayOrderTest : public OrbitPeerFixture {
protected:
    OrbitPayOrderTest() {
        // The folder name depends on the process id alone, so an earlier test in the same process
        // may have used the same folder.
        std::filesystem::remove_all(dir_);
        Engine::DataPaths::SetPersistentDataPath(dir_);
        clock_.Set(OrbitFixture::kStart * 1000);
        Engine::WallClock::SetCurrent(&clock_);
        // The data path and the clock have to be in place first, because Init reads and writes the
        // session files and stamps them with the wall clock, which counts in milliseconds.
        OrbitCenter::Init(config_);
        OrbitCenter::SetAccount(std::string("u1"), "none");
    }

    /// The product list as the callback got it (checking it ran once).
    std::vector<OrbitPayOrder> List(const std::string& offline) {
        int calls = 0;
        std::vector<OrbitPayOrder> got;
        OrbitPayOrder::GetOrderList(
            [&](std::vector<OrbitPayOrder> list) {
                ++calls;
                got = std::move(list);
            },
            offline);
        // With an offline list the callback has already run, and this returns without a frame;
        // with the service it runs frames until the reply is there.
        EXPECT_TRUE(RunUntil([&] { return calls > 0; }));
        // A second call would come in a later frame, so a few more frames run before the count is
        // checked.
        RunFrames(3);
        EXPECT_EQ(calls, 1);
        return got;
    }
    /// The last request the peer printed for a path.
    JObjectPtr LastTo(const std::string& path) {
        JObjectPtr last;
        // Start-up events may be uploaded in the same frames, so the record is filtered by path.
        // The scan goes on to the end, which makes the latest match win; null means that no such
        // request was seen.
        for (const std::string& line : peer_.Lines()) {
            JObjectPtr o = JObject::OptParse(line, nullptr);
            if (o && (*o)["path"]->OptString("") == path) last = o;
        }
        return last;
    }
    // Unlike RunUntil, this doesn't wait for socket activity; it just gives late callbacks some
    // frames to show up.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            runner_.Step(1.0 / 60);
    }
    // A null object gives an empty list, so a missing member fails the comparison instead of
    // crashing the test.
    static std::vector<std::string> Keys(const JObjectPtr& o) {
        return o ? o->Keys() : std::vector<std::string>{};
    }

    // Runs before the members go: the client is reset while its clock still exists, and the
    // clock's address is withdrawn before clock_ is destroyed. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    ~OrbitPayOrderTest() override {
        OrbitCenter::ResetForTests();
        Engine::WallClock::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("pay_orders_" + std::to_string(::getpid()));
    Engine::ManualWallClock clock_;
    std::shared_ptr<TestConfig> config_ = std::make_shared<TestConfig>();
};

TEST_F(OrbitPayOrderTest, TheProductRecord) {
    OrbitPayOrder order(JObject::Parse(kRecord));
    EXPECT_EQ(order.ID, 7);
    EXPECT_EQ(order.Name, "Coins");
    EXPECT_EQ(order.Payload->ToString(), "[1,2]");
    EXPECT_FLOAT_EQ(order.UsPrice, 0.99f);
    EXPECT_EQ(order.OrderIndex, 2);
    EXPECT_EQ(order.StoreID, "coins_7");
    // The store's form of a product leaves out "payload", "info" and "order", and takes "uid" from
    // the current account, not from the record.
    EXPECT_EQ(
        order.ToJson()->ToString(),
        R"({"id":7,"name":"Coins","storeID":"coins_7","uid":"u1","usPrice":0.99,"cnPrice":6.0})");
    // "googlePlayID" may be absent and then reads as an empty StoreID; whole numbers are accepted
    // as prices.
    EXPECT_EQ(OrbitPayOrder(JObject::Parse(R"({"id":1,"name":"n","payload":[],"info":{},)"
                                           R"("usPrice":1,"cnPrice":1,"order":0})"))
                  .StoreID,
              "");
    // Valid JSON with one broken requirement per text: a string as id, an object as payload, and
    // no "cnPrice".
    for (const char* bad :
         {R"({"id":"x","name":"n","payload":[],"info":{},"usPrice":1,"cnPrice":1,"order":0})",
          R"({"id":1,"name":"n","payload":{},"info":{},"usPrice":1,"cnPrice":1,"order":0})",
          R"({"id":1,"name":"n","payload":[],"info":{},"usPrice":1,"order":0})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(OrbitPayOrder(JObject::Parse(bad)));
    }
}

TEST_F(OrbitPayOrderTest, TheProductList) {
    ASSERT_NE(peer_.Port(), 0);
    // Offline: at once, marked, no request.
    EXPECT_TRUE(List("[]").empty());
    EXPECT_TRUE(List("not json").empty());
    // The same record twice: equal ids aren't merged, so two orders come back.
    const std::string two = std::string("[") + kRecord + "," + kRecord + "]";
    std::vector<OrbitPayOrder> offline = List(two);
    ASSERT_EQ(offline.size(), 2u);
    EXPECT_TRUE(offline[0].isOffine);
    EXPECT_EQ(LastTo("/api/order/getlist"), nullptr);

    // Online, in order, one malformed record skipped with its position.
    Engine::Log::Capture log;
    // Three elements: the shared record at 0, a malformed one at 1, and at 2 the shared record
    // with its digit changed to 8. The log names the position in the reply, so the order at index
    // 1 of the result is the reply's element 2.
    Mode("body", std::string(R"({"P":[)") + kRecord + R"(,{"id":"bad"},)" +
                     std::string(kRecord).replace(6, 1, "8") + "]}");
    std::vector<OrbitPayOrder> online = List("");
    ASSERT_EQ(online.size(), 2u);
    EXPECT_EQ(online[0].ID, 7);
    EXPECT_EQ(online[1].ID, 8);
    EXPECT_FALSE(online[0].isOffine);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "product record 1 skipped")) << log.Text();
    JObjectPtr asked = LastTo("/api/order/getlist");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(
        (*asked)["P"]->ToString(),
        R"({"appId":"5B0F7C19E3A84D6F92C1B7E0A4D35F8C","pkgType":"desktop","udid":"device-1","uid":"u1"})");

    // Not an array, an application error, a server failure: empty.
    for (const auto& [mode, body] : std::vector<std::pair<std::string, std::string>>{
             {"body", R"({"P":{"a":1}})"}, {"error", ""}, {"500", ""}}) {
        SCOPED_TRACE(mode + body);
        Mode(mode, body);
        EXPECT_TRUE(List("").empty());
    }
}

TEST_F(OrbitPayOrderTest, StartingAPayment) {
    ASSERT_NE(peer_.Port(), 0);
    std::vector<std::string> paid;
    // Stands in for the store and answers inside the call. It keeps the data as text, so what is
    // compared is the state at the moment of paying.
    auto payFunc = [&](JObjectPtr data, std::function<void(JObjectPtr)> cb) {
        paid.push_back(data->ToString());
        cb(JObject::Parse(R"({"ok":1})"));
    };
    // "productType" reaches the store as "type" and "desc" under its own name, while "payType"
    // goes to the service and doesn't appear in the store's data.
    auto info = JObject::Parse(R"({"desc":"d","productType":1,"payType":"wx"})");
    int answered = 0;
    JObjectPtr answer;
    auto into = [&](JObjectPtr a) {
        ++answered;
        answer = a;
    };

    // Offline: no request, no "orderId", no "ext".
    OrbitPayOrder offline(JObject::Parse(kRecord));
    offline.isOffine = true;
    // No frame runs between this call and the checks, so an offline payment has to reach the store
    // and the callback within StartPay itself.
    offline.StartPay(3, info, payFunc, into);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(
        paid[0],
        R"({"id":7,"name":"Coins","storeID":"coins_7","uid":"u1","usPrice":0.99,"cnPrice":6.0,)"
        R"("count":3,"desc":"d","type":1})");
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(LastTo("/api/order/createorder"), nullptr);

    // Online: the request's members in order, the reply's prices and order id, "ext" {}.
    OrbitPayOrder online(JObject::Parse(kRecord));
    online.StartPay(2, info, payFunc, into);
    ASSERT_TRUE(RunUntil([&] { return answered == 2; }));
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(
        paid[1],
        R"({"id":7,"name":"Coins","storeID":"coins_7","uid":"u1","usPrice":0.99,"cnPrice":6.0,)"
        R"("orderId":"T1","count":2,"desc":"d","type":1,"ext":{}})");
    EXPECT_EQ(answer->ToString(), R"({"ok":1})");
    JObjectPtr asked = LastTo("/api/order/createorder");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(
        Keys((*asked)["P"]->AsObject()),
        (std::vector<std::string>{"appId", "pkgType", "udid", "uid", "id", "count", "payType"}));
    EXPECT_EQ((*asked)["P"]["payType"]->OptString(""), "wx");

    // An error, or a malformed result: null, and nothing paid.
    for (const auto& [mode, body] : std::vector<std::pair<std::string, std::string>>{
             {"error", ""},
             {"500", ""},
             {"body", R"({"P":[1]})"},
             {"body", R"({"P":{"usPrice":"x","cnPrice":6,"orderId":"T2"}})"}}) {
        SCOPED_TRACE(mode + body);
        Mode(mode, body);
        const int before = answered;
        // A non-null value beforehand, so that the null checked below must have come from the
        // callback.
        answer = JObject::New();
        online.StartPay(1, info, payFunc, into);
        ASSERT_TRUE(RunUntil([&] { return answered == before + 1; }));
        RunFrames(3);
        EXPECT_EQ(answered, before + 1);
        EXPECT_EQ(answer, nullptr);
        // Still the two payments from above: without a usable order from the service the store
        // isn't called.
        EXPECT_EQ(paid.size(), 2u);
    }
}

// The result is one flat array: the payload of each element repeated "count" times, in the order
// of the reply.
TEST_F(OrbitPayOrderTest, PayResults) {
    ASSERT_NE(peer_.Port(), 0);
    auto result = [&]() {
        int calls = 0;
        JArrayPtr got;
        OrbitPayOrder::GetPayResult([&](JArrayPtr a) {
            ++calls;
            got = a;
        });
        EXPECT_TRUE(RunUntil([&] { return calls > 0; }));
        RunFrames(3);
        EXPECT_EQ(calls, 1);
        // Tells a null result from an empty array, which would print as "[]".
        return got ? got->ToString() : std::string("null");
    };
    // [1,2] three times gives six items, and a count of 0 adds nothing.
    Mode("body", R"({"P":[{"payload":[1,2],"count":3},{"payload":[9],"count":0}]})");
    EXPECT_EQ(result(), "[1,2,1,2,1,2]");
    Engine::Log::Capture log;
    // The element at position 1 has a number as payload; it is logged and left out, and its
    // neighbours still count.
    Mode("body",
         R"({"P":[{"payload":[1],"count":1},{"payload":7,"count":1},{"payload":[2],"count":2}]})");
    EXPECT_EQ(result(), "[1,2,2]");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "element 1 skipped")) << log.Text();
    // 2 items times 5001 is 10002, over the limit of 10000, and the whole result becomes null
    // instead of being cut short.
    Mode("body", R"({"P":[{"payload":[1,2],"count":5001}]})");
    EXPECT_EQ(result(), "null");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "more than 10000")) << log.Text();
    // 2 times 5000 is exactly 10000 and still passes. As text that is 10000 digits, 9999 commas
    // and 2 brackets: 20001 characters.
    Mode("body", R"({"P":[{"payload":[1,2],"count":5000}]})");
    EXPECT_EQ(result().size(), 20001u);
    for (const auto& [mode, body] : std::vector<std::pair<std::string, std::string>>{
             {"body", R"({"P":{"a":1}})"}, {"error", ""}, {"500", ""}}) {
        SCOPED_TRACE(mode + body);
        Mode(mode, body);
        EXPECT_EQ(result(), "null");
    }
}

}  // namespace
}  // namespace OrbitTest
