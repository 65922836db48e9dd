/*
 * Resolves resource paths to templates and passes them on to the stack and pool it inherits from.
 * A list is loaded completely before anything is opened, so one missing template leaves the open
 * pages as they were.
 */
#include "ui/stack/ui_mod.h"

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "framework/localization/l_resources.h"

namespace ZUI {

UITemplate UIMod::GetTemplate(std::string_view name) {
    return ZPlugin::Localization::LResources::Load<Engine::SceneTemplate>(name);
}

bool UIMod::LoadAll(const std::vector<std::string>& names, std::vector<UITemplate>& out) const {
    out.clear();
    out.reserve(names.size());
    for (const std::string& name : names) {
        UITemplate t = GetTemplate(name);
        if (!t) {
            Engine::Log::Error("找不到界面模板: " + name, this);
            // The templates found so far stay in `out`; both callers discard the vector on
            // failure.
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

std::shared_ptr<UIGroup> UIMod::Cover(const std::vector<std::string>& names, bool /*destroyBefore*/,
                                      const UIArgs& args) {
    std::vector<UITemplate> templates;
    if (!LoadAll(names, templates)) return nullptr;
    // The qualified name selects the base overload that takes templates.
    return UIStack::Cover(templates, false, args);
}

std::shared_ptr<UIGroup> UIMod::Overlay(const std::vector<std::string>& names, const UIArgs& args) {
    std::vector<UITemplate> templates;
    if (!LoadAll(names, templates)) return nullptr;
    return UIStack::Overlay(templates, args);
}

Engine::SceneObject* UIMod::Spawn(const std::string& name) {
    UITemplate t = GetTemplate(name);
    if (!t) {
        Engine::Log::Error("找不到界面模板: " + name, this);
        return nullptr;
    }
    // This instance belongs to no group, so Back and BackTo never close it; it goes back through
    // Despawn.
    return UIPool::Spawn(t);
}

ENGINE_REFLECT(UIMod) {
    Engine::Class<UIMod, UIStack>("ZUI.UIMod");
}

}  // namespace ZUI
