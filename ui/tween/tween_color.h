// Tweens a colour on every target the object has: its graphic, its renderer's own material and
// its light (a light shines only while red + green + blue > 0.01); with none of the three, the
// first graphic among its children.
#pragma once

#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "ui/tween/tweener_base.h"

class TweenColor : public TweenerBase {
public:
    Engine::Color from = Engine::Color::White();
    Engine::Color to = Engine::Color::White();

    Engine::Color value();
    void SetValue(Engine::Color c);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenColor* Begin(Engine::SceneObject& go, float duration, Engine::Color color);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    void Cache();
    bool mCachedTargets = false;
    Engine::Ref<Engine::UI::Graphic> mGraphic;
    Engine::Ref<Engine::Renderer> mRenderer;
    Engine::Ref<Engine::Light> mLight;
};
