// The base of the UI tween components: a progress factor in [0, 1] moved with time (unscaled by
// default, so tweens run while the game is paused by a time scale of 0), after an optional
// delay, once, looping or ping-ponging, forward or in reverse; shaped by an easing equation and
// a response curve and handed to the component, which applies it to its target. A one-shot tween
// that reaches its end disables itself and runs its finish callbacks.
//
// Timing: the start step runs the per-frame step once, and so does that frame's Update, so a
// tween's first frame moves it twice; `Play` steps at once as well. The delay starts counting at
// the first step. While one tweener runs its finish callbacks (`current`), finishes of other
// tweeners skip theirs.
//
// The default curve clamps outside [0, 1], flattening the overshoot of back, elastic and spring
// eases; a tween that wants the overshoot sets no curve. Main thread only.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve/response_curve.h"
#include "engine/core/scene_object.h"
#include "ui/tween/ease_manager.h"
#include "ui/tween/event_delegate.h"

namespace AnimationOrTween {
enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
}

/// The unscaled clock of the tweens.
struct RealTime {
    /// Unscaled seconds since the application started.
    static float time();
    /// The unscaled duration of the last frame.
    static float deltaTime();
};

class TweenerBase : public Engine::Behaviour {
public:
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    /// The tweener whose finish callbacks are running now, or null.
    static inline TweenerBase* current = nullptr;

    EaseType easeType = EaseType::linear;
    Style style = Style::Once;
    std::optional<Engine::ResponseCurve> animationCurve = Engine::ResponseCurve::Default();
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    bool steeperCurves = false;
    int tweenGroup = 0;
    EventDelegate::List onFinished;

    bool mStarted = false;
    float mStartTime = 0;
    float mDuration = 0;
    float mAmountPerDelta = 1000;
    float mFactor = 0;
    std::optional<EventDelegate::List> mTemp;

    /// Factor change per second (its sign is the direction); refreshed when `duration` changed.
    float amountPerDelta();
    float tweenFactor() const { return mFactor; }
    /// Sets the factor (clamped); nothing is sampled.
    void SetTweenFactor(float f);
    AnimationOrTween::Direction direction() {
        return amountPerDelta() < 0 ? AnimationOrTween::Direction::Reverse
                                    : AnimationOrTween::Direction::Forward;
    }

    /// Plays in a direction: enabled, and one step at once.
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    /// Turns the direction (forward from factor 0) and enables; no step now.
    void Toggle();
    /// Back to the start of the current direction (the delay runs again), sampled.
    void ResetToBeginning();
    /// Applies a factor: clamped, eased, through the curve, then OnUpdate.
    void Sample(float factor, bool isFinished);

    void SetOnFinished(EventDelegate::Callback del);
    void SetOnFinished(const EventDelegate& del);
    void AddOnFinished(EventDelegate::Callback del);
    void AddOnFinished(const EventDelegate& del);
    void RemoveOnFinished(const EventDelegate& del);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    /// The component of type T to restart on `go` (the first of group 0; added when none), set to
    /// run once over `duration` from factor 0 with the default curve, enabled. The member's own
    /// Begin sets its values and, for a duration of 0 or less, applies the end at once.
    template <class T>
    static T* Begin(Engine::SceneObject& go, float duration);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

    /// Applies the shaped factor to the target.
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    /// The member Begin's end: a duration of 0 or less applies the end at once and disables.
    void FinishBegin();

private:
    void Step();
    void Finish();
    void RunFinished();
};

template <class T>
T* TweenerBase::Begin(Engine::SceneObject& go, float duration) {
    T* comp = go.GetComponent<T>();
    if (comp != nullptr && comp->tweenGroup != 0) {
        comp = nullptr;
        for (T* c : go.GetComponents<T>()) {
            if (c->tweenGroup == 0) {
                comp = c;
                break;
            }
        }
    }
    if (comp == nullptr) comp = go.AddComponent<T>();
    comp->mStarted = false;
    comp->duration = duration;
    comp->mFactor = 0;
    comp->mAmountPerDelta = std::abs(comp->amountPerDelta());
    comp->style = Style::Once;
    comp->animationCurve = Engine::ResponseCurve::Default();
    comp->SetEnabled(true);
    return comp;
}
