/*
 * Records where a parking end stands when it wakes and registers it with the game manager, so that
 * ResetPOS can later undo a move.
 */
#include "game/roads/road_end_point.h"

#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"
#include "game/fx/effect_manager.h"
#include "game/game_manager.h"

namespace Game::Road {

void RoadEndPoint::Awake() {
    Behaviour::Awake();
    initPoint = transform().position();
    EndPoint = initPoint;
    // Ends placed before any controller exists (a menu scene) simply stay put.
    if (GameManager* gm = GameManager::Ins()) gm->AddroadEndPoint(this);
}

void RoadEndPoint::ResetPOS() {
    // Only the transform goes back; EndPoint is left as it is.
    transform().SetPosition(initPoint);
}

void RoadEndPoint::PlayEff() {
    const std::string letter = Car::ColorLetter(color);
    if (letter.empty()) return;
    if (FX::EffectManager* fx = FX::EffectManager::Ins()) {
        // The null parent means the burst is not attached to this end.
        fx->PlayEffect("Effect_Park" + letter, transform().position(), nullptr);
    }
}

ENGINE_REFLECT(RoadEndPoint) {
    Engine::Class<RoadEndPoint, Engine::Behaviour>("Game.Road.RoadEndPoint")
        .Field("color", &RoadEndPoint::color);
}

}  // namespace Game::Road
