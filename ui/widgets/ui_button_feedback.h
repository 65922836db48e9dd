// Button feedback without code: a target transform eases towards a goal when the pointer enters
// (hover), presses (pressed), and back to its rest value on release and exit, each move a linear
// tween of `duration` from wherever the target is, so quick presses never jump. A button hidden
// while pressed comes back at rest.
//
// `UIButtonOffset` adds offsets to the rest local position (its tween moves a UI element's
// anchored position: the two agree for elements anchored at their parent's pivot);
// `UIButtonRotation` turns by Euler angles from the rest rotation; `UIButtonScale` takes absolute
// scales (not factors of the rest scale). `UIButtonActivate` switches an object on click.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "ui/widgets/gui_event_systems_interface.h"

/// What the three tweening scripts share: the target, the goals and the event wiring.
class UIButtonFeedback : public Engine::Behaviour, public GuiEventSystemsInterface {
public:
    /// None: the own transform.
    Engine::Ref<Engine::Transform> tweenTarget;
    Engine::Vector3 hover;
    Engine::Vector3 pressed;
    float duration = 0.2f;

    void OnPointerEnter(Engine::UI::PointerEventData& e) override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerClick(Engine::UI::PointerEventData&) override {}
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
    void OnPointerExit(Engine::UI::PointerEventData& e) override;

protected:
    enum class Goal { Rest, Hover, Pressed };

    void Start() override;
    void OnDisable() override;

    /// Remembers the target's rest value.
    virtual void Remember(Engine::Transform& target) = 0;
    /// Starts the tween towards a goal.
    virtual void Go(Engine::SceneObject& target, Goal goal) = 0;
    /// Puts the target's tween (when it has one) at the rest value and stops it.
    virtual void Rest(Engine::SceneObject& target) = 0;

    bool mStarted = false;

private:
    void Init();
    void To(Goal goal);
};

class UIButtonOffset : public UIButtonFeedback {
public:
    UIButtonOffset() { pressed = Engine::Vector3(2, -2, 0); }
    /// Tweens the target's position towards `to`.
    void Offset(Engine::Vector3 to);

protected:
    void Remember(Engine::Transform& target) override { mPos = target.localPosition(); }
    void Go(Engine::SceneObject& target, Goal goal) override;
    void Rest(Engine::SceneObject& target) override;

private:
    Engine::Vector3 mPos;
};

class UIButtonRotation : public UIButtonFeedback {
public:
    /// Tweens the target's rotation towards `to`.
    void Rotation(Engine::Quaternion to);

protected:
    void Remember(Engine::Transform& target) override { mRot = target.localRotation(); }
    void Go(Engine::SceneObject& target, Goal goal) override;
    void Rest(Engine::SceneObject& target) override;

private:
    Engine::Quaternion mRot;
};

class UIButtonScale : public UIButtonFeedback {
public:
    UIButtonScale() {
        hover = Engine::Vector3(1, 1, 1);
        pressed = Engine::Vector3(0.95f, 0.95f, 0.95f);
        duration = 0.1f;
    }
    /// Tweens the target's local scale towards `to`.
    void Scale(Engine::Vector3 to);

protected:
    void Remember(Engine::Transform& target) override { mScale = target.localScale(); }
    void Go(Engine::SceneObject& target, Goal goal) override;
    void Rest(Engine::SceneObject& target) override;

private:
    Engine::Vector3 mScale;
};

/// On click, gives `target` the active state `state`.
class UIButtonActivate : public Engine::Behaviour, public GuiEventSystemsInterface {
public:
    Engine::Ref<Engine::SceneObject> target;
    bool state = true;

    void OnPointerEnter(Engine::UI::PointerEventData&) override {}
    void OnPointerDown(Engine::UI::PointerEventData&) override {}
    void OnPointerClick(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData&) override {}
    void OnPointerExit(Engine::UI::PointerEventData&) override {}
};
