// Response curves: a value over time given by keys with values and slopes.
//
// Between two keys the curve is a cubic Hermite segment built from the left key's out-slope
// and the right key's in-slope. Outside the key range it holds the end key's value (so a
// tween's default curve flattens an overshooting ease at 0 and 1). Keys are kept sorted by
// time; a curve without keys evaluates to 0.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;

    bool operator==(const CurveKey&) const = default;
};

class ResponseCurve {
public:
    ResponseCurve() = default;
    /// Keys in any order; they are sorted by time (keys at equal times keep their order).
    ResponseCurve(std::initializer_list<CurveKey> keys);
    explicit ResponseCurve(std::vector<CurveKey> keys);

    /// The tweens' default: (0, 0) with slopes 0 / 1 and (1, 1) with slopes 1 / 0, the
    /// identity on [0, 1].
    static ResponseCurve Default();
    /// A curve through the given (time, value) points: smooth inner tangents
    /// (v[i+1] - v[i-1]) / (t[i+1] - t[i-1]) and flat ends.
    static ResponseCurve Smooth(std::initializer_list<std::pair<float, float>> points);

    /// The curve's value at `time`, clamped to the end keys outside their range.
    float Evaluate(float time) const;

    /// Inserts a key at its time position; returns its index.
    std::size_t AddKey(const CurveKey& key);
    const std::vector<CurveKey>& keys() const { return keys_; }
    std::size_t length() const { return keys_.size(); }

    bool operator==(const ResponseCurve&) const = default;

private:
    void SortKeys();

    std::vector<CurveKey> keys_;
};

}  // namespace Engine
