// Tweens the alpha of the object's graphic (its own, else the first in its active children).
// With `AutoDisableByAlpha` a graphic at alpha 0 is disabled (it stops drawing and catching
// pointer input) and enabled again above 0; a backdrop that must keep blocking turns it off.
#pragma once

#include "engine/ui/graphic.h"
#include "ui/tween/tweener_base.h"

class TweenAlpha : public TweenerBase {
public:
    float from = 1;
    float to = 1;
    bool AutoDisableByAlpha = true;

    float value();
    void SetValue(float a);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenAlpha* Begin(Engine::SceneObject& go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::UI::Graphic* Target();
    Engine::Ref<Engine::UI::Graphic> mGraphic;
    Engine::Color mColor;
};
