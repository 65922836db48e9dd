/*
 * Turns a collider entering a prop's trigger into calls on the derived prop: OnTriggerEnter finds
 * the car, then runs OnTriggerCar and PlayTriggerEffect. The remaining methods are helpers that
 * derived props call themselves, since nothing here registers, spins or plays a mount effect on
 * its own.
 */
#include "game/props/props_base.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/reflect/reflect.h"
#include "game/cars/car_base.h"
#include "game/fx/effect_manager.h"
#include "game/fx/effect_mount_point.h"
#include "game/game_manager.h"

namespace Game::Props {

void PropsBase::OnTriggerEnter(Engine::Collider& other) {
    if (other.sceneObject().layer() != Engine::LayerMask::NameToLayer("Car")) return;
    // The collider may sit on a child of the car's object, so the car is looked up through the
    // parents.
    auto* car = other.GetComponentInParent<Car::CarBase>();
    if (car == nullptr) return;
    OnTriggerCar(*car);
    PlayTriggerEffect();
}

void PropsBase::Register() {
    if (GameManager* gm = GameManager::Ins()) {
        gm->AddProps(this);
    } else {
        Engine::Log::Error("Prop " + name() + " has no level controller to register with.", this);
    }
}

void PropsBase::PlayMountEffect(const char* effectName, bool underMountPoint) {
    FX::EffectManager* fx = FX::EffectManager::Ins();
    // Without an effect manager or a mount point the effect is skipped silently.
    if (fx == nullptr || !effectMountPoint) return;
    Engine::Transform* parent =
        underMountPoint ? &effectMountPoint->transform() : effectMountPoint->mountEffect.Get();
    fx->PlayEffect(effectName, effectMountPoint->transform().position(), parent);
}

void PropsBase::Spin(Engine::Vector3 euler, float seconds) {
    // With 360 on one axis, each restart jumps back to an angle that looks the same, so the turn
    // seems unbroken.
    Engine::Tween::LocalRotate(transform(), euler, seconds, Engine::RotateMode::Beyond360)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart);
}

ENGINE_REFLECT(PropsBase) {
    Engine::Class<PropsBase, Engine::Behaviour>("Game.Props.PropsBase")
        .Field("effectMountPoint", &PropsBase::effectMountPoint);
}

}  // namespace Game::Props
