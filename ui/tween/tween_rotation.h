// Tweens a rotation by its Euler angles (the engine's order), each angle interpolated on its own
// without wrap-around: angles read back in [0, 360), so 350 to 10 turns the long way.
#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "ui/tween/tweener_base.h"

class TweenRotation : public TweenerBase {
public:
    Engine::Vector3 from;
    Engine::Vector3 to;
    bool worldSpace = false;

    /// The rotation itself (world with `worldSpace`, else local).
    Engine::Quaternion value();
    void SetValue(Engine::Quaternion q);

    void SetStartToCurrentValue() override { from = value().EulerAngles(); }
    void SetEndToCurrentValue() override { to = value().EulerAngles(); }

    static TweenRotation* Begin(Engine::SceneObject& go, float duration, Engine::Quaternion rot,
                                bool worldSpace);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
