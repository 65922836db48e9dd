/*
 * Builds unit quaternions from angles, axes, directions and matrix rows, and blends, measures and
 * reads them back. The builders end in AngleAxis, FromMatrix or Normalize, and input with no
 * usable direction gives the identity. LookRotation hands parallel vectors to FromToRotation, and
 * RotateTowards measures with Angle before stepping with SlerpUnclamped, which leaves nearly equal
 * pairs to Lerp. No state is shared; angles come in and go out in degrees, while the trigonometry
 * runs in radians.
 */
#include "engine/core/math/quaternion.h"

#include <cmath>

namespace Engine {
namespace {

float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270,
    // while 450 gives 90 directly.
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    return r >= 360.0f ? 0.0f : r;
}

// A quaternion from the rows of an orthonormal rotation matrix.
Quaternion FromMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                      float m21, float m22) {
    Quaternion q;
    float trace = m00 + m11 + m22;
    // Each branch solves for a component that is well away from zero, because s is four times that
    // component and divides the others. The identity has trace 3, so s = 4 and w = 1; a half turn
    // about Y has trace -1 and m11 = 1, so the third branch gives s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    // Too short to hold a direction; dividing would blow up rounding noise or give NaN.
    if (m < 1e-12f) return Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    // Rotating a vector applies the quaternion on both sides, so it stores half the angle: 90
    // about Up gives (0, 0.7071, 0, 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
    // Yaw outermost: q = yaw * pitch * roll, so roll applies first.
    return AngleAxis(yaw, Vector3::Up()) * AngleAxis(pitch, Vector3::Right()) *
           AngleAxis(roll, Vector3::Forward());
}

// Rebuilds just the matrix entries that yaw * pitch * roll leaves easy to invert: m12 is
// -sin(pitch), m02 / m22 is tan(yaw) and m10 / m11 is tan(roll). Pitch comes from asin, so other
// triples for the same rotation may come back: Euler(100, 0, 0) reads as about (80, 180, 180).
Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalize(*this);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (xx + yy);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (xx + zz);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m00 = 1.0f - 2.0f * (yy + zz);
    float pitch, yaw, roll;
    // Rounding can push the sine just past 1, where asin returns NaN.
    float sp = Mathf::Clamp(-m12, -1.0f, 1.0f);
    pitch = std::asin(sp);
    // The limit lies about a quarter degree from vertical. Beyond it cos(pitch) shrinks both atan2
    // arguments towards zero, and yaw and roll would be mostly noise.
    if (std::fabs(sp) < 0.99999f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: pitch is +-90, so yaw and roll turn about the same axis; keep it in yaw.
        yaw = std::atan2(-m20, m00);
        // At pitch +90 the yaw above already holds yaw minus roll: Euler(90, 30, 10) reads back as
        // about (90, 20, 0).
        roll = 0.0f;
    }
    return {Wrap360(pitch * Mathf::Rad2Deg), Wrap360(yaw * Mathf::Rad2Deg),
            Wrap360(roll * Mathf::Rad2Deg)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u(x, y, z);
    // The product q * v * inverse(q) reduced to two cross products, which holds only for a unit
    // quaternion. Yaw 90 on +Z: t = (1.414, 0, 0), t * w = (1, 0, 0), Cross(u, t) = (0, 0, -1),
    // and the sum is +X.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    // The operand order sets the handedness: Cross(Up, Forward) is Right.
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Up and forward are parallel: any right vector will do; take the one that turns least.
        return FromToRotation(Vector3::Forward(), f);
    }
    r = r.Normalized();
    // Rebuilds up at right angles to forward; it has unit length already, since f and r are
    // perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    // For opposite directions both the cross product and 1 + d vanish, so a perpendicular axis is
    // picked instead; Up steps in when `a` lies along Right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // This is the half-angle quaternion times a common factor, so normalising replaces the
    // trigonometry. Forward to Right gives (0, 1, 0, 1), which becomes yaw 90.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
    float d = std::fmin(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Flipping b keeps the rotation but takes the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs would make the division by sin(theta) below lose precision.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    // t is not clamped here, so SlerpUnclamped can pass values outside 0 to 1.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero below; Angle reports 0 under about 0.16 degrees, so the last step
    // lands exactly on `to`.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Picks the sign with w >= 0, which keeps the reported angle within 180 degrees.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vector3::Right() : Vector3(q.x / s, q.y / s, q.z / s);
}

}  // namespace Engine
