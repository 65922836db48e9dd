/*
 * Samples one easing function at chosen times and compares the results with values worked out by
 * hand. The tests go through a small helper whose default range runs from 2 to 5, and pass 0 to 1
 * where a curve's own shape matters. Some cases build the enum from integers, so renumbering its
 * values changes what they cover. No state is shared between tests.
 */
#include "ui/tween/ease_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Floats between 4 and 8 are about 4.8e-7 apart, so this allows roughly four rounding steps near
// the end value 5.
constexpr float kTol = 2e-6f;

float Ease(EaseType t, float v, float s = 2, float e = 5) {
    return EaseManager::EasingFromType(s, e, v, t);
}

TEST(EaseManager, EndsOfEveryType) {
    const float c = 3;
    for (int i = 0; i <= 32; ++i) {
        const auto type = static_cast<EaseType>(i);
        SCOPED_TRACE(i);
        float at0 = 2, at1 = 5;
        // The exponential curves stop 2^-10 of the change short: with a change of 3, ease-in
        // starts at about 2.0029 instead of 2.
        if (type == EaseType::easeInExpo) at0 = 2 + c / 1024;
        if (type == EaseType::easeOutExpo) at1 = 2 + c * 1023 / 1024;
        // Each half covers half the change, so the leftover halves too, to 3/2048.
        if (type == EaseType::easeInOutExpo) {
            at0 = 2 + c / 2048;
            at1 = 2 + c * 2047 / 2048;
        }
        EXPECT_NEAR(Ease(type, 0), at0, kTol);
        EXPECT_NEAR(Ease(type, 1), at1, kTol);
    }
}

TEST(EaseManager, InOutTypesPassTheMiddleAtHalfTime) {
    for (EaseType t : {EaseType::easeInOutQuad, EaseType::easeInOutCubic, EaseType::easeInOutQuart,
                       EaseType::easeInOutQuint, EaseType::easeInOutSine, EaseType::easeInOutExpo,
                       EaseType::easeInOutCirc, EaseType::easeInOutBounce, EaseType::easeInOutBack,
                       EaseType::easeInOutElastic}) {
        SCOPED_TRACE(static_cast<int>(t));
        EXPECT_NEAR(Ease(t, 0.5f), 3.5f, kTol);
    }
}

TEST(EaseManager, BounceTouchesAndDips) {
    for (float t : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f, 1.0f})
        EXPECT_NEAR(Ease(EaseType::easeOutBounce, t, 0, 1), 1.0f, 1e-6f) << t;
    // Between touches the curve dips by 1/4, then 1/16, then 1/64.
    EXPECT_NEAR(Ease(EaseType::easeOutBounce, 1.5f / 2.75f, 0, 1), 0.75f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::easeOutBounce, 2.25f / 2.75f, 0, 1), 0.9375f, 1e-6f);
    EXPECT_NEAR(Ease(EaseType::easeOutBounce, 2.625f / 2.75f, 0, 1), 0.984375f, 1e-6f);
    // Ease-in is ease-out mirrored in time and value: in(t) = 1 - out(1 - t).
    EXPECT_NEAR(Ease(EaseType::easeInBounce, 0.25f, 0, 1),
                1 - Ease(EaseType::easeOutBounce, 0.75f, 0, 1), 1e-6f);
}

TEST(EaseManager, BackOvershootsByATenth) {
    float lowest = 1, lowestAt = 0, highest = 0, highestAt = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        const float in = Ease(EaseType::easeInBack, t, 0, 1);
        const float out = Ease(EaseType::easeOutBack, t, 0, 1);
        if (in < lowest) lowest = in, lowestAt = t;
        if (out > highest) highest = out, highestAt = t;
    }
    EXPECT_NEAR(lowest, -0.1f, 0.002f);
    EXPECT_NEAR(lowestAt, 0.42f, 0.01f);
    EXPECT_NEAR(highest, 1.1f, 0.002f);
    EXPECT_NEAR(highestAt, 0.58f, 0.01f);
}

TEST(EaseManager, OnlyLinearAndSpringClamp) {
    EXPECT_NEAR(Ease(EaseType::linear, -0.5f), 2, kTol);
    EXPECT_NEAR(Ease(EaseType::linear, 1.5f), 5, kTol);
    EXPECT_NEAR(Ease(EaseType::spring, -1), 2, kTol);
    EXPECT_NEAR(Ease(EaseType::spring, 2), 5, kTol);
    // Unclamped time keeps following the parabola: 2 + 3 * 2² = 14.
    EXPECT_NEAR(Ease(EaseType::easeInQuad, 2), 2 + 3 * 4, kTol);
    float most = 0;
    for (int i = 0; i <= 100; ++i)
        most = std::max(most, Ease(EaseType::spring, i / 100.0f, 0, 1));
    EXPECT_GT(most, 1.0f);
}

TEST(EaseManager, PunchAndUnknownValuesAreLinear) {
    for (int v : {32, -1, 40}) {
        EXPECT_NEAR(Ease(static_cast<EaseType>(v), 0.25f), 2.75f, kTol) << v;
        EXPECT_NEAR(Ease(static_cast<EaseType>(v), 1.5f), 5, kTol) << v;
    }
}

TEST(EaseManager, ANegativeChangeRunsDownwards) {
    // The change is -3, so a quarter of it gives 5 - 0.75 = 4.25.
    EXPECT_NEAR(Ease(EaseType::easeInQuad, 0.5f, 5, 2), 4.25f, kTol);
    EXPECT_NEAR(Ease(EaseType::easeOutCubic, 1, 5, 2), 2, kTol);
    EXPECT_NEAR(Ease(EaseType::easeOutElastic, 1, 5, 2), 2, kTol);
}

}  // namespace
