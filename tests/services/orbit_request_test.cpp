// RequestAPI against an independent peer (tests/services/analytics_peer.py on loopback, started
// and stopped by each test): the wire form, the paths, the four outcomes and the errors of the
// transport, the reply limit and the time-out, and the red-point check. Then the desktop case
// without a service address.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request_manager.h"
#include "engine/platform/data_paths.h"
#include "json/json_writer.h"
#include "json/jtoken.h"
#include "services/analytics/orbit_center.h"
#include "services/analytics/raw_deflate.h"
#include "services/service_settings.h"
#include "tests/services/orbit_fixture.h"
#include "tests/services/orbit_peer_fixture.h"
#include "tests/services/peer_process.h"

namespace OrbitTest {
namespace {

using ZPlugin::Data::Json::JType;

// These tests call RequestAPI without Init, so no session events are uploaded in between and the
// peer's next record belongs to the test's own request.
class OrbitRequest : public OrbitPeerFixture {};

TEST_F(OrbitRequest, TheBodyIsTheRawDeflateOfTheCompactParameters) {
    ASSERT_NE(peer_.Port(), 0);
    // A round trip within the process; the peer's "text" below then shows that a separate decoder
    // reads the same form.
    EXPECT_EQ(ZPlugin::OrbitCenter::RawInflate(ZPlugin::OrbitCenter::RawDeflate(R"({"P":{}})")),
              R"({"P":{}})");

    JObjectPtr p = JObject::New();
    p->Set("appId", JToken::Create("A1"));
    p->Set("uid", JToken::Create(nullptr));
    p->Set("id", JToken::Create(7));
    p->Set("text", JToken::Create("\xE4\xB8\xAD \"q\""));
    // The action name turns into the path: the dot becomes a slash and the letters become lower
    // case, under /api/.
    const Outcome o = Request("Order.CreateOrder", p);
    EXPECT_FALSE(o.netErr) << *o.netErr;
    const JObjectPtr printed = Printed();
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed["path"]->OptString(), "/api/order/createorder");
    EXPECT_EQ(printed["text"]->OptString(),
              R"({"P":{"appId":"A1","uid":null,"id":7,"text":"\u4E2D \"q\""}})");
    // Our two headers, in order; curl adds only what HTTP needs.
    std::vector<std::string> names;
    for (int i = 0; i < printed["headers"]->Count(); ++i)
        names.push_back(printed["headers"][i][0]->OptString());
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "Accept", "Content-Type", "Content-Encoding",
                                               "Content-Length"}));
    // The callback gets the value of the reply's "P", not the whole reply.
    EXPECT_EQ(o.ret["orderId"]->OptString(), "T1");

    // Empty parameters are still wrapped, so the body is {"P":{}} and not {}.
    const Outcome empty = Request("Report.Upload", JObject::New());
    EXPECT_EQ(Printed()["text"]->OptString(), R"({"P":{}})");
    EXPECT_EQ(JsonWriter::CompactText(*empty.ret), R"({"hbTime":0})");
}

TEST_F(OrbitRequest, EachReplyGivesOneOfTheOutcomes) {
    ASSERT_NE(peer_.Port(), 0);
    // The result is given as a predicate because a null pointer and a token that is none are two
    // different outcomes.
    struct Case {
        const char* mode;
        std::string body;
        std::optional<std::string> netErr, err;
        std::function<bool(const JTokenPtr&)> ret;
    };
    auto none = [](const JTokenPtr& r) { return !r; };
    // A reply needs to be a JSON object. A string in "E" makes it an application error even beside
    // a "P", while the number 3 in "E" is ignored. An object without "P" is a success with a none
    // token. Status 500 and a body of 5 << 20 = 5242880 spaces end as network errors.
    const std::vector<Case> cases = {
        {"body", "{}", {}, {}, [](const JTokenPtr& r) { return r && r->IsNone(); }},
        {"body", "[]", {}, "Response format error!", none},
        {"nonjson", "", {}, "Response format error!", none},
        {"body", R"({"E":"x","P":1})", {}, "x", none},
        {"error", "", {}, "x", none},
        {"body",
         R"({"E":3,"P":true})",
         {},
         {},
         [](const JTokenPtr& r) { return r && r->Type() == JType::Bool && r->OptBool(false); }},
        {"500", "", "HTTP 500", {}, none},
        {"body", std::string(5u << 20, ' '), "Response too large", {}, none},
    };
    for (const Case& c : cases) {
        // The cut keeps the large body out of the trace.
        SCOPED_TRACE(std::string(c.mode) + " " + c.body.substr(0, 20));
        Mode(c.mode, c.body);
        const Outcome o = Request("Report.Upload", JObject::New());
        EXPECT_EQ(o.netErr, c.netErr);
        EXPECT_EQ(o.err, c.err);
        EXPECT_TRUE(c.ret(o.ret));
        Printed();
    }
}

TEST_F(OrbitRequest, TransportFailuresAreNetworkErrors) {
    ASSERT_NE(peer_.Port(), 0);
    // A held exchange ends after 30 s of the engine's unscaled clock, never earlier.
    Mode("hold");
    Outcome held;
    // Taken before the request starts, so the measured time isn't shorter than the request's age.
    const double start = Engine::Time::realtimeSinceStartupAsDouble();
    OrbitCenter::RequestAPI("Report.Alive", JObject::New(), Into(held));
    ASSERT_TRUE(Printed()) << "the peer got it";
    auto elapsed = [&] { return Engine::Time::realtimeSinceStartupAsDouble() - start; };
    // The loop stops between 29.5 and 30 s, because the last half-second step starts below 29.5.
    // The request must still be open there, and one more second takes it past 30.
    while (elapsed() < 29.5)
        runner_.Step(0.5);
    EXPECT_FALSE(held.done);
    runner_.Step(1.0);
    EXPECT_EQ(held.netErr, "Request timeout");

    // A refused port.
    Services::ServiceSettings::SetEnvironment("PARKING_BASE_URL", "http://127.0.0.1:1");
    // The address is looked up per request, so the change applies without a restart. The wording
    // of the error comes from the transport, hence the check for some text instead of a fixed one.
    const Outcome refused = Request("Report.Alive", JObject::New());
    ASSERT_TRUE(refused.netErr);
    EXPECT_FALSE(refused.netErr->empty());
    EXPECT_FALSE(refused.err);
}

TEST_F(OrbitRequest, CallbacksAreIndependentAndAThrowingOneIsLogged) {
    ASSERT_NE(peer_.Port(), 0);
    Engine::Log::Capture log;
    Outcome a, b;
    OrbitCenter::RequestAPI("Order.GetList", JObject::New(), Into(a));
    // Sits between two ordinary requests on purpose: the exception must be caught around this one
    // callback, or it would leave the frame and could keep the others from their replies.
    OrbitCenter::RequestAPI("Feedback.RedPoint", JObject::New(),
                            [](const std::optional<std::string>&, const std::optional<std::string>&,
                               JTokenPtr) { throw std::runtime_error("handler broke"); });
    OrbitCenter::RequestAPI("Order.GetPayResult", JObject::New(), Into(b));
    // Waits for the three together, so the order in which the replies come in doesn't matter.
    ASSERT_TRUE(RunUntil([&] { return a.done && b.done && log.AnyContains("handler broke"); }));
    EXPECT_TRUE(a.ret->IsArray());
    EXPECT_TRUE(b.ret->IsArray());
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "[OrbitCenter] Feedback.RedPoint: handler broke"));
}

TEST_F(OrbitRequest, TheRedPointIsOnlyAResultThatReadsTrue) {
    ASSERT_NE(peer_.Port(), 0);
    struct Case {
        const char* mode;
        const char* body;
        bool expected;
    };
    // The boolean true and the string "true" count, the number 1 doesn't, and both kinds of error
    // read as false, so a fault doesn't light the point.
    for (const Case c : {Case{"normal", "", false}, Case{"body", R"({"P":true})", true},
                         Case{"body", R"({"P":"true"})", true}, Case{"body", R"({"P":1})", false},
                         Case{"error", "", false}, Case{"500", "", false}}) {
        SCOPED_TRACE(std::string(c.mode) + c.body);
        Mode(c.mode, c.body);
        // Empty until the callback runs, which tells "not answered yet" from the answer false.
        std::optional<bool> got;
        OrbitCenter::CheckFeedbackRedPoint("ignored", [&](bool red) { got = red; });
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, c.expected);
        const JObjectPtr printed = Printed();
        // The identity members are sent as null because neither Init nor SetAccount has run, and
        // the text passed as first argument doesn't appear in the request.
        EXPECT_EQ(printed["text"]->OptString(), R"({"P":{"appId":null,"udid":null,"uid":null}})");
    }
}

TEST_F(OrbitRequest, WithoutAnAddressEveryRequestFailsOnTheNextFrame) {
    Services::ServiceSettings::SetEnvironment("PARKING_BASE_URL", std::nullopt);
    Outcome o;
    OrbitCenter::RequestAPI("Report.Upload", JObject::New(), Into(o));
    EXPECT_FALSE(o.done) << "never inside the call";
    // One plain step is enough: without an address there is no socket to wait for.
    runner_.Step(1.0 / 60);
    EXPECT_EQ(o.netErr, "No service address");
}

}  // namespace
}  // namespace OrbitTest
