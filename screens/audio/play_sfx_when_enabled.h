// A sound that goes with an object showing up (a board opening, a reward popping in): placed on
// the object in a template, it plays its clip on the sound-effect player each time the object is
// enabled.
#pragma once

#include <string>

#include "engine/core/component.h"

class PlaySfxWhenEnabled : public Engine::Behaviour {
public:
    /// The clip's resource path.
    std::string clip;

    std::string TypeName() const override { return "PlaySfxWhenEnabled"; }

protected:
    void OnEnable() override;
};
