// Tweens a slider's value (the object's slider, looked up at every write) from `from` to `to`,
// which may run past 1: a value over 1 shows its fractional part, so 0.5 to 2.25 fills the slider,
// restarts it twice and ends at 0.25. With `NeedCarry` exactly 1 shows empty too.
#pragma once

#include "engine/ui/toggle.h"
#include "ui/tween/tweener_base.h"

class TweenSlider : public TweenerBase {
public:
    float from = 0;
    float to = 0;
    bool NeedCarry = false;

    /// The value written last (not read from the slider).
    float value() const { return mValue; }
    void SetValue(float v);

    static TweenSlider* Begin(Engine::UI::Slider& slider, float duration, float delay, float from,
                              float to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    float mValue = 0;
};
