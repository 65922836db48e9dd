// The car kind that must park: a crash with a car, a wall or an obstacle ends the run; its road
// ending short of its end leaves it Stopped.
#pragma once

#include "game/cars/car_base.h"

namespace Game::Car {

class NormalCar : public CarBase {
protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace Game::Car
