// The TV edition's remote alone, with no pointer event at all, over the HUD, the busy indicator
// and the desktop video countdown: the first focus, the set the arrows reach from every element
// reached so far (the visible buttons, never a hidden one), OK on each doing its click, and
// Back as the edition's table has it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "client/client_config.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "screens/audio/audio_manager.h"
#include "screens/boot/mod_tip.h"
#include "screens/common/wait_tip.h"
#include "screens/dialogs/qr_code_dialog.h"
#include "screens/shop/personal_board.h"
#include "services/ads/desktop_ad_overlay.h"
#include "tests/screens/hud/key_walk.h"
#include "tests/screens/hud/level_screens_fixture.h"

namespace ScreensTest {
namespace {

using Engine::KeyCode;
using Set = std::set<std::string>;

class HudKeysTest : public LevelScreens {
protected:
    HudKeysTest() : walk(*input, [this](int n) { Step(n); }) {
        GameClient::ClientConfig::developerTVMode = true;
    }
    ~HudKeysTest() override { GameClient::ClientConfig::developerTVMode = false; }

    /// The game booted as `parking --tv` starts it, the HUD over level 1.
    GameBoard* StartTv(const std::string& config) {
        GameBoard* hud = Start(config);
        Step(10);
        return hud;
    }
    /// Counts the clicks of every HUD button by name.
    void CountClicks(GameBoard& hud) {
        for (Engine::UI::Button* b : {hud.btnSetting.Get(), hud.btnSetting1.Get(),
                                      hud.btnSetting2.Get(), hud.btnPersonality.Get(),
                                      hud.btnTips.Get(), hud.btnUndo.Get(), hud.moreButton.Get()}) {
            const std::string name = b->name();
            b->onClick.AddListener([this, name] { ++clicks[name]; });
        }
    }
    /// OK on a reached element: the clicks it made.
    std::map<std::string, int> Ok(const std::string& name) {
        clicks.clear();
        walk.FocusOn(name);
        walk.Press(KeyCode::Return);
        Step(2);
        return clicks;
    }

    static Engine::Vector3 Centre(Engine::Component& c) {
        const auto corners = Engine::UI::RectLayout::WorldCorners(*c.sceneObject().rectTransform());
        return (corners[0] + corners[2]) * 0.5f;
    }

    KeyWalk walk;
    std::map<std::string, int> clicks;
};

TEST_F(HudKeysTest, TheHudFocusesUndoReachesItsVisibleButtonsAndBackDoesNothing) {
    GameBoard* hud = StartTv(R"({"SupportSNS":true,"SupportMoreGame":false})");
    ASSERT_NE(hud, nullptr);
    CountClicks(*hud);
    EXPECT_EQ(KeyWalk::Focused(), "btnUndo");
    // The highlight sits on it, drawn above the screens and below the tips.
    FocusFinger* finger = FocusFinger::Ins();
    ASSERT_NE(finger, nullptr);
    ASSERT_TRUE(finger->traContent);
    EXPECT_TRUE(finger->traContent->sceneObject().activeInHierarchy());
    const auto undo =
        Engine::UI::RectLayout::WorldCorners(*hud->btnUndo->sceneObject().rectTransform());
    EXPECT_LT(Engine::Vector3::Distance(Centre(*finger->traContent), Centre(*hud->btnUndo)),
              0.02f * (undo[2].x - undo[0].x));
    const int order = finger->GetComponent<Engine::UI::Canvas>()->sortingOrderEffective();
    EXPECT_GT(order, hud->GetComponentInParent<Engine::UI::Canvas>()->sortingOrderEffective());
    EXPECT_LT(order, ModTip::Ins()->GetComponent<Engine::UI::Canvas>()->sortingOrderEffective());
    // The settings panel is in: its buttons lie outside the mask that clips it, and the more-games
    // button is switched off.
    EXPECT_EQ(walk.Reached(), (Set{"btnPersonality", "btnSetting", "btnTips", "btnUndo"}));

    const std::size_t pages = menu->Pages.size();
    walk.Press(KeyCode::Escape);
    Step(2);
    EXPECT_EQ(menu->Pages.size(), pages);
    EXPECT_EQ(Top<GameBoard>(), hud);
    EXPECT_TRUE(clicks.empty());

    // OK on the settings button slides the panel out; its visible buttons join.
    EXPECT_EQ(Ok("btnSetting"), (std::map<std::string, int>{{"btnSetting", 1}}));
    Seconds(0.6);
    EXPECT_TRUE(GameBoard::isOthersOpen);
    EXPECT_EQ(walk.Reached(), (Set{"btnPersonality", "btnSetting", "btnSetting1", "btnSetting2",
                                   "btnTips", "btnUndo"}));

    const bool sound = GameBoard::isNoSound();
    EXPECT_EQ(Ok("btnSetting1"), (std::map<std::string, int>{{"btnSetting1", 1}}));
    EXPECT_EQ(GameBoard::isNoSound(), !sound);

    const std::size_t connects = fake->CallsOf("jconnectSNS").size();
    EXPECT_EQ(Ok("btnSetting2"), (std::map<std::string, int>{{"btnSetting2", 1}}));
    EXPECT_EQ(fake->CallsOf("jconnectSNS").size(), connects + 1);

    EXPECT_EQ(Ok("btnTips"), (std::map<std::string, int>{{"btnTips", 1}}));
    EXPECT_EQ(TipText(), "No video is ready yet. Try again later.");

    EXPECT_EQ(Ok("btnUndo"), (std::map<std::string, int>{{"btnUndo", 1}}));

    EXPECT_EQ(Ok("btnPersonality"), (std::map<std::string, int>{{"btnPersonality", 1}}));
    Seconds(0.5);
    EXPECT_NE(Top<PersonalBoard>(), nullptr);
    menu->Back(true);
    Seconds(1);
    ASSERT_EQ(Top<GameBoard>(), hud);

    // Back again, with the panel out and after a board: still nothing.
    clicks.clear();
    walk.Press(KeyCode::Escape);
    Step(2);
    EXPECT_EQ(menu->Pages.size(), pages);
    EXPECT_TRUE(GameBoard::isOthersOpen);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(HudKeysTest, TheBusyIndicatorTakesEveryKeyAndActsOnNothing) {
    GameBoard* hud = StartTv("{}");
    ASSERT_NE(hud, nullptr);
    CountClicks(*hud);
    // A dialog with a close button that Back would click lies beneath.
    GameClient::Seams::ShowQRCodeDialog("https://example.test/tv");
    Step(30);
    ASSERT_NE(Top<QRCodeDialog>(), nullptr);
    ASSERT_EQ(KeyWalk::Focused(), "btnClose");

    WaitTip::Show();
    Step(10);
    EXPECT_EQ(KeyWalk::Focused(), "Dim");
    EXPECT_EQ(walk.Reached(), Set{"Dim"});
    const std::size_t pages = menu->Pages.size();
    for (KeyCode key : {KeyCode::Return, KeyCode::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        Step(30);
        walk.Press(key);
        Step(2);
        EXPECT_NE(Top<QRCodeDialog>(), nullptr);
        EXPECT_EQ(menu->Pages.size(), pages);
        EXPECT_EQ(KeyWalk::Focused(), "Dim");
    }
    EXPECT_TRUE(clicks.empty());

    // Once it goes, the keys reach the dialog again.
    WaitTip::Hide();
    Step(10);
    EXPECT_EQ(KeyWalk::Focused(), "btnClose");
    walk.Press(KeyCode::Escape);
    Step(2);
    EXPECT_EQ(Top<QRCodeDialog>(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(HudKeysTest, TheDesktopVideoCountdownFocusesSkipAndBackSkipsWithoutAReward) {
    GameBoard* hud = StartTv("{}");
    ASSERT_NE(hud, nullptr);
    CountClicks(*hud);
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
        EXPECT_EQ(KeyWalk::Focused(), "btnSkip");
        EXPECT_EQ(walk.Reached(), Set{"btnSkip"});
        Step(30);
        walk.Press(key);
        Step(3);
        EXPECT_EQ(GameClient::DesktopAdOverlay::Video(), nullptr);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(watched);
        EXPECT_EQ(KeyWalk::Focused(), "btnUndo") << "the HUD's again";
    }
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace ScreensTest
