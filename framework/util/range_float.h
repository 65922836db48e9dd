// A float range read from scene data: a half-open membership test and a
// uniform draw with both ends included.
#pragma once

namespace BraeUtility {

struct RangeFloat {
    float min = 0.0f;
    float max = 1.0f;

    RangeFloat() = default;
    RangeFloat(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    /// min <= value < max.
    bool InsideRange(float value) const { return min <= value && value < max; }
    /// A uniform float in [min, max] from the cosmetic random stream.
    float Random() const;
};

}  // namespace BraeUtility
