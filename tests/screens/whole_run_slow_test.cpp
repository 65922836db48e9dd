// Every shipped level in order through the real screens, each won by its solution: the
// level-complete dialog banks it, stores the next level and loads it under the HUD. After the
// last level the run goes on at level 1: with all 200 shipped, with the replay count up and the
// HUD showing "Level:201"; before that, the stored next level has no scene yet and level 1 loads
// in its place.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/double_coin_board.h"
#include "screens/boards/new_park_board.h"
#include "screens/boards/reward_board.h"
#include "tests/screens/play_fixture.h"

namespace ScreensTest {
namespace {

// The not-now button of the board on top of the boot stack, or null when no board is there.
Engine::UI::Button* BoardNotNow() {
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr || menu->Pages.empty() || menu->Pages.back()->Groups.empty())
        return nullptr;
    for (const ZUI::UIItem& item : menu->Pages.back()->Groups.back()->Items) {
        Engine::SceneObject* o = item.Instance.Get();
        if (o == nullptr) continue;
        if (auto* b = o->GetComponent<RewardBoard>()) return b->btnNotNow.Get();
        if (auto* b = o->GetComponent<BigRewardBoard>()) return b->btnNotNow.Get();
        if (auto* b = o->GetComponent<DoubleCoinBoard>()) return b->btnNotNow.Get();
        if (auto* b = o->GetComponent<NewParkBoard>()) return b->btnNotNow.Get();
    }
    return nullptr;
}

// Waits for `scene` under the HUD, closing each board that opens after the pass by its not-now
// once it has grown in.
GameBoard* UntilHudThroughBoards(PlayedGame& g, const std::string& scene) {
    if (!g.UntilLevel(scene, 1200)) return nullptr;
    g.Seconds(2);
    for (Engine::UI::Button* notNow = BoardNotNow(); notNow != nullptr; notNow = BoardNotNow()) {
        g.Seconds(7);
        g.Click(*notNow);
        g.Seconds(0.5);
    }
    return g.UntilHud(scene);
}

TEST(WholeRun, EveryShippedLevelInOrderThroughTheScreens) {
    int shipped = 0;
    while (shipped < GameClient::GameModule::LEVEL_MAX &&
           Engine::SceneManager::Get().CanLoad("Level_" + std::to_string(shipped + 1)))
        ++shipped;
    ASSERT_GE(shipped, 3);

    PlayedGame g;
    g.NoVideoReady();
    GameBoard* hud = g.Start(1);
    ASSERT_NE(hud, nullptr);
    GameClient::GameModule* game = MenuGame::Game();
    for (int level = 1; level <= shipped; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(game->Level(), level);
        ASSERT_TRUE(g.Solve(level));
        const bool last = level == shipped;
        hud = UntilHudThroughBoards(g, last ? "Level_1" : "Level_" + std::to_string(level + 1));
        ASSERT_NE(hud, nullptr);
    }
    if (shipped == GameClient::GameModule::LEVEL_MAX) {
        EXPECT_EQ(game->Level(), 1);
        EXPECT_EQ(game->RePlayNum(), 1);
        EXPECT_EQ(hud->txtLevel->text(), "Level:201");
        EXPECT_EQ(g.UnexpectedErrors(), "");
    } else {
        EXPECT_EQ(game->Level(), shipped + 1);
        const std::string missing = "Level_" + std::to_string(shipped + 1);
        const std::string errors = g.UnexpectedErrors();
        EXPECT_NE(errors.find(missing), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace ScreensTest
