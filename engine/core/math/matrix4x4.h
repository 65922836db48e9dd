// A 4x4 float matrix, column-major (m[column][row] in storage, element (row, col) through the
// accessor), acting on column vectors: p' = M * p. Transform matrices are translation * rotation
// * scale.
#pragma once

#include <array>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/math/vector4.h"

namespace Engine {

struct Matrix4x4 {
    /// Sixteen values, column after column.
    std::array<float, 16> m{};

    static Matrix4x4 Identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    /// Left-handed perspective projection (view space looks along +Z) to clip space with depth in
    /// [-1, 1]; `fovY` in degrees.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    /// Left-handed orthographic projection to clip space with depth in [-1, 1].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// Transforms a point with the full projective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Transforms a point by the affine part only (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction (no translation).
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 Transposed() const;
    /// The inverse; a singular matrix gives all zeros.
    Matrix4x4 Inverse() const;
    float Determinant() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// The rotation of a TRS matrix (scale removed).
    Quaternion GetRotation() const;
    /// The per-axis scale of a TRS matrix (column lengths).
    Vector3 GetScale() const;
    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace Engine
