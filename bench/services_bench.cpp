// Platform services benchmarks, headless:
// - one bridge operation with a callback as the bridge itself costs it: the name asked through
//   "getFunc", the call of the desktop stand-in, the answer handed to the proxy, queued and
//   drained (the frames that run the callback are not counted); goal under 10 us, and no
//   allocation growth over 1,000 calls.
// - opening the rewarded-video ad from its template to its first rebuilt frame (it appears in the
//   middle of play, so it costs one frame): the instance on its canvas, then the UI rebuild that
//   lays it out and builds its meshes, with the game's font; goal under 3 ms.
//
//   build/default/bench/services_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "client/client.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/native/desktop_native_side.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_module.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/resources/res_manager.h"
#include "services/ads/desktop_ad_overlay.h"
#include "services/native/native_module.h"
#include "services/service_modules.h"

namespace ServicesBench {

namespace fs = std::filesystem;

/// The client started over the desktop stand-in with its default settings.
struct World {
    fs::path folder = fs::temp_directory_path() / ("services_bench_" + std::to_string(::getpid()));
    Engine::Log::Capture quiet;
    std::unique_ptr<Engine::PreferenceStore> prefs;
    Engine::HeadlessRunner runner;
    std::shared_ptr<Engine::DesktopNativeSide> side = std::make_shared<Engine::DesktopNativeSide>(
        std::string(Engine::DataPaths::kApplicationId), Engine::DesktopNativeSettings{});

    World() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::DataPaths::SetPersistentDataPath(folder / "data");
        prefs = std::make_unique<Engine::PreferenceStore>(folder / "prefs.json");
        ZPlugin::Security::UserPrefsAES::UseStore(prefs.get());
        GameClient::NativeModule::ResetForTests();
        Engine::NativeSide::Install(side);
        Services::LinkPlatformModules();
        GameClient::Client* client = GameClient::Client::Create();
        if (client != nullptr) client->Init({});
        for (int i = 0; i < 10 && !GameClient::Client::IsInited(); ++i) {
            side->Tick();
            runner.Step();
        }
    }
    ~World() {
        if (GameClient::Client* c = GameClient::Client::Ins()) c->Destroy();
        runner.Step();
        Engine::NativeSide::Install(nullptr);
        GameClient::NativeModule::ResetForTests();
        ZPlugin::Security::UserPrefsAES::UseStore(nullptr);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

void BridgeOperationWithCallback(benchmark::State& state) {
    World world;
    GameClient::Client* client = GameClient::Client::Ins();
    if (client == nullptr || !GameClient::Client::IsInited()) {
        state.SkipWithError("the client did not start");
        return;
    }
    GameClient::NativeModule& native = *client->Native;
    long answered = 0;
    auto cb = [&answered](ZPlugin::Data::Json::JObjectPtr) { ++answered; };
    long calls = 0;
    long allocationsAt100 = 0;
    long allocationsAt1100 = 0;
    long allocationsAt2100 = 0;
    for (auto _ : state) {
        native.ConnectSNS("Facebook", cb);
        world.side->Tick();  // the stand-in hands the answer to the proxy
        native.nativeDelegate->Drain();
        ++calls;
        if (calls == 100) allocationsAt100 = Bench::Allocations();
        if (calls == 1100) allocationsAt1100 = Bench::Allocations();
        if (calls == 2100) allocationsAt2100 = Bench::Allocations();
        state.PauseTiming();
        world.runner.Step();  // the frame that runs the callback
        state.ResumeTiming();
    }
    // Allocations per call over two windows of 1,000 calls: equal when nothing grows.
    if (calls >= 2100) {
        state.counters["allocs_per_call_first_1000"] =
            static_cast<double>(allocationsAt1100 - allocationsAt100) / 1000.0;
        state.counters["allocs_per_call_next_1000"] =
            static_cast<double>(allocationsAt2100 - allocationsAt1100) / 1000.0;
    }
    state.counters["answered"] = static_cast<double>(answered);
}
BENCHMARK(BridgeOperationWithCallback)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void OpenRewardedVideoOverlay(benchmark::State& state) {
    World world;
    Engine::AssetStore store{std::string(PARKING_SOURCE_DIR) + "/assets/Resources"};
    ZPlugin::Update::ResManager::UseBuiltInStore(&store);
    Engine::UI::Install(world.runner.app());
    if (!Engine::UI::InstallDefaultFonts()) {
        state.SkipWithError("the game's font is missing");
        return;
    }
    auto openAndClose = [&world](bool timed, benchmark::State* s) {
        GameClient::DesktopAdVideo* video = GameClient::DesktopAdOverlay::OpenVideo(5, nullptr);
        Engine::UI::UISystem::Rebuild();
        if (timed) s->PauseTiming();
        if (video != nullptr) video->Skip();
        world.runner.Step();
        if (timed) s->ResumeTiming();
        return video != nullptr;
    };
    // The template's first load and the canvas are made once, as in the game.
    if (!openAndClose(false, nullptr)) {
        state.SkipWithError("the video's template is missing");
        return;
    }
    for (auto _ : state)
        openAndClose(true, &state);
    ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
}
BENCHMARK(OpenRewardedVideoOverlay)->Unit(benchmark::kMillisecond);

}  // namespace ServicesBench

BENCHMARK_MAIN();
