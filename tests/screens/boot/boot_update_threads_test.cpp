// The boot as the patch updater's listener, against the updater's HTTPS peer on loopback: the
// check after start-up with its custom data, the three-hour cadence on resume, a found patch
// that downloads and restarts the game once, and errors that are only logged.
#include <gtest/gtest.h>

#include "client/client_config.h"
#include "client/defines.h"
#include "engine/net/curl_web_transport.h"
#include "engine/net/web_request_manager.h"
#include "services/service_settings.h"
#include "tests/framework/update/updater_fixture.h"
#include "tests/screens/boot/menu_fixture.h"

namespace ScreensTest {
namespace {

using FrameworkTest::Offer;
using FrameworkTest::UpdatePeer;
using ZPlugin::Data::Json::JObject;
using ZPlugin::Update::UpdateManager;

// Prefix that ChecksSent counts by; whatever follows it on the line, the address included, does
// not matter.
constexpr const char* kSent = "Update check sent to ";

/// The start scene with the updater's peer as the service, over curl.
struct UpdatingGame : MenuGame {
    // Declared before `web`, so it is destroyed after it: the peer outlives the client that talks
    // to it.
    UpdatePeer peer;
    std::shared_ptr<Engine::WebRequestManager> web;

    // Runs after the MenuGame constructor and before Open, so the web manager and the base URL are
    // in place when the boot starts.
    UpdatingGame() {
        Engine::CurlWebSettings settings;
        settings.certificateAuthorityFile = Engine::Testing::TestDataPath("ca.pem");
        // Requests are timed by Engine::Time, not by the fake wall clock that the tests move by
        // hours.
        web = std::make_shared<Engine::WebRequestManager>(
            [] { return Engine::Time::realtimeSinceStartupAsDouble(); },
            std::make_unique<Engine::CurlWebTransport>(settings));
        Engine::WebRequestManager::Install(web);
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "WebRequests", [this] { web->Poll(); });
        const std::string check = peer.CheckUrl();
        // The setting takes the base only. The 17 characters of the path are cut by length, not by
        // match, so CheckUrl has to end in exactly that path.
        Services::ServiceSettings::SetEnvironment(
            "PARKING_BASE_URL",
            check.substr(0, check.size() - std::string("/api/update/check").size()));
    }
    // This body runs before the members and MenuGame are torn down: the app shuts down while
    // `web`, which the poll slot reaches through `this`, is still alive. Resetting the settings
    // keeps the peer's address out of later tests.
    ~UpdatingGame() {
        Services::ServiceSettings::Reset();
        runner.app().Shutdown();
        Engine::WebRequestManager::Install(nullptr);
    }

    /// Frames until `done`, waiting on the sockets between them.
    bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        // Steps first and tests afterwards, so `done` is never asked about the state before the
        // call. 3000 frames are 50 s of game time, with at most about 30 s spent waiting on
        // sockets.
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            if (done()) return true;
            web->WaitForActivity(std::chrono::milliseconds(10));
        }
        return false;
    }
    int ChecksSent() const {
        int n = 0;
        // rfind with position 0 is a starts-with test. The count covers the whole recorded log, so
        // it only grows during a test.
        for (const std::string& line : rec.infos)
            n += line.rfind(kSent, 0) == 0 ? 1 : 0;
        return n;
    }
    // No frame runs between the two calls or after them; the tests count the checks straight after
    // this returns.
    void Resume() {
        runner.app().SetPaused(true);
        runner.app().SetPaused(false);
    }
};

const std::string kNoUpdate = R"({"P":{"Type":0,"PatchVersion":0,"Info":"","Patches":{}}})";

TEST(BootUpdate, ChecksAtStartThenOnResumeOnlyAfterThreeHours) {
    UpdatingGame g;
    g.peer.Answer({kNoUpdate});
    ASSERT_NE(g.Open(), nullptr);
    EXPECT_EQ(UpdateManager::Ins().VersionCode, GameClient::ClientConfig::BuiltInVersionCode());

    // The check goes out in the frame the level is asked for.
    int frames = 0;
    // The count is read before each step, so a check sent in a frame before the one that makes
    // Level_1 active fails here.
    while (MenuGame::ActiveScene() != "Level_1" && frames++ < 600) {
        EXPECT_EQ(g.ChecksSent(), 0);
        g.Frames(1);
    }
    EXPECT_EQ(g.ChecksSent(), 1);
    ASSERT_TRUE(g.Until([&] { return ModMenu::passUpdateTime != 0; }));
    // The clock holds milliseconds and passUpdateTime seconds: 1798761600000 / 1000 = 1798761600.
    const std::int64_t passed = g.clock.UnixMilliseconds() / 1000;
    EXPECT_EQ(ModMenu::passUpdateTime, passed);

    ASSERT_EQ(g.peer.Checks().size(), 1u);
    auto sent = JObject::Parse(g.peer.Checks()[0]);
    ASSERT_TRUE(sent);
    std::vector<std::string> keys;
    for (auto it = sent->begin(); it != sent->end(); ++it)
        keys.push_back(it.key());
    // Compares the order of the keys as well as the set, so an added or moved field fails.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"version", "patchVersion", "appId", "pkgType", "udid"}));
    EXPECT_EQ((*sent)["appId"]->AsString(), GameClient::Defines::ORBIT_CENTER_APPID);
    EXPECT_EQ((*sent)["pkgType"]->AsString(), "desktop");

    // `after` is in seconds from the first pass and `checks` is the running total. Exactly three
    // hours, 3 * 3600 = 10800, is still too early; one second more sends the second check.
    const struct {
        std::int64_t after;
        int checks;
    } rows[] = {{60, 1}, {10800, 1}, {10801, 2}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.after);
        g.clock.Set((passed + r.after) * 1000);
        g.Resume();
        EXPECT_EQ(g.ChecksSent(), r.checks);
    }
    // The second pass moves the stamp to the time of that resume, from which the next three hours
    // count.
    ASSERT_TRUE(g.Until([&] { return ModMenu::passUpdateTime == passed + 10801; }));
    EXPECT_EQ(ModMenu::Ins()->hasPatch, 0);
}

TEST(BootUpdate, AFailedCheckIsLoggedAndResumesStartNoCheckBeforeAPass) {
    UpdatingGame g;
    g.peer.Answer({"not an answer"});
    ASSERT_NE(g.Open(), nullptr);
    // Waits on the log, because a failed check leaves passUpdateTime at 0 and gives no other
    // signal here.
    ASSERT_TRUE(g.Until([&] {
        for (const std::string& e : g.rec.errors)
            if (e.rfind("热更新出错: ", 0) == 0) return true;
        return false;
    }));
    EXPECT_EQ(ModMenu::passUpdateTime, 0);
    // A whole day is far past the three hours, yet the total stays at 1: without a first pass,
    // elapsed time starts nothing.
    g.clock.Advance(24 * 3600 * 1000);
    g.Resume();
    EXPECT_EQ(g.ChecksSent(), 1);
}

TEST(BootUpdate, AFoundPatchDownloadsAndRestartsTheGameOnce) {
    UpdatingGame g;
    const Offer shop = Offer::File("UI_!_PatchProbe", 1, "patched");
    g.peer.Serve(shop);
    // One answer for each of the two checks: the first offers the file, the second lets the check
    // pass.
    g.peer.Answer({g.peer.Body(2, 1, {shop}), g.peer.Body(0, 1, {shop})});
    int menus = 0;
    // Added before Open so that the first load of "Menu" counts as 1 and the restart as 2. The
    // lambda holds `menus` by reference, hence the removal by token below.
    const auto token = Engine::SceneManager::Get().sceneLoaded.Add(
        [&](Engine::Scene& scene) { menus += scene.name() == "Menu" ? 1 : 0; });
    ASSERT_NE(g.Open(), nullptr);
    ASSERT_TRUE(g.Until([&] { return ModMenu::passUpdateTime != 0 && menus == 2; }));
    // The restarted boot finds the check fresh and sends none.
    ASSERT_TRUE(g.UntilLevel("Level_1"));
    // Two more seconds give a second restart or a third check time to show up in the counts.
    g.Seconds(2);
    Engine::SceneManager::Get().sceneLoaded.Remove(token);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(g.ChecksSent(), 2);
    EXPECT_EQ(g.peer.Gets(), (std::vector<std::string>{"UI_!_PatchProbe-1"}));
    ASSERT_NE(ModMenu::Ins(), nullptr);
    EXPECT_EQ(ModMenu::Ins()->hasPatch, 0);
    bool found = false;
    for (const std::string& line : g.rec.infos)
        found = found || line.rfind("Find patch: notice, ", 0) == 0;
    EXPECT_TRUE(found);
}

// Uses MenuGame directly, so neither the base URL nor a web manager is set up by the fixture.
TEST(BootUpdate, WithoutACheckAddressNoCheckStartsAndNothingIsWrong) {
    MenuGame g;
    ASSERT_NE(g.Open(), nullptr);
    ASSERT_TRUE(g.UntilLevel("Level_1"));
    g.Seconds(2);
    EXPECT_EQ(UpdateManager::Ins().State(), UpdateManager::RunState::Idle);
    EXPECT_EQ(g.UnexpectedErrors(), "");
    int said = 0;
    for (const std::string& line : g.rec.infos)
        said += line.rfind("No update check", 0) == 0 ? 1 : 0;
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace ScreensTest
