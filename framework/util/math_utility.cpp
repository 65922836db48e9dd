#include "framework/util/math_utility.h"

#include "engine/core/math/mathf.h"
#include "engine/core/time.h"

namespace BraeUtility {

namespace {

float Advance(float& timer, float time) {
    timer += Engine::Time::deltaTime();
    // A zero duration is over at once.
    return time > 0 ? timer / time : 1.0f;
}

}  // namespace

float MathUtility::UniformLerp(float from, float to, float& timer, float time) {
    return Engine::Mathf::Lerp(from, to, Advance(timer, time));
}

Engine::Quaternion MathUtility::UniformLerp(Engine::Quaternion from, Engine::Quaternion to,
                                            float& timer, float time) {
    return Engine::Quaternion::Lerp(from, to, Engine::Mathf::Clamp01(Advance(timer, time)));
}

Engine::Vector3 MathUtility::UniformLerp(Engine::Vector3 from, Engine::Vector3 to, float& timer,
                                         float time) {
    return Engine::Vector3::Lerp(from, to, Advance(timer, time));
}

Engine::Vector3 MathUtility::MoveTowardsAngle(Engine::Vector3 from, Engine::Vector3 to, float t) {
    return {Engine::Mathf::MoveTowardsAngle(from.x, to.x, t),
            Engine::Mathf::MoveTowardsAngle(from.y, to.y, t),
            Engine::Mathf::MoveTowardsAngle(from.z, to.z, t)};
}

}  // namespace BraeUtility
