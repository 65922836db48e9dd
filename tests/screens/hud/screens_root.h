// The UI of the start scene as the screens need it, made in code for tests and benchmarks: the
// English text tables, and a UI root that survives level loads with the event system, the
// effect and audio managers, and an overlay canvas holding the boot stack and the tip layer.
#pragma once

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "game/fx/effect_manager.h"
#include "screens/audio/audio_link.h"
#include "screens/boot/mod_menu.h"
#include "screens/boot/mod_tip.h"

namespace ScreensTest {

struct ScreensRoot {
    Engine::SceneObject* root = nullptr;
    ModMenu* menu = nullptr;
    ModTip* tips = nullptr;
};

/// Loads the three text tables in English.
inline void LoadEnglishTables() {
    ZPlugin::Localization::Localization::Init(ZPlugin::Localization::LanguageEnum::en);
    for (const char* table : {"QuillText", "ScriptText", "UIPrefabText"})
        ZPlugin::Localization::LocalizedDict::Load(table);
}

/// A full-screen canvas of its own sorting order under `canvas`.
inline Engine::SceneObject& MakeLayer(Engine::SceneObject& canvas, const std::string& name,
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
    return *o;
}

/// The UI root with the boot stack (order 0) and the tip layer (order 1000).
inline ScreensRoot MakeScreensRoot() {
    ScreensRoot r;
    r.root = Engine::SceneObject::Create("UIRoot");
    Engine::DontDestroyOnLoad(*r.root);
    Engine::SceneObject::Create("EventSystem", r.root->transform())
        ->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject::Create("EffectManager", r.root->transform())
        ->AddComponent<FX::EffectManager>();
    Screens::CreateAudioManager(&r.root->transform());
    Engine::SceneObject* canvas = Engine::SceneObject::Create("Canvas", r.root->transform(), true);
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::CanvasScaler>();
    canvas->AddComponent<Engine::UI::GraphicRaycaster>();
    r.menu = MakeLayer(*canvas, "ModMenu", 0).AddComponent<ModMenu>();
    r.tips = MakeLayer(*canvas, "ModTip", 1000).AddComponent<ModTip>();
    return r;
}

}  // namespace ScreensTest
