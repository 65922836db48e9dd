/*
 * Evaluates easing curves: each equation scales a shape running from about 0 to about 1 by the
 * change `end - start` and adds `start`. `EasingFromType` is the way in; its switch computes the
 * polynomial and back curves itself and hands the other families to the private functions, with
 * the bounce curves sharing `Bounce`. Nothing is kept between calls, so a result depends on the
 * arguments alone. The last block registers the enumerator names for reflection.
 */
#include "ui/tween/ease_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/reflect.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Length of one elastic swing, in units of the sine's argument before scaling. The in-out curve
// runs that argument over a range of 2, so its swings take half as much progress.
constexpr float kPeriod = 0.3f;
constexpr float kShift = 0.075f;  // period / 4: the amplitude equals the change
// Overshoot of the back curves, about 10% of the change. The cubic coefficient beside it must stay
// this value plus 1 (2.70158), or the curve misses one of its ends.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f;  // 1.70158 * 1.525

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

// Four parabolas of equal steepness (7.5625 = 2.75 squared), which meet at 1 and dip to 0.75,
// 0.9375 and 0.984375 in between. Each later branch shifts x to the centre of its own arc first: x
// = 0.5 becomes -0.04545, giving 0.015625 + 0.75 = 0.765625.
float EaseManager::Bounce(float x) {
    if (x < 0.36363637f) return 7.5625f * x * x;
    if (x < 0.72727275f) {
        x -= 0.54545456f;
        return 7.5625f * x * x + 0.75f;
    }
    // Both neighbouring arcs reach 1 at this threshold, up to rounding, so the curve has no jump
    // here.
    if (static_cast<double>(x) < 0.9090909090909091) {
        x -= 0.8181818f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 0.95454544f;
    return 7.5625f * x * x + 0.984375f;
}

float EaseManager::linear(float start, float end, float value) {
    return start + (end - start) * Clamp01(value);
}

float EaseManager::spring(float start, float end, float value) {
    // The clamp is required here: above 1 the base `1 - t` would turn negative, and `std::pow`
    // with the exponent 2.2 would return NaN.
    const float t = Clamp01(value);
    // The sine speeds up with t while the power term damps it to 0 at t = 1, where the last factor
    // is also 1, so the curve ends on `end`. It overshoots on the way: t = 0.5 gives (0.157 + 0.5)
    // * 1.6, about 1.05.
    const float v = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                    (1.0f + 1.2f * (1.0f - t));
    return start + (end - start) * v;
}

float EaseManager::easeInSine(float start, float end, float value) {
    const float c = end - start;
    return -c * std::cos(value * kHalfPi) + c + start;
}
float EaseManager::easeOutSine(float start, float end, float value) {
    return (end - start) * std::sin(value * kHalfPi) + start;
}
float EaseManager::easeInOutSine(float start, float end, float value) {
    // The cosine falls from 1 to -1, so the bracket runs from 0 to -2 and the leading minus and
    // 0.5 turn that into 0 to 1.
    return -(end - start) * 0.5f * (std::cos(kPi * value) - 1.0f) + start;
}

float EaseManager::easeInExpo(float start, float end, float value) {
    // The distance from `start` doubles with every 0.1 of progress.
    return (end - start) * std::pow(2.0f, 10.0f * (value - 1.0f)) + start;
}
float EaseManager::easeOutExpo(float start, float end, float value) {
    // At value 1 this stops c/1024 short of `end`: a run from 0 to 1024 finishes at 1023. A caller
    // that needs the exact end must set it itself.
    return (end - start) * (1.0f - std::pow(2.0f, -10.0f * value)) + start;
}
float EaseManager::easeInOutExpo(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    // Halving the change also halves the gaps: the curve starts c/2048 past `start` and stops
    // c/2048 before `end`. Both branches give the midpoint at u = 1.
    if (u < 1.0f) return half * std::pow(2.0f, 10.0f * (u - 1.0f)) + start;
    return half * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f))) + start;
}

float EaseManager::easeInCirc(float start, float end, float value) {
    // A quarter circle: value 0.6 gives 1 - 0.8 = 0.2 of the change. The value must stay within
    // [-1, 1], as a negative radicand yields NaN.
    return -(end - start) * (std::sqrt(1.0f - value * value) - 1.0f) + start;
}
float EaseManager::easeOutCirc(float start, float end, float value) {
    // Shifting by 1 mirrors the circle, so here the root is real for values from 0 to 2.
    const float t = value - 1.0f;
    return (end - start) * std::sqrt(1.0f - t * t) + start;
}
float EaseManager::easeInOutCirc(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    float u = value * 2.0f;
    if (u < 1.0f) return -half * (std::sqrt(1.0f - u * u) - 1.0f) + start;
    // Moves the second half onto [-1, 0], where the root rises from 0 to 1 and the bracket from 1
    // to 2. Value 0.7 gives u = -0.6 and half * 1.8, so 0.9 of the change.
    u -= 2.0f;
    return half * (std::sqrt(1.0f - u * u) + 1.0f) + start;
}

float EaseManager::easeOutBounce(float start, float end, float value) {
    return (end - start) * Bounce(value) + start;
}
float EaseManager::easeInOutBounce(float start, float end, float value) {
    const float c = end - start;
    // The first half plays the bounce backwards and upside down, the second plays it forwards.
    // Value 0.25 gives (1 - 0.765625) / 2, about 0.117; value 0.75 gives about 0.883. Both halves
    // reach the midpoint at 0.5.
    if (value < 0.5f) return (c - c * Bounce(1.0f - value * 2.0f)) * 0.5f + start;
    return c * Bounce(value * 2.0f - 1.0f) * 0.5f + c * 0.5f + start;
}

float EaseManager::easeInElastic(float start, float end, float value) {
    const float c = end - start;
    // Without this exact test the wave would begin c/2048 on the far side of `start`, because the
    // decay is only down to 1/1024 there.
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + c;
    const float t = value - 1.0f;
    return -(c * std::pow(2.0f, 10.0f * t) * std::sin((t - kShift) * kTwoPi / kPeriod)) + start;
}
float EaseManager::easeOutElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0.0f) return start;
    // Here the end needs the test: the remaining wave would leave the result c/2048 past `end`.
    if (value == 1.0f) return start + c;
    // The quarter-period shift makes the sine -1 at value 0, which cancels `+ c` and starts the
    // curve at `start`. At value 0.15 the sine is 1 and the result is about 1.35 times the change.
    return c * std::pow(2.0f, -10.0f * value) * std::sin((value - kShift) * kTwoPi / kPeriod) + c +
           start;
}
float EaseManager::easeInOutElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0.0f) return start;
    const float u = value * 2.0f;
    if (u == 2.0f) return start + c;
    // v is 0 at the midpoint, so one wave serves both halves: the amplitude grows up to there and
    // decays after it. The sine is -1 at v = 0, and both branches then give half the change.
    const float v = u - 1.0f;
    const float wave = std::sin((v - kShift) * kTwoPi / kPeriod);
    if (u < 1.0f) return -0.5f * (c * std::pow(2.0f, 10.0f * v) * wave) + start;
    return c * std::pow(2.0f, -10.0f * v) * wave * 0.5f + c + start;
}

float EaseManager::EasingFromType(float start, float end, float value, EaseType type) {
    const float c = end - start;
    const float t = value;
    const float half = c * 0.5f;
    // The in-out cases work on doubled progress: u below 1 is the accelerating half, scaled by
    // `half`, and the rest is the decelerating half.
    const float u = t * 2.0f;
    switch (type) {
        case EaseType::easeInQuad:
            return c * t * t + start;
        case EaseType::easeOutQuad:
            return -c * t * (t - 2.0f) + start;
        case EaseType::easeInOutQuad:
            if (u < 1.0f) return half * u * u + start;
            // At u = 1.5 the bracket is 0.5 * -1.5 - 1 = -1.75, so the result is 0.875 of the
            // change.
            return -half * ((u - 1.0f) * (u - 3.0f) - 1.0f) + start;
        case EaseType::easeInCubic:
            return c * t * t * t + start;
        case EaseType::easeOutCubic: {
            // v runs from -1 to 0. An odd power keeps the sign, so adding 1 gives 0 to 1; t = 0.5
            // gives -0.125 + 1 = 0.875.
            const float v = t - 1.0f;
            return c * (v * v * v + 1.0f) + start;
        }
        case EaseType::easeInOutCubic: {
            if (u < 1.0f) return half * u * u * u + start;
            const float v = u - 2.0f;
            return half * (v * v * v + 2.0f) + start;
        }
        case EaseType::easeInQuart:
            return c * t * t * t * t + start;
        case EaseType::easeOutQuart: {
            const float v = t - 1.0f;
            // An even power loses the sign of v, so this subtracts 1 and negates instead: t = 0.5
            // gives -(0.0625 - 1) = 0.9375.
            return -c * (v * v * v * v - 1.0f) + start;
        }
        case EaseType::easeInOutQuart: {
            if (u < 1.0f) return half * u * u * u * u + start;
            const float v = u - 2.0f;
            return -half * (v * v * v * v - 2.0f) + start;
        }
        case EaseType::easeInQuint:
            return c * t * t * t * t * t + start;
        case EaseType::easeOutQuint: {
            const float v = t - 1.0f;
            return c * (v * v * v * v * v + 1.0f) + start;
        }
        case EaseType::easeInOutQuint: {
            if (u < 1.0f) return half * u * u * u * u * u + start;
            const float v = u - 2.0f;
            return half * (v * v * v * v * v + 2.0f) + start;
        }
        case EaseType::easeInSine:
            return easeInSine(start, end, t);
        case EaseType::easeOutSine:
            return easeOutSine(start, end, t);
        case EaseType::easeInOutSine:
            return easeInOutSine(start, end, t);
        case EaseType::easeInExpo:
            return easeInExpo(start, end, t);
        case EaseType::easeOutExpo:
            return easeOutExpo(start, end, t);
        case EaseType::easeInOutExpo:
            return easeInOutExpo(start, end, t);
        case EaseType::easeInCirc:
            return easeInCirc(start, end, t);
        case EaseType::easeOutCirc:
            return easeOutCirc(start, end, t);
        case EaseType::easeInOutCirc:
            return easeInOutCirc(start, end, t);
        case EaseType::linear:
            return linear(start, end, t);
        case EaseType::spring:
            return spring(start, end, t);
        case EaseType::easeInBounce:
            // The out bounce mirrored in time and height: t = 0.5 gives 1 - 0.765625 = 0.234375 of
            // the change.
            return c - c * Bounce(1.0f - t) + start;
        case EaseType::easeOutBounce:
            return easeOutBounce(start, end, t);
        case EaseType::easeInOutBounce:
            return easeInOutBounce(start, end, t);
        case EaseType::easeInBack:
            // The bracket is negative until t is about 0.63, so the value first backs away from
            // `start`, on the side opposite to `end`.
            return c * t * t * (2.70158f * t - kBack) + start;
        case EaseType::easeOutBack: {
            const float v = t - 1.0f;
            return c * (v * v * (2.70158f * v + kBack) + 1.0f) + start;
        }
        case EaseType::easeInOutBack: {
            // 3.5949094 is `kBackInOut` plus 1, which makes the bracket 1 at u = 1 so that the
            // halves join.
            if (u < 1.0f) return half * (u * u * (3.5949094f * u - kBackInOut)) + start;
            const float v = u - 2.0f;
            return half * (v * v * (3.5949094f * v + kBackInOut) + 2.0f) + start;
        }
        case EaseType::easeInElastic:
            return easeInElastic(start, end, t);
        case EaseType::easeOutElastic:
            return easeOutElastic(start, end, t);
        case EaseType::easeInOutElastic:
            return easeInOutElastic(start, end, t);
        // No `default` is used, so a compiler that warns about unhandled enumerators can point out
        // a new type. What leaves the switch is also clamped, as `linear` clamps.
        case EaseType::punch:
            break;
    }
    return linear(start, end, t);
}

// A new `EaseType` needs its own entry here as well as a case in `EasingFromType`.
ENGINE_REFLECT(EaseType) {
    Engine::Enum<EaseType>("EaseType")
        .Value("easeInQuad", EaseType::easeInQuad)
        .Value("easeOutQuad", EaseType::easeOutQuad)
        .Value("easeInOutQuad", EaseType::easeInOutQuad)
        .Value("easeInCubic", EaseType::easeInCubic)
        .Value("easeOutCubic", EaseType::easeOutCubic)
        .Value("easeInOutCubic", EaseType::easeInOutCubic)
        .Value("easeInQuart", EaseType::easeInQuart)
        .Value("easeOutQuart", EaseType::easeOutQuart)
        .Value("easeInOutQuart", EaseType::easeInOutQuart)
        .Value("easeInQuint", EaseType::easeInQuint)
        .Value("easeOutQuint", EaseType::easeOutQuint)
        .Value("easeInOutQuint", EaseType::easeInOutQuint)
        .Value("easeInSine", EaseType::easeInSine)
        .Value("easeOutSine", EaseType::easeOutSine)
        .Value("easeInOutSine", EaseType::easeInOutSine)
        .Value("easeInExpo", EaseType::easeInExpo)
        .Value("easeOutExpo", EaseType::easeOutExpo)
        .Value("easeInOutExpo", EaseType::easeInOutExpo)
        .Value("easeInCirc", EaseType::easeInCirc)
        .Value("easeOutCirc", EaseType::easeOutCirc)
        .Value("easeInOutCirc", EaseType::easeInOutCirc)
        .Value("linear", EaseType::linear)
        .Value("spring", EaseType::spring)
        .Value("easeInBounce", EaseType::easeInBounce)
        .Value("easeOutBounce", EaseType::easeOutBounce)
        .Value("easeInOutBounce", EaseType::easeInOutBounce)
        .Value("easeInBack", EaseType::easeInBack)
        .Value("easeOutBack", EaseType::easeOutBack)
        .Value("easeInOutBack", EaseType::easeInOutBack)
        .Value("easeInElastic", EaseType::easeInElastic)
        .Value("easeOutElastic", EaseType::easeOutElastic)
        .Value("easeInOutElastic", EaseType::easeInOutElastic)
        .Value("punch", EaseType::punch);
}
