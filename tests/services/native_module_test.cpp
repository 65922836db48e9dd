// The native bridge against the recording Java side: the chain's wait for "init", the callback
// ids and the frames answers arrive on, every operation's call, the device id and the Back key.
#include "services/native/native_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/client_seams.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/runtime_platform.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/device.h"
#include "framework/prefs/user_prefs_aes.h"
#include "services/account/login_module.h"
#include "services/native/native_back_press.h"
#include "tests/services/support/native_fixture.h"

namespace {

using Engine::NativeArgs;
using Engine::NativeValue;
using GameClient::Client;
using GameClient::NativeModule;
using ZPlugin::Data::Json::JObject;
using ZPlugin::Data::Json::JObjectPtr;

class NativeModuleTest : public NativeTest::NativeFixture {};

// A comparable picture of an argument: its kind and value.
std::string Show(const NativeValue& v) {
    // The Java type goes in front of the value, so that int 3 and long 3 do not compare equal: a
    // call with the wrong width has to fail the test.
    if (const auto* s = std::get_if<std::string>(&v)) return "String " + *s;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
    if (const auto* l = std::get_if<std::int64_t>(&v)) return "long " + std::to_string(*l);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "boolean true" : "boolean false";
    // An object is shown by its class name alone, and an empty pointer as "null", so two objects
    // of one class look the same.
    if (const auto* o = std::get_if<Engine::NativeObjectPtr>(&v))
        return *o ? "object " + (*o)->ClassName() : "null";
    if (std::holds_alternative<Engine::NativeProxyPtr>(v)) return "proxy";
    return "nothing";
}

std::vector<std::string> Shown(const NativeArgs& args) {
    std::vector<std::string> out;
    for (const auto& a : args)
        out.push_back(Show(a));
    return out;
}

TEST_F(NativeModuleTest, InitResolvesTheBridgeAndTheChainWaitsForTheAnswer) {
    struct Case {
        const char* answer;
        bool supportPay;
        bool loginData;
    };
    // An object, an object whose LoginData is a number, a full answer, null and an array. Each
    // lets the chain go on, but a LoginData that is not an object counts as none.
    const Case cases[] = {
        {"{}", false, false},
        {R"({"LoginData":5})", false, false},
        {R"({"Config":{"SupportPay":true},"LoginData":{"type":"t"}})", true, true},
        {"null", false, false},
        {"[1]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case needs a new recording, since the checks below index the calls from the very
        // first one.
        Renew();
        Client* client = StartClient();
        ASSERT_NE(client, nullptr);
        ASSERT_NE(client->Native, nullptr);
        ASSERT_NE(client->Login, nullptr);
        // Resolved through the activity class, then the proxy, then "init".
        std::vector<std::string> order;
        for (const auto& call : fake->Calls())
            order.push_back(call.kind + " " + call.className + "." + call.method);
        // Stops the test before the fixed indexes below could read past the end of a short list.
        ASSERT_GE(order.size(), 7u);
        EXPECT_EQ(order[0], "static parking.AppActivity.loadAll");
        EXPECT_EQ(order[1], "static parking.AppActivity.getV");
        EXPECT_EQ(order[2], "static parking.Bridge.getFunc");
        EXPECT_EQ(order[3], "static parking.Bridge.jins");
        // Nothing follows the init call, because the next module is not started until the answer
        // is in.
        EXPECT_EQ(order.back(), "call parking.Bridge.jinit");
        auto set = fake->CallsOf("jsetCallback");
        // The callback proxy is registered once. As init is the last call recorded, the proxy is
        // in place before an answer can be due.
        ASSERT_EQ(set.size(), 1u);
        auto proxy = std::get<Engine::NativeProxyPtr>(set[0].args.at(0));
        EXPECT_EQ(proxy->InterfaceName(), NativeTest::kInterface);
        // Init takes the first callback id, and the ids expected in the other tests count on from
        // it.
        EXPECT_EQ(InitId(), 1);

        Step(5);
        EXPECT_FALSE(Client::IsInited());  // no answer, no next module
        // Filled in beforehand so that a null afterwards shows the answer cleared it. Without
        // this, a field that was merely empty from the start would look the same.
        client->Login->LoginData = JObject::New();
        fake->Answer(InitId(), c.answer);
        ASSERT_TRUE(runner_->StepUntil([] { return Client::IsInited(); }, 5));
        EXPECT_EQ(client->Config->SupportPay, c.supportPay);
        EXPECT_EQ(client->Login->LoginData != nullptr, c.loginData);
        // The frame after Destroy lets the teardown finish before the next case renews everything.
        client->Destroy();
        Step();
    }
}

TEST_F(NativeModuleTest, AnInitWithoutAnswerWarnsOnceAndTheWatchdogGoesOn) {
    Engine::Log::Capture log;
    StartClient();
    // At 60 frames a second this is 5.5 seconds, half a second past the warning. The chain must
    // still be waiting then, with the warning given once and not on every frame.
    Step(5 * 60 + 30);
    EXPECT_FALSE(Client::IsInited());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u) << log.Text();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "native init: no answer after 5 s, still waiting"));
    Client::Ins()->Destroy();
    Step();

    // With the limit set to one second the chain goes on without an answer, where the first half
    // of the test went on waiting.
    NativeModule::InitWatchdogSeconds = 1;
    StartClient();
    // Read before the wait, because giving up takes the id out of cbList.
    const std::int32_t id = InitId();
    ASSERT_TRUE(runner_->StepUntil([] { return Client::IsInited(); }, 70));
    EXPECT_FALSE(Native().nativeDelegate->cbList.contains(id));
    // A late answer finds its id gone.
    fake->Answer(id, R"({"Config":{"SupportPay":true}})");
    // Room for the late answer to arrive and be dropped. Had it been taken, SupportPay would now
    // be true.
    Step(3);
    EXPECT_FALSE(Client::Ins()->Config->SupportPay);
}

TEST_F(NativeModuleTest, CallbackIdsAndTheFramesAnswersRunOn) {
    Boot();
    auto& d = *Native().nativeDelegate;
    // cbID holds the last id handed out, not the next one.
    const std::int32_t first = d.cbID;  // "init" took 1
    EXPECT_EQ(first, 1);
    // A null callback is sent as -1 and uses up no id, so the video below still gets 2 and 3.
    EXPECT_EQ(d.WrapCallback(nullptr), -1);
    EXPECT_EQ(d.cbID, first);

    std::vector<std::string> seen;
    Native().ShowVideoAds(
        "p", [&](JObjectPtr) { seen.push_back("start"); },
        [&](JObjectPtr o) { seen.push_back(o ? o->ToString() : "null"); });
    auto video = fake->CallsOf("jshowVideoAds");
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(Shown(video[0].args), (std::vector<std::string>{"String p", "int 2", "int 3"}));

    // The proxy gets the answers at frame 1 (the poll step); the drain hands them over at frame
    // 2 and the callbacks run one frame later.
    fake->Answer(2, "{}");
    // Ids 2 and 3 are the start and finish callbacks of the call above, in the order of its
    // parameters.
    fake->Answer(3, R"({"Status":true})");
    fake->Answer(3, R"({"Status":false})");  // a repeated id runs once
    fake->Answer(99, "{}");                  // an unknown one does nothing
    Step(2);
    EXPECT_TRUE(seen.empty());
    Step();
    // The first answer to id 3 wins. Its entry is gone once used, so the repeated one with false
    // finds nothing to run.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", R"({"Status":true})"}));
    Step(3);
    EXPECT_EQ(seen.size(), 2u);

    // Text that is no object reaches the callback as null.
    std::vector<std::string> answers;
    for (const char* text : {"not json", "[1,2]", "7"}) {
        Native().ConnectSNS("Facebook",
                            [&](JObjectPtr o) { answers.push_back(o ? "obj" : "null"); });
        // ConnectSNS has just taken a new id, so cbID is the one this answer belongs to.
        fake->Answer(d.cbID, text);
    }
    // Three frames, as worked out above for the video's callbacks.
    Step(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"null", "null", "null"}));
}

TEST_F(NativeModuleTest, EventsArriveInOrderAndConfigUpdateNeedsAnObject) {
    Client* client = Boot();
    std::vector<std::string> seen;
    // The token names this one listener and is needed to remove it again.
    auto token = Native().RegisterEvent(
        "IAP.Update", [&](JObjectPtr o) { seen.push_back(o ? o->ToString() : "null"); });
    fake->Event("IAP.Update", R"({"a":1})");
    fake->Event("Config.Update", "[1]");
    fake->Event("IAP.Update", "x");
    fake->Event("Config.Update", R"({"SupportPay":true})");
    fake->Event("Nobody.Listens", "{}");
    // Two frames are enough for events, one fewer than the callbacks of the previous test need.
    Step(2);
    // Text that is no object still reaches a listener, as null. The config handler ignores such an
    // event, so the array sent before the real update does no harm.
    EXPECT_EQ(seen, (std::vector<std::string>{R"({"a":1})", "null"}));
    EXPECT_TRUE(client->Config->SupportPay);
    // The whole object is kept in ThirdConfig besides the single field read from it.
    EXPECT_EQ(client->Config->ThirdConfig->ToString(), R"({"SupportPay":true})");

    Native().RemoveEvent("IAP.Update", token);
    // Removing from a name without listeners has to pass quietly.
    Native().RemoveEvent("Unknown", token);
    // Calls the handler directly instead of through the proxy, so no frame has to pass before the
    // check.
    Native().OnEvent("IAP.Update", "{}");
    EXPECT_EQ(seen.size(), 2u);
    // Removing the listener does not remove the event's entry from the table.
    EXPECT_TRUE(Native().nativeDelegate->evtList.contains("IAP.Update"));
}

TEST_F(NativeModuleTest, EveryOperationAsksItsNameFirstAndSendsItsArguments) {
    Boot();
    NativeModule& n = Native();
    // Sets the answers of the operations that return a value; the table of results further down
    // has to agree with these four.
    fake->Return("jgetPkgType", std::string("phone"));
    fake->Return("jgetChannelName", std::string("store"));
    fake->Return("jisVideoAdsReady", true);
    fake->Return("jgetDeviceInfo", std::string(R"({"os":"x"})"));
    auto cb = [](JObjectPtr) {};
    // One order object serves several rows, which all expect it back as the same JSON text.
    auto order = JObject::Parse(R"({"orderId":"o1"})");
    struct Row {
        std::string method;
        std::function<std::string()> call;  // returns the immediate result, shown
        std::vector<std::string> args;
    };
    // The order of the rows matters. Init took id 1, and every callback that is not null takes the
    // next: login 2, order 3, restore 4, video 5, interstitial 6 and 7, connectSNS 8,
    // checkSubscription 9. A new row with a callback shifts all those after it.
    const std::vector<Row> rows = {
        {"jgetChannelName", [&] { return n.GetChannelName(); }, {}},
        {"jgetPkgType", [&] { return n.GetPkgType(); }, {}},
        {"jgetDeviceInfo", [&] { return n.GetDeviceInfo()->ToString(); }, {}},
        {"jlogin",
         [&] {
             // Null login data goes out as an empty object, so the Java side gets valid JSON
             // either way.
             n.Login(nullptr, cb);
             return std::string();
         },
         {"String {}", "int 2"}},
        {"jlogin",
         [&] {
             // A null callback sends -1 and leaves the count alone, so the next row with a
             // callback gets 3.
             n.Login(order, nullptr);
             return std::string();
         },
         {R"(String {"orderId":"o1"})", "int -1"}},
        {"jlogout",
         [&] {
             n.Logout();
             return std::string();
         },
         {}},
        {"jorder",
         [&] {
             n.Order(order, cb);
             return std::string();
         },
         {R"(String {"orderId":"o1"})", "int 3"}},
        {"jrestore",
         [&] {
             n.Restore(order, cb);
             return std::string();
         },
         {R"(String {"orderId":"o1"})", "int 4"}},
        {"jopenUserCenter",
         [&] {
             n.OpenUserCenter();
             return std::string();
         },
         {}},
        {"jquit",
         [&] {
             n.Quit();
             return std::string();
         },
         {}},
        {"jopenWebView",
         [&] {
             // Outside television mode the address goes to the web view; the television test
             // further down covers the other branch.
             n.OpenNativeView("https://a/b");
             return std::string();
         },
         {"String https://a/b"}},
        {"jreview",
         [&] {
             n.Review();
             return std::string();
         },
         {}},
        {"jmoreGame",
         [&] {
             n.MoreGame();
             return std::string();
         },
         {}},
        {"jinitAds",
         [&] {
             n.InitAds();
             return std::string();
         },
         {}},
        {"jisVideoAdsReady",
         [&] { return std::string(n.IsVideoAdsReady("v") ? "true" : "false"); },
         {"String v"}},
        {"jshowVideoAds",
         [&] {
             // The start callback is null and sends -1, so the finish callback takes just one id.
             n.ShowVideoAds("v", nullptr, cb);
             return std::string();
         },
         {"String v", "int -1", "int 5"}},
        {"jshowInterAds",
         [&] {
             // The same function is passed twice and still gets two ids, because every wrapping
             // counts.
             n.ShowInterAds("i", cb, cb);
             return std::string();
         },
         {"String i", "int 6", "int 7"}},
        {"jshowBannerAds",
         [&] {
             n.ShowBannerAds("b");
             return std::string();
         },
         {"String b"}},
        {"jhideBannerAds",
         [&] {
             n.HideBannerAds();
             return std::string();
         },
         {}},
        {"jshowNativeAds",
         [&] {
             // The position text is passed on unchanged, without being parsed here.
             n.ShowNativeAds("n", "0|0|1|1");
             return std::string();
         },
         {"String n", "String 0|0|1|1"}},
        {"jhideNativeAds",
         [&] {
             n.HideNativeAds();
             return std::string();
         },
         {}},
        {"jshowFloatAds",
         [&] {
             n.ShowFloatAds("f", "r");
             return std::string();
         },
         {"String f", "String r"}},
        {"jhideFloatAds",
         [&] {
             n.HideFloatAds();
             return std::string();
         },
         {}},
        {"jshowBoxAds",
         [&] {
             n.ShowBoxAds("x", "r");
             return std::string();
         },
         {"String x", "String r"}},
        {"jhideBoxAds",
         [&] {
             n.HideBoxAds();
             return std::string();
         },
         {}},
        {"jinitLeaderboard",
         [&] {
             n.InitLeaderboard();
             return std::string();
         },
         {}},
        {"jshowLeaderboard",
         [&] {
             n.ShowLeaderboard("l");
             return std::string();
         },
         {"String l"}},
        {"jreportLeaderboard",
         [&] {
             n.ReportLeaderboard("l", "9");
             return std::string();
         },
         {"String l", "String 9"}},
        {"jshare",
         [&] {
             n.Share("t", "i.png", "u");
             return std::string();
         },
         {"String t", "String i.png", "String u"}},
        {"jvibrator",
         [&] {
             n.Vibrator(20, 255);
             return std::string();
         },
         {"int 20", "int 255"}},
        {"jconnectSNS",
         [&] {
             n.ConnectSNS("Facebook", cb);
             return std::string();
         },
         {"String Facebook", "int 8"}},
        {"jlocalNotification",
         [&] {
             // The time is far above 2147483647, the largest 32-bit value, so it has to travel as
             // a long.
             n.LocalNotification("T", "M", 1700000000000, true);
             return std::string();
         },
         {"String T", "String M", "long 1700000000000", "boolean true"}},
        {"jcleanNotification",
         [&] {
             n.CleanNotification();
             return std::string();
         },
         {}},
        {"jupdatePrice",
         [&] {
             n.UpdatePrice(JObject::Parse(R"({"s1":0})"));
             return std::string();
         },
         {R"(String {"s1":0})"}},
        {"jhome",
         [&] {
             n.Home();
             return std::string();
         },
         {}},
        {"jcheckSubscription",
         [&] {
             n.CheckSubscription(order, cb);
             return std::string();
         },
         {R"(String {"orderId":"o1"})", "int 9"}},
    };
    // Only operations with an immediate result are listed. For every other row the lookup fails
    // and an empty string is expected.
    const std::map<std::string, std::string> results = {{"jgetChannelName", "store"},
                                                        {"jgetPkgType", "phone"},
                                                        {"jgetDeviceInfo", R"({"os":"x"})"},
                                                        {"jisVideoAdsReady", "true"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        // The calls pile up over the rows, so each row looks at what was added after this count.
        const std::size_t before = fake->Calls().size();
        const std::string result = row.call();
        auto calls = fake->Calls();
        // Exactly two: the question for the name and the operation itself. This must hold before
        // the two entries are indexed.
        ASSERT_EQ(calls.size(), before + 2);
        // The name is asked right before the call, with the operation's number.
        const auto& ask = calls[before];
        EXPECT_EQ(ask.method, "getFunc");
        // The recorded name is the operation's own with a j in front, so "jlogin" without its
        // first letter gives the key "login" in funcIdMap.
        EXPECT_EQ(Show(ask.args.at(0)),
                  "int " + std::to_string(NativeModule::funcIdMap.at(row.method.substr(1))));
        EXPECT_EQ(calls[before + 1].kind, "call");
        EXPECT_EQ(calls[before + 1].method, row.method);
        // Compares kind and value of every argument, callback ids included.
        EXPECT_EQ(Shown(calls[before + 1].args), row.args);
        auto r = results.find(row.method);
        EXPECT_EQ(result, r == results.end() ? "" : r->second);
    }
    // An operation added to or taken from the map fails here until this number is changed, a
    // reminder to look after the rows above too.
    EXPECT_EQ(NativeModule::funcIdMap.size(), 40u);
    // Not an object: an empty one.
    fake->Return("jgetDeviceInfo", std::string("[]"));
    // An array gives an empty object and not null, so callers can use the result without a check
    // of their own.
    EXPECT_EQ(n.GetDeviceInfo()->ToString(), "{}");
}

TEST_F(NativeModuleTest, NameErrorsReachTheCallerBeforeAnyCallbackIsKept) {
    Boot();
    // The inner catch checks the text and throws again, so that the outer macro can check the type
    // as well.
    EXPECT_THROW(
        {
            try {
                NativeModule::getFunc("noSuchOperation");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "NativeFunc noSuchOperation not found in dict");
                throw;
            }
        },
        std::runtime_error);
    // Makes the Java side lack this name. The operation is in our own table, so the lookup fails
    // one stage later than above, and the message ends without "in dict".
    missing.insert("connectSNS");
    // If the callback were wrapped before the name was resolved, the count would move on and an
    // entry would stay behind that no answer could ever clear.
    const std::int32_t id = Native().nativeDelegate->cbID;
    try {
        Native().ConnectSNS("Facebook", [](JObjectPtr) {});
        // Reached only if nothing was thrown, in which case the catch below would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NativeFunc connectSNS not found");
    }
    EXPECT_EQ(Native().nativeDelegate->cbID, id);
    EXPECT_TRUE(fake->CallsOf("jconnectSNS").empty());
}

TEST_F(NativeModuleTest, EventReportsPutStringsAndDoublesFromTheirShortestText) {
    Boot();
    // One value for each kind of parameter: text, signed, unsigned, float and double. The unsigned
    // one is the largest of 64 bits, and its text must keep every digit.
    Native().ReportEvent("a", {{"s", std::string("x")},
                               {"i", std::int64_t{3}},
                               {"u", std::uint64_t{18446744073709551615u}},
                               {"f", 1.1f},
                               {"d", -0.25}});
    std::vector<std::string> made;
    for (const auto& call : fake->Calls()) {
        // Keeps the steps that build the map, the new objects and the raw puts, and leaves out the
        // name lookups and the static calls.
        if (call.kind == "new" || call.kind == "raw")
            made.push_back(call.kind + " " + call.method + " " +
                           (call.args.empty() ? "" : Show(call.args[0])));
    }
    // The map is made with the number of parameters, 5. Each parameter then takes three steps in
    // the order given: its key, its value, the put. Every number becomes a Double made from text,
    // so 1.1f goes out as 1.1 and not with the extra digits a float shows when widened to double.
    EXPECT_EQ(made, (std::vector<std::string>{
                        "new java.util.HashMap int 5", "new java.lang.String String s",
                        "new java.lang.String String x", "raw put object java.lang.String",
                        "new java.lang.String String i", "new java.lang.Double String 3",
                        "raw put object java.lang.String", "new java.lang.String String u",
                        "new java.lang.Double String 18446744073709551615",
                        "raw put object java.lang.String", "new java.lang.String String f",
                        "new java.lang.Double String 1.1", "raw put object java.lang.String",
                        "new java.lang.String String d", "new java.lang.Double String -0.25",
                        "raw put object java.lang.String"}));
    auto report = fake->CallsOf("jreportEvent");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(Shown(report[0].args),
              (std::vector<std::string>{"String a", "object java.util.HashMap"}));

    const std::size_t before = fake->Calls().size();
    // A report without parameters still sends a map, made with size 0, instead of null.
    Native().ReportEvent("b", {});
    auto calls = fake->Calls();
    ASSERT_EQ(calls.size(), before + 3);  // getFunc, the empty map, the report
    EXPECT_EQ(Show(calls[before + 1].args.at(0)), "int 0");
}

TEST_F(NativeModuleTest, TelevisionOpensTheQRCodeDialogInsteadOfTheWebView) {
    Client* client = Boot();
    std::vector<std::string> shown;
    // Stands in for the dialog and records the address it would show.
    GameClient::Seams::ShowQRCodeDialog = [&](const std::string& url) { shown.push_back(url); };
    client->Config->TVMode = true;
    const std::size_t before = fake->Calls().size();
    Native().OpenNativeView("https://example.org/x?t=1");
    EXPECT_EQ(shown, (std::vector<std::string>{"https://example.org/x?t=1"}));
    // No call at all was added, so the choice of the dialog comes before even the name lookup.
    EXPECT_EQ(fake->Calls().size(), before);
}

TEST_F(NativeModuleTest, TheDeviceIdRule) {
    using ZPlugin::Security::UserPrefsAES;
    // The fallback expected whenever the Java side gives no usable id.
    const std::string engineId = Engine::Device::UniqueIdentifier();
    struct Case {
        const char* name;
        std::function<NativeValue(const NativeArgs&)> answer;
        std::string expected;
        bool stored;
    };
    // Spaces are taken out everywhere, not just at the ends. Empty text, null and the all-zero id
    // count as no id and give the fallback, which is stored. An exception gives the fallback too,
    // but nothing is stored.
    const Case cases[] = {
        {"spaces", [](const NativeArgs&) -> NativeValue { return std::string(" ab c d "); }, "abcd",
         true},
        {"empty", [](const NativeArgs&) -> NativeValue { return std::string(); }, engineId, true},
        {"null", [](const NativeArgs&) -> NativeValue { return {}; }, engineId, true},
        {"zeros",
         [](const NativeArgs&) -> NativeValue {
             return std::string("00000000-0000-0000-0000-000000000000");
         },
         engineId, true},
        {"throws",
         [](const NativeArgs&) -> NativeValue {
             throw Engine::NativeException("java.lang.SecurityException: SENTINEL-42");
         },
         engineId, false},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id is kept in two places, this static and the stored "UDID". Both are emptied, or
        // the id of the previous case would come back without a question.
        NativeModule::_deviceID.clear();
        UserPrefsAES::SetString("UDID", "");
        fake->On("jgetDeviceID", c.answer);
        Engine::Log::Capture log;
        EXPECT_EQ(Native().GetDeviceID(), c.expected);
        // After an exception the stored value stays empty, so a later run can ask the Java side
        // again instead of being tied to the fallback.
        EXPECT_EQ(UserPrefsAES::GetString("UDID", ""), c.stored ? c.expected : "");
        // Only the exception is worth a warning; an unusable answer is replaced silently.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.stored ? 0u : 1u);
        // The device id must not reach the log, and neither may the text of the exception, which
        // the marker word stands for.
        EXPECT_FALSE(log.AnyContains(engineId));
        EXPECT_FALSE(log.AnyContains("SENTINEL"));
        // The same run keeps it without asking again.
        const std::size_t asked = fake->CallsOf("jgetDeviceID").size();
        EXPECT_EQ(Native().GetDeviceID(), c.expected);
        EXPECT_EQ(fake->CallsOf("jgetDeviceID").size(), asked);
    }
    // A later run finds the stored value and asks nothing.
    UserPrefsAES::SetString("UDID", "stored-id");
    // Clearing the static while leaving the stored value is what a new start of the app looks
    // like.
    NativeModule::_deviceID.clear();
    const std::size_t asked = fake->CallsOf("jgetDeviceID").size();
    EXPECT_EQ(Native().GetDeviceID(), "stored-id");
    EXPECT_EQ(fake->CallsOf("jgetDeviceID").size(), asked);
}

TEST_F(NativeModuleTest, BackOnAndroidQuitsThroughTheBridge) {
    // The input system has to be on the runner's app before the scripted keys are fed through its
    // frames.
    Engine::Input::Install(runner_->app());
    auto* input = Engine::Input::SetScripted();
    Boot();
    Engine::SceneObject::Create("Back")->AddComponent<GameClient::NativeBackPress>();
    // One frame with the component in place before the first key arrives.
    Step();
    // The same keys are played on both platforms, Linux first, so the one difference in the result
    // is the platform.
    for (bool android : {false, true}) {
        SCOPED_TRACE(android);
        Engine::SetPlatformOverride(android ? Engine::RuntimePlatform::Android
                                            : Engine::RuntimePlatform::Linux);
        // Counted anew in each round, so the check measures the calls this round adds: none on
        // Linux, one on Android.
        const std::size_t before = fake->CallsOf("jquit").size();
        input->KeyDown(Engine::KeyCode::Escape);
        Step();
        EXPECT_EQ(fake->CallsOf("jquit").size(), before);  // pressed, not yet released
        // The release is what quits. Acting on the press would have shown in the check just above.
        input->KeyUp(Engine::KeyCode::Escape);
        Step();
        EXPECT_EQ(fake->CallsOf("jquit").size(), before + (android ? 1u : 0u));
    }
    // The override is global and would otherwise carry Android over into the tests that run after
    // this one.
    Engine::SetPlatformOverride(std::nullopt);
}

}  // namespace
