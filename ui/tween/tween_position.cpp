/*
 * Moves an object by blending two vectors and writing the result in one of three spaces.
 * worldSpace is tested first; otherwise Rect() decides between the anchored and the local
 * position, and value() and SetValue() make the same choice.
 */
#include "ui/tween/tween_position.h"

#include "engine/reflect/reflect.h"

void TweenPosition::Awake() {
    TweenerBase::Awake();
    if (!sceneObject().rectTransform()) notGui = true;
}

Engine::RectTransform* TweenPosition::Rect() {
    // Once notGui is set, nothing here clears it, so a rectangle added later is ignored.
    if (notGui) return nullptr;
    Engine::RectTransform* rt = sceneObject().rectTransform();
    if (!rt) notGui = true;
    return rt;
}

Engine::Vector3 TweenPosition::value() {
    if (worldSpace) return transform().position();
    Engine::RectTransform* rt = Rect();
    if (!rt) return transform().localPosition();
    return V2toV3(rt->anchoredPosition);
}

void TweenPosition::SetValue(Engine::Vector3 v) {
    if (worldSpace) {
        transform().SetPosition(v);
        return;
    }
    if (Engine::RectTransform* rt = Rect()) {
        // Only x and y are kept: (10, 20, 5) is written as (10, 20), and value() reads it back
        // with z 0.
        rt->anchoredPosition = V3toV2(v);
    } else {
        transform().SetLocalPosition(v);
    }
}

void TweenPosition::OnUpdate(float factor, bool /*isFinished*/) {
    // A factor outside 0 to 1 passes the ends: 0 to 100 at 1.1 gives 110.
    SetValue(from * (1.0f - factor) + to * factor);
}

TweenPosition* TweenPosition::Begin(Engine::SceneObject& go, float duration, Engine::Vector3 pos,
                                    bool worldSpace) {
    TweenPosition* comp = TweenerBase::Begin<TweenPosition>(go, duration);
    comp->from = comp->value();
    comp->to = pos;
    comp->worldSpace = worldSpace;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenPosition) {
    Engine::Class<TweenPosition, TweenerBase>("TweenPosition")
        .Field("from", &TweenPosition::from)
        .Field("to", &TweenPosition::to)
        .Field("worldSpace", &TweenPosition::worldSpace)
        .Field("notGui", &TweenPosition::notGui);
}
