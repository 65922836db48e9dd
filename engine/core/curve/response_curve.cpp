/*
 * Builds key lists sorted by time and samples them as cubic Hermite segments. The constructors
 * sort, and AddKey inserts in place, so Evaluate can find its segment by binary search without
 * checking the order. Smooth derives the slopes from neighbouring points and then goes through the
 * vector constructor.
 */
#include "engine/core/curve/response_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

ResponseCurve::ResponseCurve(std::initializer_list<CurveKey> keys) : keys_(keys) {
    SortKeys();
}

ResponseCurve::ResponseCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    SortKeys();
}

void ResponseCurve::SortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

ResponseCurve ResponseCurve::Default() {
    return ResponseCurve({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}});
}

ResponseCurve ResponseCurve::Smooth(std::initializer_list<std::pair<float, float>> points) {
    std::vector<std::pair<float, float>> p(points);
    std::stable_sort(p.begin(), p.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CurveKey> keys;
    keys.reserve(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        float slope = 0.0f;
        // The first and last point have a neighbour on one side only and keep slope 0. For (0,0),
        // (1,2), (3,3) the middle slope is (3 - 0) / (3 - 0) = 1.
        if (i > 0 && i + 1 < p.size()) {
            const float dt = p[i + 1].first - p[i - 1].first;
            slope = dt != 0.0f ? (p[i + 1].second - p[i - 1].second) / dt : 0.0f;
        }
        keys.push_back({p[i].first, p[i].second, slope, slope});
    }
    return ResponseCurve(std::move(keys));
}

std::size_t ResponseCurve::AddKey(const CurveKey& key) {
    // upper_bound places the new key after existing keys of the same time, matching the stable
    // order SortKeys gives.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
    // Take the index before inserting: the insertion may move the storage.
    const auto index = static_cast<std::size_t>(at - keys_.begin());
    keys_.insert(at, key);
    return index;
}

float ResponseCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // First key strictly after `time`; the segment is [hi - 1, hi].
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
    // The range checks above leave `time` strictly inside the keys, so `hi` is neither begin nor
    // end.
    const CurveKey& k0 = *(hi - 1);
    const CurveKey& k1 = *hi;
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time, hence the factor dt. Default() at 0.5: 0.125 * 1 + 0.5 * 1 -
    // 0.125 * 1 = 0.5.
    return h00 * k0.value + h10 * dt * k0.outSlope + h01 * k1.value + h11 * dt * k1.inSlope;
}

}  // namespace Engine
