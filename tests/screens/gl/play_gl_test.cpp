// The real game drawn through the OpenGL back end in a 540 x 960 window: the boot background,
// the HUD over level 1 (in Chinese and in English), its settings panel, the no-video tip, the
// level-complete dialog with its fireworks, and the busy indicator. When PARKING_SCREENSHOT_DIR
// names a folder the pictures are written there (the ones in docs/play/ and docs/level-1*.png:
// PARKING_SCREENSHOT_DIR=docs build/default/tests/parking_game_tests --gtest_filter='PlayGl.*').
//
// Without a display the test runs itself again under `xvfb-run`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_module.h"
#include "framework/prefs/user_prefs_aes.h"
#include "screens/common/common_tip.h"
#include "screens/common/wait_tip.h"
#include "screens/dialogs/game_pass_dialog.h"
#include "tests/screens/gl/game_window.h"
#include "tests/screens/play_fixture.h"
#include "tests/ui/demo_gl_window.h"

namespace ScreensTest {
namespace {

constexpr const char* kChild = "PARKING_PLAY_GL_CHILD";

bool RanUnderXvfb() {
    return UiDemoGl::RanUnderXvfb(kChild);
}

/// The game in its window, able to win level 1.
struct WindowedGame : GameWindow {
    using GameWindow::GameWindow;

    /// Solves level 1 and waits for the dialog's banner and fireworks.
    void WinLevelOne() {
        ASSERT_TRUE(Solve(1));
        ASSERT_TRUE(runner.StepUntil(
            [] { return !Engine::SceneObject::FindObjectsOfType<GamePassDialog>().empty(); }, 120));
        Seconds(2.2);
    }
};

/// How far two pictures differ: the share of sampled pixels that changed.
float Changed(const Engine::Texture2D& a, const Engine::Texture2D& b) {
    int changed = 0, n = 0;
    for (int y = 0; y < a.height(); y += 8) {
        for (int x = 0; x < a.width(); x += 8, ++n) {
            const Engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f;
        }
    }
    return n > 0 ? static_cast<float>(changed) / n : 0;
}

TEST(PlayGl, BootHudDialogAndBusyInChinese) {
    if (RanUnderXvfb()) return;
    WindowedGame g("zh");
    ASSERT_NE(g.Open(), nullptr);
    auto boot = g.Picture("play/boot-zh");
    ASSERT_TRUE(boot);
    ASSERT_NE(g.UntilHud("Level_1"), nullptr);
    auto hud = g.Picture("play/hud-zh");
    ASSERT_TRUE(hud);
    EXPECT_GT(Changed(*boot, *hud), 0.5f);  // the background gave way to the level
    g.WinLevelOne();
    auto dialog = g.Picture("play/pass-dialog-zh");
    EXPECT_GT(Changed(*hud, *dialog), 0.3f);
    g.Seconds(6);  // level 2 under the HUD again
    WaitTip::Show();
    g.Seconds(1.2);
    auto wait = g.Picture("play/wait-zh");
    WaitTip::Hide();
    EXPECT_GT(Changed(*dialog, *wait), 0.3f);
}

TEST(PlayGl, HudPanelTipAndDialogInEnglish) {
    if (RanUnderXvfb()) return;
    WindowedGame g("en");
    ASSERT_NE(g.Open(), nullptr);
    GameBoard* hud = g.UntilHud("Level_1");
    ASSERT_NE(hud, nullptr);
    auto plain = g.Picture("play/hud-en");
    g.Picture("level-1");
    g.Click(*hud->btnSetting);
    g.Seconds(0.8);
    auto panel = g.Picture("play/hud-settings-en");
    EXPECT_GT(Changed(*plain, *panel), 0.005f);
    g.Click(*hud->btnSetting);
    g.Seconds(0.8);
    g.Click(*hud->btnTips);
    g.Seconds(0.4);
    auto tip = g.Picture("play/tip-en");
    EXPECT_GT(Changed(*plain, *tip), 0.01f);
    g.Seconds(2);
    g.WinLevelOne();
    g.Picture("play/pass-dialog-en");
    g.Picture("level-1-won");
}

}  // namespace
}  // namespace ScreensTest
