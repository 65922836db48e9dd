// The prop kinds: coin and key (run counters), speed-up pad, fly ramp, button wall and
// change-park pad.
#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "game/props/props_base.h"

namespace Engine {
class BoxCollider;
class SceneObject;
}  // namespace Engine

namespace Game::Props {

/// +2 coins to the run, once per run; spins, jumps and hides when taken.
class PropsCoin : public PropsBase {
public:
    bool isPlayedEffect = false;
    Engine::Quaternion Initrotation;
    Engine::Vector3 InitPos;
    Engine::Ref<Engine::BoxCollider> _boxCollider;
    Engine::Sequence tween;

    void OnTriggerCar(Car::CarBase& car) override;
    void ResetProps() override;
    void PlayTriggerEffect() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
};

/// +1 key to the run; hides when taken.
class PropsKey : public PropsBase {
public:
    Engine::Quaternion initRotation;

    void OnTriggerCar(Car::CarBase& car) override;
    void ResetProps() override;
    void PlayTriggerEffect() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
};

/// Double speed for a second; works once per scene.
class PropsSpeedUp : public PropsBase {
public:
    bool isPlayedEffect = false;

    void OnTriggerCar(Car::CarBase& car) override;
    void ResetProps() override;
    void PlayTriggerEffect() override;

protected:
    void Start() override;
    void OnDisable() override;
};

/// Lifts every car that crosses it over what lies ahead.
class PropsFly : public PropsBase {
public:
    void OnTriggerCar(Car::CarBase& car) override;
    void ResetProps() override;
    void PlayTriggerEffect() override {}
};

/// Lowers its wall while a forklift stands on it.
class PropsBtnWall : public PropsBase {
public:
    Engine::Ref<Engine::Transform> wall;

    void OnTriggerCar(Car::CarBase& car) override;
    void ResetProps() override {}
    void PlayTriggerEffect() override {}

protected:
    void OnTriggerExit(Engine::Collider& other) override;
};

/// Every parking end moves to the next end's place.
class PropsChangePark : public PropsBase {
public:
    void OnTriggerCar(Car::CarBase& car) override;
    void ResetProps() override {}
    void PlayTriggerEffect() override {}
};

}  // namespace Game::Props
