// Rotations as unit quaternions. Left-handed, Y up: a positive angle about an axis turns
// clockwise when seen along the axis (yaw 90 turns +Z into +X). Euler angles are degrees applied
// roll (Z) first, then pitch (X), then yaw (Y), so yaw is the outermost; they read back in
// [0, 360).
#pragma once

#include "engine/core/math/vector3.h"

namespace Engine {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    /// The rotation of the given Euler angles in degrees (yaw outermost, then pitch, then roll).
    static Quaternion Euler(float pitch, float yaw, float roll);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Rotation of `degrees` about `axis` (normalised here).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be.
    /// A zero forward gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// The shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Normalize(Quaternion q);
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const { return Normalize(*this); }
    /// The rotation as an angle in degrees and a unit axis.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a vector.
    Vector3 operator*(Vector3 v) const;
    /// Whether both describe the same rotation (within a small tolerance).
    bool operator==(Quaternion o) const {
        return Dot(*this, o) > 0.999999f || Dot(*this, o) < -0.999999f;
    }
};

}  // namespace Engine
