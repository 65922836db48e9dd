// Eases at sample points and the Catmull-Rom path on its own: lengths, waypoint distances and
// the centripetal form's behaviour between unevenly spaced points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/catmull_rom_path.h"
#include "engine/tween/ease.h"

namespace Engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, SamplePoints) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Default, 0.5f, 0.75f},  // "default" is out-quad
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::Flash, 0.25f, 0.14644661f},  // "flash" is in-out sine
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Eases::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveHasExactEndsAndClampsProgress) {
    for (int e = 0; e <= static_cast<int>(Ease::Flash); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Eases::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Eases::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(Eases::Evaluate(ease, -0.5f), 0.0f) << e;
        EXPECT_EQ(Eases::Evaluate(ease, 1.5f), 1.0f) << e;
    }
}

TEST(Ease, OutBackOvershootsThenSettles) {
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i)
        peak = std::fmax(peak, Eases::Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
}

TEST(CatmullRomPath, StraightRoadLengthAndWaypointDistances) {
    const std::vector<Vector3> road = {{0, 0, 0}, {4, 0, 0}, {10, 0, 0}};
    CatmullRomPath path;
    path.Build(road, 10);
    EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
    EXPECT_NEAR(path.WaypointDistance(1), 4.0f, 1e-3f);
    EXPECT_NEAR(path.PointAtDistance(7.0f).x, 7.0f, 0.05f);
    EXPECT_EQ(path.PointAtDistance(-1.0f), road.front());
    EXPECT_EQ(path.PointAtDistance(99.0f), road.back());
}

TEST(CatmullRomPath, UnevenPointsDoNotOvershoot) {
    // A short hop before a long run: the uniform form would swing past the middle point and
    // back; the centripetal one moves forward all the way.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {10, 0, 1}};
    CatmullRomPath path;
    path.Build(points, 10);
    float previousX = -1.0f;
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i <= 50; ++i) {
            const Vector3 p = path.Evaluate(s, i / 50.0f);
            EXPECT_GE(p.x, previousX - 1e-4f) << "segment " << s << " u " << i / 50.0f;
            EXPECT_LE(p.x, 10.0f + 1e-4f);
            previousX = p.x;
        }
    }
}

TEST(CatmullRomPath, DegeneratePaths) {
    CatmullRomPath path;
    const std::vector<Vector3> one = {{3, 1, 2}};
    path.Build(one, 10);
    EXPECT_EQ(path.length(), 0.0f);
    EXPECT_EQ(path.PointAtDistance(5.0f), one[0]);

    // Repeated points make a zero-length segment that stays put, not a loop.
    const std::vector<Vector3> repeated = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    path.Build(repeated, 10);
    EXPECT_NEAR(path.length(), 4.0f, 1e-2f);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(path.Evaluate(1, i / 10.0f), (Vector3{2, 0, 0}));
}

}  // namespace
}  // namespace Engine
