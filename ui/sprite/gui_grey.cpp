/*
 * Builds one shared grey material and swaps it onto graphics. Grey is judged by identity with that
 * material, so setting and testing both depend on the same static pointer.
 */
#include "ui/sprite/gui_grey.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

void GuiGrey::Init() {
    auto shader = Engine::Shader::Find(kShaderName);
    if (!shader) {
        Engine::Log::Error("没有找到UI/Default-Grey，你是否移除了它?");
        return;
    }
    UI_Default_Grey_Mat = std::make_shared<Engine::Material>(std::move(shader));
}

void GuiGrey::SetGreyMaterail(Engine::UI::Graphic& image, bool grey,
                              std::shared_ptr<const Engine::Material> originMaterial) {
    image.SetMaterial(grey ? UI_Default_Grey_Mat : std::move(originMaterial));
}

bool GuiGrey::IsGrey(const Engine::UI::Graphic& image) {
    // Without the null test, a graphic whose material is null would count as grey before the grey
    // material exists.
    return UI_Default_Grey_Mat != nullptr && image.material() == UI_Default_Grey_Mat;
}

void GuiGrey::SetBtnDisableGrey(Engine::UI::Button& btn, bool enable,
                                std::optional<Engine::Color> /*labelColor*/) {
    btn.SetInteractable(enable);
    for (Engine::UI::Image* image : btn.sceneObject().GetComponentsInChildren<Engine::UI::Image>())
        SetGreyMaterail(*image, !enable, nullptr);
}

namespace {
// The grey material is made once, when the first scene has loaded.
const bool kInitAfterFirstScene = [] {
    // The handler needs its own subscription id, which is known only after Add returns; the shared
    // token lets it read the id later.
    auto token = std::make_shared<std::uint64_t>(0);
    *token = Engine::SceneManager::Get().sceneLoaded.Add([token](Engine::Scene&) {
        // Unsubscribes so that later loads do not make a second material, which graphics already
        // greyed would no longer match.
        Engine::SceneManager::Get().sceneLoaded.Remove(*token);
        GuiGrey::Init();
    });
    return true;
}();
}  // namespace
