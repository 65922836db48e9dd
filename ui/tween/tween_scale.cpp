/*
 * Blends two scale vectors and writes the result as the object's local scale, with nothing cached
 * between updates.
 */
#include "ui/tween/tween_scale.h"

#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

Engine::Vector3 TweenScale::value() {
    return transform().localScale();
}

void TweenScale::SetValue(Engine::Vector3 v) {
    transform().SetLocalScale(v);
}

void TweenScale::OnUpdate(float factor, bool /*isFinished*/) {
    // Each axis is blended separately; from 1 to 2 at factor 1.1 gives 2.1.
    SetValue(from * (1.0f - factor) + to * factor);
}

TweenScale* TweenScale::Begin(Engine::SceneObject& go, float duration, Engine::Vector3 scale) {
    TweenScale* comp = TweenerBase::Begin<TweenScale>(go, duration);
    // Starting at the current scale avoids a jump when an earlier tween was cut short.
    comp->from = comp->value();
    comp->to = scale;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenScale) {
    Engine::Class<TweenScale, TweenerBase>("TweenScale")
        .Field("from", &TweenScale::from)
        .Field("to", &TweenScale::to)
        .Field("updateTable", &TweenScale::updateTable);
}
