// The frame-rate label of test builds: counts frames and, whenever more than
// `updateInterval` seconds of real time have passed, takes their rate; the
// immediate-mode GUI pass draws "fps 59.94" near the bottom left, red below
// 30 frames a second and green otherwise, scaled with the screen height
// (640 pixels is scale one).
#pragma once

#include "engine/core/component.h"
#include "engine/gui/gui.h"

namespace BraeUtility {

class ShowFPS : public Engine::Behaviour {
public:
    int fontSize = 16;
    float updateInterval = 0.1f;
    /// Real time of the last measurement, frames counted since, and the rate.
    float lastInterval = 0;
    int frames = 0;
    float fps = 0;
    Engine::GuiStyle style;

protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;
};

}  // namespace BraeUtility
