// Axis-aligned boxes for culling and for what meshes and renderers report as their extent.
#pragma once

#include <algorithm>

#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    /// Half the size on each axis.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    /// Grows the box to hold the point.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    /// The box around this one after a transform (all eight corners).
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 lo = min(), hi = max();
        Bounds out;
        bool first = true;
        for (int i = 0; i < 8; ++i) {
            Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
            Vector3 p = m.MultiplyPoint3x4(c);
            if (first) {
                out.SetMinMax(p, p);
                first = false;
            } else {
                out.Encapsulate(p);
            }
        }
        return out;
    }
};

}  // namespace Engine
