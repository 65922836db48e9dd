// The desktop ads as a player meets them over level 1: the game's own ad calls go down the
// client's chain to the desktop stand-in, which opens the overlays; the player clicks through
// the event system or presses keys, and the answers come back up to the game's rewards and tips.
#include "services/ads/desktop_ad_overlay.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/localization/localized_util.h"
#include "game/cars/car_base.h"
#include "game/game_manager.h"
#include "game/roads/road_base.h"
#include "tests/services/desktop_ad_fixture.h"
#include "ui/focus/focus_item.h"
#include "ui/focus/focus_keys_and_scroll_views.h"
#include "ui/focus/focus_manager.h"

namespace GameClient {
namespace {

using Engine::KeyCode;
using Testing::AdPlay;
using ZPlugin::Localization::LocalizedUtil;

/// A screen of the game beneath the ads: its own canvas and a focus root.
Engine::UI::Canvas* ScreenCanvas(int priority) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Screen", true);
    auto* canvas = o->AddComponent<Engine::UI::Canvas>();
    o->AddComponent<Engine::UI::CanvasScaler>();
    o->AddComponent<Engine::UI::GraphicRaycaster>();
    // The tests below need an ad to take the remote's focus from a root at the level given here,
    // which is 10 in the remote test.
    o->AddComponent<ZPlugin::Focus::FocusRoot>()->PriorityLevel = priority;
    return canvas;
}

/// Whether the remote's focus is on the widget.
bool Focused(Engine::Component& widget) {
    ZPlugin::Focus::FocusManager* m = ZPlugin::Focus::FocusManager::Existing();
    // The null check comes first: with nothing focused, a widget that has no FocusItem would
    // otherwise compare null with null and count as focused.
    return m && m->CurrentFocusItem.Get() != nullptr &&
           m->CurrentFocusItem.Get() ==
               widget.sceneObject().GetComponent<ZPlugin::Focus::FocusItem>();
}

/// A button in the middle of the screen that the remote can focus and Back clicks.
Engine::UI::Button* BackButton(Engine::UI::Canvas& screen) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Beneath", screen.transform(), true);
    Engine::RectTransform& rt = *o->rectTransform();
    // With both anchors on the same point the size does not stretch with the parent, so sizeDelta
    // is the button's whole size, 300 by 150.
    rt.anchorMin = rt.anchorMax = Engine::Vector2(0.5f, 0.5f);
    rt.sizeDelta = Engine::Vector2(300, 150);
    o->AddComponent<Engine::UI::Image>();
    auto* button = o->AddComponent<Engine::UI::Button>();
    o->AddComponent<ZPlugin::Focus::FocusItem>();
    o->AddComponent<ZPlugin::Focus::FocusCancelItem>();
    return button;
}

// Runs on the default settings, whose video lasts five seconds: the label reads 5 after one frame
// and 3 after two more seconds.
TEST(DesktopAdOverlay, AVideoWatchedToTheEndRewardsOnce) {
    AdPlay h;
    h.WatchVideo();
    ASSERT_NE(DesktopAdOverlay::Video(), nullptr) << "opens with the request";
    h.Frames(1);
    EXPECT_EQ(AdPlay::Countdown(), "5秒后获得奖励");
    h.Seconds(2);
    EXPECT_EQ(AdPlay::Countdown(), "3秒后获得奖励");
    // The game goes on underneath.
    EXPECT_GT(Engine::Time::timeScale(), 0);
    // Two seconds and three more make up the five. The extra frames carry the answer back up to
    // the game before the reward is read.
    h.Seconds(3);
    h.Frames(3);
    EXPECT_EQ(DesktopAdOverlay::Video(), nullptr);
    EXPECT_EQ(h.rewards, 1);
    EXPECT_TRUE(h.tips.empty());
    EXPECT_FALSE(h.VideoShowing());
    // Six more seconds are longer than a whole video, so a countdown still running somewhere would
    // pay a second reward here.
    h.Seconds(6);
    EXPECT_EQ(h.rewards, 1);
}

TEST(DesktopAdOverlay, AVideoSkippedOrTakenAwayRewardsNothing) {
    enum class Way { Button, Escape, Destroyed };
    for (const Way way : {Way::Button, Way::Escape, Way::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Built inside the loop, so each way of leaving starts with no rewards, no tips and a
        // newly loaded level.
        AdPlay h;
        h.WatchVideo();
        // Two of the five seconds, so the countdown is still open whichever way the video ends.
        h.Seconds(2);
        DesktopAdVideo* video = DesktopAdOverlay::Video();
        ASSERT_NE(video, nullptr);
        switch (way) {
            case Way::Button:
                h.Click(AdPlay::Middle(*video->btnSkip));
                break;
            case Way::Escape:
                h.Key(KeyCode::Escape);
                break;
            case Way::Destroyed:  // torn down with its canvas, as at a quit
                // Nothing calls Skip here. The failure answer has to come from the teardown
                // itself, or VideoShowing would stay true and block the next request.
                Engine::Destroy(&video->sceneObject());
                break;
        }
        h.Frames(1);
        EXPECT_EQ(DesktopAdOverlay::Video(), nullptr) << "closes at once";
        h.Frames(3);
        EXPECT_EQ(h.rewards, 0);
        // Comparing the whole list also proves that the tip came exactly once.
        EXPECT_EQ(h.tips, std::vector<std::string>{LocalizedUtil::T("UI_GAMEMODULE_ADSSHOW_FAIL")});
        EXPECT_FALSE(h.VideoShowing()) << "the next video may be asked for";
        // Runs past the three seconds that were left, when an abandoned countdown would have paid
        // out.
        h.Seconds(6);
        EXPECT_EQ(h.rewards, 0);
    }
}

// Each block builds its own AdPlay, because the settings are moved into the fixture's constructor
// and have to be filled in before it.
TEST(DesktopAdOverlay, WhatTheSettingsSayAboutTheVideo) {
    {
        SCOPED_TRACE("not ready: nothing opens");
        Engine::DesktopNativeSettings s;
        s.videoAdsReady = false;
        AdPlay h(std::move(s));
        h.WatchVideo();
        h.Frames(3);
        EXPECT_EQ(DesktopAdOverlay::Video(), nullptr);
        // The "not ready" text differs from the "fail" text of a skipped video, so the tip tells
        // which path refused the request.
        EXPECT_EQ(h.tips,
                  std::vector<std::string>{LocalizedUtil::T("UI_GAMEMODULE_ADSSHOW_NOREADY")});
        // Asked directly, the app side answers "not watched" and opens nothing.
        int finishes = 0;
        // Starts true so that a callback that does not run cannot pass for a refusal. An object
        // without Status would also leave it true, through OptBool's default.
        bool status = true;
        Client::Ins()->Ads->ShowVideo("", nullptr, [&](ZPlugin::Data::Json::JObjectPtr answer) {
            ++finishes;
            status = answer && answer["Status"]->OptBool(true);
        });
        h.Frames(3);
        EXPECT_EQ(DesktopAdOverlay::Video(), nullptr);
        EXPECT_EQ(finishes, 1);
        EXPECT_FALSE(status);
    }
    {
        SCOPED_TRACE("a failing network: watched, still no reward");
        Engine::DesktopNativeSettings s;
        s.videoAdsStatus = false;
        // One second keeps the block short: the 1.5 seconds below take the video past its end, so
        // this is a full viewing and not a skip.
        s.videoAdsSeconds = 1;
        AdPlay h(std::move(s));
        h.WatchVideo();
        ASSERT_NE(DesktopAdOverlay::Video(), nullptr);
        h.Seconds(1.5);
        EXPECT_EQ(DesktopAdOverlay::Video(), nullptr);
        h.Frames(3);
        EXPECT_EQ(h.rewards, 0);
        EXPECT_EQ(h.tips, std::vector<std::string>{LocalizedUtil::T("UI_GAMEMODULE_ADSSHOW_FAIL")});
    }
}

TEST(DesktopAdOverlay, TheInterstitialClosesOnlyOnceItsButtonShows) {
    AdPlay h;
    int starts = 0, finishes = 0;
    GameModule::ShowInter(
        "", [&] { ++starts; }, [&] { ++finishes; });
    // The pointer is kept so that the later comparison shows the same ad is still open, not a
    // second one opened in its place.
    DesktopAdInter* inter = DesktopAdOverlay::Inter();
    ASSERT_NE(inter, nullptr);
    h.Frames(3);
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(inter->btnClose);
    // Measured while the button is still hidden. The same point is clicked twice, once before the
    // button shows and once after, so only the button's state differs.
    const Engine::Vector2 close = AdPlay::Middle(*inter->btnClose);
    EXPECT_FALSE(inter->btnClose->sceneObject().activeInHierarchy());
    EXPECT_EQ(inter->txtCloseIn->text(), "3");

    // Before 3 s: Escape and a click where the button will be do nothing.
    h.Seconds(2.5);
    // The half second left before the limit has to cover the frames that Key and Click run
    // themselves.
    h.Key(KeyCode::Escape);
    h.Click(close);
    EXPECT_EQ(DesktopAdOverlay::Inter(), inter);
    EXPECT_FALSE(inter->btnClose->sceneObject().activeInHierarchy());
    EXPECT_EQ(finishes, 0);

    // 2.5 and 0.5 make the three seconds, and the frames run in between take the clock a little
    // beyond them.
    h.Seconds(0.5);
    EXPECT_TRUE(inter->btnClose->sceneObject().activeInHierarchy());
    EXPECT_FALSE(inter->imgCloseIn->sceneObject().activeInHierarchy());
    h.Click(close);
    h.Frames(3);
    EXPECT_EQ(DesktopAdOverlay::Inter(), nullptr);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(h.tips.empty());
}

TEST(DesktopAdOverlay, TheBannerSitsOnTheSafeAreaAndComesAndGoes) {
    AdPlay h;
    // The area starts 90 pixels up and ends at 90 + 1780 = 1870, which leaves 50 free at the top
    // of the 1920 screen. The fixture's destructor removes the override.
    Engine::Screen::SetSafeAreaOverride(Engine::Rect(0, 90, 1080, 1780));
    GameModule::Ads_ShowBannerAds();
    GameModule::Ads_ShowBannerAds();
    h.Frames(2);
    DesktopAdBanner* banner = DesktopAdOverlay::Banner();
    ASSERT_NE(banner, nullptr);
    const auto c =
        Engine::UI::RectLayout::WorldCorners(*banner->imgStrip->sceneObject().rectTransform());
    // Corner 0 is the bottom left, 1 the top left and 2 the top right. The strip therefore runs
    // from y 90 to y 240 and over the full width of 1080.
    EXPECT_NEAR(c[0].y, 90, 0.5f);
    EXPECT_NEAR(c[1].y - c[0].y, 150, 0.5f);
    EXPECT_NEAR(c[2].x - c[0].x, 1080, 0.5f);
    int strips = 0;
    // Banner() gives back a single pointer and could not reveal a duplicate, so the strips are
    // counted as children of the canvases with the banner's name.
    for (Engine::UI::Canvas* canvas : Engine::UI::Canvas::allCanvases())
        if (canvas->sceneObject().name() == "DesktopAdBanner")
            strips += canvas->transform().childCount();
    EXPECT_EQ(strips, 1) << "shown once, however often asked";

    // Below the full-screen ads.
    h.WatchVideo();
    h.Frames(2);
    // The click lands where the banner is, with the video open above it. The video must take it
    // and stay open.
    h.Click(AdPlay::Middle(*banner->imgStrip));
    ASSERT_NE(DesktopAdOverlay::Video(), nullptr) << "the video's backdrop takes the click";
    DesktopAdOverlay::Video()->Skip();
    h.Frames(3);

    GameModule::Ads_HideBannerAds();
    h.Frames(2);
    EXPECT_EQ(DesktopAdOverlay::Banner(), nullptr);
}

TEST(DesktopAdOverlay, TheAdsKeepThePointerFromTheBoard) {
    AdPlay h;
    // The first point is the centre of the 1080 by 1920 screen, where the full-screen ads lie. The
    // second is 60 pixels up, inside the banner's strip of 150.
    const Engine::Vector2 middle{540, 960}, bottom{540, 60};
    h.input->PointerMove(middle).NextFrame();
    h.Frames(1);
    EXPECT_FALSE(Engine::Input::IsPointerOverBlockingUI()) << "the bare board";

    // Every entry closes what it opens, so the next one starts from the bare board. The
    // interstitial's close button is still hidden after two frames, so its object is destroyed
    // instead.
    const struct {
        const char* what;
        std::function<void()> open;
        Engine::Vector2 at;
        std::function<void()> close;
    } cases[] = {
        {"video", [&] { h.WatchVideo(); }, middle, [] { DesktopAdOverlay::Video()->Skip(); }},
        {"interstitial", [] { GameModule::ShowInter("", nullptr, nullptr); }, middle,
         [] { Engine::Destroy(&DesktopAdOverlay::Inter()->sceneObject()); }},
        {"banner", [] { GameModule::Ads_ShowBannerAds(); }, bottom,
         [] { GameModule::Ads_HideBannerAds(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        h.input->PointerMove(c.at).NextFrame();
        h.Frames(2);
        EXPECT_TRUE(Engine::Input::IsPointerOverBlockingUI());
        c.close();
        h.Frames(3);
        // The pointer has not moved since the ad opened, so the change back can only come from the
        // ad's going.
        EXPECT_FALSE(Engine::Input::IsPointerOverBlockingUI());
    }
}

TEST(DesktopAdOverlay, TheRemoteActsOnTheAdNeverOnTheScreenBeneath) {
    AdPlay h;
    ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
    // A screen beneath with a focusable button that Back would click.
    Engine::UI::Button* beneath = BackButton(*ScreenCanvas(10));
    int clicks = 0;
    beneath->onClick.AddListener([&clicks] { ++clicks; });
    // Gives the focus time to settle. The check that follows is a precondition: if the button
    // beneath had no focus, zero clicks would prove nothing about the ad.
    h.Frames(30);
    ASSERT_TRUE(Focused(*beneath));

    GameModule::ShowInter("", nullptr, nullptr);
    h.Frames(30);
    h.Key(KeyCode::Escape);  // Back before the close button shows
    h.Key(KeyCode::Return);  // OK
    // Tries to move the focus off the ad, so that the next Return would press the button beneath
    // if the focus could leave.
    h.Key(KeyCode::LeftArrow);
    h.Key(KeyCode::Return);
    EXPECT_NE(DesktopAdOverlay::Inter(), nullptr);
    EXPECT_EQ(clicks, 0);

    // Past the three seconds by now, so the close button shows and must have taken the focus
    // without a key being pressed.
    h.Seconds(3);
    EXPECT_TRUE(Focused(*DesktopAdOverlay::Inter()->btnClose));
    h.Key(KeyCode::Escape);
    h.Frames(3);
    EXPECT_EQ(DesktopAdOverlay::Inter(), nullptr) << "Back closes it once the button shows";

    h.WatchVideo();
    h.Frames(30);
    ASSERT_NE(DesktopAdOverlay::Video(), nullptr);
    EXPECT_TRUE(Focused(*DesktopAdOverlay::Video()->btnSkip));
    h.Key(KeyCode::Return);
    h.Frames(3);
    EXPECT_EQ(DesktopAdOverlay::Video(), nullptr) << "OK on the skip button";
    EXPECT_EQ(h.rewards, 0);
    EXPECT_EQ(clicks, 0);
    // This Escape also proves the earlier zeros: the button beneath could be clicked all along and
    // was held back by the ads.
    h.Key(KeyCode::Escape);
    EXPECT_EQ(clicks, 1) << "with the ads gone, Back reaches the screen again";
}

}  // namespace
}  // namespace GameClient

namespace GameClient {
namespace {

// A press that begins on the video belongs to the video, whatever lies under it: a drag from a
// car's place draws no road, the skip pressed there closes the video and starts nothing, and
// the next press on the car draws as before.
TEST(DesktopAdOverlay, APressOnTheVideoAboveACarStartsNoRoad) {
    Testing::AdPlay h;
    Game::GameManager* gm = Game::GameManager::Ins();
    ASSERT_NE(gm, nullptr);
    // Set before the first Drag, which is given points of the world and not of the screen.
    h.camera = gm->gameCamera.Get();
    ASSERT_NE(h.camera, nullptr);
    auto cars = Engine::SceneObject::FindObjectsOfType<Game::Car::CarBase>();
    ASSERT_FALSE(cars.empty());
    Game::Car::CarBase* car = cars.front();
    const Engine::Vector3 at = car->transform().position();
    const Engine::Vector3 on{at.x, at.y, at.z + 2};

    h.WatchVideo();
    // Well short of the five seconds, so the video is still up during the drag and the skip.
    h.Seconds(0.5);
    ASSERT_NE(DesktopAdOverlay::Video(), nullptr);
    h.Drag({at, on});
    // Two signs of a road: a car entered as drawing, and points on its line. Neither may appear
    // while the video takes the press.
    EXPECT_TRUE(gm->drawRoadCars.empty());
    EXPECT_EQ(car->roadBase->LinePointsCount(), 0);

    h.Click(Testing::AdPlay::Middle(*DesktopAdOverlay::Video()->btnSkip));
    h.Frames(3);
    EXPECT_EQ(DesktopAdOverlay::Video(), nullptr);
    EXPECT_TRUE(gm->drawRoadCars.empty());
    EXPECT_EQ(car->roadBase->LinePointsCount(), 0);

    // The same two points that drew nothing under the video now give a road, so the drag itself
    // was a valid one.
    h.Drag({at, on}, false);
    EXPECT_GT(car->roadBase->LinePointsCount(), 0) << "the board takes the next press";
}

}  // namespace
}  // namespace GameClient
