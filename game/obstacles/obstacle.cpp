/*
 * Remembers where an obstacle stood when it woke and restores it through ResetPos, the virtual
 * step to which OnUndo, ResetGame and OnResetGame all lead. A column overrides that step to move
 * its pieces by tween, and a stab block to become active again; neither calls the base version.
 */
#include "game/obstacles/obstacle.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/reflect.h"
#include "engine/tween/tween.h"
#include "game/cars/car_base.h"
#include "game/game_manager.h"

namespace Game::Obstacle {

void Obstacle::Awake() {
    Behaviour::Awake();
    if (GameManager* gm = GameManager::Ins()) {
        gm->AddObstacle(this);
    } else {
        Engine::Log::Error("Obstacle " + name() + " has no level controller to register with.",
                           this);
    }
    // The position is kept in world space and the rotation relative to the parent; ResetPos must
    // write them back the same way.
    initPos = transform().position();
    initRotation = transform().localRotation();
}

void Obstacle::DestroyThis() {
    sceneObject().SetActive(false);
}

void Obstacle::ResetPos() {
    transform().SetPosition(initPos);
    transform().SetLocalRotation(initRotation);
    // Leftover speed would carry the block off again, so the body is stopped too. Teleport takes
    // the world rotation, read after the local one has been restored.
    if (auto* rb = GetComponent<Engine::Rigidbody>()) {
        rb->SetVelocity(Engine::Vector3::Zero());
        rb->SetAngularVelocity(Engine::Vector3::Zero());
        rb->Teleport(initPos, transform().rotation());
    }
}

void Obstacle::ResetGame() {
    ResetPos();
}

void Obstacle::OnUndo(Car::CarBase* /*undoCar*/) {
    ResetPos();
}

void Obstacle::OnResetGame(const GameClient::ClientEvent& /*e*/,
                           const GameClient::EventArgs& /*args*/) {
    ResetPos();
}

void ObstacleColumn::OnTriggerEnter(Engine::Collider& other) {
    if (other.sceneObject().layer() != Engine::LayerMask::NameToLayer("Car")) return;
    if (other.GetComponentInParent<Car::CarBase>() == nullptr) return;
    for (const auto& piece : column) {
        if (!piece) continue;
        Engine::Tween::LocalMove(*piece, Engine::Axis::Y, -2.0f, 1.25f)
            .SetEase(Engine::Ease::InExpo);
    }
}

void ObstacleColumn::ResetPos() {
    for (const auto& piece : column) {
        if (!piece) continue;
        // A drop still running would compete with the return move for the same height, so it is
        // killed first.
        Engine::Tween::KillTweensOf(*piece);
        Engine::Tween::LocalMove(*piece, Engine::Axis::Y, -30.0f, 0.1f)
            .SetEase(Engine::Ease::Linear);
    }
}

void ObstacleStab::ResetPos() {
    // Undoes the hiding done by DestroyThis.
    sceneObject().SetActive(true);
}

ENGINE_REFLECT(Obstacle) {
    Engine::Enum<ObstacleType>("Game.Obstacle.ObstacleType")
        .Value("Fixed", ObstacleType::Fixed)
        .Value("Move", ObstacleType::Move)
        .Value("Limit", ObstacleType::Limit);
    Engine::Class<Obstacle, Engine::Behaviour>("Game.Obstacle.Obstacle")
        .Field("type", &Obstacle::type);
    Engine::Class<ObstacleColumn, Obstacle>("Game.Obstacle.ObstacleColumn")
        .Field("column", &ObstacleColumn::column);
    Engine::Class<ObstacleStab, Obstacle>("Game.Obstacle.ObstacleStab");
}

}  // namespace Game::Obstacle
