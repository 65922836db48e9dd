// Frame-driven interpolation helpers.
#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace BraeUtility {

struct MathUtility {
    /// Adds this frame's delta time to `timer`, then the clamped linear
    /// interpolation at timer / time.
    static float UniformLerp(float from, float to, float& timer, float time);
    static Engine::Quaternion UniformLerp(Engine::Quaternion from, Engine::Quaternion to,
                                          float& timer, float time);
    static Engine::Vector3 UniformLerp(Engine::Vector3 from, Engine::Vector3 to, float& timer,
                                       float time);
    /// Each Euler component moved toward its target by at most `t` degrees
    /// along the shorter arc.
    static Engine::Vector3 MoveTowardsAngle(Engine::Vector3 from, Engine::Vector3 to, float t);
};

}  // namespace BraeUtility
