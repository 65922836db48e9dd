/*
 * Blends a colour and writes it to every target found on the object. Cache() picks the targets
 * once, before the first read or write; value() then reports just one of them, while SetValue()
 * changes all.
 */
#include "ui/tween/tween_color.h"

#include "engine/reflect/reflect.h"
#include "engine/ui/canvas.h"

void TweenColor::Cache() {
    if (mCachedTargets) return;
    // Set even when nothing is found, so components added later are not picked up.
    mCachedTargets = true;
    mGraphic = GetComponent<Engine::UI::Graphic>();
    // A UI canvas is a renderer too, but it has no colour of its own.
    for (Engine::Renderer* r : sceneObject().GetComponents<Engine::Renderer>()) {
        if (!dynamic_cast<Engine::UI::Canvas*>(r)) {
            mRenderer = r;
            break;
        }
    }
    mLight = GetComponent<Engine::Light>();
    // A renderer or light on the object is enough to leave the children's graphics alone.
    if (!mGraphic && !mRenderer && !mLight)
        mGraphic = GetComponentInChildren<Engine::UI::Graphic>();
}

Engine::Color TweenColor::value() {
    Cache();
    // The first target present decides: graphic, light, then renderer material; opaque black if
    // there is none.
    if (Engine::UI::Graphic* g = mGraphic.Get()) return g->color();
    if (Engine::Light* l = mLight.Get()) return l->color;
    if (Engine::Renderer* r = mRenderer.Get()) {
        if (Engine::Material* m = r->material()) return m->color();
    }
    return Engine::Color(0, 0, 0, 1);
}

void TweenColor::SetValue(Engine::Color c) {
    Cache();
    if (Engine::UI::Graphic* g = mGraphic.Get()) g->SetColor(c);
    if (Engine::Renderer* r = mRenderer.Get()) {
        if (Engine::Material* m = r->material()) m->SetColor(c);
    }
    if (Engine::Light* l = mLight.Get()) {
        l->color = c;
        // Alpha does not count: 0.003 in each channel sums to 0.009 and switches the light off.
        l->SetEnabled(c.r + c.g + c.b > 0.01f);
    }
}

void TweenColor::OnUpdate(float factor, bool /*isFinished*/) {
    SetValue(Engine::Color::Lerp(from, to, factor));
}

TweenColor* TweenColor::Begin(Engine::SceneObject& go, float duration, Engine::Color color) {
    TweenColor* comp = TweenerBase::Begin<TweenColor>(go, duration);
    comp->from = comp->value();
    comp->to = color;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenColor) {
    Engine::Class<TweenColor, TweenerBase>("TweenColor")
        .Field("from", &TweenColor::from)
        .Field("to", &TweenColor::to);
}
