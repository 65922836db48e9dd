/*
 * Defines what each prop does on contact with a car, in OnTriggerCar, and how it comes back for
 * another run, in ResetProps, which the level controller calls from EndRoad and Undo. Picked-up
 * props are deactivated rather than destroyed, so the same object can be shown again. Spins and
 * jumps are tweens on the prop's transform, and OnDisable kills them there. The button wall and
 * the change-park pad act on other objects instead: a wall and the controller's parking ends.
 */
#include "game/props/props.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/reflect/reflect.h"
#include "game/cars/car_base.h"
#include "game/cars/forklift_car.h"
#include "game/game_manager.h"
#include "game/game_seams.h"

namespace Game::Props {

using Engine::Tween;
using Engine::Vector3;

// --- coin --------------------------------------------------------------------------------------

void PropsCoin::Awake() {
    PropsBase::Awake();
    Register();
    Initrotation = transform().rotation();
    InitPos = transform().position();
    _boxCollider = GetComponent<Engine::BoxCollider>();
}

void PropsCoin::Start() {
    PropsBase::Start();
    Spin(Vector3(90.0f, 360.0f, 0.0f), 2.0f);
}

void PropsCoin::OnTriggerCar(Car::CarBase& /*car*/) {
    // The flag has to be read before PlayTriggerEffect sets it; that order lets the first contact
    // count and later ones not.
    if (!isPlayedEffect && GameSeams::ClientExists()) GameSeams::Call(GameSeams::GetTempCoin);
    PlayTriggerEffect();
    if (_boxCollider) _boxCollider->SetEnabled(false);
}

void PropsCoin::PlayTriggerEffect() {
    if (isPlayedEffect) return;
    isPlayedEffect = true;
    // The callbacks run later, when the coin may be destroyed, so they test this handle instead of
    // using `this` directly.
    Engine::Ref<PropsCoin> self(this);
    tween = Engine::Sequence::Create();
    tween.AppendCallback([self] {
        if (self) self->PlayMountEffect("Effect_GetCoinandKey");
    });
    const Vector3 at = transform().position();
    // Start and target are the same point, so the coin hops up and lands where it was within 0.2
    // s, and is hidden after that.
    tween.Append(Tween::Jump(transform(), at, 2.5f, 1, 0.2f));
    tween.AppendCallback([self] {
        if (self) self->sceneObject().SetActive(false);
    });
    tween.SetTarget(transform());
}

void PropsCoin::ResetProps() {
    // The pickup sequence must end before the coin is shown again, or its last callback could hide
    // it in the new run.
    tween.Kill();
    Tween::KillTweensOf(transform());
    sceneObject().SetActive(true);
    if (_boxCollider) _boxCollider->SetEnabled(true);
    transform().SetRotation(Initrotation);
    transform().SetPosition(InitPos);
    isPlayedEffect = false;
    // The spin begun in Start was killed above, so it is started afresh from the restored
    // rotation.
    Spin(Vector3(90.0f, 360.0f, 0.0f), 2.0f);
}

void PropsCoin::OnDisable() {
    Tween::KillTweensOf(transform());
    PropsBase::OnDisable();
}

// --- key ---------------------------------------------------------------------------------------

void PropsKey::Awake() {
    PropsBase::Awake();
    Register();
    initRotation = transform().rotation();
}

void PropsKey::Start() {
    PropsBase::Start();
    Spin(Vector3(0.0f, 360.0f, 0.0f), 3.0f);
}

void PropsKey::OnTriggerCar(Car::CarBase& car) {
    Engine::Log::Info(car.name() + " 触发钥匙道具");
    if (GameSeams::ClientExists()) GameSeams::Call(GameSeams::GetTempKey);
    sceneObject().SetActive(false);
}

void PropsKey::ResetProps() {
    // The old spin stops before the rotation is restored, so that only the new one turns the key.
    Tween::KillTweensOf(transform());
    sceneObject().SetActive(true);
    transform().SetRotation(initRotation);
    Spin(Vector3(0.0f, 360.0f, 0.0f), 3.0f);
}

void PropsKey::OnDisable() {
    Tween::KillTweensOf(transform());
    PropsBase::OnDisable();
}

// --- speed-up pad ------------------------------------------------------------------------------

void PropsSpeedUp::Start() {
    PropsBase::Start();
    Spin(Vector3(0.0f, 360.0f, 0.0f), 3.0f);
}

void PropsSpeedUp::OnTriggerCar(Car::CarBase& car) {
    car.ChangeVelocity(2.0f, 1.0f);
    car.PlaySpeedUpEff();
    PlayTriggerEffect();
}

void PropsSpeedUp::PlayTriggerEffect() {
    if (isPlayedEffect) return;
    isPlayedEffect = true;
    Engine::Ref<PropsSpeedUp> self(this);
    Engine::Sequence s = Engine::Sequence::Create();
    s.AppendCallback([self] {
        if (self) self->PlayMountEffect("Effect_SpeedUpProns");
    });
    s.Append(Tween::Jump(transform(), transform().position(), 2.5f, 1, 0.5f));
    s.SetTarget(transform());
    // Hiding waits for the jump to complete, because OnDisable kills the tweens on this transform
    // and would cut it short.
    s.OnComplete([self] {
        if (self) self->sceneObject().SetActive(false);
    });
}

void PropsSpeedUp::ResetProps() {
    sceneObject().SetActive(true);
}

void PropsSpeedUp::OnDisable() {
    Tween::KillTweensOf(transform());
    PropsBase::OnDisable();
}

// --- fly ramp ----------------------------------------------------------------------------------

void PropsFly::OnTriggerCar(Car::CarBase& car) {
    Engine::Log::Info("Fly");
    car.Fly(4.0f);
    PlayMountEffect("Effect_CarFly", true);
}

void PropsFly::ResetProps() {
    sceneObject().SetActive(true);
}

// --- button wall -------------------------------------------------------------------------------

void PropsBtnWall::OnTriggerCar(Car::CarBase& car) {
    // Other cars pass over the button without effect.
    if (dynamic_cast<Car::ForkliftCar*>(&car) == nullptr || !wall) return;
    // Entering sends the wall to -13 and leaving sends it to 10. The earlier move is killed first,
    // otherwise a quick exit would leave two tweens pulling at one height.
    Tween::KillTweensOf(*wall);
    Tween::LocalMove(*wall, Engine::Axis::Y, -13.0f, 1.0f).SetEase(Engine::Ease::Linear);
    Tween::ShakeRotation(*wall, 2.0f, 0.5f, 10, 10.0f, true).SetEase(Engine::Ease::Linear);
}

void PropsBtnWall::OnTriggerExit(Engine::Collider& other) {
    // Unlike OnTriggerCar, this receives a bare collider, so it has to check the layer and look
    // for a forklift itself.
    if (other.sceneObject().layer() != Engine::LayerMask::NameToLayer("Car")) return;
    if (other.GetComponentInParent<Car::ForkliftCar>() == nullptr || !wall) return;
    Tween::KillTweensOf(*wall);
    Tween::LocalMove(*wall, Engine::Axis::Y, 10.0f, 0.3f).SetEase(Engine::Ease::Linear);
    Tween::ShakeRotation(*wall, 0.5f, 0.5f, 10, 10.0f, true);
}

// --- change-park pad ---------------------------------------------------------------------------

void PropsChangePark::OnTriggerCar(Car::CarBase& car) {
    Engine::Log::Info(car.name() + " 触发变更停车位道具");
    // Each contact shifts the ends one place further: with three ends, a third contact brings them
    // back to where they began.
    if (GameManager* gm = GameManager::Ins()) gm->ChangeParkPoint();
}

ENGINE_REFLECT(Props) {
    Engine::Class<PropsCoin, PropsBase>("Game.Props.PropsCoin");
    Engine::Class<PropsKey, PropsBase>("Game.Props.PropsKey");
    Engine::Class<PropsSpeedUp, PropsBase>("Game.Props.PropsSpeedUp");
    Engine::Class<PropsFly, PropsBase>("Game.Props.PropsFly");
    Engine::Class<PropsBtnWall, PropsBase>("Game.Props.PropsBtnWall")
        .Field("wall", &PropsBtnWall::wall);
    Engine::Class<PropsChangePark, PropsBase>("Game.Props.PropsChangePark");
}

}  // namespace Game::Props
