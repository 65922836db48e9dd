// Widens the level's background quad to the screen's aspect when the scene is created: the quad
// keeps its height and takes the screen's width-to-height ratio, so the background reaches both
// sides of the view on every portrait screen.
#pragma once

#include "engine/core/component.h"

namespace Game {

class PotScreenFit : public Engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Game
