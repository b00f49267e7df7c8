/*
 * Implements the vector, quaternion, matrix and colour operations, their constants, spring
 * smoothing and the random source. Matrices are stored as m[column][row] and multiply column
 * vectors, so in a product the right-hand factor acts first, and quaternion products follow the
 * same order. Several functions answer degenerate input, such as a zero axis or a singular matrix,
 * with zero or the identity instead of dividing by nearly nothing. The random functions draw from
 * one shared generator, so each draw changes what later ones return.
 */
#include <algorithm>
#include <ostream>
#include <random>

#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Random.h"

namespace tx {

const Vector2 Vector2::zero{0, 0}, Vector2::one{1, 1}, Vector2::up{0, 1}, Vector2::down{0, -1},
    Vector2::left{-1, 0}, Vector2::right{1, 0};
const Vector3 Vector3::zero{0, 0, 0}, Vector3::one{1, 1, 1}, Vector3::up{0, 1, 0},
    Vector3::down{0, -1, 0}, Vector3::left{-1, 0, 0}, Vector3::right{1, 0, 0},
    Vector3::forward{0, 0, 1}, Vector3::back{0, 0, -1};
const Quaternion Quaternion::identity{0, 0, 0, 1};
// The default matrix is the identity; the builders below rely on that and set only the entries
// that differ.
const Matrix4 Matrix4::identity{};
const Color Color::white{1, 1, 1, 1}, Color::black{0, 0, 0, 1}, Color::red{1, 0, 0, 1},
    Color::green{0, 1, 0, 1}, Color::blue{0, 0, 1, 1}, Color::yellow{1, 0.92f, 0.016f, 1},
    Color::cyan{0, 1, 1, 1}, Color::magenta{1, 0, 1, 1}, Color::gray{0.5f, 0.5f, 0.5f, 1},
    Color::transparent{0, 0, 0, 0};

// ---- Vector2 ---------------------------------------------------------------------------
Vector2 Vector2::normalized() const {
    // Too short a vector has no dependable direction and gives exactly zero, never a partly scaled
    // vector.
    float m = length();
    return m > 1e-5f ? *this / m : Vector2{};
}
Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
    t = math::saturate(t);
    return a + (b - a) * t;
}
Vector2 Vector2::limitLength(Vector2 v, float maxLength) {
    // Comparing squares saves the root when nothing is cut, and a zero vector never reaches the
    // division. For (3, 4) and a limit of 2, 25 > 4 scales by 2/5 to (1.2, 1.6).
    float sq = v.lengthSquared();
    return sq > maxLength * maxLength ? v * (maxLength / std::sqrt(sq)) : v;
}
Vector2 Vector2::stepTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float dist = d.length();
    // Returns the target itself so that arrival is exact and can be tested with ==. The test for 0
    // matters when maxDelta is negative, where a zero distance would otherwise be divided by.
    if (dist <= maxDelta || dist == 0)
        return target;
    return current + d / dist * maxDelta;
}

// ---- Vector3 ---------------------------------------------------------------------------
Vector3 Vector3::normalized() const {
    // Callers such as Quaternion::aroundAxis compare the result with zero to detect a missing
    // direction.
    float m = length();
    return m > 1e-5f ? *this / m : Vector3{};
}
Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) { return lerpExtended(a, b, math::saturate(t)); }
// Does not clamp t, so values outside 0 to 1 continue along the line; `lerp` is this with t
// clamped.
Vector3 Vector3::lerpExtended(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 Vector3::stepTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.length();
    if (dist <= maxDelta || dist == 0)
        return target;
    return current + d / dist * maxDelta;
}
Vector3 Vector3::limitLength(Vector3 v, float maxLength) {
    float sq = v.lengthSquared();
    return sq > maxLength * maxLength ? v * (maxLength / std::sqrt(sq)) : v;
}
// Dividing by the squared length means n need not be a unit vector: v = (2, 3, 0) on n = (0, 2, 0)
// gives n * (6 / 4) = (0, 3, 0). A zero n gives zero, which makes projectOnPlane return v
// unchanged.
Vector3 Vector3::project(Vector3 v, Vector3 n) {
    float sq = dot(n, n);
    return sq < math::kEpsilon ? zero : n * (dot(v, n) / sq);
}
Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 n) { return v - project(v, n); }
float Vector3::angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.lengthSquared() * to.lengthSquared());
    if (denom < 1e-15f)
        return 0;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN.
    return std::acos(math::clamp(dot(from, to) / denom, -1.0f, 1.0f)) * math::kRadToDeg;
}
// Positive when the cross product points to the same side as `axis`: from right to up around
// forward is +90, and the reverse is -90. Opposite vectors have a zero cross product and give
// +180.
float Vector3::signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = angle(from, to);
    return dot(axis, cross(from, to)) < 0 ? -a : a;
}
Vector3 Vector3::min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
// Smooths each axis by itself, so maxSpeed limits the axes separately and not the length of the
// motion. The caller keeps `velocity` from one call to the next.
Vector3 Vector3::springTowards(Vector3 current, Vector3 target, Vector3& velocity, float settleTime,
                            float dt, float maxSpeed) {
    Vector3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = math::springTowards(current[i], target[i], velocity[i], settleTime, dt, maxSpeed);
    return r;
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, Vector4 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}
std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}
Color Color::lerp(Color a, Color b, float t) {
    t = math::saturate(t);
    // There is no minus operator for colours, hence the addition of a times -1. Alpha is blended
    // too.
    return a + (b + a * -1.0f) * t;
}

// ---- scalar helpers -----------------------------------------------------------------------------
float math::springTowards(float current, float target, float& velocity, float settleTime, float dt,
                        float maxSpeed) {
    // Leaves position and velocity as they are, and keeps dt out of the division further down.
    if (dt <= 0)
        return current;
    settleTime = std::max(0.0001f, settleTime);
    float omega = 2.0f / settleTime;
    float x = omega * dt;
    // Stands in for exp(-x) of a critically damped spring: at x = 1 it gives 1 / 2.715, about
    // 0.368.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * settleTime;
    // Limits the speed by pretending the target is closer than it is; `original` keeps the real
    // one for the overshoot test.
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    // From rest at 0 towards 10 with settleTime 1, dt 0.5 and a high speed limit: x = 1, change
    // and temp are both -10, and out is 10 - 20 * 0.368, about 2.63.
    float out = target + (change + temp) * e;
    // Never overshoot the original target.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        // As `out` was just set to `original`, this stops the motion with a velocity of 0.
        velocity = (out - original) / dt;
    }
    return out;
}
float math::springTowardsAngle(float current, float target, float& velocity, float settleTime,
                             float dt, float maxSpeed) {
    // Moves the target next to `current`: with a difference of 20 between 350 and 10 the spring
    // aims at 370, not 10. The result is not wrapped back, so it can leave the range 0 to 360.
    target = current + angleDifference(current, target);
    return springTowards(current, target, velocity, settleTime, dt, maxSpeed);
}

// ---- Quaternion ------------------------------------------------------------------------
Quaternion Quaternion::aroundAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero)
        return identity;
    // Half the angle, because rotating a vector applies the quaternion twice: 90 degrees around up
    // gives (0, 0.7071, 0, 0.7071).
    float h = degrees * math::kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}
Quaternion Quaternion::fromEuler(float pitch, float yaw, float roll) {
    // Roll first, then pitch, then yaw: q = yaw * pitch * roll.
    return aroundAxis(yaw, Vector3::up) * aroundAxis(pitch, Vector3::right) * aroundAxis(roll, Vector3::forward);
}
// The combined rotation turns by `o` first and then by this one, so swapping the factors generally
// changes the result.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}
// Rotates without building a matrix and expects a unit quaternion. For 90 degrees around up and v
// = right, t is (0, 0, -1.414), t * w adds (0, 0, -1) and the last cross product (-1, 0, 0), which
// leaves (0, 0, -1).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}
Quaternion Quaternion::normalized() const {
    float m = std::sqrt(dot(*this, *this));
    return m < math::kEpsilon ? identity : Quaternion{x / m, y / m, z / m, w / m};
}
float Quaternion::angle(Quaternion a, Quaternion b) {
    // From the rotation between them rather than acos of their dot product, which cannot tell
    // apart angles below about a sixth of a degree in floats.
    Quaternion d = inverse(a) * b;
    float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // q and -q are the same rotation, so the sign of w is dropped and the result stays within 180;
    // otherwise a 10 degree turn could read as 350.
    return 2.0f * std::atan2(s, std::fabs(d.w)) * math::kRadToDeg;
}
Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = math::saturate(t);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (dot(a, b) < 0)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}
Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = math::saturate(t);
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations would divide by a sine close to 0, and a dot product rounded above 1
    // would make acos return NaN. The plain blend differs very little here.
    if (d > 0.9995f)
        return lerp(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}
Quaternion Quaternion::turnTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float a = angle(from, to);
    // Equal rotations would divide by 0 below. For 90 degrees apart and a step of 30, t is 1/3;
    // the limit of 1 keeps a large step from passing `to`.
    if (a == 0)
        return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}
Quaternion Quaternion::rotationLookingAt(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero)
        return identity;
    Vector3 r = Vector3::cross(up, f);
    if (r.lengthSquared() < 1e-12f)  // forward parallel to up: pick any right
        return rotationBetween(Vector3::forward, f);
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u is one as well. It replaces the given `up`,
    // which only has to lean the right way.
    Vector3 u = Vector3::cross(f, r);
    // Columns of the rotation matrix are right, up, forward.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch takes its root from a component that is large enough to divide by, with s being
    // four times that component. For the identity the trace is 3, s is 4 and w is 1. For a half
    // turn around x the trace is -1 and m00 is largest, so s is 4 and x is 1.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
Quaternion Quaternion::rotationBetween(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero)
        return identity;
    float d = Vector3::dot(a, b);
    // For opposite directions the cross product vanishes and any perpendicular axis will do.
    // Crossing with right fails when a itself lies along right, so up is tried then.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::cross(Vector3::right, a);
        if (axis.lengthSquared() < 1e-6f)
            axis = Vector3::cross(Vector3::up, a);
        return aroundAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
    // quaternion times a common factor, so normalizing is enough. Perpendicular vectors give
    // lengths 1 and 1, hence 0.7071 each and 90 degrees.
    return Quaternion{c.x, c.y, c.z, 1 + d}.normalized();
}
Vector3 Quaternion::eulerAngles() const {
    // Decompose M = Ry * Rx * Rz; see Quaternion.h for the order.
    Quaternion q = normalized();
    // This entry is minus the sine of the pitch, so asin yields a pitch from -90 to 90; the clamp
    // below guards it against rounding.
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float sx = math::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sx);
    // Yaw and roll come from entries that shrink with the cosine of the pitch. Within about a
    // quarter of a degree of straight up or down they are too small to trust.
    if (std::fabs(sx) < 0.99999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // gimbal lock: put everything in yaw
        float m20 = 2 * (q.x * q.z - q.w * q.y), m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    // Brings an angle into 0 up to but not including 360, so a pitch of -30 is returned as 330.
    // Adding 360 to a tiny negative float can round to exactly 360, which the last line turns into
    // 0.
    auto wrap = [](float rad) {
        float d = rad * math::kRadToDeg;
        d = std::fmod(d, 360.0f);
        if (d < 0)
            d += 360.0f;
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// ---- Matrix4 -------------------------------------------------------------------------
Matrix4 Matrix4::translate(Vector3 t) {
    Matrix4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}
// The columns of a rotation matrix are the rotated right, up and forward axes.
Matrix4 Matrix4::rotate(Quaternion q) {
    Matrix4 r;
    Vector3 cx = q * Vector3::right, cy = q * Vector3::up, cz = q * Vector3::forward;
    r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z;
    r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z;
    r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z;
    return r;
}
Matrix4 Matrix4::scale(Vector3 s) {
    Matrix4 r;
    r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z;
    return r;
}
// Scales first, then rotates, then moves, so the scale follows the object's own axes and the
// position is not scaled.
Matrix4 Matrix4::compose(Vector3 t, Quaternion q, Vector3 s) { return translate(t) * rotate(q) * scale(s); }
// Looks along +z, with fovY the full vertical angle in degrees, and puts z into w for the later
// division. Depth runs from -1 at n to 1 at f: for n = 1 and f = 3 the terms are 2 and -3, so z =
// 1 gives -1 / 1 and z = 3 gives 3 / 3. n and f must differ.
Matrix4 Matrix4::perspective(float fovY, float aspect, float n, float f) {
    Matrix4 r;
    float t = 1.0f / std::tan(fovY * math::kDegToRad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = (f + n) / (f - n);
    r.m[2][3] = 1;
    r.m[3][2] = -2 * f * n / (f - n);
    // Clears the 1 left from the identity, so that w is z alone.
    r.m[3][3] = 0;
    return r;
}
// Uses the same depth range as `perspective`, but w stays 1 and size does not change with
// distance. halfHeight is half the visible height.
Matrix4 Matrix4::orthographic(float halfHeight, float aspect, float n, float f) {
    Matrix4 r;
    r.m[0][0] = 1.0f / (halfHeight * aspect);
    r.m[1][1] = 1.0f / halfHeight;
    r.m[2][2] = 2.0f / (f - n);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}
Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}
Vector4 Matrix4::operator*(Vector4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}
Vector3 Matrix4::applyToPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1);
    // Divides by w only where a projection changed it; a point with w = 0 has no finite image and
    // comes back undivided.
    return r.w != 0 && r.w != 1 ? r.xyz() / r.w : r.xyz();
}
// Skips the division, so it is right only for matrices that leave w at 1, such as those from
// `compose`.
Vector3 Matrix4::applyToPointAffine(Vector3 p) const { return (*this * Vector4(p, 1)).xyz(); }
// With w = 0 the translation drops out. Scale still applies, so a unit direction may not stay one.
Vector3 Matrix4::applyToDirection(Vector3 v) const { return (*this * Vector4(v, 0)).xyz(); }
Matrix4 Matrix4::transpose() const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c][row] = m[row][c];
    return r;
}
Matrix4 Matrix4::inverse() const {
    // Works on the 16 entries as a flat array: cofactors first, then division by the determinant.
    // The formula is the same for row and column order, because the inverse of a transpose is the
    // transpose of the inverse.
    const float* a = data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix gives the identity with no other sign to the caller. The limit is
    // absolute, so a uniform scale of 1e-7, with a determinant of 1e-21, counts as singular too.
    if (std::fabs(det) < 1e-20f)
        return identity;
    Matrix4 r;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] / det;
    return r;
}

// ---- Random ----------------------------------------------------------------------------
namespace {
std::mt19937& engine() {
    // The fixed starting seed gives each run the same sequence until `seed` is called.
    static std::mt19937 e(12345u);
    return e;
}
}  // namespace
void Random::seed(uint32_t n) { engine().seed(n); }
// The distribution leaves out its upper bound, so the bound is the next float above 1 to let 1
// itself come up.
float Random::unit() { return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(engine()); }
float Random::between(float min, float max) { return min + (max - min) * unit(); }
int Random::between(int min, int max) {
    // The upper end is left out, unlike in the float version: between(0, 3) gives 0, 1 or 2. An
    // empty range returns min without using up a draw.
    if (max <= min)
        return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine());
}
Vector3 Random::onSphere() {
    for (;;) {
        Vector3 v{between(-1.0f, 1.0f), between(-1.0f, 1.0f), between(-1.0f, 1.0f)};
        float sq = v.lengthSquared();
        // Points outside the ball are drawn again, since keeping the cube's corners would favour
        // the diagonals; those near the centre are dropped because their direction is imprecise.
        // About half the tries pass, so the number of draws varies.
        if (sq > 1e-4f && sq <= 1)
            return v / std::sqrt(sq);
    }
}
Vector3 Random::inBall() { return onSphere() * std::cbrt(unit()); }
Vector2 Random::inDisc() {
    // Area grows with the square of the radius, hence the root: a draw of 0.25 gives radius 0.5,
    // which encloses a quarter of the disc.
    float a = between(0.0f, 2 * math::kPi), r = std::sqrt(unit());
    return {std::cos(a) * r, std::sin(a) * r};
}

}  // namespace tx
