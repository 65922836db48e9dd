// Levels 1 to 3 played through the real screens: the boot to the HUD, wins with the
// level-complete dialog banking the run and loading the next level, the HUD's undo, its settings
// panel and sound button, and the hint button's tip when no video is ready.
#include <gtest/gtest.h>

#include "client/l_string.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_util.h"
#include "screens/audio/audio_manager.h"
#include "screens/audio/audio_player.h"
#include "screens/boot/mod_tip.h"
#include "screens/common/common_tip.h"
#include "screens/dialogs/game_pass_dialog.h"
#include "tests/screens/play_fixture.h"

namespace ScreensTest {
namespace {

TEST(Play, LevelsOneToThreeThroughTheScreens) {
    PlayedGame g;
    g.NoVideoReady();
    GameBoard* hud = g.Start(1);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->txtLevel->text(), "Level:1");
    GameClient::GameModule* game = MenuGame::Game();
    const int coins = game->Coin();

    // Level 1: won; the dialog shows over the HUD, banks the run and loads level 2.
    ASSERT_TRUE(g.Solve(1));
    ASSERT_TRUE(g.runner.StepUntil(
        [] { return !Engine::SceneObject::FindObjectsOfType<GamePassDialog>().empty(); }, 120));
    EXPECT_EQ(ModMenu::Ins()->Pages.size(), 1u);  // overlaid on the HUD's page
    hud = g.UntilHud("Level_2");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(Engine::SceneObject::FindObjectsOfType<GamePassDialog>().empty());
    EXPECT_EQ(game->Level(), 2);
    EXPECT_GT(game->Coin(), coins);
    EXPECT_EQ(hud->txtLevel->text(), "Level:2");

    // Level 2: a road drawn, undone with the HUD's button, then the level won; its key banked.
    const int keys = game->Key();
    ASSERT_FALSE(g.Solve(2, 1));
    Game::GameManager* gm = Game::GameManager::Ins();
    ASSERT_NE(gm, nullptr);
    g.Click(*hud->btnUndo);
    g.Seconds(1);
    for (const auto& car : gm->carBases)
        EXPECT_EQ(car->state, Game::Car::CarState::Init) << car->name();
    ASSERT_TRUE(g.Solve(2));
    hud = g.UntilHud("Level_3");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(game->Key(), keys + 1);

    // Level 3: the settings panel, the sound off and on again, the hint's tip, then the win.
    g.Click(*hud->btnSetting);
    g.Seconds(1);
    EXPECT_TRUE(GameBoard::isOthersOpen);
    AudioManager* audio = AudioManager::Ins();
    ASSERT_NE(audio, nullptr);
    g.Click(*hud->btnSetting1);
    EXPECT_TRUE(GameBoard::isNoSound());
    EXPECT_FLOAT_EQ(audio->SfxPlayer->Vol(), 0);
    g.Click(*hud->btnSetting1);
    EXPECT_FALSE(GameBoard::isNoSound());
    EXPECT_FLOAT_EQ(audio->SfxPlayer->Vol(), 1);
    g.Click(*hud->btnSetting);  // the panel back in
    g.Seconds(1);
    g.Click(*hud->btnTips);
    CommonTip* tip = CommonTip::Ins();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->sceneObject().activeInHierarchy());
    EXPECT_EQ(&tip->transform().parent()->sceneObject(), &ModTip::Ins()->sceneObject());
    EXPECT_EQ(tip->Content->text(), ZPlugin::Localization::LocalizedUtil::T(
                                        GameClient::LString::UI_GAMEMODULE_ADSSHOW_NOREADY));
    g.Seconds(2.5);
    ASSERT_TRUE(g.Solve(3));
    ASSERT_NE(g.UntilHud("Level_4"), nullptr);
    EXPECT_EQ(game->Level(), 4);
    EXPECT_EQ(g.UnexpectedErrors(), "");
}

}  // namespace
}  // namespace ScreensTest
