/*
 * Maps the tween factor to an alpha and writes it to one graphic. Reads and writes both go through
 * Target(), which finds the graphic and refreshes the colour they work from.
 */
#include "ui/tween/tween_alpha.h"

#include "engine/core/math/mathf.h"
#include "engine/reflect/reflect.h"

Engine::UI::Graphic* TweenAlpha::Target() {
    // The lookup runs only while the reference is empty, and the object's own graphic wins over a
    // child's.
    if (!mGraphic) {
        Engine::UI::Graphic* g = GetComponent<Engine::UI::Graphic>();
        if (!g) g = GetComponentInChildren<Engine::UI::Graphic>();
        mGraphic = g;
    }
    Engine::UI::Graphic* g = mGraphic.Get();
    // Copied on every call, so SetValue keeps red, green and blue changes made elsewhere during
    // the tween.
    if (g) mColor = g->color();
    return g;
}

float TweenAlpha::value() {
    Engine::UI::Graphic* g = Target();
    return g ? mColor.a : 0.0f;
}

void TweenAlpha::SetValue(float a) {
    Engine::UI::Graphic* g = Target();
    if (!g) return;
    g->SetColor(Engine::Color(mColor.r, mColor.g, mColor.b, a));
    if (!AutoDisableByAlpha) return;
    // Switches only on a real change of state; a negative alpha counts as 0.
    if (a <= 0.0f && g->enabled()) {
        g->SetEnabled(false);
    } else if (a > 0.0f && !g->enabled()) {
        g->SetEnabled(true);
    }
}

void TweenAlpha::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(Engine::Mathf::Lerp(from, to, factor));
}

TweenAlpha* TweenAlpha::Begin(Engine::SceneObject& go, float duration, float alpha) {
    TweenAlpha* comp = TweenerBase::Begin<TweenAlpha>(go, duration);
    comp->from = comp->value();
    comp->to = alpha;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenAlpha) {
    Engine::Class<TweenAlpha, TweenerBase>("TweenAlpha")
        .Field("from", &TweenAlpha::from)
        .Field("to", &TweenAlpha::to)
        .Field("AutoDisableByAlpha", &TweenAlpha::AutoDisableByAlpha);
}
