/*
 * Computes the eased factor for a progress value by picking one formula per curve, after fixing
 * both ends.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace Engine::Eases {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

float OutQuad(float t) {
    return -t * (t - 2.0f);
}

float InOutSine(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Exact ends for every curve: the in-expo and sine forms would otherwise miss them by a hair.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
        case Ease::Default:
            return OutQuad(t);
        case Ease::InOutQuad: {
            float u = 2.0f * t;
            // Two parabolas joined at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            if (u < 1.0f) return 0.5f * u * u;
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutSine:
        case Ease::Flash:
            return InOutSine(t);
        case Ease::InExpo:
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // At t = 0.5 this is about 1.088, already past the end value; it comes back to 1 at t
            // = 1.
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace Engine::Eases
