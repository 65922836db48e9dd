// Tweens a position: the world position with `worldSpace`; else the anchored position of a UI
// element (its z untouched) or the local position of any other object (`notGui`).
#pragma once

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "ui/tween/tweener_base.h"

class TweenPosition : public TweenerBase {
public:
    Engine::Vector3 from;
    Engine::Vector3 to;
    bool worldSpace = false;
    /// The object has no layout rectangle (it is not a UI element).
    bool notGui = false;

    Engine::Vector3 value();
    void SetValue(Engine::Vector3 v);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    /// From the current value (read with the component's own `worldSpace`) to `pos`.
    static TweenPosition* Begin(Engine::SceneObject& go, float duration, Engine::Vector3 pos,
                                bool worldSpace);

    static Engine::Vector2 V3toV2(Engine::Vector3 v) { return {v.x, v.y}; }
    static Engine::Vector3 V2toV3(Engine::Vector2 v) { return {v.x, v.y, 0.0f}; }

protected:
    void Awake() override;
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::RectTransform* Rect();
};
