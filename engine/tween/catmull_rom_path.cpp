/*
 * Turns waypoints into a smooth curve that can be read by segment parameter or by distance. Build
 * stores the points and samples Evaluate to fill a table of cumulative lengths; PointAtDistance
 * searches that table and converts the distance back to a segment and parameter for Evaluate.
 */
#include "engine/tween/catmull_rom_path.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kSamePoint = 1e-5f;

/// Knot spacing of the centripetal form: the square root of the chord.
float Knot(Vector3 a, Vector3 b) {
    return std::sqrt(Vector3::Distance(a, b));
}

}  // namespace

void CatmullRomPath::Build(std::span<const Vector3> points, int resolution) {
    points_.assign(points.begin(), points.end());
    resolution_ = std::max(1, resolution);
    lengths_.clear();
    if (points_.empty()) return;
    const int segments = static_cast<int>(points_.size()) - 1;
    // Sample k of segment s sits at index s * resolution + k, so three points at resolution 10
    // give 21 entries and waypoint 1 is entry 10. WaypointDistance and PointAtDistance rely on
    // this layout.
    lengths_.reserve(static_cast<std::size_t>(segments * resolution_ + 1));
    lengths_.push_back(0.0f);
    float total = 0.0f;
    for (int s = 0; s < segments; ++s) {
        Vector3 previous = points_[static_cast<std::size_t>(s)];
        for (int k = 1; k <= resolution_; ++k) {
            const Vector3 p = Evaluate(s, static_cast<float>(k) / static_cast<float>(resolution_));
            total += Vector3::Distance(previous, p);
            lengths_.push_back(total);
            previous = p;
        }
    }
}

float CatmullRomPath::WaypointDistance(int i) const {
    if (lengths_.empty()) return 0.0f;
    const int last = waypointCount() - 1;
    i = std::clamp(i, 0, last);
    return lengths_[static_cast<std::size_t>(i * resolution_)];
}

Vector3 CatmullRomPath::Evaluate(int segment, float u) const {
    const int n = waypointCount();
    if (n == 0) return Vector3::Zero();
    if (n == 1) return points_[0];
    segment = std::clamp(segment, 0, n - 2);
    const auto at = [this](int i) { return points_[static_cast<std::size_t>(i)]; };
    const Vector3 p1 = at(segment), p2 = at(segment + 1);
    const float d12 = Knot(p1, p2);
    // A squared knot is the plain distance again, so this compares distance with kSamePoint.
    // Returning here keeps the divisions by d12 below from dividing by zero.
    if (d12 * d12 < kSamePoint) return p1;
    const Vector3 p0 = segment > 0 ? at(segment - 1) : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 < n ? at(segment + 2) : p2 * 2.0f - p1;
    // A neighbour on top of its point gives no direction: take the segment's own spacing.
    float d01 = Knot(p0, p1), d23 = Knot(p2, p3);
    if (d01 * d01 < kSamePoint) d01 = d12;
    if (d23 * d23 < kSamePoint) d23 = d12;
    // Tangents of the non-uniform form, scaled to the segment's parameter range.
    Vector3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
    Vector3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
    const float u2 = u * u, u3 = u2 * u;
    // Hermite blend: u = 0 gives p1 and u = 1 gives p2, so neighbouring segments meet at the
    // waypoint.
    return p1 * (2.0f * u3 - 3.0f * u2 + 1.0f) + m1 * (u3 - 2.0f * u2 + u) +
           p2 * (-2.0f * u3 + 3.0f * u2) + m2 * (u3 - u2);
}

Vector3 CatmullRomPath::PointAtDistance(float d) const {
    if (points_.empty()) return Vector3::Zero();
    // The negated test also sends a NaN distance to the start.
    if (points_.size() == 1 || !(d > 0.0f)) return points_.front();
    if (d >= length()) return points_.back();
    // The first table sample at or beyond d; the curve parameter is interpolated within it.
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
    const std::size_t hi = static_cast<std::size_t>(it - lengths_.begin());
    // The first entry is 0 and d is above 0 here, so hi is at least 1.
    const std::size_t lo = hi - 1;
    const float span = lengths_[hi] - lengths_[lo];
    const float f = span > 0.0f ? (d - lengths_[lo]) / span : 0.0f;
    const int segment = static_cast<int>(lo) / resolution_;
    // At resolution 10, lo = 13 and f = 0.5 give segment 1 and u = (3 + 0.5) / 10 = 0.35.
    const float u = (static_cast<float>(static_cast<int>(lo) % resolution_) + f) /
                    static_cast<float>(resolution_);
    return Evaluate(segment, u);
}

}  // namespace Engine
