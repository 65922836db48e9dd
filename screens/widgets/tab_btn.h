// A tab among sibling tabs: on the object of a toggle, whose change the template binds to
// `OnToggleOn`. Turning a tab on shows its nodes and contents, turns off every other active
// sibling that is a tab, and tells `onActiveChange` (active, `customArg`) for each one it changes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/scene/method_binding.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"

/// The change of a tab: whether it is now active, and the tab's `customArg`. Calls bound in data
/// ("onActiveChange") run first, then the listeners added in code.
class TabBtnEvent : public Engine::UI::UIEvent<bool, std::string> {
public:
    std::vector<Engine::MethodBinding> bound;

    /// Tells the bound calls and the listeners; `owner` names the tab in error logs.
    void Raise(const Engine::Object& owner, bool active, const std::string& customArg) const;
};

class TabBtn : public Engine::Behaviour {
public:
    /// The toggle on the same object (found when created).
    Engine::Ref<Engine::UI::Toggle> _toggle;
    /// Shown while active (optional).
    Engine::Ref<Engine::SceneObject> activeNode;
    /// Shown while inactive (optional).
    Engine::Ref<Engine::SceneObject> disactiveNode;
    /// Shown with the tab.
    std::vector<Engine::Ref<Engine::SceneObject>> contents;
    TabBtnEvent onActiveChange;
    std::string customArg;
    bool isActived = false;

    /// The toggle's change: an activation that is not one already.
    void OnToggleOn(bool active);
    /// Shows or hides this tab; when shown, hides the other active tabs among the siblings.
    void HandleData(bool active);
    /// true: switches the toggle on (its change comes back through OnToggleOn); false: nothing.
    void SetActive(bool active);

    std::string TypeName() const override { return "TabBtn"; }

protected:
    void Awake() override;
};
