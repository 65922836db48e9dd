// The ads module over the recording Java side: the order of its start, one rewarded video at a
// time, placed ads, the rectangle text and the house ad's weekly hide window.
#include "services/ads/ads_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client_seams.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "services/ads/ad_show_time.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/services/support/native_fixture.h"

namespace {

using namespace NativeTest;
using GameClient::AdShowTime;
using GameClient::AdsModule;

// A module in a later slot that notes whether "initAds" was sent when its turn came.
class Later : public GameClient::BaseModule {
public:
    explicit Later(std::function<void()> atInit) : atInit_(std::move(atInit)) {}
    // The check runs before cb hands the turn on, so it sees exactly what had been sent when this
    // slot was reached. Without the cb call the chain would not go on.
    void Init(GameClient::Action cb) override {
        atInit_();
        cb();
    }
    void Ready() override {}
    void Destroy() override {}

private:
    std::function<void()> atInit_;
};

class AdsModuleTest : public NativeTest::NativeFixture {
protected:
    AdsModule& Ads() { return *Client::Ins()->Ads; }
    // Counts what reached the Java side, so a refused request shows as an unchanged number.
    std::size_t Videos() const { return fake->CallsOf("jshowVideoAds").size(); }
    /// Answers the finish of the last video sent.
    void Finish(const char* text) {
        // Argument 2 of the call is the id of the finish callback; the fake answers to that id and
        // the steps let the answer arrive. At least one video must have been sent, or back() has
        // nothing to return.
        auto calls = fake->CallsOf("jshowVideoAds");
        fake->Answer(std::get<std::int32_t>(calls.back().args.at(2)), text);
        Step(3);
    }
};

TEST_F(AdsModuleTest, InitGoesOnBeforeAskingForTheAds) {
    // Starts as true, so the test also fails if the replaced module is never initialised.
    bool initAdsBeforeNext = true;
    // Set before Boot, which builds the modules. The IAP slot gets its turn after the ads, so its
    // Init shows what the ads module had done before passing on.
    Client::SetModuleFactory(Slot::IAP, [&](Client&) {
        return std::make_unique<Later>(
            [&] { initAdsBeforeNext = !fake->CallsOf("jinitAds").empty(); });
    });
    Boot();
    EXPECT_FALSE(initAdsBeforeNext);
    // Together with the check above: not yet sent at the next module's turn, but sent exactly once
    // by the end of the boot.
    EXPECT_EQ(fake->CallsOf("jinitAds").size(), 1u);
}

TEST_F(AdsModuleTest, OneRewardedVideoAtATime) {
    Boot();
    Engine::Log::Capture log;
    std::vector<std::string> seen;
    // Both callbacks write to one list, so their order and number show. This test answers no start
    // callback, which is why "start" is missing from the expected list.
    auto show = [&] {
        Ads().ShowVideo(
            "", [&](JObjectPtr) { seen.push_back("start"); },
            [&](JObjectPtr o) { seen.push_back(o ? o->ToString() : "null"); });
    };
    show();
    show();  // before the first one's finish answer: nothing
    EXPECT_EQ(Videos(), 1u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "[AdModule] a rewarded video is already showing"));
    Finish(R"({"Status":true})");
    EXPECT_EQ(seen, std::vector<std::string>{R"({"Status":true})"});
    show();  // after it: sent
    EXPECT_EQ(Videos(), 2u);

    // No finish answer: the mark goes after 120 s of unscaled time, with one line.
    for (int i = 0; i < 119; ++i)
        runner_->Step(1.0);
    // After 119 steps of one second the mark is still one second short of its limit, so this is
    // refused. The next step reaches 120 and the show after it is sent as the third video.
    show();
    EXPECT_EQ(Videos(), 2u);
    runner_->Step(1.0);
    // Drops the earlier lines, so the text looked for below can only come from the next show.
    log.Clear();
    show();
    EXPECT_EQ(Videos(), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "after 120 s")) << log.Text();
    // The abandoned video's late answer does not clear the newer one's mark.
    fake->Answer(std::get<std::int32_t>(fake->CallsOf("jshowVideoAds")[1].args.at(2)), "{}");
    Step(3);
    // Index 1 above is the second video, given up by now, while the third is the one showing. The
    // count stays at 3 because an answer frees the mark only for its own video.
    show();
    EXPECT_EQ(Videos(), 3u);

    // A resume clears it; so does a restart (Destroy).
    runner_->app().SetPaused(true);
    // The mark goes on the way back from the pause; no finish answer has come for the third video.
    runner_->app().SetPaused(false);
    show();
    EXPECT_EQ(Videos(), 4u);
    // The same module object is used again right after Destroy, so it must still be able to send.
    Ads().Destroy();
    show();
    EXPECT_EQ(Videos(), 5u);
}

TEST_F(AdsModuleTest, TheSeamsReachTheBridge) {
    Client* client = Boot();
    namespace S = GameClient;
    // Sets what the Java side will answer, so the true seen through the seam has come from there.
    fake->Return("jisVideoAdsReady", true);
    EXPECT_TRUE(S::Seams::AdsIsVideoReady(*client->Ads, ""));
    int starts = 0, finishes = 0;
    S::Seams::AdsShowInter(
        *client->Ads, "", [&] { ++starts; }, [&] { ++finishes; });
    S::Seams::AdsShowBanner(*client->Ads, "");
    S::Seams::AdsHideBanner(*client->Ads);
    auto inter = fake->CallsOf("jshowInterAds");
    // An ASSERT, since the lines below read the first entry.
    ASSERT_EQ(inter.size(), 1u);
    // Arguments 1 and 2 carry the ids of the start and finish callbacks. Each is answered once and
    // each counter must reach 1, so a mix-up that fired one of them twice would show.
    fake->Answer(std::get<std::int32_t>(inter[0].args.at(1)), "{}");
    fake->Answer(std::get<std::int32_t>(inter[0].args.at(2)), "{}");
    Step(3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(fake->CallsOf("jshowBannerAds").size(), 1u);
    EXPECT_EQ(fake->CallsOf("jhideBannerAds").size(), 1u);
}

// With a null rectangle each of the three calls logs its own error and returns before anything
// goes to the Java side.
TEST_F(AdsModuleTest, PlacedAdsWithoutARectSendNothing) {
    Boot();
    Engine::Log::Capture log;
    Ads().ShowNative(nullptr, nullptr);
    Ads().ShowFloat(nullptr, nullptr);
    Ads().ShowBox(nullptr, nullptr);
    for (const char* line :
         {"[AdModule]:ShowNative Rect is NULL", "[AdModule]:ShowFloat Rect is NULL",
          "[AdModule]:ShowBox Rect is NULL"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, line)) << line;
    EXPECT_TRUE(fake->CallsOf("jshowNativeAds").empty());
    EXPECT_TRUE(fake->CallsOf("jshowFloatAds").empty());
    EXPECT_TRUE(fake->CallsOf("jshowBoxAds").empty());
}

// The text is left|top|width|height, each a fraction of the view, with top measured downwards
// although the canvas has y pointing up from its centre. BottomRight has its centre at (270, -480)
// and measures 540 by 960: left is 540 + 270 - 270 = 540 of 1080, top is 960 + 480 - 480 = 960 of
// 1920, so all four values are 0.5.
TEST(AdsCornerInfo, FractionsOfTheViewFromItsTopLeft) {
    Engine::UI::UIFrame ui;
    using Engine::UI::UIFrame;
    auto& whole = UIFrame::Rect("Whole", *ui.canvas, {0, 0}, {1080, 1920});
    auto& topLeft = UIFrame::Rect("TopLeft", *ui.canvas, {-270, 480}, {540, 960});
    auto& bottomRight = UIFrame::Rect("BottomRight", *ui.canvas, {270, -480}, {540, 960});
    auto& third = UIFrame::Rect("Third", *ui.canvas, {0, 0}, {360, 640});
    ui.Step();
    EXPECT_EQ(AdsModule::GetCornerInfo(whole, nullptr), "0|0|1|1");
    EXPECT_EQ(AdsModule::GetCornerInfo(topLeft, nullptr), "0|0|0.5|0.5");
    EXPECT_EQ(AdsModule::GetCornerInfo(bottomRight, nullptr), "0.5|0.5|0.5|0.5");
    // Centred, 360 of 1080 wide and 640 of 1920 high, so the margins are a third as well. This
    // pins the fractions to seven digits.
    EXPECT_EQ(AdsModule::GetCornerInfo(third, nullptr), "0.3333333|0.3333333|0.3333333|0.3333333");

    // A canvas drawn by a camera: through the camera's screen and viewport.
    auto* cameraObject = Engine::SceneObject::Create("UICamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    // The orthographic size is half the visible height, so 960 gives a view 1920 units high. The
    // rectangle matches TopLeft above and must give the same text.
    camera->orthographicSize = 960;
    Engine::UI::Canvas* canvas = UIFrame::MakeCanvas("CameraCanvas", 1);
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    auto& quarter = UIFrame::Rect("Quarter", *canvas, {-270, 480}, {540, 960});
    ui.Step();
    EXPECT_EQ(AdsModule::GetCornerInfo(quarter, camera), "0|0|0.5|0.5");
}

TEST(AdShowTime, TheWeeklyHideWindow) {
    // 2027-01-03 is a Sunday; the clock runs on UTC.
    const std::int64_t sunday = Engine::UnixMillisecondsFromCivil({2027, 1, 3, 0, 0, 0, 0});
    // All cases count days from this date, so a wrong weekday here would shift every expected
    // letter. Sunday is 0.
    ASSERT_EQ(Engine::CivilFromUnixMilliseconds(sunday).Weekday(), 0);
    Engine::ManualWallClock clock(sunday);
    // The clock is a local object behind a static pointer, so it has to be taken out again before
    // the test ends. The ASSERT stands before this line, so its early return cannot leave the
    // pointer behind.
    Engine::WallClock::SetCurrent(&clock);
    struct Case {
        const char* window;
        const char* hiddenDays;  // for hour 12: one letter per day from Sunday, H hidden
        std::vector<std::pair<int, int>> hourChecks;  // (day, hour) hidden
    };
    // A window is [[first day, last day],[from hour, to hour]], both days included and the end
    // hour not. A first day after the last wraps over the weekend: [5,1] hides 5, 6, 0 and 1,
    // which reads "HH...HH" from Sunday.
    const Case cases[] = {
        {"[[1,5],[0,24]]", ".HHHHH.", {}},
        {"[[6,0],[20,22]]", ".......", {{6, 20}, {6, 21}, {0, 21}}},
        {"[[5,1],[0,24]]", "HH...HH", {}},
        {"[[0,2],[0,24]]", "HHH....", {}},
        {"[[3,3],[0,24]]", "...H...", {}},
        {"[[1,5],[22,6]]", ".......", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // One window is asked at many times, so IsShow has to read the clock at each call and not
        // only when built.
        AdShowTime window(JArray::Parse(c.window));
        std::string days;
        for (int d = 0; d < 7; ++d) {
            // Noon of day d, in milliseconds: for d = 6 that is Saturday 2027-01-09 at 12:00.
            clock.Set(sunday + d * 86'400'000LL + 12 * 3'600'000LL);
            days += window.IsShow() ? '.' : 'H';
        }
        EXPECT_EQ(days, c.hiddenDays);
        for (auto [d, h] : c.hourChecks) {
            clock.Set(sunday + d * 86'400'000LL + h * 3'600'000LL);
            EXPECT_FALSE(window.IsShow()) << d << " " << h;
        }
    }
    // 22:00 on Saturday is shown again.
    AdShowTime evening(JArray::Parse("[[6,0],[20,22]]"));
    clock.Set(sunday + 6 * 86'400'000LL + 22 * 3'600'000LL);
    EXPECT_TRUE(evening.IsShow());
    // From 6 to 2 the range wraps and holds Saturday, Sunday, Monday and Tuesday. The comparison
    // covers the order too: the days after the wrap come first and Sunday, as 0, is last.
    evening.GetWeekDays(6, 2);
    EXPECT_EQ(evening.weekDays, (std::vector<std::int32_t>{1, 2, 6, 0}));

    // Bad shapes never hide, with one line per distinct value.
    Engine::Log::Capture log;
    // In turn: no hours, one hour only, a day above 6, an hour above 24, a day given as text, a
    // fractional day, and text after the array's end.
    for (const char* bad : {"[[1,5]]", "[[1,5],[0]]", "[[7,1],[0,24]]", "[[1,5],[0,25]]",
                            "[[\"1\",5],[0,24]]", "[[1.5,5],[0,24]]", "[[1,5],[0,24]]x"}) {
        SCOPED_TRACE(bad);
        AdShowTime window(JArray::OptParse(bad, nullptr));
        for (int d = 0; d < 7; ++d) {
            clock.Set(sunday + d * 86'400'000LL + 12 * 3'600'000LL);
            EXPECT_TRUE(window.IsShow());
        }
    }
    AdShowTime again(JArray::Parse("[[1,5]]"));
    AdShowTime none(nullptr);
    EXPECT_TRUE(none.IsShow());
    // Seven bad texts, seven lines: asking each window seven times, repeating the first shape and
    // passing null add none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 7u) << log.Text();
    Engine::WallClock::SetCurrent(nullptr);
}

}  // namespace
