// 2D colliders: point tests and picking with a ray through the screen.
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include "tests/support/Sim.h"

using namespace tx;
using namespace tx::test;

TEST(Picking2D, PointTestsFollowShapeOffsetScaleAndRotation) {
    Sim sim;
    SceneObject& card = sim.spawn("Card", {10, 0, 0});
    BoxCollider2D& box = sim.add<BoxCollider2D>(card);
    box.size = {2, 1};
    SceneObject& coin = sim.spawn("Coin", {0, 10, 0});
    sim.add<CircleCollider2D>(coin).radius = 1;
    SceneObject& arrow = sim.spawn("Arrow", {-10, 0, 0});
    // An L shape: concave, so it is cut into triangles.
    sim.add<PolygonCollider2D>(arrow).points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case {
        Vector2 point;
        const char* expected;
    };
    // The card covers x from 9 to 11 and y from -0.5 to 0.5. The point (0.8, 10.8) is 1.13 from
    // the coin's centre: inside its bounding square but outside the circle. On the arrow, (-8.5,
    // 1.5) is (1.5, 1.5) in local terms, within the bounds but in the notch.
    const Case cases[] = {
        {{10.9f, 0.4f}, "Card"},  {{11.1f, 0}, nullptr},    {{0, 10.99f}, "Coin"},
        {{0.8f, 10.8f}, nullptr}, {{-9.5f, 1.5f}, "Arrow"}, {{-8.5f, 1.5f}, nullptr},  // the L's notch
    };
    for (const Case& c : cases) {
        Collider2D* hit = Picking2D::colliderAt(c.point);
        EXPECT_EQ(hit ? hit->name() : "none", c.expected ? c.expected : "none") << c.point.x << "," << c.point.y;
    }
    card.transform().setEulerAngles({0, 0, 90});  // now 1 wide, 2 tall
    // The turned card covers x from 9.5 to 10.5 and y from -1 to 1, so a point that hit before now
    // misses.
    EXPECT_FALSE(Picking2D::colliderAt({10.9f, 0}));
    EXPECT_TRUE(Picking2D::colliderAt({10, 0.9f}));
    card.transform().setLocalScale({3, 3, 1});
    box.offset = {0, 0};
    // Scaled by 3 and still turned, the card reaches up to y = 3.
    EXPECT_TRUE(Picking2D::colliderAt({10, 2.9f}));
    card.setActive(false);
    EXPECT_FALSE(Picking2D::colliderAt({10, 0}));
}

TEST(Picking2D, RayThroughTheScreenPicksTheNearestSprite) {
    Sim sim;
    SceneObject& back = sim.spawn("Back", {0, 0, 10});
    sim.add<BoxCollider2D>(back).size = {4, 4};
    SceneObject& front = sim.spawn("Front", {1, 0, 5});
    sim.add<BoxCollider2D>(front);
    // Both sprites lie under x = 1, and Front is nearer: from z = -10 to 5 is 15. At x = -1 just
    // the wider Back is left.
    auto hit = Picking2D::pickAlongRay({1, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Front");
    EXPECT_NEAR(hit->distance, 15, 1e-4f);
    hit = Picking2D::pickAlongRay({-1, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Back");
    // Back is 20 away, beyond the limit of 15. The next ray points away from both sprites.
    EXPECT_FALSE(Picking2D::pickAlongRay({-1, 0, -10}, {0, 0, 1}, 15));
    EXPECT_FALSE(Picking2D::pickAlongRay({-1, 0, -10}, {0, 0, -1}));
}
