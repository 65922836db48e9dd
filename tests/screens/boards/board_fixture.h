// The boards headless at 1/60 s over the real pieces: a 1080 x 1920 screen with an overlay canvas
// (one canvas unit per pixel), the menu stack and the tip layer on it, the event system and
// scripted input; the shipped templates and atlas; a client on a fresh data folder with the ads
// module over the desktop stand-in of the app side, whose rewarded video answers a number of
// frames after it starts. Clicks are pointer taps on the buttons' screen positions; the banner
// calls and the tips are recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/client_seams.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/native/desktop_native_side.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/resources/res_manager.h"
#include "game/client_link.h"
#include "game/fx/effect_manager.h"
#include "screens/boot/mod_menu.h"
#include "screens/boot/mod_tip.h"
#include "screens/screens_link.h"
#include "services/ads/ads_module.h"
#include "services/native/native_module.h"
#include "services/service_modules.h"
#include "tests/client/support/client_fixture.h"

namespace BoardTests {

class BoardFixture : public ClientTest::ClientFixture {
protected:
    Engine::AssetStore shipped{"assets/Resources"};
    std::shared_ptr<Engine::DesktopNativeSide> native;
    Engine::ScriptedInput* input = nullptr;
    ModMenu* menu = nullptr;
    ModTip* tips = nullptr;
    GameClient::Client* client = nullptr;
    /// "show" and "hide", in order.
    std::vector<std::string> banner;
    int videosSent = 0;
    std::unique_ptr<Engine::Log::Capture> log = std::make_unique<Engine::Log::Capture>();

    /// Frames between the start of a video and its finish answer.
    virtual int VideoFrames() const { return 30; }

    void SetUp() override {
        Engine::Screen::SetSize(1080, 1920);
        Engine::UI::UISystem::ResetState();
        Engine::Input::Reset();
        input = Engine::Input::SetScripted();
        Engine::Input::Install(runner_->app());
        Engine::UI::Install(runner_->app());
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        ZPlugin::Localization::Localization::Init(ZPlugin::Localization::LanguageEnum::en);
        ZPlugin::Localization::LocalizedDict::UnLoad();
        for (const char* table : {"UIPrefabText", "ScriptText"})
            ZPlugin::Localization::LocalizedDict::Load(table);

        Engine::SceneObject* root = Engine::SceneObject::Create("Canvas", true);
        root->AddComponent<Engine::UI::Canvas>();
        root->AddComponent<Engine::UI::CanvasScaler>();
        root->AddComponent<Engine::UI::GraphicRaycaster>();
        Engine::SceneObject::Create("EventSystem", root->transform())
            ->AddComponent<Engine::UI::EventSystem>();
        Engine::SceneObject::Create("EffectManager", root->transform())
            ->AddComponent<FX::EffectManager>();
        Engine::DontDestroyOnLoad(*root);  // the UI outlives level loads, as the game's does
        menu = Layer("ModMenu", 0, *root)->AddComponent<ModMenu>();
        // The stack without the boot it also runs: the test starts the client itself.
        menu->SetEnabled(false);
        tips = Layer("ModTip", 1000, *root)->AddComponent<ModTip>();

        Engine::DesktopNativeSettings settings;
        settings.videoAdsDelayFrames = VideoFrames();
        native = std::make_shared<Engine::DesktopNativeSide>(
            std::string(Engine::DataPaths::kApplicationId), settings);
        GameClient::NativeModule::ResetForTests();
        Engine::NativeSide::Install(native);
        runner_->app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { native->Tick(); });

        Services::LinkPlatformModules();
        for (Slot s : {Slot::Login, Slot::IAP, Slot::Notification, Slot::Analytcs})
            GameClient::Client::SetModuleFactory(s, {});
        Game::LinkClient();
        Screens::LinkScreens();
        using GameClient::Seams;
        auto show = Seams::AdsShowBanner;
        Seams::AdsShowBanner = [this, show](GameClient::AdsModule& ads, const std::string& p) {
            banner.push_back("show");
            show(ads, p);
        };
        auto hide = Seams::AdsHideBanner;
        Seams::AdsHideBanner = [this, hide](GameClient::AdsModule& ads) {
            banner.push_back("hide");
            hide(ads);
        };
        auto video = Seams::AdsShowVideo;
        Seams::AdsShowVideo = [this, video](GameClient::AdsModule& ads, const std::string& p,
                                            GameClient::Action start, auto finish) {
            if (!ads.VideoShowing()) ++videosSent;
            video(ads, p, std::move(start), std::move(finish));
        };

        bool ready = false;
        client = GameClient::Client::Create();
        ASSERT_NE(client, nullptr);
        client->Init([&ready] { ready = true; });
        ASSERT_TRUE(runner_->StepUntil([&ready] { return ready; }, 120)) << log->Text();
        log->Clear();
    }

    void TearDown() override {
        if (GameClient::Client* c = GameClient::Client::Ins()) c->Destroy();
        Step(1);
        ClientFixture::TearDown();
        Engine::NativeSide::Install(nullptr);
        GameClient::NativeModule::ResetForTests();
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        ZPlugin::Localization::LocalizedDict::UnLoad();
        Engine::Input::Reset();
    }

    GameClient::GameModule& game() { return *client->Game; }
    GameClient::RewardsModule& rewards() { return *client->Rewards; }

    /// Steps frames for `s` seconds of game time.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

    /// The screen point of a widget's centre (the overlay canvas: world = screen pixels).
    static Engine::Vector2 ScreenPoint(const Engine::Component& widget) {
        const Engine::RectTransform* rt = widget.sceneObject().rectTransform();
        const Engine::Vector3 p =
            rt->TransformPoint(Engine::Vector3{rt->rect().center().x, rt->rect().center().y, 0});
        return {p.x, p.y};
    }
    /// Taps the widget where it shows and steps one frame past the tap.
    void Tap(const Engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        input->Tap(ScreenPoint(*widget));
        Step(2);
    }

    /// The number of groups on the menu stack, over all pages.
    int Groups() const {
        int n = 0;
        for (const auto& page : menu->Pages)
            n += static_cast<int>(page->Groups.size());
        return n;
    }
    /// The component of the top group's first item, or null.
    template <class T>
    T* Top() const {
        if (menu->Pages.empty() || menu->Pages.back()->Groups.empty()) return nullptr;
        const auto& items = menu->Pages.back()->Groups.back()->Items;
        if (items.empty() || !items[0].Instance) return nullptr;
        return items[0].Instance->GetComponent<T>();
    }
    std::size_t Errors() const { return log->Count(Engine::LogLevel::Error); }

private:
    static Engine::SceneObject* Layer(const std::string& name, int order,
                                      Engine::SceneObject& root) {
        Engine::SceneObject* o = Engine::SceneObject::Create(name, root.transform(), true);
        Engine::RectTransform& rt = *o->rectTransform();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        auto* c = o->AddComponent<Engine::UI::Canvas>();
        c->sortingOrder = order;
        o->AddComponent<Engine::UI::GraphicRaycaster>();
        return o;
    }
};

}  // namespace BoardTests
