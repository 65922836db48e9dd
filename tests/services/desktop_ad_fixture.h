// Level 1 over the shipped resources with the game started on the desktop stand-in and the ad
// overlays installed, as the app has them, in Chinese; tips recorded. Shared by the overlays'
// headless and GL tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "engine/native/desktop_native_side.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "game/client_link.h"
#include "services/ads/ads_module.h"
#include "services/ads/desktop_ad_overlay.h"
#include "services/analytics/orbit_center.h"
#include "services/native/native_module.h"
#include "services/service_modules.h"
#include "tests/game/game_fixture.h"

namespace GameClient::Testing {

struct AdPlay : Game::Testing::Harness {
    Engine::AssetStore shipped{"assets/Resources"};
    std::shared_ptr<Engine::DesktopNativeSide> native;
    std::vector<std::string> tips;
    int rewards = 0;

    explicit AdPlay(Engine::DesktopNativeSettings settings = {}, int width = 1080,
                    int height = 1920)
        : Harness(width, height) {
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        Engine::UI::Install(runner.app());
        Engine::SceneManager::Get().SetSceneFolder("assets/Scenes");
        ZPlugin::Localization::Localization::Init(ZPlugin::Localization::LanguageEnum::zh);
        ZPlugin::Localization::LocalizedDict::UnLoad();
        ZPlugin::Localization::LocalizedDict::Load("ScriptText");
        ZPlugin::Localization::LocalizedDict::Load("UIPrefabText");
        NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        native = std::make_shared<Engine::DesktopNativeSide>(
            std::string(Engine::DataPaths::kApplicationId), std::move(settings));
        DesktopAdOverlay::Install(*native);
        Engine::NativeSide::Install(native);
        runner.app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { native->Tick(); });
        // The client's chain, then the level with the player's background, as the game starts
        // them.
        Services::LinkPlatformModules();
        Game::LinkClient();
        Client* client = Client::Create();
        EXPECT_NE(client, nullptr);
        if (client != nullptr) client->Init({});
        EXPECT_TRUE(runner.StepUntil([] { return Client::IsInited(); }, 10));
        auto level = Engine::SceneManager::Get().LoadScene("Level_1");
        Frames(2);
        EXPECT_TRUE(level->succeeded()) << level->error();
        if (client != nullptr && client->Game != nullptr) client->Game->RefreshVariableObj();
        Frames(1);
        Seams::ShowTip = [this](const std::string& text) { tips.push_back(text); };
    }
    ~AdPlay() {
        Seams::Reset();
        Engine::Screen::SetSafeAreaOverride(std::nullopt);
        Engine::SceneManager::Get().SetSceneFolder({});
        if (Client* c = Client::Ins()) c->Destroy();
        Frames(1);
        Engine::NativeSide::Install(nullptr);
        NativeModule::ResetForTests();
        ZPlugin::OrbitCenter::OrbitCenter::ResetForTests();
        ZPlugin::Localization::LocalizedDict::UnLoad();
    }

    void WatchVideo() {
        GameModule::Ads_ShowVideo([this] { ++rewards; });
    }
    /// The screen point at the middle of a widget (the overlays' canvases are screen overlays,
    /// so world units are pixels).
    static Engine::Vector2 Middle(Engine::Component& widget) {
        const auto c = Engine::UI::RectLayout::WorldCorners(*widget.sceneObject().rectTransform());
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    void Click(Engine::Vector2 at) {
        input->PointerDown(at).NextFrame().PointerUp().NextFrame();
        Frames(2);
    }
    /// Down on one frame, up on the next, as a finger on a remote.
    void Key(Engine::KeyCode key) {
        input->KeyDown(key).NextFrame().KeyUp(key).NextFrame();
        Frames(2);
    }
    static std::string Countdown() {
        DesktopAdVideo* v = DesktopAdOverlay::Video();
        return v && v->txtCountdown ? v->txtCountdown->text() : std::string();
    }
    bool VideoShowing() const { return Client::Ins()->Ads->VideoShowing(); }
};

}  // namespace GameClient::Testing
