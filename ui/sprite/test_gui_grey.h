// A test script: an immediate-mode "Toggle" button that greys its object's graphic out, or
// gives it back its default material.
#pragma once

#include "engine/core/component.h"

class TestGuiGrey : public Engine::Behaviour {
public:
    /// Flips the object's graphic between grey and its default material.
    void Toggle();

protected:
    void OnGUI() override;
};
