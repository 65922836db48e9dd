// Screen benchmarks, headless with the null renderer and the shipped screens: one whole frame of
// the busiest level while every car drives, with and without the HUD over it (goal: under
// 0.3 ms with the HUD, the HUD's share under 0.1 ms), and opening the level-complete dialog from
// `GamePassDialog::Show()` to the end of the frame that first draws it (goal: under 2 ms with
// the templates cached, the first open of the process under 10 ms; the preference save that
// the banking causes is counted apart, in `save_ms`).
//
//   build/default/bench/screens_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/booted_game.h"
#include "client/client.h"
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
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_module.h"
#include "framework/resources/res_manager.h"
#include "game/game_seams.h"
#include "screens/boot/mod_menu.h"
#include "screens/dialogs/game_pass_dialog.h"
#include "screens/hud/game_board.h"
#include "services/analytics/orbit_center.h"
#include "services/native/native_module.h"

namespace ScreensBench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The game booted as the app boots it, headless: the start scene "Menu" over the shipped
/// resources and scenes, the desktop stand-in of the app side, physics, scripted input, UI
/// events and rebuild, the draw list, the load queue and the preference save (timed apart),
/// until the HUD shows over level 1.
struct World : Bench::BootedGame {
    double saveSeconds = 0;

    World() : BootedGame(11, "screens_bench") {
        runner.app().AddToSlot(Engine::FrameSlot::SavePrefs, "Preferences", [this] {
            const auto start = Clock::now();
            Engine::Platform::SaveIfDirty();
            saveSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        });
        Boot();
    }

    bool Load(const std::string& scene) {
        auto op = Engine::SceneManager::Get().LoadScene(scene);
        runner.StepFrames(2);
        return op->succeeded();
    }
};

// One frame of the busiest level in the first second of its last replay, when every car drives;
// argument 1 with the HUD over it, 0 without (the difference is the HUD's share). Each
// iteration times 60 frames; the counter is the time per frame.
void BM_LevelFrameUnderTheHud(benchmark::State& state) {
    const LevelBench::Level& level = LevelBench::Busiest();
    if (level.scene.empty()) {
        state.SkipWithError("no level ships");
        return;
    }
    World world;
    if (!world.booted) {
        state.SkipWithError("the game does not boot");
        return;
    }
    // The boot shows the HUD; the level alone is measured without it.
    if (state.range(0) == 0) ModMenu::Ins()->Back(true);
    constexpr int kFrames = 60;
    for (auto _ : state) {
        state.PauseTiming();
        if (!world.Load(level.scene)) {
            state.SkipWithError("the level does not load");
            return;
        }
        LevelBench::DrawSolution(world.runner, *world.input, level.source);
        state.ResumeTiming();
        world.runner.StepFrames(kFrames);
    }
    state.counters["per_frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(level.scene + (state.range(0) != 0 ? " with the HUD" : " alone"));
}

// `GamePassDialog::Show()` and the frame that first draws the dialog, over the HUD on level 1.
// The dialog is closed again between iterations (untimed). The first iteration of the process
// is the first open, with the templates not yet loaded: `first_ms`, of which `first_save_ms`
// is the preference save; `save_ms` is the save's mean share of an iteration.
void BM_PassDialogOpen(benchmark::State& state) {
    World world;
    if (!world.booted) {
        state.SkipWithError("the game does not boot");
        return;
    }
    // The benchmark may run this function more than once; the first open of the process is kept.
    static double first = -1, firstSave = 0;
    double saves = 0;
    for (auto _ : state) {
        const double savedBefore = world.saveSeconds;
        const auto start = Clock::now();
        GamePassDialog::Show();
        world.runner.StepFrames(1);
        const double save = world.saveSeconds - savedBefore;
        if (first < 0) {
            first = std::chrono::duration<double>(Clock::now() - start).count();
            firstSave = save;
        }
        saves += save;
        state.PauseTiming();
        ModMenu::Ins()->Back(true);
        world.runner.StepFrames(1);
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first * 1e3;
    state.counters["first_save_ms"] = firstSave * 1e3;
    state.counters["save_ms"] = saves * 1e3 / static_cast<double>(state.iterations());
}

// The dialog opening runs first, so that its first iteration is the process's first open.
BENCHMARK(BM_PassDialogOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameUnderTheHud)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace ScreensBench

BENCHMARK_MAIN();
