// Tweens the object's world position, world rotation (spherical) and local scale from `from`'s
// (or, without `from`, from where the object was at its first update, remembered for good) to
// `to`'s; with `parentWhenFinished` the object ends as a child of `to`.
#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "ui/tween/tweener_base.h"

class TweenTransform : public TweenerBase {
public:
    Engine::Ref<Engine::Transform> from;
    Engine::Ref<Engine::Transform> to;
    bool parentWhenFinished = false;

    static TweenTransform* Begin(Engine::SceneObject& go, float duration, Engine::Transform* to);
    static TweenTransform* Begin(Engine::SceneObject& go, float duration, Engine::Transform* from,
                                 Engine::Transform* to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    bool mRemembered = false;
    Engine::Vector3 mPos;
    Engine::Quaternion mRot;
    Engine::Vector3 mScale;
};
