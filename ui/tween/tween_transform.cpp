/*
 * Moves an object towards another transform, blending position, scale and rotation together. Both
 * transforms are read again at every update, so the path follows them if they move. The object's
 * own first pose is stored as the start to use when there is no from.
 */
#include "ui/tween/tween_transform.h"

#include "engine/reflect/reflect.h"

void TweenTransform::OnUpdate(float factor, bool isFinished) {
    Engine::Transform* target = to.Get();
    // Without a target nothing is remembered, moved or parented.
    if (!target) return;
    Engine::Transform& self = transform();
    // Captured even when from is set, so the pose is there if from is empty at a later update.
    // Nothing resets the flag, so a later run on this component uses the same pose.
    if (!mRemembered) {
        mRemembered = true;
        mPos = self.position();
        mRot = self.rotation();
        mScale = self.localScale();
    }
    const float f = factor;
    if (Engine::Transform* start = from.Get()) {
        self.SetPosition(start->position() * (1.0f - f) + target->position() * f);
        // Scale is blended in local terms, while position and rotation are world values.
        self.SetLocalScale(start->localScale() * (1.0f - f) + target->localScale() * f);
        self.SetRotation(Engine::Quaternion::Slerp(start->rotation(), target->rotation(), f));
    } else {
        self.SetPosition(mPos * (1.0f - f) + target->position() * f);
        self.SetLocalScale(mScale * (1.0f - f) + target->localScale() * f);
        self.SetRotation(Engine::Quaternion::Slerp(mRot, target->rotation(), f));
    }
    // Parenting comes after the final pose has been written.
    if (parentWhenFinished && isFinished) self.SetParent(target, true);
}

TweenTransform* TweenTransform::Begin(Engine::SceneObject& go, float duration,
                                      Engine::Transform* to) {
    return Begin(go, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(Engine::SceneObject& go, float duration,
                                      Engine::Transform* from, Engine::Transform* to) {
    TweenTransform* comp = TweenerBase::Begin<TweenTransform>(go, duration);
    comp->from = from;
    comp->to = to;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenTransform) {
    Engine::Class<TweenTransform, TweenerBase>("TweenTransform")
        .Field("from", &TweenTransform::from)
        .Field("to", &TweenTransform::to)
        .Field("parentWhenFinished", &TweenTransform::parentWhenFinished);
}
