/*
 * Counts a number up or down in a text component. Each update blends the ends, stores the raw
 * value, rounds a copy and formats it for the current culture, so value() keeps the decimals that
 * the text drops.
 */
#include "ui/tween/tween_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"
#include "json/number_culture.h"

void TweenText::SetValue(float v) {
    mValue = v;
    Engine::UI::Text* text = GetComponent<Engine::UI::Text>();
    if (!text) {
        Engine::Log::Error("Text null", this);
        return;
    }
    const int d = std::clamp(digits, 0, 15);
    // Warns once per component, since this runs at every update; the digits field itself is left
    // as set.
    if (d != digits && !mWarnedDigits) {
        mWarnedDigits = true;
        Engine::Log::Warning("TweenText: digits " + std::to_string(digits) +
                                 " is out of 0-15; using " + std::to_string(d),
                             this);
    }
    const double scale = std::pow(10.0, d);
    // Scaled in double, rounded, then scaled back: with 2 digits 1.239 becomes 123.9, 124, then
    // 1.24. With 0 digits 2.5 shows as 2 and 3.5 as 4.
    const double rounded = std::nearbyint(static_cast<double>(v) * scale) / scale;
    text->SetText(Engine::NumberCulture::Current().FormatGeneral(rounded, 15));
}

void TweenText::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(from + (to - from) * factor);
}

TweenText* TweenText::Begin(Engine::UI::Text& text, float duration, float delay, float from,
                            float to) {
    TweenText* comp = TweenerBase::Begin<TweenText>(text.sceneObject(), duration);
    comp->from = from;
    comp->to = to;
    comp->delay = delay;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenText) {
    Engine::Class<TweenText, TweenerBase>("TweenText")
        .Field("from", &TweenText::from)
        .Field("to", &TweenText::to)
        .Field("digits", &TweenText::digits);
}
