// Shakes the level camera for a moment: its local position jumps around a small sphere every late
// update, then returns exactly to where it was. A request during a shake is ignored.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"
#include "engine/core/routine.h"
#include "framework/pool/singleton.h"

namespace FX {

class CameraShake : public BraeUtility::Singleton<CameraShake> {
public:
    bool startShake = false;
    float seconds = 0.0f;
    bool started = false;
    float quake = 0.2f;
    Engine::Vector3 camPOS;

    void ShakeFor(float seconds, float quake);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Routine StopAfter(float seconds);
};

}  // namespace FX
