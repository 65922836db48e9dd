// Board benchmarks, headless with the null renderer over the shipped game booted to the HUD on
// level 1: each board opened from its template to the end of the frame that first builds it
// (goals: the shop under 3 ms, the other boards under 1.5 ms; templates cached after the first
// open), and one idle frame with the shop open, its preview camera's pass included (goal: under
// 0.5 ms).
//
//   build/default/bench/boards_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/booted_game.h"
#include "client/client.h"
#include "client/game_module.h"
#include "engine/core/application.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/native/desktop_native_side.h"
#include "engine/native/native_side.h"
#include "engine/physics/physics.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/load_queue.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_module.h"
#include "framework/resources/res_manager.h"
#include "screens/boards/big_reward_board.h"
#include "screens/boards/double_coin_board.h"
#include "screens/boards/new_park_board.h"
#include "screens/boards/reward_board.h"
#include "screens/boot/mod_menu.h"
#include "screens/hud/game_board.h"
#include "screens/shop/personal_board.h"
#include "services/analytics/orbit_center.h"
#include "services/native/native_module.h"

namespace BoardsBench {

namespace fs = std::filesystem;

/// The start scene booted headless over the shipped data until the HUD shows over level 1, and
/// a second more for its fade-in.
struct Game : Bench::BootedGame {
    Game() : BootedGame(5, "boards_bench") {
        if (Boot()) runner.StepFrames(60);
    }
};

Game& Booted() {
    static Game game;
    return game;
}

void Open(benchmark::State& state, const std::function<void()>& show, const char* name) {
    Game& game = Booted();
    if (!game.booted) {
        state.SkipWithError("the game does not boot");
        return;
    }
    const std::size_t pages = ModMenu::Ins()->Pages.size();
    for (auto _ : state) {
        show();
        game.runner.StepFrames(1);
        state.PauseTiming();
        if (ModMenu::Ins()->Pages.size() != pages + 1) {
            state.SkipWithError("the board did not open");
            return;
        }
        ModMenu::Ins()->Back(true);
        game.runner.StepFrames(1);
        state.ResumeTiming();
    }
    state.SetLabel(name);
}

void BM_OpenKeyChest(benchmark::State& s) {
    Open(
        s, [] { RewardBoard::Show(); }, "UI/RewardBoard");
}
void BM_OpenGiftBox(benchmark::State& s) {
    Open(
        s, [] { BigRewardBoard::Show(); }, "UI/BigRewardBoard");
}
void BM_OpenDoubleCoin(benchmark::State& s) {
    Open(
        s, [] { DoubleCoinBoard::Show(25); }, "UI/DoubleCoinBoard");
}
void BM_OpenNewPark(benchmark::State& s) {
    Open(
        s, [] { NewParkBoard::Show(); }, "UI/NewParkBoard");
}
void BM_OpenShop(benchmark::State& s) {
    Open(
        s, [] { PersonalBoard::Show(); }, "UI/PersonalBoard");
}

// One frame with the shop open and settled over level 1: the HUD's page covered, the preview
// camera drawing the car into its texture, the UI camera the shop.
void BM_IdleFrameWithTheShop(benchmark::State& state) {
    Game& game = Booted();
    if (!game.booted) {
        state.SkipWithError("the game does not boot");
        return;
    }
    PersonalBoard::Show();
    game.runner.StepFrames(120);
    for (auto _ : state)
        game.runner.StepFrames(1);
    ModMenu::Ins()->Back(true);
    game.runner.StepFrames(1);
}

BENCHMARK(BM_OpenKeyChest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGiftBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDoubleCoin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNewPark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrameWithTheShop)->Unit(benchmark::kMillisecond);

}  // namespace BoardsBench

BENCHMARK_MAIN();
