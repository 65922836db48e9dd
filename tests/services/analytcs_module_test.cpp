// The analytics module in the client chain over the recording Java side: its identity, the
// start of the analytics client, and game events forwarded to the app side's analytics.
#include "services/analytics/analytcs_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/client_seams.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/platform/file_system.h"
#include "services/analytics/link_analytics.h"
#include "services/analytics/orbit_center.h"
#include "services/service_settings.h"
#include "tests/services/support/native_fixture.h"

namespace {

using GameClient::AnalytcsModule;
using GameClient::Client;
using GameClient::StatEvent;
using ZPlugin::Data::Json::JObject;
using ZPlugin::OrbitCenter::OrbitCenter;

class AnalytcsModuleTest : public NativeTest::NativeFixture {
protected:
    // All of this has to stand before Boot: the start of the client reads the device id and
    // already writes an event.
    AnalytcsModuleTest() {
        // Milliseconds since 1970, 2027-01-15 08:00 UTC; a fixed time keeps the event times the
        // same from run to run.
        clock_.Set(1'800'000'000'000);
        Engine::WallClock::SetCurrent(&clock_);
        Services::ServiceSettings::Reset();
        OrbitCenter::ResetForTests();
        Services::LinkAnalytics();
        fake->Return("jgetDeviceID", std::string("dev-7"));
        fake->Return("jgetPkgType", std::string("phone"));
        fake->Return("jgetDeviceInfo", std::string(R"({"os":"x"})"));
    }
    ~AnalytcsModuleTest() override {
        // The game goes first, while the clock and the analytics client it uses are still there.
        // The clock is unset last, before the member it points to is destroyed.
        runner_.reset();
        OrbitCenter::ResetForTests();
        Engine::WallClock::SetCurrent(nullptr);
    }

    /// What the last report put into its map: "key=String v" or "key=Double v".
    std::vector<std::string> LastReport() const {
        std::vector<std::string> out;
        // Holds a key whose value has not come yet; empty means that the next string is a key.
        // Keys must therefore not be empty, while values may be.
        std::string key;
        for (const auto& call : fake->Calls()) {
            // A new map starts a new report, so only the entries of the last one are left at the
            // end.
            if (call.method == "java.util.HashMap") out.clear();
            if (call.kind != "new" || call.args.empty()) continue;
            const auto* text = std::get_if<std::string>(&call.args[0]);
            if (text == nullptr) continue;
            // The Java objects are created key first, then value. For "level" and 3, the string is
            // kept as key and the Double gives "level=Double 3"; for "ok" and true, the second
            // string finds a key waiting and becomes its value.
            if (call.className == "java.lang.Double" || !key.empty()) {
                out.push_back(key + "=" +
                              (call.className == "java.lang.Double" ? "Double " : "String ") +
                              *text);
                key.clear();
            } else {
                key = *text;
            }
        }
        return out;
    }

    Engine::ManualWallClock clock_;
};

TEST_F(AnalytcsModuleTest, InitStartsTheAnalyticsClientWithTheDeviceAccount) {
    Client* client = Boot();
    ASSERT_TRUE(Client::IsInited());
    ASSERT_NE(client->Analytcs, nullptr);
    // Fourth in the chain: after the bridge, the events and the ads.
    ASSERT_GE(client->modList.size(), 4u);
    // Index 3 is the fourth slot, and a change in the order of the chain shows up here.
    EXPECT_EQ(client->modList[3], static_cast<GameClient::BaseModule*>(client->Analytcs));
    // This is the id the fake device reported in the constructor, so it has travelled from the
    // Java side into the analytics client.
    EXPECT_EQ(OrbitCenter::CurUid(), std::optional<std::string>("dev-7"));
    ASSERT_TRUE(OrbitCenter::AppConfig());
    EXPECT_EQ(OrbitCenter::AppConfig()->UDID(), "dev-7");
    // The "login" event is in the current event file, under the device id and "none".
    std::string events;
    // Reads every file in the folder, so the test does not depend on how the event file is named.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data" / "orbit" / "event"))
        events += Engine::FileSystem::ReadAllText(entry.path());
    EXPECT_NE(events.find(R"("type":"login")"), std::string::npos) << events;
    EXPECT_NE(events.find(R"("uid":"dev-7","name":"none")"), std::string::npos) << events;
}

TEST_F(AnalytcsModuleTest, TheIdentityIsReadAfreshFromTheBridge) {
    Client* client = Boot();
    AnalytcsModule::OrbitConfig config;
    EXPECT_EQ(config.AppID(), "5B0F7C19E3A84D6F92C1B7E0A4D35F8C");
    // Taken after the boot, which may have asked already. Two reads must add exactly two calls, so
    // a cached value would fail.
    const std::size_t asked = fake->CallsOf("jgetPkgType").size();
    EXPECT_EQ(config.PkgType(), "phone");
    EXPECT_EQ(config.PkgType(), "phone");
    EXPECT_EQ(fake->CallsOf("jgetPkgType").size(), asked + 2);
    EXPECT_EQ(config.DeviceInfo()->ToString(), R"({"os":"x"})");

    // The part after the dot is -1 until the patch seam is set below. The same config object then
    // gives 12.3, so both parts are read at each call.
    client->Config->VersionCode = 12;
    EXPECT_EQ(config.PkgVersion(), "12.-1");
    GameClient::Seams::PatchVersionCode = [] { return 3; };
    EXPECT_EQ(config.PkgVersion(), "12.3");
}

// Numbers arrive as Double and everything else as String: true becomes "True", null an empty text
// and a nested object its JSON. The second argument of Event leaves no entry in the map.
TEST_F(AnalytcsModuleTest, EventsGoToTheAppSideWithTheirValuesConverted) {
    Client* client = Boot();
    client->Analytcs->Event(
        "lv", "unused",
        JObject::Parse(R"({"level":3,"ok":true,"s":"x","f":1.5,"n":null,"o":{"a":1}})"));
    EXPECT_EQ(LastReport(),
              (std::vector<std::string>{"level=Double 3", "ok=String True", "s=String x",
                                        "f=Double 1.5", "n=String ", R"(o=String {"a":1})"}));
    auto reports = fake->CallsOf("jreportEvent");
    // Exactly one report also shows that the boot, with its "login" event, sent nothing this way.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(std::get<std::string>(reports[0].args.at(0)), "lv");

    // A null map sends an empty one.
    client->Analytcs->Event("none", "", nullptr);
    auto maps = fake->CallsOf("java.util.HashMap");
    // One map for each Event call so far. The second was created with the integer 0, the initial
    // capacity in Java's HashMap, and no entries.
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(maps[1].args.at(0)), 0);

    // A predefined event takes the same road to the Java side with its id as the name, making it
    // the third report after the two direct calls.
    StatEvent::点击排行榜.Trigger();
    reports = fake->CallsOf("jreportEvent");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(std::get<std::string>(reports[2].args.at(0)), "点击排行榜");
    for (const StatEvent* e :
         {&StatEvent::开局, &StatEvent::复活, &StatEvent::点击成就, &StatEvent::进入新手引导,
          &StatEvent::通过新手引导, &StatEvent::跳过新手引导, &StatEvent::点击分享})
        EXPECT_FALSE(e->Id().empty());
    EXPECT_EQ(StatEvent::开局.Id(), "开局");
}

}  // namespace
