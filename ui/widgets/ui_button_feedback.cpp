/*
 * Turns pointer events into tweens on a target transform. Each event handler goes through `To`,
 * which makes sure the rest value is recorded and then calls the subclass's `Go` to start a tween
 * towards the goal. Disabling calls the subclass's `Rest`, which snaps a tweened target back. The
 * goals are worked out from the recorded rest value or fixed settings, not from where the target
 * currently is.
 */
#include "ui/widgets/ui_button_feedback.h"

#include "engine/reflect/reflect.h"
#include "ui/tween/tween_position.h"
#include "ui/tween/tween_rotation.h"
#include "ui/tween/tween_scale.h"

// Called from `Start` and from every event, whichever comes first. The rest value must be recorded
// once, before the first tween: recording it again mid-tween would make a half-moved state the new
// rest.
void UIButtonFeedback::Init() {
    if (mStarted) return;
    mStarted = true;
    if (!tweenTarget) tweenTarget = &transform();
    Remember(*tweenTarget);
}

void UIButtonFeedback::Start() {
    Behaviour::Start();
    Init();
}

void UIButtonFeedback::OnDisable() {
    Behaviour::OnDisable();
    // Before `Init` no rest value has been recorded, so there is nothing valid to restore.
    if (mStarted && tweenTarget) Rest(tweenTarget->sceneObject());
}

void UIButtonFeedback::To(Goal goal) {
    Init();
    if (Engine::Transform* t = tweenTarget.Get()) Go(t->sceneObject(), goal);
}

void UIButtonFeedback::OnPointerEnter(Engine::UI::PointerEventData&) {
    To(Goal::Hover);
}
void UIButtonFeedback::OnPointerDown(Engine::UI::PointerEventData&) {
    To(Goal::Pressed);
}
// Release leads to rest even while the pointer is still over the button; the hover goal returns
// only with the next enter event.
void UIButtonFeedback::OnPointerUp(Engine::UI::PointerEventData&) {
    To(Goal::Rest);
}
void UIButtonFeedback::OnPointerExit(Engine::UI::PointerEventData&) {
    To(Goal::Rest);
}

// --- offset

void UIButtonOffset::Offset(Engine::Vector3 to) {
    if (!tweenTarget) return;
    TweenPosition::Begin(tweenTarget->sceneObject(), duration, to, false)->easeType =
        EaseType::linear;
}

void UIButtonOffset::Go(Engine::SceneObject&, Goal goal) {
    // Offsets are added to the recorded position, so repeated presses do not add up. From a rest
    // of (10, 20, 0), the default pressed offset (2, -2, 0) leads to (12, 18, 0) each time.
    Offset(goal == Goal::Hover ? mPos + hover : goal == Goal::Pressed ? mPos + pressed : mPos);
}

void UIButtonOffset::Rest(Engine::SceneObject& target) {
    // Without a tween component this feedback has not moved the target, so nothing needs
    // restoring. Disabling the tween keeps an unfinished move from carrying on after the snap.
    if (auto* tween = target.GetComponent<TweenPosition>()) {
        tween->SetValue(mPos);
        tween->SetEnabled(false);
    }
}

// --- rotation

void UIButtonRotation::Rotation(Engine::Quaternion to) {
    if (!tweenTarget) return;
    TweenRotation::Begin(tweenTarget->sceneObject(), duration, to, false)->easeType =
        EaseType::linear;
}

void UIButtonRotation::Go(Engine::SceneObject&, Goal goal) {
    if (goal == Goal::Rest) {
        Rotation(mRot);
    } else {
        // Multiplying on the right applies the turn about the axes of the rest rotation, not those
        // of the parent.
        Rotation(mRot * Engine::Quaternion::Euler(goal == Goal::Hover ? hover : pressed));
    }
}

void UIButtonRotation::Rest(Engine::SceneObject& target) {
    if (auto* tween = target.GetComponent<TweenRotation>()) {
        tween->SetValue(mRot);
        tween->SetEnabled(false);
    }
}

// --- scale

void UIButtonScale::Scale(Engine::Vector3 to) {
    if (!tweenTarget) return;
    TweenScale::Begin(tweenTarget->sceneObject(), duration, to)->easeType = EaseType::linear;
}

void UIButtonScale::Go(Engine::SceneObject&, Goal goal) {
    // A target resting at scale 2 with the default pressed value goes to 0.95, not to 1.9.
    Scale(goal == Goal::Hover ? hover : goal == Goal::Pressed ? pressed : mScale);
}

void UIButtonScale::Rest(Engine::SceneObject& target) {
    if (auto* tween = target.GetComponent<TweenScale>()) {
        tween->SetValue(mScale);
        tween->SetEnabled(false);
    }
}

// --- activate

void UIButtonActivate::OnPointerClick(Engine::UI::PointerEventData&) {
    // Sets the same state on every click; it does not toggle.
    if (Engine::SceneObject* t = target.Get()) t->SetActive(state);
}

ENGINE_REFLECT(UIButtonFeedback) {
    Engine::Class<UIButtonFeedback, Engine::Behaviour>("UIButtonFeedback")
        .Field("tweenTarget", &UIButtonFeedback::tweenTarget)
        .Field("hover", &UIButtonFeedback::hover)
        .Field("pressed", &UIButtonFeedback::pressed)
        .Field("duration", &UIButtonFeedback::duration);
    // The three variants add no fields of their own: their settings are the base's, and the
    // recorded rest values are not registered.
    Engine::Class<UIButtonOffset, UIButtonFeedback>("UIButtonOffset");
    Engine::Class<UIButtonRotation, UIButtonFeedback>("UIButtonRotation");
    Engine::Class<UIButtonScale, UIButtonFeedback>("UIButtonScale");
    Engine::Class<UIButtonActivate, Engine::Behaviour>("UIButtonActivate")
        .Field("target", &UIButtonActivate::target)
        .Field("state", &UIButtonActivate::state);
}
