/*
 * Advances a signed progress factor with time and turns it into shaped values for the derived
 * component. Start, Update and Play all go through Step, which waits out the delay, moves mFactor
 * by the rate from amountPerDelta and then wraps, reflects or finishes it according to the style.
 * Values reach OnUpdate through Sample. The sign of mAmountPerDelta is the record of direction, so
 * code that rebuilds the rate has to keep it.
 */
#include "ui/tween/tweener_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/reflect/reflect.h"

float RealTime::time() {
    return Engine::Time::unscaledTime();
}

float RealTime::deltaTime() {
    return Engine::Time::unscaledDeltaTime();
}

float TweenerBase::amountPerDelta() {
    // The rate is cached and rebuilt when duration differs from the value it was built from. A
    // duration of 0.5 gives 2 per second, or -2 in reverse; zero or less gives 1000, which crosses
    // the whole range in a millisecond.
    if (mDuration != duration) {
        mDuration = duration;
        const float amount = duration > 0.0f ? std::abs(1.0f / duration) : 1000.0f;
        mAmountPerDelta = amount * (mAmountPerDelta < 0.0f ? -1.0f : 1.0f);
    }
    return mAmountPerDelta;
}

void TweenerBase::SetTweenFactor(float f) {
    mFactor = std::clamp(f, 0.0f, 1.0f);
}

void TweenerBase::Play(bool forward) {
    mAmountPerDelta = std::abs(amountPerDelta());
    if (!forward) mAmountPerDelta = -mAmountPerDelta;
    SetEnabled(true);
    // Enabling has to come before the step: the step can finish the tween and disable it, and
    // enabling afterwards would undo that.
    Step();
}

void TweenerBase::Toggle() {
    // At factor 0.4 a rate of 2 becomes -2 and the tween runs back from 0.4.
    if (mFactor > 0.0f) {
        mAmountPerDelta = -amountPerDelta();
    } else {
        mAmountPerDelta = std::abs(amountPerDelta());
    }
    SetEnabled(true);
}

void TweenerBase::ResetToBeginning() {
    mStarted = false;
    mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void TweenerBase::Sample(float factor, bool isFinished) {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    // The curve receives the eased value, not the raw factor, so the two shapes are chained.
    // mFactor itself is not changed.
    float v = EaseManager::EasingFromType(0.0f, 1.0f, f, easeType);
    if (animationCurve) v = animationCurve->Evaluate(v);
    OnUpdate(v, isFinished);
}

void TweenerBase::SetOnFinished(EventDelegate::Callback del) {
    EventDelegate::Set(&onFinished, std::move(del));
}
void TweenerBase::SetOnFinished(const EventDelegate& del) {
    EventDelegate::Set(&onFinished, del);
}
void TweenerBase::AddOnFinished(EventDelegate::Callback del) {
    EventDelegate::Add(&onFinished, std::move(del));
}
void TweenerBase::AddOnFinished(const EventDelegate& del) {
    EventDelegate::Add(&onFinished, del);
}
void TweenerBase::RemoveOnFinished(const EventDelegate& del) {
    EventDelegate::Remove(&onFinished, del);
    // mTemp holds a list only while RunFinished is executing. Without this second removal, a
    // delegate removed from inside a callback would be put back when the run ends.
    if (mTemp) EventDelegate::Remove(&*mTemp, del);
}

void TweenerBase::Start() {
    Behaviour::Start();
    Step();
}

void TweenerBase::Update() {
    Step();
}

void TweenerBase::OnDisable() {
    Behaviour::OnDisable();
    // Enabling again waits out the delay anew, but mFactor is kept, so the tween goes on from
    // where it stopped.
    mStarted = false;
}

void TweenerBase::FinishBegin() {
    if (duration <= 0.0f) {
        // This bypasses Finish, so the finish callbacks do not run and mFactor stays as it was.
        Sample(1.0f, true);
        SetEnabled(false);
    }
}

void TweenerBase::Step() {
    const float delta = ignoreTimeScale ? RealTime::deltaTime() : Engine::Time::deltaTime();
    const float time = ignoreTimeScale ? RealTime::time() : Engine::Time::time();
    if (!mStarted) {
        mStarted = true;
        mStartTime = time + delay;
    }
    if (time < mStartTime) return;
    mFactor += amountPerDelta() * delta;
    switch (style) {
        case Style::Loop:
            if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
            Sample(mFactor, false);
            return;
        case Style::PingPong:
            if (mFactor > 1.0f) {
                // Reflects the overshoot: 1.2 becomes 0.8. Taking the fraction first keeps a long
                // frame in range, as 2.3 becomes 0.7.
                mFactor = 1.0f - (mFactor - std::floor(mFactor));
                mAmountPerDelta = -mAmountPerDelta;
            } else if (mFactor < 0.0f) {
                mFactor = -mFactor;
                mFactor -= std::floor(mFactor);
                mAmountPerDelta = -mAmountPerDelta;
            }
            Sample(mFactor, false);
            return;
        case Style::Once:
            // Both ends count as inside: landing on exactly 1 is sampled as unfinished, and the
            // next step past it finishes.
            if (duration != 0.0f && mFactor >= 0.0f && mFactor <= 1.0f) {
                Sample(mFactor, false);
            } else {
                Finish();
            }
            return;
    }
}

void TweenerBase::Finish() {
    // The clamp yields exactly 0 or 1 after an overshoot, which is why the equality tests below
    // are reliable.
    mFactor = std::clamp(mFactor, 0.0f, 1.0f);
    Sample(mFactor, true);
    // A sample callback that restarted the tween keeps it running.
    if (duration == 0.0f || (mFactor == 1.0f && mAmountPerDelta > 0.0f) ||
        (mFactor == 0.0f && mAmountPerDelta < 0.0f)) {
        SetEnabled(false);
    }
    // Runs after the disabling above, so a callback that plays the tween again leaves it enabled.
    if (current == nullptr) RunFinished();
}

void TweenerBase::RunFinished() {
    // Reset however the callbacks end: a `current` left set would silence every later finish.
    struct Scope {
        TweenerBase& self;
        explicit Scope(TweenerBase& t) : self(t) { current = &t; }
        ~Scope() {
            // The persistent delegates of the run go back, also after a callback threw.
            if (self.mTemp) {
                for (const EventDelegate& d : *self.mTemp)
                    EventDelegate::Add(&self.onFinished, d, d.oneShot);
                self.mTemp.reset();
            }
            current = nullptr;
        }
    } scope(*this);
    // The list is moved out so that callbacks can add to onFinished while the other list is being
    // executed; what they add waits for the next finish.
    mTemp = std::move(onFinished);
    onFinished.clear();
    EventDelegate::Execute(&*mTemp);
}

ENGINE_REFLECT(TweenerBase) {
    Engine::Enum<TweenerBase::Style>("TweenerBase.Style")
        .Value("Once", TweenerBase::Style::Once)
        .Value("Loop", TweenerBase::Style::Loop)
        .Value("PingPong", TweenerBase::Style::PingPong);
    Engine::Enum<AnimationOrTween::Direction>("AnimationOrTween.Direction")
        .Value("Reverse", AnimationOrTween::Direction::Reverse)
        .Value("Toggle", AnimationOrTween::Direction::Toggle)
        .Value("Forward", AnimationOrTween::Direction::Forward);
    Engine::Class<TweenerBase, Engine::Behaviour>("TweenerBase")
        .Field("easeType", &TweenerBase::easeType)
        .Field("style", &TweenerBase::style)
        .Field("animationCurve", &TweenerBase::animationCurve)
        .Field("ignoreTimeScale", &TweenerBase::ignoreTimeScale)
        .Field("delay", &TweenerBase::delay)
        .Field("duration", &TweenerBase::duration)
        .Field("steeperCurves", &TweenerBase::steeperCurves)
        .Field("tweenGroup", &TweenerBase::tweenGroup)
        .Field("onFinished", &TweenerBase::onFinished);
}
