// Two-component float vector (screen points, UI sizes, texture coordinates).
#pragma once

#include <cmath>

#include "engine/core/math/mathf.h"

namespace Engine {

// A plain value type whose compound operators go through the binary ones, so the arithmetic is
// written once. Its == is a distance test, so a == b and b == c do not imply a == c.
struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Needs no square root; compare it with squared limits.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// The unit vector, or zero for a (nearly) zero vector.
    Vector2 Normalized() const {
        float m = Magnitude();
        // The cutoff returns an exact zero that callers can test for; (3, 4) has length 5 and
        // gives (0.6, 0.8).
        return m > 1e-5f ? Vector2(x / m, y / m) : Zero();
    }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    /// Equality within a small distance, as game code compares positions.
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside 0 to 1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // Returning the target itself avoids overshoot and rounding residue, and the zero test
        // keeps the division below valid. From (0, 0) to (3, 4) with maxDelta 2 the step is (1.2,
        // 1.6).
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    /// Unsigned angle in degrees between two vectors.
    static float Angle(Vector2 a, Vector2 b) {
        float den = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        // A zero vector has no angle; 0 is returned instead of dividing by zero.
        if (den < 1e-15f) return 0.0f;
        // Rounding can take the cosine of parallel vectors just past 1, where acos gives NaN.
        return std::acos(Mathf::Clamp(Dot(a, b) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Signed angle in degrees from `a` to `b`, counter-clockwise positive.
    static float SignedAngle(Vector2 a, Vector2 b) {
        // The sign comes from the z part of the cross product: (1, 0) to (0, 1) gives 1 * 1 - 0 *
        // 0 = 1, so +90.
        return Angle(a, b) * Mathf::Sign(a.x * b.y - a.y * b.x);
    }
};

}  // namespace Engine
