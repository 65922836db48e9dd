// A ray: an origin and a unit direction. Cameras make them from screen points; physics casts them.
#pragma once

#include "engine/core/math/vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    constexpr Ray() = default;
    /// The direction is normalised here.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
