/*
 * Pins the conventions of the math code with values worked out beforehand: left-handed axes, Euler
 * angles in degrees, depth from -1 to 1, clamped stepping and seeded random draws. Rotations are
 * often judged by where they send a basis vector or by the angle between two of them, since
 * several Euler triples, and both q and -q, can describe one rotation. Random keeps its state
 * between calls, so its test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Random.h"

using namespace tx;

namespace {
// Compares each component on its own, and prints both whole vectors when one is off.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}
}  // namespace

// Angles are pitch, yaw and roll in degrees. Where forward and up end is enough to fix the whole
// rotation, as the third axis follows from them.
struct EulerCase {
    Vector3 euler;
    Vector3 forward, up;
};

TEST(Quaternion, EulerFollowsTheLeftHandedConvention) {
    const EulerCase cases[] = {
        {{0, 90, 0}, Vector3::right, Vector3::up},     // positive yaw turns right
        {{0, -90, 0}, Vector3::left, Vector3::up},
        {{-90, 0, 0}, Vector3::up, Vector3::back},     // negative pitch looks up
        {{90, 0, 0}, Vector3::down, Vector3::forward},
        {{0, 0, 90}, Vector3::forward, Vector3::left},  // positive roll: clockwise looking forward
    };
    for (const EulerCase& c : cases) {
        Quaternion q = Quaternion::fromEuler(c.euler);
        expectNear(q * Vector3::forward, c.forward);
        expectNear(q * Vector3::up, c.up);
    }
}

// All three axes at once pin the order: roll (z), then pitch (x), then yaw (y), that is
// M = Ry(90) Rx(30) Rz(60), worked by hand with c30 = s60 = r3/2 and s30 = c60 = 1/2:
//   Rx(30) Rz(60) = | 1/2    -r3/2   0    |      M = | r3/4   1/4    r3/2 |
//                   | 3/4     r3/4  -1/2  |          | 3/4    r3/4  -1/2  |
//                   | r3/4    1/4    r3/2 |          | -1/2   r3/2   0    |
// (Ry(90) takes row 3 up to row 1 and minus row 1 down to row 3.) Its columns are where
// right, up and forward go.
TEST(Quaternion, EulerComposesRollThenPitchThenYawAsTheHandWorkedMatrix) {
    const float r3 = std::sqrt(3.0f);
    const float M[3][3] = {{r3 / 4, 0.25f, r3 / 2}, {0.75f, r3 / 4, -0.5f}, {-0.5f, r3 / 2, 0}};
    Quaternion q = Quaternion::fromEuler(30, 90, 60);
    const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
    Matrix4 rot = Matrix4::rotate(q);
    for (int col = 0; col < 3; ++col) {
        Vector3 image = q * axes[col];
        for (int row = 0; row < 3; ++row) {
            // The matrix is not symmetric, so a transposed result shows: row 0, column 1 is 1/4
            // while row 1, column 0 is 3/4. The quaternion and the Matrix4 built from it are held
            // to the same numbers.
            EXPECT_NEAR(image[row], M[row][col], 1e-5f) << "row " << row << " col " << col;
            EXPECT_NEAR(rot.at(row, col), M[row][col], 1e-5f) << "matrix row " << row << " col " << col;
        }
    }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    const Vector3 angles[] = {{10, 20, 30}, {-30, -45, 0}, {0, 270, 0}, {45, 190, -10}, {0, 0, 0}};
    for (Vector3 a : angles) {
        Quaternion q = Quaternion::fromEuler(a);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper bound is strict: a full turn has to read back as 0, never as 360.
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever the representation.
        EXPECT_LT(Quaternion::angle(q, Quaternion::fromEuler(back)), 0.01f) << a;
    }
    Vector3 e = Quaternion::fromEuler(-30, -45, 0).eulerAngles();
    // Negative input wraps by a full turn: -30 + 360 = 330, and -45 + 360 = 315.
    EXPECT_NEAR(e.x, 330, 1e-3f);
    EXPECT_NEAR(e.y, 315, 1e-3f);
}

TEST(Quaternion, LookRotationFacesTheDirectionWithUpKept) {
    // The direction has length sqrt(2), so this also shows that callers need not normalize it.
    Quaternion q = Quaternion::rotationLookingAt({1, 0, 1});
    expectNear(q * Vector3::forward, Vector3(1, 0, 1).normalized());
    expectNear(q * Vector3::up, Vector3::up);
    // A zero vector has no direction to face; the result is identity rather than NaN components.
    EXPECT_EQ(Quaternion::rotationLookingAt(Vector3::zero), Quaternion::identity);
    // Straight up is allowed and still faces it.
    expectNear(Quaternion::rotationLookingAt(Vector3::up) * Vector3::forward, Vector3::up);
}

TEST(Quaternion, SlerpHalfWayAndRotateTowardsStopsAtTarget) {
    Quaternion a = Quaternion::fromEuler(0, 0, 0), b = Quaternion::fromEuler(0, 90, 0);
    EXPECT_NEAR(Quaternion::slerp(a, b, 0.5f).eulerAngles().y, 45, 1e-3f);
    // The third argument is the largest turn in degrees: 30 of the 90 are covered. A limit of 500
    // exceeds what is left, so the target itself comes back, compared exactly.
    EXPECT_NEAR(Quaternion::turnTowards(a, b, 30).eulerAngles().y, 30, 1e-3f);
    EXPECT_EQ(Quaternion::turnTowards(a, b, 500), b);
}

TEST(Quaternion, AngleBetweenRotationsHoldsDownToHundredthsOfADegree) {
    // Doors stop turning when the angle left drops under 0.1 or 0.01 degree.
    struct Case {
        float yawA, yawB, expected;
    };
    // The cosine of half of 0.05 degree is only about 1e-7 below 1, near the limit of float. An
    // angle taken from such a rounded cosine would make the smallest rows read as 0 or jump in
    // coarse steps.
    const Case cases[] = {
        {0, 90, 90},           {10, 10.05f, 0.05f}, {-90, -89.99f, 0.01f},
        {30, 30.002f, 0.002f}, {0, 180, 180},       {170, -170, 20},  // the short way round
    };
    // The tolerance grows with the angle: at 0.002 degree it is 0.0002, tight enough that an
    // answer of 0 fails.
    for (const Case& c : cases)
        EXPECT_NEAR(Quaternion::angle(Quaternion::fromEuler(0, c.yawA, 0), Quaternion::fromEuler(0, c.yawB, 0)), c.expected,
                    c.expected * 0.05f + 1e-4f)
            << c.yawA << " to " << c.yawB;
    Quaternion q = Quaternion::fromEuler(20, 40, 60);
    EXPECT_EQ(Quaternion::angle(q, {-q.x, -q.y, -q.z, -q.w}), 0.0f) << "q and -q are the same rotation";
}

TEST(Matrix4, TrsInverseRoundTripsAndPerspectiveMapsDepth) {
    Matrix4 m = Matrix4::compose({1, 2, 3}, Quaternion::fromEuler(10, 20, 30), {2, 2, 2});
    Vector3 p{0.5f, -1, 4};
    // The point goes out through the matrix and back through its inverse, so translation, rotation
    // and scale must all be undone.
    expectNear(m.inverse().applyToPointAffine(m.applyToPointAffine(p)), p);
    Matrix4 proj = Matrix4::perspective(60, 1.5f, 0.1f, 100);
    // The near plane at 0.1 maps to -1 and the far plane at 100 to 1. This needs the divide by w,
    // which applyToPoint performs.
    EXPECT_NEAR(proj.applyToPoint({0, 0, 0.1f}).z, -1, 1e-4f);
    EXPECT_NEAR(proj.applyToPoint({0, 0, 100}).z, 1, 1e-4f);
}

TEST(ScalarMath, SmoothDampReachesWithoutOvershootAndMoveTowardsClamps) {
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i) {
        x = math::springTowards(x, 10, v, 0.3f, 1 / 60.f);
        // Checked on every step, so an overshoot that settles later still fails. 600 steps of 1/60
        // s give the spring 10 seconds.
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    // A step of 5 would pass the target at 1, so it stops there.
    EXPECT_EQ(math::stepTowards(0, 1, 5), 1);
    EXPECT_EQ(Vector3::stepTowards({0, 0, 0}, {10, 0, 0}, 2), Vector3(2, 0, 0));
    // Signed, from the first angle to the second by the short way: 350 to 10 crosses zero and
    // gives 20, not -340.
    EXPECT_NEAR(math::angleDifference(350, 10), 20, 1e-4f);
    EXPECT_NEAR(math::angleDifference(10, 350), -20, 1e-4f);
}

TEST(Random, IntRangeExcludesMaxFloatRangeIncludesBoth) {
    Random::seed(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int r = Random::between(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        // Range checks alone would pass if 0 never came up, so the lower bound must also be seen.
        sawMin |= r == 0;
        float f = Random::between(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
    // With equal bounds there is no value below the maximum to return; the bound itself comes
    // back.
    EXPECT_EQ(Random::between(5, 5), 5);
    // The same seed must restart the same sequence, so the first draws are compared exactly.
    Random::seed(42);
    float a = Random::unit();
    Random::seed(42);
    EXPECT_EQ(a, Random::unit());
}
