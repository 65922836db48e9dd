/*
 * Fixes the conventions of the math types with small worked values: left-handed axes, angles in
 * degrees, the order of Euler rotations, and projections that look along +Z. Other cases feed in
 * what tends to break such code, namely zero vectors, gimbal lock, opposite directions, a singular
 * matrix and angles that wrap around. Results are compared within a tolerance, except for the
 * matrix product, which must match a plain summation to the bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/core/math/math.h"

namespace Engine {
namespace {

// The tolerance is absolute and applies to each component, so large values need a wider one than
// the default.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, LeftHandedRotationsTurnAxesClockwise) {
    struct Case {
        Vector3 euler, in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // yaw: +Z to +X
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // pitch: nose down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},       // roll: +X to +Y
        {{0, 180, 0}, Vector3::Right(), Vector3::Left()},
    };
    for (const auto& c : cases)
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(Quaternion, EulerOrderIsYawOutermostThenPitchThenRoll) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first: roll by 50 about Z, then pitch by 30 about X, then yaw by
    // 40 about Y.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                          Quaternion::AngleAxis(30, Vector3::Right()) *
                          Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_TRUE(q == composed);
}

TEST(Quaternion, EulerRoundTripReadsBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{45, 270, 0}, {45, 270, 0}},
        {{300, 10, 200}, {300, 10, 200}},
        {{0, -0.001f, 0}, {0, 359.999f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 e = Quaternion::Euler(c.in).EulerAngles();
        // -10 reads back as 350 and 450 as 90. A zero angle that came back as 359.999 would fail
        // here, since the comparison does not wrap.
        ExpectNear(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper end is excluded, so an angle a hair below zero must not be rounded up to
            // 360 itself.
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

// At a pitch of 90 or -90 degrees, yaw and roll turn about the same axis, so the angles read back
// need not be 30 and 20. What must agree is the effect on a vector, and (1, 2, 3) has three
// different components to show a mismatch.
TEST(Quaternion, GimbalLockStillGivesTheSameRotation) {
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Quaternion::Euler(pitch, 30, 20);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        ExpectNear(back * Vector3(1, 2, 3), q * Vector3(1, 2, 3), 2e-3f);
    }
}

TEST(Quaternion, LookRotationFromToAndSlerp) {
    ExpectNear(Quaternion::LookRotation(Vector3::Right()) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::LookRotation(Vector3(0, 0, 5)).EulerAngles(), Vector3::Zero());
    // Looking straight up with the default up vector must not collapse into NaN.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    // A zero direction gives no heading to look along; the answer is the identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());
    // Opposite vectors have a zero cross product, so the rotation axis has to be chosen some other
    // way.
    ExpectNear(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(),
               Vector3::Back());
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f,
                1e-3f);
    // The last argument is the largest turn allowed in degrees, so the result stops at 30 on the
    // way to 90.
    Quaternion step =
        Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 30);
    EXPECT_NEAR(step.EulerAngles().y, 30.0f, 1e-3f);
}

TEST(Matrix4x4, TrsInverseAndConversions) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // (0, 0, 1) is scaled to (0, 0, 2), yawed to (2, 0, 0), then moved by (1, 2, 3) to (3, 2, 3).
    ExpectNear(m.MultiplyPoint3x4(Vector3::Forward()), {3, 2, 3});
    // A direction is scaled and turned but not moved.
    ExpectNear(m.MultiplyVector(Vector3::Forward()), {2, 0, 0});
    ExpectNear(m.Inverse().MultiplyPoint3x4({3, 2, 3}), Vector3::Forward());
    Matrix4x4 id = m * m.Inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.m[i], Matrix4x4::Identity().m[i], 1e-5f);
    ExpectNear(m.GetScale(), {2, 2, 2});
    EXPECT_TRUE(m.GetRotation() == Quaternion::Euler(0, 90, 0));
    // Rotation leaves the volume alone, so only the scale counts: 2 * 2 * 2 = 8.
    EXPECT_NEAR(m.Determinant(), 8.0f, 1e-4f);
    // Flattening y makes the determinant zero. There is no inverse, and the result equals a
    // default-constructed matrix.
    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(singular.Inverse(), Matrix4x4());
}

// Each element of a product is the row-by-column sum taken in order from zero, to the bit
// (world matrices and the physics poses made from them must not drift with how it is computed).
TEST(Matrix4x4, ProductIsTheInOrderSumToTheBit) {
    // The fixed seed gives the same matrices on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    for (int round = 0; round < 200; ++round) {
        Matrix4x4 a, b;
        for (int i = 0; i < 16; ++i) {
            a.m[i] = value(random);
            b.m[i] = value(random);
        }
        // Every fourth round plants a negative zero in both operands; round 4, for example, sets
        // a.m[4] and b.m[1].
        if (round % 4 == 0) a.m[round % 16] = -0.0f, b.m[(round / 4) % 16] = -0.0f;
        const Matrix4x4 p = a * b;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float sum = 0.0f;
                // Float addition depends on grouping, so adding the same four products in another
                // order could change the last bit.
                for (int k = 0; k < 4; ++k)
                    sum += a(row, k) * b(k, col);
                // Compared as bits, because == would accept +0 for -0.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(p(row, col)),
                          std::bit_cast<std::uint32_t>(sum))
                    << row << "," << col;
            }
    }
    const Matrix4x4 zeros = Matrix4x4::Scale({-0.0f, -0.0f, -0.0f}) * Matrix4x4::Identity();
    EXPECT_FALSE(std::signbit(zeros.m[0]));  // 0 + (-0 * 1) is +0
}

TEST(Matrix4x4, ProjectionsLookAlongPlusZ) {
    // A 90 degree view has a half-width equal to the depth, so x = 1 at depth 1 lies on the right
    // edge and maps to 1. The near plane maps to z = -1 and the far plane to +1.
    Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 10);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 10}).z, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({1, 0, 1}).x, 1.0f, 1e-5f);
    // The far upper right corner of this box has to land on (1, 1, 1).
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
    ExpectNear(o.MultiplyPoint({2, 1, 10}), {1, 1, 1});
}

TEST(Mathf, RoundingAndAngles) {
    struct Round {
        float in;
        int out;
    };
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    for (const auto& c : {Round{0.5f, 0}, Round{1.5f, 2}, Round{2.5f, 2}, Round{-0.5f, 0},
                          Round{-1.5f, -2}, Round{2.4f, 2}, Round{2.6f, 3}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
    // Takes the short way round: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The allowed 50 exceeds the 20 that are left, so it stops on the target and returns 10 rather
    // than 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    // Equal bounds would mean dividing by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    // 3 runs up to 2 and one back down, which leaves 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
}

TEST(Vector, HelpersOnEdgeInputs) {
    // A zero vector has no direction and stays zero instead of turning into NaN.
    ExpectNear(Vector3::Zero().Normalized(), Vector3::Zero());
    ExpectNear(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The step of 3 is longer than the distance of 1, so it stops at the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90, 1e-4f);
    // The lower edges belong to a rectangle and the upper ones do not, so x = 10 is already
    // outside while (0, 0) is inside.
    EXPECT_FALSE(Rect(0, 0, 10, 10).Contains({10, 5}));
    EXPECT_TRUE(Rect(0, 0, 10, 10).Contains({0, 0}));
    EXPECT_TRUE(Rect(-5, -5, 10, 10).Overlaps(Rect(4, 4, 2, 2)));
    // Channels are clamped before scaling: 1.2 becomes 255 and -1 becomes 0, while 0.5 * 255 =
    // 127.5 rounds to 128.
    EXPECT_EQ(Color32(Color(1.2f, 0.5f, -1, 1)), Color32(255, 128, 0, 255));
}

}  // namespace
}  // namespace Engine
