// Axis-aligned boxes for culling and for what meshes and renderers report as their extent.
#pragma once

#include <algorithm>
#include <cmath>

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
    /// The box around this one after an affine transform: the smallest box holding its eight
    /// corners, found from the centre and the absolute matrix applied to the extents.
    Bounds Transformed(const Matrix4x4& m) const {
        Bounds out;
        out.center = m.MultiplyPoint3x4(center);
        const auto& a = m.m;
        const Vector3 e = extents;
        out.extents = {std::abs(a[0]) * e.x + std::abs(a[4]) * e.y + std::abs(a[8]) * e.z,
                       std::abs(a[1]) * e.x + std::abs(a[5]) * e.y + std::abs(a[9]) * e.z,
                       std::abs(a[2]) * e.x + std::abs(a[6]) * e.y + std::abs(a[10]) * e.z};
        return out;
    }
};

}  // namespace Engine
