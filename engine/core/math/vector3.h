// Three-component float vector. World space is left-handed with Y up and +Z forward.
#pragma once

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector2.h"

namespace Engine {

// A plain value type. Direction-dependent results, such as Cross and SignedAngle, follow the
// left-handed axes, and == is a distance test, not an exact match.
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out, which puts a two-argument vector in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Widening is implicit because it loses nothing; the way back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: widening like the engine
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// The unit vector, or zero for a (nearly) zero vector.
    Vector3 Normalized() const {
        float m = Magnitude();
        // The exact zero for short input is what callers test to detect a missing direction.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }
    // 0 is x and 1 is y; every other index selects z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    /// Equality within a small distance, as game code compares positions.
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the operands flips the sign. Cross(Up, Forward) is Right, and Cross(Forward, Right)
    // is Up.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t is used as given, so values outside 0 to 1 go past the end points.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Arriving returns the exact target, so repeated calls settle on it; the zero test also
        // protects the division by m.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m2 = v.SqrMagnitude();
        // Comparing squares leaves the square root to vectors that are too long. (3, 4, 0) with
        // limit 2 has 25 > 4 and becomes (1.2, 1.6, 0).
        if (m2 <= maxLength * maxLength) return v;
        return v / std::sqrt(m2) * maxLength;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto
        // (0, 2, 0) has d = 4 and dot 6, so the factor 1.5 gives (0, 3, 0).
        float d = Dot(onNormal, onNormal);
        if (d < Mathf::Epsilon) return Zero();
        return onNormal * (Dot(v, onNormal) / d);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        // With a nearly zero normal, Project returns zero and v comes back unchanged.
        return v - Project(v, planeNormal);
    }
    static Vector3 Reflect(Vector3 dir, Vector3 normal) {
        // The normal must have unit length, as nothing here divides by it. (1, -1, 0) against Up
        // has dot -1, so 2 * Up is added, giving (1, 1, 0).
        return dir - normal * (2.0f * Dot(normal, dir));
    }
    /// Unsigned angle in degrees between two vectors.
    static float Angle(Vector3 a, Vector3 b) {
        float den = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (den < 1e-15f) return 0.0f;
        // The division by den removes both lengths, so the inputs need not be normalised; the
        // clamp keeps rounding from pushing acos out of its domain.
        return std::acos(Mathf::Clamp(Dot(a, b) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Signed angle in degrees from `a` to `b` about `axis` (clockwise seen along the axis).
    static float SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
        // Only the side of the axis on which the cross product falls matters, not its size.
        // Forward to Right about Up gives +90, and swapping the two vectors gives -90.
        return Angle(a, b) * Mathf::Sign(Dot(axis, Cross(a, b)));
    }
};

}  // namespace Engine
