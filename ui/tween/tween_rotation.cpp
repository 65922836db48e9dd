/*
 * Turns an object by blending three Euler angles and building a quaternion from them at each
 * update. The worldSpace flag selects the world or local rotation for both reading and writing.
 */
#include "ui/tween/tween_rotation.h"

#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

Engine::Quaternion TweenRotation::value() {
    return worldSpace ? transform().rotation() : transform().localRotation();
}

void TweenRotation::SetValue(Engine::Quaternion q) {
    if (worldSpace) {
        transform().SetRotation(q);
    } else {
        transform().SetLocalRotation(q);
    }
}

void TweenRotation::OnUpdate(float factor, bool /*isFinished*/) {
    using Engine::Mathf::Lerp;
    // Angles are blended as plain numbers: 350 to 10 passes 180 halfway, and ends of 0 and 720 set
    // in the fields make two full turns.
    SetValue(Engine::Quaternion::Euler(Lerp(from.x, to.x, factor), Lerp(from.y, to.y, factor),
                                       Lerp(from.z, to.z, factor)));
}

TweenRotation* TweenRotation::Begin(Engine::SceneObject& go, float duration, Engine::Quaternion rot,
                                    bool worldSpace) {
    TweenRotation* comp = TweenerBase::Begin<TweenRotation>(go, duration);
    comp->from = comp->value().EulerAngles();
    // A quaternion holds no turn count or sign, so a target built from -90 degrees comes back as
    // 270.
    comp->to = rot.EulerAngles();
    comp->worldSpace = worldSpace;
    comp->FinishBegin();
    return comp;
}

ENGINE_REFLECT(TweenRotation) {
    Engine::Class<TweenRotation, TweenerBase>("TweenRotation")
        .Field("from", &TweenRotation::from)
        .Field("to", &TweenRotation::to)
        .Field("worldSpace", &TweenRotation::worldSpace);
}
