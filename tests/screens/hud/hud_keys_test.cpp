// The TV edition's remote alone, with no pointer event at all, over the HUD, the busy indicator
// and the desktop video countdown: the first focus, the set the arrows reach from every element
// reached so far (the visible buttons, never a hidden one), OK on each doing its click, and
// Back as the edition's table has it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/client_config.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "screens/audio/audio_manager.h"
#include "screens/boot/mod_tip.h"
#include "screens/common/wait_tip.h"
#include "screens/dialogs/qr_code_dialog.h"
#include "screens/shop/personal_board.h"
#include "services/ads/desktop_ad_overlay.h"
#include "tests/screens/boards/remote_keys.h"
#include "tests/screens/hud/level_screens_fixture.h"

namespace ScreensTest {
namespace {

using Engine::KeyCode;
using Set = std::set<std::string>;

using RemoteTest::ClickCounter;
using RemoteTest::Remote;
using Clicks = std::vector<std::string>;

class HudKeysTest : public LevelScreens {
protected:
    HudKeysTest() : remote(runner_->app(), *input, [this](int n) { Step(n); }) {
        GameClient::ClientConfig::developerTVMode = true;
    }
    ~HudKeysTest() override {
        EXPECT_EQ(remote.pointerFrames, 0) << "the remote alone, no pointer";
        GameClient::ClientConfig::developerTVMode = false;
    }

    /// The game booted as `parking --tv` starts it, the HUD over level 1.
    GameBoard* StartTv(const std::string& config) {
        GameBoard* hud = Start(config);
        Step(10);
        return hud;
    }
    /// OK on a button, the focus placed on it first: the clicks it made.
    Clicks Ok(Engine::Component& button, ClickCounter& clicks) {
        clicks.Take();
        remote.Focus(button.sceneObject().GetComponent<ZPlugin::Focus::FocusItem>());
        remote.Ok();
        Step(2);
        return clicks.Take();
    }
    static Engine::Vector3 Centre(Engine::Component& c) {
        const auto corners = Engine::UI::RectLayout::WorldCorners(*c.sceneObject().rectTransform());
        return (corners[0] + corners[2]) * 0.5f;
    }

    Remote remote;
};

TEST_F(HudKeysTest, TheHudFocusesUndoReachesItsVisibleButtonsAndBackDoesNothing) {
    GameBoard* hud = StartTv(R"({"SupportSNS":true,"SupportMoreGame":false})");
    ASSERT_NE(hud, nullptr);
    ClickCounter clicks(hud->sceneObject());
    EXPECT_EQ(Remote::Focused(), "btnUndo");
    // The highlight sits on it, drawn above the screens and below the tips.
    FocusFinger* finger = FocusFinger::Ins();
    ASSERT_NE(finger, nullptr);
    ASSERT_TRUE(finger->traContent);
    EXPECT_TRUE(finger->traContent->sceneObject().activeInHierarchy());
    const auto undo =
        Engine::UI::RectLayout::WorldCorners(*hud->btnUndo->sceneObject().rectTransform());
    EXPECT_LT(Engine::Vector3::Distance(Centre(*finger->traContent), Centre(*hud->btnUndo)),
              0.02f * (undo[2].x - undo[0].x));
    // It rings the button: the button's size plus its glow.
    const auto frame = Engine::UI::RectLayout::WorldCorners(*finger->traContent);
    EXPECT_NEAR((frame[2].x - frame[0].x) / (undo[2].x - undo[0].x),
                (150 + FocusFinger::kFrameMargin) / 150, 0.01f);
    const int order = finger->GetComponent<Engine::UI::Canvas>()->sortingOrderEffective();
    EXPECT_GT(order, hud->GetComponentInParent<Engine::UI::Canvas>()->sortingOrderEffective());
    EXPECT_LT(order, ModTip::Ins()->GetComponent<Engine::UI::Canvas>()->sortingOrderEffective());
    // The settings panel is in: its buttons lie outside the mask that clips it, and the more-games
    // button is switched off.
    EXPECT_EQ(remote.Reached(), (Set{"btnPersonality", "btnSetting", "btnTips", "btnUndo"}));

    const std::size_t pages = menu->Pages.size();
    remote.Back();
    Step(2);
    EXPECT_EQ(menu->Pages.size(), pages);
    EXPECT_EQ(Top<GameBoard>(), hud);
    EXPECT_TRUE(clicks.Take().empty());

    // OK on the settings button slides the panel out; its visible buttons join.
    EXPECT_EQ(Ok(*hud->btnSetting, clicks), Clicks{"btnSetting"});
    Seconds(0.6);
    EXPECT_TRUE(GameBoard::isOthersOpen);
    EXPECT_EQ(remote.Reached(), (Set{"btnPersonality", "btnSetting", "btnSetting1", "btnSetting2",
                                     "btnTips", "btnUndo"}));

    const bool sound = GameBoard::isNoSound();
    EXPECT_EQ(Ok(*hud->btnSetting1, clicks), Clicks{"btnSetting1"});
    EXPECT_EQ(GameBoard::isNoSound(), !sound);

    const std::size_t connects = fake->CallsOf("jconnectSNS").size();
    EXPECT_EQ(Ok(*hud->btnSetting2, clicks), Clicks{"btnSetting2"});
    EXPECT_EQ(fake->CallsOf("jconnectSNS").size(), connects + 1);

    EXPECT_EQ(Ok(*hud->btnTips, clicks), Clicks{"btnTips"});
    EXPECT_EQ(TipText(), "No video is ready yet. Try again later.");

    EXPECT_EQ(Ok(*hud->btnUndo, clicks), Clicks{"btnUndo"});

    EXPECT_EQ(Ok(*hud->btnPersonality, clicks), Clicks{"btnPersonality"});
    Seconds(0.5);
    EXPECT_NE(Top<PersonalBoard>(), nullptr);
    menu->Back(true);
    Seconds(1);
    ASSERT_EQ(Top<GameBoard>(), hud);

    // Back again, with the panel out and after a board: still nothing.
    clicks.Take();
    remote.Back();
    Step(2);
    EXPECT_EQ(menu->Pages.size(), pages);
    EXPECT_TRUE(GameBoard::isOthersOpen);
    EXPECT_TRUE(clicks.Take().empty());
}

TEST_F(HudKeysTest, TheBusyIndicatorTakesEveryKeyAndActsOnNothing) {
    GameBoard* hud = StartTv("{}");
    ASSERT_NE(hud, nullptr);
    ClickCounter clicks(hud->sceneObject());
    // A dialog with a close button that Back would click lies beneath.
    GameClient::Seams::ShowQRCodeDialog("https://example.test/tv");
    Step(30);
    ASSERT_NE(Top<QRCodeDialog>(), nullptr);
    ASSERT_EQ(Remote::Focused(), "btnClose");

    WaitTip::Show();
    Step(10);
    EXPECT_EQ(Remote::Focused(), "Dim");
    EXPECT_EQ(remote.Reached(), Set{"Dim"});
    const std::size_t pages = menu->Pages.size();
    for (KeyCode key : {KeyCode::Return, KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        Step(30);
        remote.Press(key);
        Step(2);
        EXPECT_NE(Top<QRCodeDialog>(), nullptr);
        EXPECT_EQ(menu->Pages.size(), pages);
        EXPECT_EQ(Remote::Focused(), "Dim");
    }
    EXPECT_TRUE(clicks.Take().empty());

    // Once it goes, the keys reach the dialog again.
    WaitTip::Hide();
    Step(10);
    EXPECT_EQ(Remote::Focused(), "btnClose");
    remote.Back();
    Step(2);
    EXPECT_EQ(Top<QRCodeDialog>(), nullptr);
    EXPECT_TRUE(clicks.Take().empty());
}

TEST_F(HudKeysTest, TheDesktopVideoCountdownFocusesSkipAndBackSkipsWithoutAReward) {
    GameBoard* hud = StartTv("{}");
    ASSERT_NE(hud, nullptr);
    ClickCounter clicks(hud->sceneObject());
    for (KeyCode key : {KeyCode::Return, KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        int closed = 0;
        bool watched = true;
        GameClient::DesktopAdVideo* video = GameClient::DesktopAdOverlay::OpenVideo(5, [&](bool w) {
            ++closed;
            watched = w;
        });
        ASSERT_NE(video, nullptr);
        Step(10);
        EXPECT_EQ(Remote::Focused(), "btnSkip");
        EXPECT_EQ(remote.Reached(), Set{"btnSkip"});
        Step(30);
        remote.Press(key);
        Step(3);
        EXPECT_EQ(GameClient::DesktopAdOverlay::Video(), nullptr);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(watched);
        EXPECT_EQ(Remote::Focused(), "btnUndo") << "the HUD's again";
    }
    EXPECT_TRUE(clicks.Take().empty());
}

}  // namespace
}  // namespace ScreensTest
