/*
 * Builds, combines and takes apart 4x4 float transforms. The array is column-major, so element
 * (row, c) sits at m[c * 4 + row] and a translation occupies m[12] to m[14]. Vectors are columns
 * on the right, which means that in A * B the transform B acts first. The builders produce
 * matrices for that convention, the multiply functions apply them to points or directions, and the
 * last methods recover scale and rotation from the columns. Methods return new values and leave
 * their operands unchanged.
 */
#include "engine/core/math/matrix4x4.h"

#include <cmath>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Engine {

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = Identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Normalizes first because the formulas below give a pure rotation only for a unit quaternion. A
// quarter turn about z has z = w = 0.7071, so zz and wz are 0.5; column 0 becomes (0, 1, 0), and
// the x axis turns onto the y axis.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    q = Quaternion::Normalize(q);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = Identity();
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r = Identity();
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Equivalent to Translate(t) * Rotate(q) * Scale(s): a point is scaled, then rotated, then moved.
// A change to the formulas in Rotate must be made here too.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // Rotate(q) with its columns scaled, in one go (the same roundings, so the same bits).
    q = Quaternion::Normalize(q);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Not started from Identity(), so the bottom row entries other than m[15] keep what the
    // default constructor gives them; an affine result needs those to be zero.
    Matrix4x4 r;
    r(0, 0) = (1.0f - 2.0f * (yy + zz)) * s.x;
    r(1, 0) = 2.0f * (xy + wz) * s.x;
    r(2, 0) = 2.0f * (xz - wy) * s.x;
    r(0, 1) = 2.0f * (xy - wz) * s.y;
    r(1, 1) = (1.0f - 2.0f * (xx + zz)) * s.y;
    r(2, 1) = 2.0f * (yz + wx) * s.y;
    r(0, 2) = 2.0f * (xz + wy) * s.z;
    r(1, 2) = 2.0f * (yz - wx) * s.z;
    r(2, 2) = (1.0f - 2.0f * (xx + yy)) * s.z;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1.0f;
    return r;
}

// Takes the full vertical angle in degrees; 90 gives f = 1. The view looks along +z, and depth
// after the divide runs from -1 at zNear to 1 at zFar. With planes 1 and 3 the z row is 2z - 3: z
// = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The planes must differ and aspect must not be
// zero.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies view z into w, which is what makes the later division by w shrink distant things.
    r(3, 2) = 1.0f;
    return r;
}

// Maps each range linearly onto -1 to 1 and leaves w at 1. For left 0 and right 800 the x scale is
// 0.0025 and the offset -1, so x = 800 lands on 1. Each pair of bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r = Identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
#ifdef __SSE2__
    // Four rows at once; each element is still ((0 + a0 b0) + a1 b1) + a2 b2) + a3 b3, in that
    // order, so the result is the same to the bit as the loop below.
    const __m128 a0 = _mm_loadu_ps(&m[0]), a1 = _mm_loadu_ps(&m[4]), a2 = _mm_loadu_ps(&m[8]),
                 a3 = _mm_loadu_ps(&m[12]);
    // Column c of the result is the sum of this matrix's four columns, weighted by the four
    // entries of column c of o.
    for (int c = 0; c < 4; ++c) {
        const float* b = &o.m[static_cast<std::size_t>(c) * 4];
        // The added zero is not idle: it turns a product of -0 into +0, as the scalar loop does by
        // starting from 0.
        __m128 s = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(a0, _mm_set1_ps(b[0])));
        s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_set1_ps(b[1])));
        s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_set1_ps(b[2])));
        s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_set1_ps(b[3])));
        _mm_storeu_ps(&r.m[static_cast<std::size_t>(c) * 4], s);
    }
    return r;
#endif
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 r;
    for (int row = 0; row < 4; ++row) {
        r[row] = (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z +
                 (*this)(row, 3) * v.w;
    }
    return r;
}

// Applies the full matrix with w = 1 and then divides by the resulting w, as a projection needs.
// When w is 0 the undivided x, y and z are returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    if (r.w == 0.0f) return Vector3(r);
    return Vector3(r.x / r.w, r.y / r.w, r.z / r.w);
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is 0, 0,
// 0, 1. Use the other one for projections.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, as suits directions and offsets; rotation and scale still
// apply, so the length can change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c)
            r(c, row) = (*this)(row, c);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion over the column-major array.
    const auto& a = m;
    // Holds the transposed cofactors, still undivided. A separate array is needed because every
    // entry reads the original elements.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along column 0 of the matrix, reusing the four cofactors already computed for row 0
    // of the inverse.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // Only an exact zero counts as singular, and the result is then a default-constructed matrix.
    // A uniform scale of 0.01 has a determinant of about 1e-6 and still has to be inverted, so a
    // coarse tolerance here would reject it.
    if (det == 0.0f) return r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

// Uses the same four cofactor formulas as Inverse, so callers can test for a singular matrix
// beforehand. A negative result means the transform mirrors.
float Matrix4x4::Determinant() const {
    const auto& a = m;
    float c0 = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
               a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    float c4 = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
               a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    float c8 = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
               a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    float c12 = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
                a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    return a[0] * c0 + a[1] * c4 + a[2] * c8 + a[3] * c12;
}

// The lengths of the first three columns, which TRS multiplied by s.x, s.y and s.z. Lengths are
// never negative, so the sign of a mirrored scale is lost: -2 comes back as 2.
Vector3 Matrix4x4::GetScale() const {
    return {Vector3(m[0], m[1], m[2]).Magnitude(), Vector3(m[4], m[5], m[6]).Magnitude(),
            Vector3(m[8], m[9], m[10]).Magnitude()};
}

// Columns 2 and 1 are the images of the z and y axes and serve as forward and up. Positive scale
// changes only their lengths, not their directions, while a negative z or y scale would reverse
// them.
Quaternion Matrix4x4::GetRotation() const {
    Vector3 f = Vector3(m[8], m[9], m[10]);
    Vector3 u = Vector3(m[4], m[5], m[6]);
    return Quaternion::LookRotation(f, u);
}

}  // namespace Engine
