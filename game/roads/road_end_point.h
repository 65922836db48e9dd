// A parking end: the coloured place where the car of that colour must stop. Ends register with
// the level controller, which moves them when a change-park pad is crossed and puts them back at
// every replay, undo and reset.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "game/cars/car_types.h"

namespace Game::Road {

class RoadEndPoint : public Engine::Behaviour {
public:
    /// Unset (outside the enumeration) until the scene gives one.
    Car::CarColor color = static_cast<Car::CarColor>(0);
    /// The position at creation; every reset returns here.
    Engine::Vector3 initPoint;
    Engine::Vector3 EndPoint;

    /// Back to the position at creation.
    void ResetPOS();
    /// The park burst of the end's colour ("Effect_ParkR" ...); nothing for Fork.
    void PlayEff();

protected:
    void Awake() override;
};

}  // namespace Game::Road
