// Tweens a number shown by the object's text (looked up at every write): rounded to `digits`
// decimals (0-15, ties to even) and written in the current culture's general format (15
// significant digits, no trailing zeros).
#pragma once

#include "engine/ui/text.h"
#include "ui/tween/tweener_base.h"

class TweenText : public TweenerBase {
public:
    float from = 0;
    float to = 0;
    int digits = 0;

    /// The value written last.
    float value() const { return mValue; }
    void SetValue(float v);

    static TweenText* Begin(Engine::UI::Text& text, float duration, float delay, float from,
                            float to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    float mValue = 0;
    bool mWarnedDigits = false;
};
