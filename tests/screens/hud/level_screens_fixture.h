// The screens around a level, headless at 1/60 s: the shipped resources, levels and text tables
// (English), a UI root that survives level loads with the boot stack, the tip layer, the event
// system, the effect and audio managers, the client started over the recording Java side, and the
// seams joined as the game joins them. Helpers click a widget where it is on the screen, through
// the scripted pointer and the real event system.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/resources/res_manager.h"
#include "game/client_link.h"
#include "game/fx/effect_manager.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "screens/audio/audio_link.h"
#include "screens/boot/mod_menu.h"
#include "screens/boot/mod_tip.h"
#include "screens/common/common_tip.h"
#include "screens/dialogs/game_pass_dialog.h"
#include "screens/hud/game_board.h"
#include "screens/screen_seams.h"
#include "screens/screens_link.h"
#include "tests/services/support/native_fixture.h"
#include "tools/level/level_play.h"

namespace ScreensTest {

class LevelScreens : public NativeTest::NativeFixture {
protected:
    LevelScreens() {
        Engine::UI::UISystem::ResetState();
        Engine::Input::Reset();
        fake->Return("jisVideoAdsReady", false);
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped_);
        Engine::SceneManager::Get().SetSceneFolder("assets/Scenes");
        input = LevelTool::InstallHeadless(*runner_, 1080, 1920);
        Engine::UI::Install(runner_->app());
        Engine::UI::InstallDefaultFonts();
        ZPlugin::Localization::Localization::Init(ZPlugin::Localization::LanguageEnum::en);
        for (const char* table : {"QuillText", "ScriptText", "UIPrefabText"})
            ZPlugin::Localization::LocalizedDict::Load(table);

        root = Engine::SceneObject::Create("UIRoot");
        Engine::DontDestroyOnLoad(*root);
        Engine::SceneObject::Create("EventSystem", root->transform())
            ->AddComponent<Engine::UI::EventSystem>();
        Engine::SceneObject::Create("EffectManager", root->transform())
            ->AddComponent<FX::EffectManager>();
        Screens::CreateAudioManager(&root->transform());
        Engine::SceneObject* canvas =
            Engine::SceneObject::Create("Canvas", root->transform(), true);
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        canvas->AddComponent<Engine::UI::GraphicRaycaster>();
        menu = Layer(*canvas, "ModMenu", 0)->AddComponent<ModMenu>();
        // The stack without its boot: this fixture starts the client itself.
        menu->SetEnabled(false);
        tips = Layer(*canvas, "ModTip", 1000)->AddComponent<ModTip>();

        Game::LinkClient();
        Screens::LinkAudio();
        Screens::LinkScreens();
        Screens::ScreenSeams::Reset();
        GameBoard::isOthersOpen = false;
        GamePassDialog::tempCoin = 0;
    }
    ~LevelScreens() override {
        runner_.reset();
        Screens::ScreenSeams::Reset();
        Game::GameSeams::Reset();
        ZPlugin::Localization::LocalizedDict::UnLoad();
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Engine::Input::Reset();
    }

    /// The client started with `config` as the app side's configuration layer, and level 1
    /// loaded under the screens.
    GameClient::Client* Start(const std::string& config = "{}") {
        client = Boot(R"({"Config":)" + config + "}");
        Load(1);
        return client;
    }
    /// Loads a shipped level and lets it start.
    Game::GameManager* Load(int level) {
        Engine::SceneManager::Get().LoadScene("Level_" + std::to_string(level));
        Step(2);
        return Game::GameManager::Ins();
    }
    /// The HUD opened as the boot opens it.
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
        input->PointerDown(ScreenPoint(widget));
        input->NextFrame().PointerUp();
        input->NextFrame();
        Step(frames);
    }
    static Engine::Vector2 ScreenPoint(Engine::Component& widget) {
        const auto corners =
            Engine::UI::RectLayout::WorldCorners(*widget.sceneObject().rectTransform());
        const Engine::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
        return Engine::UI::RectLayout::WorldToScreenPoint(nullptr, mid);
    }
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

    /// The text of the tip on the tip layer, empty when none shows.
    static std::string TipText() {
        CommonTip* tip = CommonTip::Ins();
        if (tip == nullptr || !tip->sceneObject().activeInHierarchy() || !tip->Content) return {};
        return tip->Content->text();
    }

    Engine::ScriptedInput* input = nullptr;
    Engine::SceneObject* root = nullptr;
    ModMenu* menu = nullptr;
    ModTip* tips = nullptr;
    GameClient::Client* client = nullptr;

private:
    static Engine::SceneObject* Layer(Engine::SceneObject& canvas, const std::string& name,
                                      int order) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name, canvas.transform(), true);
        Engine::RectTransform& rt = *o->rectTransform();
        rt.anchorMin = Engine::Vector2(0, 0);
        rt.anchorMax = Engine::Vector2(1, 1);
        rt.sizeDelta = Engine::Vector2(0, 0);
        auto* c = o->AddComponent<Engine::UI::Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = order;
        o->AddComponent<Engine::UI::GraphicRaycaster>();
        return o;
    }

    Engine::AssetStore shipped_{"assets/Resources"};
};

}  // namespace ScreensTest
