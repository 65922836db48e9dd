// Props: pick-ups and switches a driving car meets. Each has a trigger; a collider of a car that
// enters it calls `OnTriggerCar` and then `PlayTriggerEffect`. Coins and keys register with the
// level controller, so every replay, undo and reset puts them back; the other props keep what
// they reached until the scene is loaded again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace FX {
class EffectMountPoint;
}
namespace Game::Car {
class CarBase;
}

namespace Game::Props {

class PropsBase : public Engine::Behaviour {
public:
    Engine::Ref<FX::EffectMountPoint> effectMountPoint;

    virtual void OnTriggerCar(Car::CarBase& car) = 0;
    virtual void ResetProps() = 0;
    virtual void PlayTriggerEffect() = 0;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    /// Registers with the level controller (coins and keys); logs when there is none.
    void Register();
    /// Plays an effect at the mount point's object, under its `mountEffect` (or under the mount
    /// point itself when `underMountPoint`).
    void PlayMountEffect(const char* effectName, bool underMountPoint = false);
    /// Turns the local angles to `euler` over `seconds`, linear, past 360, forever.
    void Spin(Engine::Vector3 euler, float seconds);
};

}  // namespace Game::Props
