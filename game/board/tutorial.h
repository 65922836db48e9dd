// The pointing hand of the first levels: it walks along a few points to show a first-time player
// which road to draw, and hides while the cars drive. Players who have finished every level once
// (a replay count above 0) never see it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Game {

class Tutorial : public Engine::Behaviour {
public:
    // --- scene data ------------------------------------------------------------------------
    /// The hand image.
    Engine::Ref<Engine::Transform> Img;
    /// The marker on the target.
    Engine::Ref<Engine::SceneObject> PointImg;
    /// The hand's stops, in order.
    std::vector<Engine::Ref<Engine::Transform>> Points;

    // --- state -----------------------------------------------------------------------------
    /// The hand's walk, looping forever; made at start.
    Engine::Sequence mSequence;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowHand(bool show);
    void ShowMarker(bool show);
};

}  // namespace Game
