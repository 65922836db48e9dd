// An axis-aligned rectangle by its minimum corner and size (y grows upwards, as in UI space).
#pragma once

#include <algorithm>

#include "engine/core/math/vector2.h"

namespace Engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return std::min(x, x + width); }
    constexpr float xMax() const { return std::max(x, x + width); }
    constexpr float yMin() const { return std::min(y, y + height); }
    constexpr float yMax() const { return std::max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }

    /// Whether the point lies inside (min edges inclusive, max edges exclusive).
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    /// Whether the two rectangles share an area.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
