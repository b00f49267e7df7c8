#pragma once
// 4x4 matrices, column-major (m[column][row]) as the GPU reads them; vectors are columns.
#include "engine/math/Quaternion.h"

namespace tx {

struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Matrix4 identity;

    static Matrix4 translate(Vector3 t);
    static Matrix4 rotate(Quaternion q);
    static Matrix4 scale(Vector3 s);
    static Matrix4 compose(Vector3 t, Quaternion r, Vector3 s);
    /// Left-handed perspective: view space looks along +Z, depth maps to [-1, 1].
    ///  @param fovY [Limit: (0, 180)] Vertical field of view [degrees].
    static Matrix4 perspective(float fovY, float aspect, float nearPlane, float farPlane);
    /// Left-handed orthographic projection; `halfHeight` is the camera's orthographic size.
    static Matrix4 orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

    float& at(int row, int column) { return m[column][row]; }
    float at(int row, int column) const { return m[column][row]; }

    Matrix4 operator*(const Matrix4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// Transforms a point (w = 1), dividing by w when it is not 1.
    Vector3 applyToPoint(Vector3 p) const;
    /// Transforms a point ignoring projection (faster; for affine matrices).
    Vector3 applyToPointAffine(Vector3 p) const;
    Vector3 applyToDirection(Vector3 v) const;
    /// General inverse; the identity for a singular matrix.
    Matrix4 inverse() const;
    Matrix4 transpose() const;
    const float* data() const { return &m[0][0]; }
};

}  // namespace tx
