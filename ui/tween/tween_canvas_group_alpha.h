// Tweens a canvas group's alpha (the object's, else one in its children, else a new one on the
// object). A canvas group never stops ray casts, so a backdrop fading through one blocks input
// from its first frame.
#pragma once

#include "engine/ui/canvas_group.h"
#include "ui/tween/tweener_base.h"

class TweenCanvasGroupAlpha : public TweenerBase {
public:
    float from = 1;
    float to = 1;

    float value();
    void SetValue(float a);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenCanvasGroupAlpha* Begin(Engine::SceneObject& go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::UI::CanvasGroup& Target();
    Engine::Ref<Engine::UI::CanvasGroup> mGroup;
};
