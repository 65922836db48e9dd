// Account form benchmark: opening "UI/Wicket" on the boot stack (WicketUI::Show, the overlay of
// its template) to the end of its first rebuilt frame, headless; once with every close
// destroying the form ("fresh": each open instantiates the template) and once with the close
// parking it ("pooled": the pool hands the instance back). Goal: 5 ms.
//
//   cmake --build build/default --target account_form_bench &&
//   build/default/bench/account_form_bench
#include <benchmark/benchmark.h>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_module.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/resources/res_manager.h"
#include "screens/account/wicket_ui.h"
#include "screens/boot/mod_menu.h"

namespace {

using namespace Engine;

struct Stage {
    HeadlessRunner runner{1.0 / 60.0, {""}};
    AssetStore shipped{std::string(PARKING_SOURCE_DIR) + "/assets/Resources"};
    ModMenu* menu = nullptr;

    Stage() {
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped);
        Screen::SetSize(1080, 1920);
        UI::Install(runner.app());
        UI::InstallDefaultFonts();
        ZPlugin::Localization::Localization::Init(ZPlugin::Localization::LanguageEnum::zh);
        for (const char* table : {"QuillText", "ScriptText", "UIPrefabText"})
            ZPlugin::Localization::LocalizedDict::Load(table);
        SceneObject* root = SceneObject::Create("Canvas", true);
        root->AddComponent<UI::Canvas>();
        root->AddComponent<UI::CanvasScaler>();
        root->AddComponent<UI::GraphicRaycaster>();
        menu = root->AddComponent<ModMenu>();
        menu->SetEnabled(false);  // the stack without its boot
        SceneObject::Create("EventSystem")->AddComponent<UI::EventSystem>();
        runner.Step();
    }
    ~Stage() {
        ZPlugin::Localization::LocalizedDict::UnLoad();
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
    }
};

void OpenForm(benchmark::State& state, bool destroyOnClose) {
    Stage s;
    WicketUI::Show("app", nullptr, false);
    s.runner.Step();
    if (s.menu->Pages.empty()) {
        state.SkipWithError("the form did not open");
        return;
    }
    s.menu->Back(destroyOnClose);
    s.runner.Step();
    for (auto _ : state) {
        WicketUI::Show("app", nullptr, false);
        s.runner.Step();
        state.PauseTiming();
        s.menu->Back(destroyOnClose);
        s.runner.Step();
        state.ResumeTiming();
    }
}

void BM_OpenFormFresh(benchmark::State& state) {
    OpenForm(state, true);
}
void BM_OpenFormPooled(benchmark::State& state) {
    OpenForm(state, false);
}
BENCHMARK(BM_OpenFormFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFormPooled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
