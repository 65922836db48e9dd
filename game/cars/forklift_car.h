// The forklift: it needs no parking to win, counts as End when its road is done or its end is
// reached (and drives on), clears Limit obstacles and holds button walls down.
#pragma once

#include "game/cars/car_base.h"

namespace Game::Car {

class ForkliftCar : public CarBase {
public:
    void StartMove() override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Game::Car
