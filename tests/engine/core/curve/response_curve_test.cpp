#include "engine/core/curve/response_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

TEST(ResponseCurve, DefaultIsTheIdentityAndClampsOutside) {
    const ResponseCurve c = ResponseCurve::Default();
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(c.Evaluate(t), t, 1e-6f) << t;
    // An overshooting ease (back, elastic) is flattened at both ends by the default curve.
    EXPECT_EQ(c.Evaluate(1.1f), 1.0f);
    EXPECT_EQ(c.Evaluate(-0.2f), 0.0f);
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(ResponseCurve, HermiteSegmentsUseOutAndInSlopes) {
    // Flat at both ends: the smoothstep 3s^2 - 2s^3 scaled to the keys.
    const ResponseCurve flat({{0, 10, 0, 0}, {2, 20, 0, 0}});
    EXPECT_FLOAT_EQ(flat.Evaluate(1.0f), 15.0f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 10.0f + 10.0f * (3 * 0.0625f - 2 * 0.015625f));

    // Only the left key's out-slope and the right key's in-slope count.
    const ResponseCurve slopes({{0, 0, 99, 2}, {1, 0, -2, 99}});
    // h10 * 2 + h11 * -2 at s = 0.5: 0.125 * 2 + (-0.125) * -2.
    EXPECT_FLOAT_EQ(slopes.Evaluate(0.5f), 0.5f);

    // Slopes are per unit of time, so a segment twice as long bends twice as far.
    const ResponseCurve narrow({{0, 0, 0, 1}, {1, 0, 1, 0}});
    const ResponseCurve wide({{0, 0, 0, 1}, {2, 0, 1, 0}});
    EXPECT_FLOAT_EQ(narrow.Evaluate(0.25f), 0.09375f);  // h10 + h11 at s = 0.25
    EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 2 * 0.09375f);
}

TEST(ResponseCurve, SmoothFlightCurve) {
    // The coin flight: start, a random bend at 0.2, the target at 0.4.
    const ResponseCurve c = ResponseCurve::Smooth({{0.0f, 100.0f}, {0.2f, 140.0f}, {0.4f, 300.0f}});
    ASSERT_EQ(c.length(), 3u);
    EXPECT_EQ(c.keys()[0].outSlope, 0.0f);  // flat ends
    EXPECT_EQ(c.keys()[2].inSlope, 0.0f);
    EXPECT_FLOAT_EQ(c.keys()[1].inSlope, (300.0f - 100.0f) / 0.4f);
    EXPECT_FLOAT_EQ(c.keys()[1].outSlope, c.keys()[1].inSlope);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 140.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 300.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 300.0f);  // holds the target after the flight
    // Continuous through the middle key.
    EXPECT_NEAR(c.Evaluate(0.2f - 1e-4f), c.Evaluate(0.2f + 1e-4f), 0.2f);
}

TEST(ResponseCurve, KeysAreKeptInTimeOrder) {
    ResponseCurve c({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.AddKey({0.5f, 5, 0, 0}), 1u);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5.0f);
    EXPECT_EQ(ResponseCurve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(ResponseCurve({{2, 7, 0, 0}}).Evaluate(-1.0f), 7.0f);  // one key: a constant
}

}  // namespace
}  // namespace Engine
