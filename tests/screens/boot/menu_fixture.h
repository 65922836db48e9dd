// The shipped game started as the app starts it: the start scene "Menu" over the shipped
// resources and scenes, headless at 1/60 s, with the UI in the frame, the desktop stand-in of the
// app side, a fresh data folder, a fake wall clock and the log recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/client.h"
#include "client/game_module.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/core/scene.h"
#include "engine/native/desktop_native_side.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/system_language.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_module.h"
#include "framework/localization/localized_dict.h"
#include "screens/boot/mod_menu.h"
#include "services/analytics/orbit_center.h"
#include "services/native/native_module.h"
#include "tests/game/game_fixture.h"

namespace ScreensTest {

struct MenuGame : Game::Testing::Harness {
    Engine::AssetStore shipped{"assets/Resources"};
    std::shared_ptr<Engine::DesktopNativeSide> native = std::make_shared<Engine::DesktopNativeSide>(
        std::string(Engine::DataPaths::kApplicationId), Engine::DesktopNativeSettings{});
    /// 2027-01-01 00:00:00 UTC.
    Engine::ManualWallClock clock{1798761600000};

    explicit MenuGame(int screenW = 1080, int screenH = 1920) : Harness(screenW, screenH) {
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        Engine::SceneManager::Get().SetSceneFolder("assets/Scenes");
        Engine::UI::UISystem::ResetState();
        Engine::UI::Install(runner.app());
        GameClient::NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        Engine::NativeSide::Install(native);
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { native->Tick(); });
        Engine::WallClock::SetCurrent(&clock);
        Engine::SetSystemLanguage(Engine::SystemLanguage::ChineseSimplified);
        ModMenu::passUpdateTime = 0;
        ModMenu::developerLevel = 0;
    }
    ~MenuGame() {
        Engine::SceneManager::Get().SetSceneFolder({});
        if (GameClient::Client* c = GameClient::Client::Ins()) c->Destroy();
        Frames(1);
        Engine::NativeSide::Install(nullptr);
        GameClient::NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        Engine::WallClock::SetCurrent(nullptr);
        Engine::SetSystemLanguage(std::nullopt);
        ModMenu::passUpdateTime = 0;
    }

    /// Loads "Menu" and runs its first frame (the boot's start-up).
    ModMenu* Open() {
        auto op = Engine::SceneManager::Get().LoadScene("Menu");
        EXPECT_TRUE(op->error().empty()) << op->error();
        Frames(2);
        return ModMenu::Ins();
    }
    /// Frames until the client has started and the level scene is loaded.
    bool UntilLevel(const std::string& scene, int maxFrames = 600) {
        return runner.StepUntil([&] { return ActiveScene() == scene; }, maxFrames);
    }
    static std::string ActiveScene() { return Engine::SceneManager::GetActiveScene().name(); }
    /// Live components of type T.
    template <class T>
    static int Count() {
        return static_cast<int>(Engine::SceneObject::FindObjectsOfType<T>().size());
    }
    /// Every error line logged so far, one a line.
    std::string ErrorsText() const {
        std::string all;
        for (const std::string& e : rec.errors)
            all += e + "\n";
        return all;
    }
    /// The error lines but the analytics client's: the desktop build sets no service address,
    /// so its uploads wait, logged.
    std::string UnexpectedErrors() const {
        std::string all;
        for (const std::string& e : rec.errors)
            if (e != "[OrbitCenter] Report failed: No service address") all += e + "\n";
        return all;
    }
    static GameClient::GameModule* Game() {
        GameClient::Client* c = GameClient::Client::Ins();
        return c != nullptr ? c->Game : nullptr;
    }
};

}  // namespace ScreensTest
