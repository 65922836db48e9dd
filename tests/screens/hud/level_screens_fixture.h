// The screens around a level, headless at 1/60 s: the shipped start scene "Menu" booted over the
// shipped resources, levels and tables (English), a fake wall clock, and the client started over
// the recording Java side, whose answers the tests script. Helpers click a widget at its place on
// the screen, through the scripted pointer and the real event system.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/resources/res_manager.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "screens/boot/mod_menu.h"
#include "screens/common/common_tip.h"
#include "screens/dialogs/game_pass_dialog.h"
#include "screens/hud/game_board.h"
#include "screens/screen_seams.h"
#include "services/analytics/orbit_center.h"
#include "tests/screens/play_fixture.h"
#include "tests/services/support/native_fixture.h"
#include "tools/level/level_play.h"

namespace ScreensTest {

class LevelScreens : public NativeTest::NativeFixture {
protected:
    LevelScreens() {
        Engine::UI::UISystem::ResetState();
        Engine::Input::Reset();
        fake->Return("jisVideoAdsReady", false);
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped_);
        Engine::SceneManager::Get().SetSceneFolder("assets/Scenes");
        input = LevelTool::InstallHeadless(*runner_, 1080, 1920);
        Engine::UI::Install(runner_->app());
        Engine::UI::InstallDefaultFonts();
        Engine::WallClock::SetCurrent(&clock_);
        ZPlugin::Security::UserPrefsAES::SetString("lang", "en");
        ModMenu::passUpdateTime = 0;
        ModMenu::developerLevel = 0;
        Screens::ScreenSeams::Reset();
        GameBoard::isOthersOpen = false;
        GamePassDialog::tempCoin = 0;
    }
    ~LevelScreens() override {
        runner_.reset();
        Screens::ScreenSeams::Reset();
        Game::GameSeams::Reset();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        Engine::WallClock::SetCurrent(nullptr);
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Engine::Input::Reset();
        ModMenu::passUpdateTime = 0;
    }

    /// Boots "Menu" as the app does, the app side's "init" answering `config` as its
    /// configuration layer, and waits for the HUD over level 1 (and its fade-in).
    GameBoard* Start(const std::string& config = "{}") {
        Engine::SceneManager::Get().LoadScene("Menu");
        Step(2);
        if (!runner_->StepUntil([this] { return !fake->CallsOf("jinit").empty(); }, 10))
            return nullptr;
        fake->Answer(InitId(), R"({"Config":)" + config + "}");
        if (!runner_->StepUntil([] { return GameClient::Client::IsInited(); }, 30)) return nullptr;
        client = GameClient::Client::Ins();
        menu = ModMenu::Ins();
        if (!runner_->StepUntil([this] { return Top<GameBoard>() != nullptr; }, 600))
            return nullptr;
        Seconds(0.6);
        return Top<GameBoard>();
    }
    /// Loads a shipped level and lets it start.
    Game::GameManager* Load(int level) {
        Engine::SceneManager::Get().LoadScene("Level_" + std::to_string(level));
        Step(2);
        return Game::GameManager::Ins();
    }
    /// The HUD opened again, as the boot opens it.
    GameBoard* ShowHud() {
        GameBoard::Show();
        Step();
        return Top<GameBoard>();
    }
    /// The screen of type T on the top page of the boot stack, or null.
    template <class T>
    T* Top() {
        if (menu->Pages.empty()) return nullptr;
        for (const auto& group : menu->Pages.back()->Groups)
            for (const auto& item : group->Items)
                if (Engine::SceneObject* o = item.Instance.Get())
                    if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// A press and release at the middle of a widget on the screen, then `frames` frames.
    void Click(Engine::Component& widget, int frames = 2) {
        input->PointerDown(PlayedGame::ScreenCentre(widget));
        input->NextFrame().PointerUp();
        input->NextFrame();
        Step(frames);
    }
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

    /// The text of the tip on the tip layer, empty when none shows.
    static std::string TipText() {
        CommonTip* tip = CommonTip::Ins();
        if (tip == nullptr || !tip->sceneObject().activeInHierarchy() || !tip->Content) return {};
        return tip->Content->text();
    }

    Engine::ScriptedInput* input = nullptr;
    ModMenu* menu = nullptr;
    GameClient::Client* client = nullptr;

private:
    Engine::AssetStore shipped_{"assets/Resources"};
    /// 2027-01-01 00:00:00 UTC.
    Engine::ManualWallClock clock_{1798761600000};
};

}  // namespace ScreensTest
