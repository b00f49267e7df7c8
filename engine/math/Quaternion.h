#pragma once
// Unit quaternions for rotations. Euler angles are degrees (x pitch, y yaw, z roll) applied
// roll, then pitch, then yaw; a positive angle turns clockwise looking along its axis, so a
// positive yaw turns right and a negative pitch looks up.
#include "engine/math/Vector.h"

namespace tx {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    static Quaternion fromEuler(float pitch, float yaw, float roll);
    static Quaternion fromEuler(Vector3 degrees) { return fromEuler(degrees.x, degrees.y, degrees.z); }
    static Quaternion aroundAxis(float degrees, Vector3 axis);
    /// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
    /// A zero `forward` gives the identity.
    static Quaternion rotationLookingAt(Vector3 forward, Vector3 up = Vector3::up);
    static Quaternion rotationBetween(Vector3 from, Vector3 to);
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion turnTowards(Quaternion from, Quaternion to, float maxDegrees);
    static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle between two rotations in degrees, [0, 180].
    static float angle(Quaternion a, Quaternion b);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion& o) const { return dot(*this, o) > 1.0f - 1e-6f; }
};

std::ostream& operator<<(std::ostream& os, Quaternion q);

}  // namespace tx
