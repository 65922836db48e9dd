/*
 * Fades a canvas group by writing its alpha directly. Every read and write goes through Target(),
 * which creates a group when it finds none, so callers need no null check.
 */
#include "ui/tween/tween_canvas_group_alpha.h"

#include "engine/core/math/mathf.h"
#include "engine/reflect/reflect.h"

Engine::UI::CanvasGroup& TweenCanvasGroupAlpha::Target() {
    if (!mGroup) {
        Engine::UI::CanvasGroup* g = GetComponent<Engine::UI::CanvasGroup>();
        if (!g) g = GetComponentInChildren<Engine::UI::CanvasGroup>();
        // Even a plain value() call can therefore add a component to the object.
        if (!g) g = sceneObject().AddComponent<Engine::UI::CanvasGroup>();
        mGroup = g;
    }
    return *mGroup;
}

float TweenCanvasGroupAlpha::value() {
    return Target().alpha;
}

void TweenCanvasGroupAlpha::SetValue(float a) {
    Target().alpha = a;
}

void TweenCanvasGroupAlpha::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(Engine::Mathf::Lerp(from, to, factor));
}

TweenCanvasGroupAlpha* TweenCanvasGroupAlpha::Begin(Engine::SceneObject& go, float duration,
                                                    float alpha) {
    auto* comp = TweenerBase::Begin<TweenCanvasGroupAlpha>(go, duration);
    // The start is read from the group as it is now, so a new fade continues from the alpha that
    // an interrupted one left.
    comp->from = comp->value();
    comp->to = alpha;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenCanvasGroupAlpha) {
    Engine::Class<TweenCanvasGroupAlpha, TweenerBase>("TweenCanvasGroupAlpha")
        .Field("from", &TweenCanvasGroupAlpha::from)
        .Field("to", &TweenCanvasGroupAlpha::to);
}
