/*
 * Feeds a running number to a slider, wrapping it into the slider's range on the way. The
 * unwrapped number is kept for value().
 */
#include "ui/tween/tween_slider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/reflect/reflect.h"

void TweenSlider::SetValue(float v) {
    // Stored before the lookup and the wrap, so value() can report 2.25 while the slider shows
    // 0.25.
    mValue = v;
    Engine::UI::Slider* slider = GetComponent<Engine::UI::Slider>();
    if (!slider) {
        Engine::Log::Error("Slider null", this);
        return;
    }
    // Exactly 1 stays full without NeedCarry, but 2 becomes 0 either way.
    if (NeedCarry ? v >= 1.0f : v > 1.0f) v -= std::floor(v);
    slider->SetValue(v);
}

void TweenSlider::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(from + (to - from) * factor);
}

TweenSlider* TweenSlider::Begin(Engine::UI::Slider& slider, float duration, float delay, float from,
                                float to) {
    TweenSlider* comp = TweenerBase::Begin<TweenSlider>(slider.sceneObject(), duration);
    comp->from = from;
    comp->to = to;
    comp->delay = delay;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenSlider) {
    Engine::Class<TweenSlider, TweenerBase>("TweenSlider")
        .Field("from", &TweenSlider::from)
        .Field("to", &TweenSlider::to)
        .Field("NeedCarry", &TweenSlider::NeedCarry);
}
