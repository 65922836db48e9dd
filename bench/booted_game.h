// The shipped game booted as the app boots it, headless, for the screen benchmarks: the start
// scene "Menu" over the shipped resources and scenes in a fresh data folder, the desktop stand-in
// of the app side, physics, scripted input, UI events and rebuild, the draw list for the null back
// end and the load queue. `Boot()` loads "Menu" and waits for the HUD over level 1; a benchmark
// adds its own frame slots before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/busiest_level.h"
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
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_module.h"
#include "framework/resources/res_manager.h"
#include "game/game_seams.h"
#include "screens/hud/game_board.h"
#include "services/analytics/orbit_center.h"
#include "services/native/native_module.h"

namespace Bench {

struct BootedGame {
    Engine::AssetStore store{(LevelBench::Root() / "assets/Resources").string()};
    Engine::HeadlessRunner runner{1.0 / 60.0};
    Engine::ScriptedInput* input = nullptr;
    std::shared_ptr<Engine::DesktopNativeSide> native = std::make_shared<Engine::DesktopNativeSide>(
        std::string(Engine::DataPaths::kApplicationId), Engine::DesktopNativeSettings{});
    bool booted = false;

    /// The world, not yet booted; `dataFolder` names its fresh folder under the temp folder.
    BootedGame(std::uint64_t seed, const std::string& dataFolder) {
        Engine::Random::SeedAll(seed);
        const std::filesystem::path data = std::filesystem::temp_directory_path() / dataFolder;
        std::filesystem::remove_all(data);
        Engine::DataPaths::SetPersistentDataPath(data);
        ZPlugin::Update::ResManager::UseBuiltInStore(&store);
        Engine::Screen::SetSize(1080, 1920);
        Engine::UI::UISystem::ResetState();
        Engine::Physics::Install(runner.app());
        Engine::Input::Install(runner.app());
        Engine::UI::Install(runner.app());
        Engine::UI::InstallDefaultFonts();
        Engine::Graphics::Install(runner.app());
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "LoadQueue",
                               [] { Engine::LoadQueue::Main().Poll(); });
        GameClient::NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        Engine::NativeSide::Install(native);
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { native->Tick(); });
        input = Engine::Input::SetScripted();
        Game::GameSeams::Reset();
        Engine::SceneManager::Get().SetSceneFolder(LevelBench::Root() / "assets/Scenes");
    }
    ~BootedGame() {
        if (GameClient::Client* client = GameClient::Client::Ins()) client->Destroy();
        runner.StepFrames(1);
        Engine::NativeSide::Install(nullptr);
        GameClient::NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        Engine::SceneManager::Get().SetSceneFolder({});
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Game::GameSeams::Reset();
        Engine::Input::Reset();
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    /// Loads the start scene; true once the HUD shows (within 20 s of frames).
    bool Boot() {
        Engine::SceneManager::Get().LoadScene("Menu");
        booted = runner.StepUntil(
            [] { return !Engine::SceneObject::FindObjectsOfType<GameBoard>().empty(); }, 1200);
        return booted;
    }
};

}  // namespace Bench
