// The two looks of a settings switch: on the object of a toggle, it shows `onNode` while the
// toggle is on and `offNode` while it is off. The template's start look stays until the first
// change.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/toggle.h"

class SettingToggle : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> onNode;
    Engine::Ref<Engine::SceneObject> offNode;
    /// The toggle on the same object (found when created).
    Engine::Ref<Engine::UI::Toggle> _toggle;

    /// The toggle's change.
    void OnValueChange(bool value);
    /// Shows the look of the toggle's value.
    void Refresh();

    std::string TypeName() const override { return "SettingToggle"; }

protected:
    void Awake() override;
};
