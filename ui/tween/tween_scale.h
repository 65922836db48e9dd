// Tweens the local scale, unclamped (a curve that overshoots scales past the ends).
#pragma once

#include "engine/core/math/vector3.h"
#include "ui/tween/tweener_base.h"

class TweenScale : public TweenerBase {
public:
    Engine::Vector3 from = Engine::Vector3(1, 1, 1);
    Engine::Vector3 to = Engine::Vector3(1, 1, 1);
    bool updateTable = false;

    Engine::Vector3 value();
    void SetValue(Engine::Vector3 v);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static TweenScale* Begin(Engine::SceneObject& go, float duration, Engine::Vector3 scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
