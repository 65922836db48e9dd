/*
 * Takes the place of the base collision handling instead of calling it. Car contacts crash without
 * the spark effect, while walls and obstacles of whatever type push the car away as well as
 * stopping it.
 */
#include "game/cars/normal_car.h"

#include "engine/core/project_settings.h"
#include "engine/physics/collision.h"
#include "engine/reflect/reflect.h"
#include "game/obstacles/obstacle.h"

namespace Game::Car {

void NormalCar::OnCollisionEnter(const Engine::Collision& collision) {
    if (state == CarState::Init || state == CarState::Crash) return;
    if (IsCarContact(collision)) {
        CrashByCar(collision, false);
        return;
    }
    const bool wall = collision.layer == Engine::LayerMask::NameToLayer("Wall");
    const bool obstacle = collision.layer == Engine::LayerMask::NameToLayer("Obstacle") &&
                          collision.sceneObject &&
                          collision.sceneObject->GetComponentInParent<Obstacle::Obstacle>();
    if (!wall && !obstacle) return;
    state = CarState::Crash;
    // StopMove ends tweens and resets the body transform but does not touch the Rigidbody's
    // velocity or kinematic flag, so the push survives it.
    Explode(collision);
    StopMove();
    OnCarCrash.Invoke();
}

ENGINE_REFLECT(NormalCar) {
    Engine::Class<NormalCar, CarBase>("Game.Car.NormalCar");
}

}  // namespace Game::Car
