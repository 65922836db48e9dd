/*
 * Changes the base car's handlers so that arriving does not stop the drive. Reaching its end sets
 * End and invokes OnCarEnd at once while the path tween runs on; running out of road also sets
 * End, but without the delegate. Contacts go through the base handler first, then obstacles are
 * told apart by type.
 */
#include "game/cars/forklift_car.h"

#include "engine/core/project_settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/reflect/reflect.h"
#include "game/obstacles/obstacle.h"

namespace Game::Car {

void ForkliftCar::StartMove() {
    StartPath(CarState::End);
}

void ForkliftCar::OnTriggerEnter(Engine::Collider& other) {
    if (state != CarState::Moving || !IsOwnEnd(other)) return;
    // A forklift needs no parking: it counts as arrived and drives on.
    state = CarState::End;
    OnCarEnd.Invoke();
}

void ForkliftCar::OnCollisionEnter(const Engine::Collision& collision) {
    CarBase::OnCollisionEnter(collision);
    if (collision.layer != Engine::LayerMask::NameToLayer("Obstacle") || !collision.sceneObject)
        return;
    auto* obstacle = collision.sceneObject->GetComponentInParent<Obstacle::Obstacle>();
    if (obstacle == nullptr) return;
    switch (obstacle->type) {
        case Obstacle::ObstacleType::Limit:
            obstacle->DestroyThis();
            break;
        case Obstacle::ObstacleType::Fixed:
            // No push here: the forklift stays kinematic and stops where it touched.
            state = CarState::Crash;
            StopMove();
            OnCarCrash.Invoke();
            break;
        case Obstacle::ObstacleType::Move:
            break;
    }
}

ENGINE_REFLECT(ForkliftCar) {
    Engine::Class<ForkliftCar, CarBase>("Game.Car.ForkliftCar");
}

}  // namespace Game::Car
