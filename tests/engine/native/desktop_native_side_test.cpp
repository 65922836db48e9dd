// The desktop stand-in, driven the way the native bridge drives the Java side: resolution by
// class and method names, every answer it gives and when, events, and its settings file.
#include "engine/native/desktop_native_side.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/platform/desktop_notifications.h"
#include "tests/engine/native/recording_proxy.h"
#include "tests/engine/platform/scoped_env.h"

namespace Engine {
namespace {

using Testing::RecordingProxy;

constexpr const char* kApp = "com.example.parking";

struct Bridge {
    DesktopNativeSide side;
    NativeObjectPtr ins;
    std::shared_ptr<RecordingProxy> proxy;

    explicit Bridge(DesktopNativeSettings settings = {}) : side(kApp, std::move(settings)) {
        // As the bridge resolves itself: activity, bridge class, bridge object, proxy.
        std::string activity = std::string(kApp) + ".AppActivity";
        EXPECT_TRUE(side.HasClass(activity));
        side.CallStatic(activity, "loadAll", {});
        std::string bridgeClass = *NativeString(side.CallStatic(activity, "getV", {2}));
        EXPECT_TRUE(side.HasClass(bridgeClass));
        std::string insName = *NativeString(side.CallStatic(bridgeClass, "getFunc", {0}));
        ins = std::get<NativeObjectPtr>(side.CallStatic(bridgeClass, insName, {}));
        std::string callbackInterface = *NativeString(side.CallStatic(bridgeClass, "getV", {3}));
        proxy = std::make_shared<RecordingProxy>(callbackInterface);
        std::string setCallback = *NativeString(side.CallStatic(bridgeClass, "getFunc", {1}));
        side.Call(ins, setCallback, {NativeProxyPtr(proxy)});
    }

    NativeValue Op(const std::string& method, NativeArgs args = {}) {
        return side.Call(ins, method, args);
    }
    std::vector<std::string> Tick() {
        side.Tick();
        return proxy->Drain();
    }
};

using Lines = std::vector<std::string>;

TEST(DesktopNativeSide, InitAnswersOnTheNextFrameWithTheConfiguredLayer) {
    DesktopNativeSettings settings;
    settings.config->Set("BigRewardShow", 3);
    Bridge b(std::move(settings));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.Op("init", {7})));
    EXPECT_TRUE(b.proxy->Drain().empty()) << "never answers inside the call";
    EXPECT_EQ(b.Tick(), (Lines{R"(cb 7 {"Config":{"BigRewardShow":3},"LoginData":null})"}));
    EXPECT_TRUE(b.Tick().empty());
}

TEST(DesktopNativeSide, OperationNumbersNameTheMethods) {
    DesktopNativeSide side(kApp, {});
    std::string bridgeClass = side.BridgeClass();
    struct Case {
        int id;
        std::optional<std::string> name;
    };
    for (const Case& c : {Case{2, "reportEvent"}, Case{10, "init"}, Case{22, "showVideoAds"},
                          Case{41, "showBoxAds"}, Case{42, "hideBoxAds"},
                          Case{40, "checkSubscription"}, Case{7, std::nullopt},
                          Case{9, std::nullopt}, Case{43, std::nullopt}, Case{-1, std::nullopt}}) {
        EXPECT_EQ(NativeString(side.CallStatic(bridgeClass, "getFunc", {c.id})), c.name) << c.id;
    }
    EXPECT_FALSE(side.HasClass("com.other.AppActivity"));
    EXPECT_THROW(side.CallStatic("com.other.AppActivity", "loadAll", {}), NativeException);
}

TEST(DesktopNativeSide, AnswersEachOperationAsConfigured) {
    struct Case {
        std::string name;
        std::function<void(DesktopNativeSettings&)> configure;
        std::string method;
        NativeArgs args;
        NativeValue result;
        std::vector<Lines> frames;  // what each following tick delivers
    };
    auto loginData = ZPlugin::Data::Json::JObject::Parse(R"({"openid":"u1"})");
    std::vector<Case> cases = {
        {"pkg", {}, "getPkgType", {}, std::string("desktop"), {{}}},
        {"channel", {}, "getChannelName", {}, std::string("desktop"), {{}}},
        {"device id", {}, "getDeviceID", {}, std::string(""), {{}}},
        {"device info",
         [](auto& s) {
             s.model = "Box";
             s.lang = "zh";
         },
         "getDeviceInfo",
         {},
         std::string(R"({"os":"Linux","model":"Box","lang":"zh"})"),
         {{}}},
        {"ads ready", {}, "isVideoAdsReady", {std::string("main")}, true, {}},
        {"ads not ready",
         [](auto& s) { s.videoAdsReady = false; },
         "isVideoAdsReady",
         {std::string("main")},
         false,
         {}},
        {"video",
         [](auto& s) { s.videoAdsDelayFrames = 2; },
         "showVideoAds",
         {std::string("main"), 3, 4},
         {},
         {{"cb 3 {}"}, {}, {R"(cb 4 {"Status":true})"}, {}}},
        {"video skipped",
         [](auto& s) {
             s.videoAdsStatus = false;
             s.videoAdsDelayFrames = 0;
         },
         "showVideoAds",
         {std::string("main"), -1, 4},
         {},
         {{R"(cb 4 {"Status":false})"}}},
        {"inter",
         {},
         "showInterAds",
         {std::string("main"), 5, 6},
         {},
         {{"cb 5 {}", "cb 6 {}"}, {}}},
        {"order", {}, "order", {std::string(R"({"orderId":"o-9"})"), 8}, {}, {{"cb 8 null"}}},
        {"order in test mode",
         [](auto& s) { s.testMode = true; },
         "order",
         {std::string(R"({"orderId":"o-9","id":2})"), 8},
         {},
         {{R"(cb 8 {"orderId":"o-9"})"}}},
        {"offline order in test mode",
         [](auto& s) { s.testMode = true; },
         "order",
         {std::string(R"({"id":2})"), 8},
         {},
         {{R"(cb 8 {"orderId":"desktop-1"})"}}},
        {"restore", {}, "restore", {std::string("{}"), 9}, {}, {{"cb 9 null"}}},
        {"restore owned",
         [](auto& s) {
             s.owned = {"a", "vip"};
         },
         "restore",
         {std::string(R"({"id":2,"storeID":"vip"})"), 9},
         {},
         {{R"(cb 9 {"storeID":"vip"})"}}},
        {"restore not owned",
         [](auto& s) { s.owned = {"a"}; },
         "restore",
         {std::string(R"({"id":2,"storeID":"vip"})"), 9},
         {},
         {{"cb 9 null"}}},
        {"subscribed",
         [](auto& s) { s.subscribed = {"vip"}; },
         "checkSubscription",
         {std::string(R"({"storeID":"vip"})"), 10},
         {},
         {{R"(cb 10 {"IsAvailable":true})"}}},
        {"subscription",
         {},
         "checkSubscription",
         {std::string("{}"), 10},
         {},
         {{R"(cb 10 {"IsAvailable":false})"}}},
        {"sns",
         {},
         "connectSNS",
         {std::string("Facebook"), 11},
         {},
         {{R"(cb 11 {"Status":false})"}}},
        {"login", {}, "login", {std::string("{}"), 12}, {}, {{"cb 12 {}"}}},
        {"login data",
         [&](auto& s) { s.loginData = loginData; },
         "login",
         {std::string("{}"), 12},
         {},
         {{R"(cb 12 {"openid":"u1"})"}}},
        {"no callback", {}, "restore", {std::string("{}"), -1}, {}, {{}, {}}},
        {"price without list", {}, "updatePrice", {std::string("{}")}, {}, {{}}},
        {"price",
         [](auto& s) { s.iapPrice = ZPlugin::Data::Json::JObject::Parse(R"({"p1":"$1"})"); },
         "updatePrice",
         {std::string(R"({"p1":1})")},
         {},
         {{R"(event IAP.Update {"p1":"$1"})"}}},
        {"banner", {}, "showBannerAds", {std::string("main")}, {}, {{}}},
        {"leaderboard", {}, "reportLeaderboard", {std::string("b"), std::string("3")}, {}, {{}}},
        {"vibrate", {}, "vibrator", {100, 5}, {}, {{}}},
    };
    for (const Case& c : cases) {
        DesktopNativeSettings settings;
        if (c.configure) c.configure(settings);
        Bridge b(std::move(settings));
        EXPECT_EQ(b.Op(c.method, c.args), c.result) << c.name;
        EXPECT_TRUE(b.proxy->Drain().empty()) << c.name;
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            EXPECT_EQ(b.Tick(), c.frames[frame]) << c.name << ", frame " << frame + 1;
        }
    }
}

// With the ad handlers installed (the app's overlays) the answers wait for the ads to close.
TEST(DesktopNativeSide, DrawnAdsAnswerWhenTheyClose) {
    struct Case {
        const char* name;
        bool ready, status, watched;
        Lines open, closed;  // what the ticks after the call and after the close deliver
    };
    for (const Case& c : {
             Case{"watched", true, true, true, {"cb 3 {}"}, {R"(cb 4 {"Status":true})"}},
             Case{"skipped", true, true, false, {"cb 3 {}"}, {R"(cb 4 {"Status":false})"}},
             Case{"network fails", true, false, true, {"cb 3 {}"}, {R"(cb 4 {"Status":false})"}},
             Case{"not ready", false, true, true, {R"(cb 4 {"Status":false})"}, {}},
         }) {
        SCOPED_TRACE(c.name);
        DesktopNativeSettings settings;
        settings.videoAdsReady = c.ready;
        settings.videoAdsStatus = c.status;
        settings.videoAdsSeconds = 7;
        Bridge b(std::move(settings));
        std::vector<float> opened;
        std::function<void(bool)> close;
        b.side.SetVideoAdHandler([&](float seconds, std::function<void(bool)> closed) {
            opened.push_back(seconds);
            close = std::move(closed);
        });
        b.Op("showVideoAds", {std::string("main"), 3, 4});
        EXPECT_EQ(b.Tick(), c.open);
        EXPECT_EQ(opened, c.ready ? std::vector<float>{7} : std::vector<float>{});
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(b.Tick().empty()) << "no answer before the video closes";
        if (!close) continue;
        close(c.watched);
        EXPECT_EQ(b.Tick(), c.closed);
    }

    Bridge b;
    std::function<void()> closeInter;
    float closeSeconds = -1;
    b.side.SetInterAdHandler([&](float seconds, std::function<void()> closed) {
        closeSeconds = seconds;
        closeInter = std::move(closed);
    });
    std::vector<bool> banner;
    b.side.SetBannerHandler([&](bool shown) { banner.push_back(shown); });
    b.Op("showInterAds", {std::string("main"), 5, 6});
    EXPECT_EQ(closeSeconds, 3);
    EXPECT_EQ(b.Tick(), (Lines{"cb 5 {}"}));
    EXPECT_TRUE(b.Tick().empty());
    closeInter();
    EXPECT_EQ(b.Tick(), (Lines{"cb 6 {}"}));
    b.Op("showBannerAds", {std::string("main")});
    b.Op("hideBannerAds", {});
    EXPECT_EQ(banner, (std::vector<bool>{true, false}));

    // An ad that closes after the stand-in is gone answers nothing and breaks nothing.
    std::function<void(bool)> late;
    {
        Bridge gone;
        gone.side.SetVideoAdHandler(
            [&](float, std::function<void(bool)> closed) { late = std::move(closed); });
        gone.Op("showVideoAds", {std::string("main"), 3, 4});
    }
    ASSERT_TRUE(late);
    late(true);
}

TEST(DesktopNativeSide, InjectedEventsArriveInOrderOnTheNextFrame) {
    Bridge b;
    b.side.InjectEvent("Config.Update", R"({"InterShow":2})");
    b.Op("restore", {std::string("{}"), 1});
    b.side.InjectEvent("User.Logout", "{}");
    EXPECT_EQ(b.Tick(), (Lines{R"(event Config.Update {"InterShow":2})", "cb 1 null",
                               "event User.Logout {}"}));
}

TEST(DesktopNativeSide, SystemOperations) {
    Bridge b;
    int quits = 0;
    b.side.SetQuitHandler([&] { ++quits; });
    b.Op("quit");
    EXPECT_EQ(quits, 1);

    // The user part, the path and the query may each carry a token: only the scheme, host and
    // port are logged.
    for (const char* url :
         {"https://x.test/user/my.html?data={\"token\":\"SENTINEL\"}",
          "https://me:SENTINEL@x.test:8443/a", "https://x.test/SENTINEL/b#SENTINEL"}) {
        Log::Capture log;
        b.Op("openWebView", {std::string(url)});
        EXPECT_TRUE(log.Contains(LogLevel::Info, "openWebView: https://x.test")) << url;
        EXPECT_FALSE(log.AnyContains("SENTINEL")) << url;
    }
    std::vector<std::string> opened;
    b.side.SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    b.Op("openWebView", {std::string("https://x.test/?a=1")});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://x.test/?a=1"}));

    b.Op("localNotification",
         {std::string("t"), std::string("m"), std::int64_t{1700000000000}, true});
    b.Op("cleanNotification");
    ASSERT_EQ(b.side.Notifications().size(), 2u);
    EXPECT_EQ(b.side.Notifications()[0].timeMs, 1700000000000);
    EXPECT_TRUE(b.side.Notifications()[0].repeatDaily);
    EXPECT_TRUE(b.side.Notifications()[1].clean);
}

TEST(DesktopNativeSide, CallsThatDoNotFitFail) {
    Bridge b;
    EXPECT_THROW(b.Op("noSuchMethod"), NativeException);
    EXPECT_THROW(b.Op("showVideoAds", {std::string("main"), std::string("3"), 4}), NativeException);
    EXPECT_THROW(b.Op("init"), NativeException);
    EXPECT_THROW(b.side.Call(std::make_shared<NativeObject>("x.Y"), "init", {1}), NativeException);
    auto stranger = std::make_shared<RecordingProxy>("x.Other");
    EXPECT_THROW(b.Op("setCallback", {NativeProxyPtr(stranger)}), NativeException);
}

TEST(DesktopNativeSide, EventReportsBuildJavaMaps) {
    Bridge b;
    auto map = b.side.New("java.util.HashMap", {2});
    NativeMethodId put = b.side.GetMethodId(
        "java.util.HashMap", "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    b.side.CallRaw(map, put,
                   {b.side.New("java.lang.String", {std::string("level")}),
                    b.side.New("java.lang.Double", {std::string("3")})});
    EXPECT_NO_THROW(b.Op("reportEvent", {std::string("pass"), map}));
    EXPECT_THROW(b.side.New("java.lang.Double", {std::string("3,5")}), NativeException);
    EXPECT_THROW(b.side.GetMethodId("java.util.HashMap", "put", "(I)V"), NativeException);
}

TEST(DesktopNativeSide, SettingsFile) {
    // The shipped file reads and holds the defaults.
    auto shipped = DesktopNativeSettings::Load(std::string(PARKING_SOURCE_DIR) + "/assets/" +
                                               kDesktopNativeSettingsFile);
    EXPECT_TRUE(shipped.videoAdsReady);
    EXPECT_FALSE(shipped.testMode);
    // The house ads' app id has no value on the desktop (no service of its own).
    EXPECT_EQ(shipped.config->ToString(), R"({"QuillAppID":""})");
    EXPECT_FALSE(shipped.loginData);
    EXPECT_EQ(shipped.videoAdsSeconds, 5);
    EXPECT_EQ(shipped.interAdsCloseSeconds, 3);

    auto s = DesktopNativeSettings::FromJson(
        R"({"Config":{"UseQuill":true},"LoginData":{"openid":"u"},"VideoAdsDelayFrames":5,)"
        R"("VideoAdsSeconds":1,"InterAdsCloseSeconds":0,"TestMode":true,"Lang":"zh","Owned":["a","b"],"Subscribed":["c"]})",
        "test");
    EXPECT_EQ(s.owned, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.subscribed, (std::vector<std::string>{"c"}));
    EXPECT_TRUE(shipped.owned.empty());
    EXPECT_TRUE(shipped.subscribed.empty());
    EXPECT_TRUE(s.config->Get("UseQuill")->AsBool());
    EXPECT_EQ(s.loginData->Get("openid")->AsString(), "u");
    EXPECT_EQ(s.videoAdsDelayFrames, 5);
    EXPECT_EQ(s.videoAdsSeconds, 1);
    EXPECT_EQ(s.interAdsCloseSeconds, 0);
    EXPECT_TRUE(s.testMode);
    EXPECT_EQ(s.lang, "zh");

    for (const char* bad : {"", "[1]", "{", R"({"TestMode":"yes"})", R"({"Config":3})",
                            R"({"VideoAdsDelayFrames":-1})", R"({"Owned":"a"})",
                            R"({"Subscribed":[1]})", R"({"VideoAdsSeconds":0.5})",
                            R"({"VideoAdsSeconds":"5"})", R"({"InterAdsCloseSeconds":-1})"}) {
        try {
            DesktopNativeSettings::FromJson(bad, "native_desktop.json");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("native_desktop.json"), std::string::npos) << bad;
        }
    }

    Log::Capture log;
    auto missing = DesktopNativeSettings::Load(std::filesystem::temp_directory_path() /
                                               "no-such-dir-parking" / "native_desktop.json");
    EXPECT_TRUE(missing.videoAdsReady);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

using Testing::ScopedEnv;

constexpr std::int64_t kNow = 1'800'000'000'000;
constexpr std::int64_t kHour = 3'600'000;

TEST(DesktopNotifications, DueNotificationsShowAtTheirTimeAndDailyOnesComeBack) {
    ManualWallClock clock(kNow);
    WallClock::SetCurrent(&clock);
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/parking-bus");
    Bridge b;
    b.side.Popups().SetProgram("/nonexistent/parking-notify");  // cannot run: logged instead
    Log::Capture log;
    auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.text.rfind("local notification: ", 0) == 0) out.push_back(e.text.substr(20));
        log.Clear();
        return out;
    };
    b.Op("localNotification", {std::string("Once"), std::string("later"), kNow + 60'000, false});
    b.Op("localNotification", {std::string("Daily"), std::string("d"), kNow - kHour, true});
    b.Op("localNotification", {std::string("Due"), std::string("now"), kNow - 5'000, false});
    b.Tick();
    EXPECT_EQ(shown(), std::vector<std::string>{"Due \xE2\x80\x94 now"});
    clock.Set(kNow + 59'999);
    b.Tick();
    EXPECT_TRUE(shown().empty());
    clock.Set(kNow + 60'000);
    b.Tick();
    EXPECT_EQ(shown(), std::vector<std::string>{"Once \xE2\x80\x94 later"});
    // The daily one's time of day had passed: first tomorrow at that time, then a day later.
    clock.Set(kNow + 23 * kHour - 1);
    b.Tick();
    EXPECT_TRUE(shown().empty());
    clock.Set(kNow + 23 * kHour);
    b.Tick();
    EXPECT_EQ(shown(), std::vector<std::string>{"Daily \xE2\x80\x94 d"});
    clock.Set(kNow + 47 * kHour);
    b.Tick();
    EXPECT_EQ(shown(), std::vector<std::string>{"Daily \xE2\x80\x94 d"});
    ASSERT_EQ(b.side.Pending().size(), 1u);
    b.Op("cleanNotification", {});
    EXPECT_TRUE(b.side.Pending().empty());
    clock.Set(kNow + 71 * kHour);
    b.Tick();
    EXPECT_TRUE(shown().empty());
    WallClock::SetCurrent(nullptr);
}

TEST(DesktopNotifications, WithoutABusOrWhenTheProgramFailsTheyAreLogged) {
    DesktopNotifications popups;
    popups.SetProgram("true");
    {
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        Log::Capture log;
        popups.Show("T", "no bus");
        EXPECT_TRUE(log.Contains(LogLevel::Info, "local notification: T \xE2\x80\x94 no bus"));
    }
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/parking-bus");
    Log::Capture log;
    popups.Show("T", "shown");  // "true" succeeds: nothing logged
    popups.WaitAll();
    EXPECT_EQ(log.Count(LogLevel::Info), 0u);
    popups.SetProgram("false");
    popups.Show("T", "failed");
    popups.WaitAll();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "local notification: T \xE2\x80\x94 failed"));
}

}  // namespace
}  // namespace Engine
