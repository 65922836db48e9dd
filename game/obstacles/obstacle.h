// Things in a car's way: fixed blocks, moving blocks (dynamic bodies a forklift may push) and
// Limit blocks that a forklift clears. Obstacles register with the level controller, which puts
// them back at every replay, undo and reset. Cars decide what a contact means.
#pragma once

#include <vector>

#include "client/client_event.h"
#include "engine/core/component.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace Game::Car {
class CarBase;
}

namespace Game::Obstacle {

enum class ObstacleType { Fixed = 0, Move = 1, Limit = 2 };

class Obstacle : public Engine::Behaviour {
public:
    ObstacleType type = ObstacleType::Fixed;
    Engine::Vector3 initPos;
    Engine::Quaternion initRotation;

    /// Hides the obstacle (a forklift cleared it).
    virtual void DestroyThis();
    /// Back to the initial place, at rest.
    virtual void ResetPos();
    virtual void ResetGame();
    /// A replay start or an undo (the car is not used).
    void OnUndo(Car::CarBase* undoCar);
    /// The controller's reset event, for a listener on the bus.
    void OnResetGame(const GameClient::ClientEvent& e, const GameClient::EventArgs& args);

protected:
    void Awake() override;
};

/// Column pieces that drop into place once a car enters the column's trigger.
class ObstacleColumn : public Obstacle {
public:
    std::vector<Engine::Ref<Engine::Transform>> column;
    void ResetPos() override;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

/// A Limit block that comes back at every reset after a forklift cleared it.
class ObstacleStab : public Obstacle {
public:
    void ResetPos() override;
};

}  // namespace Game::Obstacle
