// A car of a level: it registers with the level controller, shows the chosen model in its
// colour, pulses while it waits, follows its drawn road at a fixed speed on a kinematic body,
// glides onto its parking end and reports a crash or its arrival through two delegates. Props
// change its speed or make it fly. `NormalCar` and `ForkliftCar` are the two kinds.
//
// A car is kinematic while it waits and drives; a crash makes it dynamic so the push sends it
// sliding until the body's damping brings it to rest. Every reset makes it kinematic again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/cars/car_types.h"

namespace Engine {
class BoxCollider;
class Rigidbody;
class Transform;
class SceneObject;
}  // namespace Engine
namespace FX {
class EffectMountPoint;
}
namespace Game::Road {
class RoadBase;
class RoadEndPoint;
}  // namespace Game::Road

namespace Game::Car {

class CarBase : public Engine::Behaviour {
public:
    // --- scene data ------------------------------------------------------------------------
    Engine::Ref<Engine::Transform> body;
    CarType carType = CarType::Normal;
    Engine::Ref<Road::RoadBase> roadBase;
    Engine::Ref<Road::RoadEndPoint> roadEndPoint;
    Engine::Ref<FX::EffectMountPoint> effectMountPoint;
    /// Unset (outside the enumeration) until the scene gives one; a car left so logs an error.
    CarColor thisCarColor = static_cast<CarColor>(0);
    Engine::Ref<Engine::Transform> PrefabBase;

    // --- state -----------------------------------------------------------------------------
    CarState state = CarState::Init;
    float velocity = 5.0f;
    float explosionPower = 500.0f;
    std::vector<Engine::Vector3> wayPoints;
    Engine::Ref<Engine::Rigidbody> rig;
    Engine::Ref<Engine::BoxCollider> boxCollider;
    Engine::Delegate<> OnCarCrash;
    Engine::Delegate<> OnCarEnd;
    Engine::Vector3 initPos;
    Engine::Quaternion initRotation;
    float prvColliderPosY = 0.0f;
    Engine::Tween tweenCoreMove;
    std::string thiscolor;
    Engine::Ref<Engine::SceneObject> carPrefab;
    float sharkPower = 0.2f;
    int index = 0;

    // --- operations ------------------------------------------------------------------------
    virtual void PlaySpeedUpEff();
    /// The idle pulse of the body (a running one is stopped first).
    virtual void Shark();
    /// Ends the drive: path and transform tweens killed, body and collider back at rest.
    virtual void StopMove();
    /// Time scale `rate` on the path tween for `duration` seconds.
    virtual void ChangeVelocity(float rate, float duration);
    virtual void ContinueMove();
    /// Drives the road (only from Ready; otherwise logs and stays put).
    virtual void StartMove();
    /// Lifts the body and the collider by `height` and sets them down again.
    virtual void Fly(float height);
    virtual void PauseMove();
    virtual void ReadyToMove();

    void Init();
    void ClearRoad();
    /// Back to the start: Init, at the initial place, at rest, kinematic, pulsing.
    void ResetCar();
    /// Reloads the model after the player chose another car.
    void RefreshPrefab();

    /// "Prefabs/Cars/Car{index}{letter}".
    std::string ModelPath() const;

protected:
    void Awake() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

    /// Drives the road; the path's completion moves Moving to `whenDone`.
    void StartPath(CarState whenDone);
    /// Crash by a car: Crash, stop, push away from the contact; `effect` plays the crash sparks.
    void CrashByCar(const Engine::Collision& collision, bool effect);
    /// Turns the body dynamic and pushes it away from the contact point.
    void Explode(const Engine::Collision& collision);
    /// A contact with another car (its layer is "Car" and it carries a car).
    static bool IsCarContact(const Engine::Collision& c);
    /// Whether the collider belongs to this car's own end.
    bool IsOwnEnd(const Engine::Collider& other) const;
    /// The world point where the car's effects are placed and their parent.
    Engine::Transform* MountTransform() const;

private:
    void EndFlight();
    void SetColliderLift(float lift);
    void LoadModel();
    Engine::Routine RefreshRoutine();

    Engine::Tween shark_;
    Engine::Tween flight_;
    bool flying_ = false;
    float flightRestY_ = 0.0f;
};

}  // namespace Game::Car
