// A Catmull-Rom curve through waypoints, for path tweens.
//
// The curve is the centripetal form (knot spacing by the square root of the chord length), which
// never overshoots or loops between unevenly spaced points; the end segments use mirrored
// phantom points (2·P0 − P1 before the first, 2·Pn − Pn−1 after the last). Points closer than a
// hair form a zero-length segment that stays on the point.
//
// Distance along the curve comes from an arc-length table with `resolution` samples per segment,
// so a speed-based tween moves at an even pace. Building allocates; reading does not.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math/vector3.h"

namespace Engine {

class CatmullRomPath {
public:
    /// Rebuilds the curve through `points` (the first is where the path starts). `resolution` below
    /// 1 counts as 1. No points gives an empty path of length 0.
    void Build(std::span<const Vector3> points, int resolution = 10);

    int waypointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<Vector3>& waypoints() const { return points_; }
    /// Length along the arc-length table.
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    /// Distance along the path at which waypoint `i` is reached.
    float WaypointDistance(int i) const;
    /// The point at distance `d` along the path (clamped to the ends).
    Vector3 PointAtDistance(float d) const;
    /// The point at parameter `u` in [0, 1] of segment `segment` (waypoint segment to segment + 1).
    Vector3 Evaluate(int segment, float u) const;

private:
    std::vector<Vector3> points_;
    std::vector<float> lengths_;  // cumulative length at each table sample
    int resolution_ = 10;
};

}  // namespace Engine
