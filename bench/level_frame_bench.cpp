// Level benchmarks on the shipped levels, headless: the cost of one frame of the busiest level
// while all its cars drive their roads (goal: under 0.3 ms), the cost of loading a level scene
// (goal: under 20 ms), and the peak memory of the process after a headless level run.
//
//   build/default/bench/level_frame_bench
//
// The busiest level is the one with the most cars, then obstacles and props. Its solution is
// drawn through the real input loop, one vertex per frame; the frames timed are those of the
// last replay, when every car drives at once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/busiest_level.h"
#include "engine/core/application.h"
#include "engine/core/random/random_stream.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/load_queue.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "framework/resources/res_manager.h"
#include "game/cars/car_base.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "tools/level/level_source.h"

namespace LevelBench {

namespace fs = std::filesystem;

/// A headless frame like the game's: physics, scripted input, rendering into the null back end
/// and the load queue, the shipped
/// resources and scenes, a scratch data folder.
struct Frame {
    Engine::AssetStore store{(Root() / "assets/Resources").string()};
    Engine::HeadlessRunner runner{1.0 / 60.0};
    Engine::ScriptedInput* input = nullptr;
    int wins = 0;

    Frame() {
        Engine::Random::SeedAll(11);
        Engine::DataPaths::SetPersistentDataPath(fs::temp_directory_path() / "level_frame_bench");
        ZPlugin::Update::ResManager::UseBuiltInStore(&store);
        Engine::Screen::SetSize(1080, 1920);
        Engine::Physics::Install(runner.app());
        Engine::Input::Install(runner.app());
        // The draw list is built every frame, for the null back end.
        Engine::Graphics::Install(runner.app());
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "LoadQueue",
                               [] { Engine::LoadQueue::Main().Poll(); });
        input = Engine::Input::SetScripted();
        Game::GameSeams::Reset();
        Game::GameSeams::ShowGamePassDialog = [this] { ++wins; };
        Engine::SceneManager::Get().SetSceneFolder(Root() / "assets/Scenes");
    }
    ~Frame() {
        Engine::SceneManager::Get().SetSceneFolder({});
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Game::GameSeams::Reset();
        Engine::Input::Reset();
    }

    bool Load(const std::string& scene) {
        auto op = Engine::SceneManager::Get().LoadScene(scene);
        runner.StepFrames(1);
        return op->succeeded();
    }

    /// Draws every road of the solution, one vertex per frame.
    void Draw(const LevelTool::LevelSource& level) { DrawSolution(runner, *input, level); }
};

// Times 60 frames of the busiest level per iteration; `setUp` runs untimed after each load.
// The counter is the time per frame.
template <class SetUp>
void TimeLevelFrames(benchmark::State& state, SetUp setUp) {
    const Level& level = Busiest();
    if (level.scene.empty()) {
        state.SkipWithError("no level ships");
        return;
    }
    Frame frame;
    constexpr int kFrames = 60;
    for (auto _ : state) {
        state.PauseTiming();
        if (!frame.Load(level.scene)) {
            state.SkipWithError("the level does not load");
            return;
        }
        setUp(frame);
        state.ResumeTiming();
        frame.runner.StepFrames(kFrames);
    }
    state.counters["cars"] = static_cast<double>(level.source.cars.size());
    state.counters["per_frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(level.scene);
}

// One frame of the busiest level while `range(0)` of its cars drive (the first roads of the
// solution drawn; the rest stay parked): the first second of the last replay. With every road
// drawn, every car drives; with none, the frames are those of the board at rest.
void BM_BusiestLevelFrame(benchmark::State& state) {
    LevelTool::LevelSource drawn = Busiest().source;
    drawn.solution.resize(
        std::min<std::size_t>(static_cast<std::size_t>(state.range(0)), drawn.solution.size()));
    TimeLevelFrames(state, [&](Frame& frame) { frame.Draw(drawn); });
    state.counters["driving"] = static_cast<double>(drawn.solution.size());
}

// The busiest level at rest once it has settled: its first second goes by untimed (colliders
// made, obstacles settling), then the next 60 frames are timed with every car parked.
void BM_ParkedLevelFrame(benchmark::State& state) {
    TimeLevelFrames(state, [](Frame& frame) { frame.runner.StepFrames(60); });
}
BENCHMARK(BM_ParkedLevelFrame)->Unit(benchmark::kMillisecond);

// Loading the busiest level's scene: read, build, swap in, and the first frame's starts.
void BM_LevelLoad(benchmark::State& state) {
    const Level& level = Busiest();
    if (level.scene.empty()) {
        state.SkipWithError("no level ships");
        return;
    }
    Frame frame;
    for (auto _ : state) {
        if (!frame.Load(level.scene)) {
            state.SkipWithError("the level does not load");
            return;
        }
        frame.runner.StepFrames(1);
    }
    state.SetLabel(level.scene);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

// A whole headless run of the busiest level (load, every road drawn, replay to the win), then
// the peak resident memory of the process so far.
void BM_LevelRunPeakMemory(benchmark::State& state) {
    const Level& level = Busiest();
    if (level.scene.empty()) {
        state.SkipWithError("no level ships");
        return;
    }
    for (auto _ : state) {
        Frame frame;
        if (!frame.Load(level.scene)) {
            state.SkipWithError("the level does not load");
            return;
        }
        frame.Draw(level.source);
        frame.runner.StepFrames(600);
        state.counters["won"] = frame.wins;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetLabel(level.scene);
}
BENCHMARK(BM_LevelRunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up: a whole `parking --headless --level 30 --frames 1` process, from spawn to exit (the
// program beside this one's folder, build/<preset>/app/parking), in wall time. Counters: the
// page faults of one run (`page_faults`) and the shared objects the loader maps before `main`
// (`shared_objects`, as the loader lists them when asked to trace, without running the program).
void BM_StartUp(benchmark::State& state) {
    const fs::path exe =
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "parking";
    if (!fs::exists(exe)) {
        state.SkipWithError("app/parking is not built");
        return;
    }
    // A scratch data folder, never the player's.
    const std::string dataVar =
        "PARKING_DATA_DIR=" + (fs::temp_directory_path() / "level_frame_bench_start").string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 17) != "PARKING_DATA_DIR=") env.push_back(*e);
    env.push_back(const_cast<char*>(dataVar.c_str()));
    env.push_back(nullptr);
    const std::string program = exe.string();
    char* argv[] = {const_cast<char*>(program.c_str()),
                    const_cast<char*>("--headless"),
                    const_cast<char*>("--level"),
                    const_cast<char*>("30"),
                    const_cast<char*>("--frames"),
                    const_cast<char*>("1"),
                    nullptr};

    // The loader's list: one line per shared object.
    int lines = 0;
    {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        std::vector<char*> traceEnv(env.begin(), env.end() - 1);
        char trace[] = "LD_TRACE_LOADED_OBJECTS=1";
        traceEnv.push_back(trace);
        traceEnv.push_back(nullptr);
        posix_spawn_file_actions_t toPipe;
        posix_spawn_file_actions_init(&toPipe);
        posix_spawn_file_actions_adddup2(&toPipe, out[1], 1);
        posix_spawn_file_actions_addclose(&toPipe, out[0]);
        pid_t pid = 0;
        const bool spawned =
            posix_spawn(&pid, argv[0], &toPipe, nullptr, argv, traceEnv.data()) == 0;
        posix_spawn_file_actions_destroy(&toPipe);
        close(out[1]);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            lines += static_cast<int>(std::count(buffer, buffer + n, '\n'));
        close(out[0]);
        if (spawned) waitpid(pid, nullptr, 0);
    }

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    long faults = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv, env.data()) != 0) {
            state.SkipWithError("spawn failed");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("parking failed");
            break;
        }
        faults = usage.ru_minflt + usage.ru_majflt;
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["page_faults"] = static_cast<double>(faults);
    state.counters["shared_objects"] = lines;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace LevelBench

// The frame rows, one per number of driving cars: none, one, a few, then every car.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const int cars = static_cast<int>(LevelBench::Busiest().source.solution.size());
    std::vector<int> rows = {0, 1, 2, 4, 8, cars};
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto* frame =
        benchmark::RegisterBenchmark("BM_BusiestLevelFrame", LevelBench::BM_BusiestLevelFrame)
            ->Unit(benchmark::kMillisecond);
    for (int n : rows)
        if (n <= cars) frame->Arg(n);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
