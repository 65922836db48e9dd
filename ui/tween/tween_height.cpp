/*
 * Drives one axis of a layout rectangle's size in whole units. One template holds the reading,
 * writing and blending for both axes, and the two concrete classes add only a typed Begin that
 * forwards to BeginSize. Without a rectangle, reads give 0 and writes do nothing.
 */
#include "ui/tween/tween_height.h"

#include <cmath>

#include "engine/reflect/reflect.h"

template <int Axis>
int TweenRectSize<Axis>::value() {
    Engine::RectTransform* rt = sceneObject().rectTransform();
    if (!rt) return 0;
    return static_cast<int>(Axis == 1 ? rt->sizeDelta.y : rt->sizeDelta.x);
}

template <int Axis>
void TweenRectSize<Axis>::SetValue(int v) {
    Engine::RectTransform* rt = sceneObject().rectTransform();
    if (!rt) return;
    // Works on a copy of the whole vector, so the other axis is written back unchanged.
    Engine::Vector2 size = rt->sizeDelta;
    (Axis == 1 ? size.y : size.x) = static_cast<float>(v);
    rt->sizeDelta = size;
}

template <int Axis>
void TweenRectSize<Axis>::OnUpdate(float factor, bool /*isFinished*/) {
    // From 100 to 105 at factor 0.5 gives 102.5, written as 102; from 100 to 107 gives 103.5,
    // written as 104.
    const float v = (1.0f - factor) * static_cast<float>(from) + factor * static_cast<float>(to);
    SetValue(static_cast<int>(std::nearbyint(v)));  // the default rounding: ties to even
}

template <int Axis>
template <class T>
T* TweenRectSize<Axis>::BeginSize(Engine::RectTransform& rect, float duration, int size) {
    T* comp = TweenerBase::Begin<T>(rect.sceneObject(), duration);
    comp->from = comp->value();
    comp->to = size;
    comp->FinishBegin();
    return comp;
}

// The member bodies live in this source file, so both axes are instantiated here for other files
// to link against.
template class TweenRectSize<0>;
template class TweenRectSize<1>;

TweenHeight* TweenHeight::Begin(Engine::RectTransform& rect, float duration, int height) {
    return BeginSize<TweenHeight>(rect, duration, height);
}

TweenWidth* TweenWidth::Begin(Engine::RectTransform& rect, float duration, int width) {
    return BeginSize<TweenWidth>(rect, duration, width);
}

ENGINE_REFLECT(TweenHeight) {
    Engine::Class<TweenHeight, TweenerBase>("TweenHeight")
        .Field("from", &TweenHeight::from)
        .Field("to", &TweenHeight::to)
        .Field("updateTable", &TweenHeight::updateTable);
    // The width tween has no source file of its own and is registered along with the height.
    Engine::Class<TweenWidth, TweenerBase>("TweenWidth")
        .Field("from", &TweenWidth::from)
        .Field("to", &TweenWidth::to)
        .Field("updateTable", &TweenWidth::updateTable);
}
