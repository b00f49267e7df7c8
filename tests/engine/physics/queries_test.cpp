// Queries: rays, casts and overlaps, with layer masks and trigger handling.
#include <gtest/gtest.h>

#include "tests/support/PhysicsSim.h"

using namespace tx;
using namespace tx::test;

namespace {
/// Three boxes along +z at z = 5, 10, 15 on layers 0, 8 and 9; the middle one a trigger.
struct Lane {
    Sim sim;
    BoxCollider* a;
    BoxCollider* b;
    BoxCollider* c;
    Lane() {
        a = &spawnBox(sim, {0, 0, 5}, Vector3::one, "A", 0);
        b = &spawnBox(sim, {0, 0, 10}, Vector3::one, "B", 8);
        // With B as a trigger between two solid boxes, the result shows whether a query met
        // triggers: B if it did, C if it did not, once A is masked out.
        b->trigger = true;
        c = &spawnBox(sim, {0, 0, 15}, Vector3::one, "C", 9);
        Physics::syncTransforms();
    }
};
}  // namespace

TEST(Raycast, MaskAndTriggerOptionsChooseTheFirstHit) {
    Lane lane;
    struct Case {
        LayerMask mask;
        Triggers triggers;
        const char* expected;  // nullptr: no hit
    };
    // ~1u clears bit 0 and so leaves out layer 0, where A lies. That lets the ray go on to B, or
    // to C when triggers are skipped. Layer 3 holds none of the boxes.
    const Case cases[] = {
        {LayerMask::all(), Triggers::ProjectDefault, "A"},
        {LayerMask(~1u), Triggers::ProjectDefault, "B"},  // triggers are hit by default
        {LayerMask(~1u), Triggers::Skip, "C"},
        {LayerMask::layer(9), Triggers::Meet, "C"},
        {LayerMask::layer(3), Triggers::Meet, nullptr},
    };
    for (const Case& c : cases) {
        auto hit = Physics::castRay({0, 0, 0}, {0, 0, 1}, math::kInfinity, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.mask.value;
            continue;
        }
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit->collider->name(), c.expected);
    }
    // The direction has length 2, yet the distance comes back in world units: 4.5 to A's near
    // face, not 2.25.
    auto hit = Physics::castRay({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
}

TEST(Raycast, DistanceLimitZeroDirectionAndTheGlobalTriggerDefault) {
    Lane lane;
    // The limits 4.4 and 4.6 lie just either side of A's near face at 4.5.
    EXPECT_FALSE(Physics::castRay({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(Physics::castRay({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(Physics::castRay({0, 0, 0}, {0, 0, 0}));
    Physics::setQueriesMeetTriggers(false);
    auto hit = Physics::castRay({0, 0, 7}, {0, 0, 1});
    // The setting is shared by later queries, so it is restored before the assertion, which would
    // leave the test early on failure.
    Physics::setQueriesMeetTriggers(true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "C");
}

TEST(Raycast, StartingInsideAColliderDoesNotHitIt) {
    Lane lane;
    auto hit = Physics::castRay({0, 0, 5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "B");
    SceneObject& ball = lane.sim.spawn("Ball", {0, 0, 30});
    lane.sim.add<SphereCollider>(ball).radius = 2;
    SceneObject& pill = lane.sim.spawn("Pill", {0, 0, 40});
    lane.sim.add<CapsuleCollider>(pill);
    Physics::syncTransforms();
    // The start is inside the ball, which spans z from 28 to 32, but off its centre. The first
    // surface met is the pill's, at 39.5.
    hit = Physics::castRay({0, 0, 30.5f}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Pill");
    EXPECT_NEAR(hit->distance, 40 - 0.5f - 30.5f, 1e-3f);
    // Nothing lies beyond the pill on this line, so a hit could come only from the pill itself.
    EXPECT_FALSE(Physics::castRay({0, 0.9f, 40}, {0, 0, 1}));
}

TEST(Raycast, AProbeStartingJustOutsideAFaceFindsItAndNothingBehind) {
    Sim sim;
    spawnFloor(sim);  // top at y = 0
    SceneObject& ball = sim.spawn("Ball", {5, 1, 0});
    sim.add<SphereCollider>(ball).radius = 1;
    Physics::syncTransforms();
    // The starts go down to half a thousandth above the floor, where a loose margin in the cast
    // could lose the face or report one behind the start.
    for (float h : {0.0005f, 0.001f, 0.01f, 0.03f}) {
        auto hit = Physics::castRay({0, h, 0}, Vector3::down, 0.3f);
        ASSERT_TRUE(hit) << h;
        EXPECT_NEAR(hit->distance, h, 1e-4f) << h;
        EXPECT_NEAR(hit->normal.y, 1, 1e-4f) << h;
        EXPECT_FALSE(Physics::castRay({0, h, 0}, Vector3::down, h * 0.5f)) << "short of the face: " << h;
        EXPECT_FALSE(Physics::castRay({0, h, 0}, Vector3::up, 0.3f)) << "the floor lies behind: " << h;
    }
    // The ball's leftmost point is at x = 4, so the same closeness is tried against a curved
    // surface.
    auto side = Physics::castRay({3.999f, 1, 0}, Vector3::right, 1);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 0.001f, 1e-4f);
}

TEST(Raycast, AllHitsComeNearestFirstOncePerCollider) {
    Lane lane;
    std::vector<RayHit> hits;
    // Looking back from z = 20, the faces of C, B and A are 4.5, 9.5 and 14.5 away. The trigger
    // counts as a hit here too.
    EXPECT_EQ(Physics::rayHits({0, 0, 20}, {0, 0, -1}, hits), 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "C");
    EXPECT_EQ(hits[2].collider->name(), "A");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // A limit of 8 reaches C but not B. The result of 1 also shows that the three earlier hits do
    // not remain in the vector.
    EXPECT_EQ(Physics::rayHits({0, 0, 20}, {0, 0, -1}, hits, 8), 1) << "the buffer is refilled";
}

TEST(Raycast, MovedByCodeIsSeenWithoutAStep) {
    Lane lane;
    lane.a->transform().setPosition({0, 0, 2});
    auto hit = Physics::castRay({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // A's centre is now at 2 and its near face at 1.5. No step or sync runs in between, so the
    // query itself has to pick up the move.
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    lane.a->sceneObject().setActive(false);
    hit = Physics::castRay({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "B");
}

// Queries catch up only with what moved since the last one (the world's moved list): a
// collider moved through an ancestor, re-parented, or moved between two queries in a row.
TEST(Raycast, QueriesFollowEveryKindOfMoveBetweenThem) {
    Sim sim;
    SceneObject& holder = sim.spawn("Holder", {0, 0, 0});
    SceneObject& arm = sim.spawn("Arm", {0, 0, 0}, &holder.transform());
    BoxCollider& box = spawnBox(sim, {0, 0, 5}, Vector3::one, "Box");
    box.transform().setParent(&arm.transform(), true);
    SceneObject& other = sim.spawn("Other", {0, 0, 40});
    Physics::syncTransforms();
    // A miss gives -1, which no real distance can equal, so the checks fail with a number instead
    // of reading an empty result.
    auto distance = [] {
        auto hit = Physics::castRay({0, 0, 0}, {0, 0, 1}, 100);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    holder.transform().setPosition({0, 0, 3});  // the grandparent moves
    // The box's centre is at 3 + 5 = 8 and its near face at 7.5, though its own transform was not
    // touched.
    EXPECT_NEAR(distance(), 7.5f, 1e-3f);
    for (int i = 1; i <= 5; ++i) {  // a move, a query, again: each query sees the last move
        arm.transform().setLocalPosition({0, 0, static_cast<float>(i)});
        // The arm adds i to the holder's 3 and the box's 5, so the face lies at 7.5 + i.
        EXPECT_NEAR(distance(), 7.5f + i, 1e-3f) << i;
    }
    box.transform().setParent(&other.transform(), false);  // keeps its local (0, 0, 5): at z 45
    EXPECT_NEAR(distance(), 44.5f, 1e-3f);
    holder.transform().setPosition({0, 0, 0});  // its old parents move: it stays
    EXPECT_NEAR(distance(), 44.5f, 1e-3f);
    // Moved, then destroyed at once before any query: the list must not keep it.
    BoxCollider& gone = spawnBox(sim, {0, 0, 30}, Vector3::one, "Gone");
    Physics::syncTransforms();
    gone.transform().setPosition({0, 0, 20});
    sim.world.removeNow(gone.sceneObject());
    sim.step();
    // Had the destroyed box been kept, its face at 19.5 would be the nearer hit.
    EXPECT_NEAR(distance(), 44.5f, 1e-3f);
    other.transform().setLocalScale({1, 1, 2});  // the box's offset and depth double: 40 + 10 - 1
    EXPECT_NEAR(distance(), 49, 0.02f);
}

TEST(Raycast, ScaledAndRotatedBoxAndAMesh) {
    Sim sim;
    BoxCollider& box = spawnBox(sim, {0, 0, 10}, Vector3::one);
    box.transform().setLocalScale({1, 1, 4});
    box.transform().setEulerAngles({0, 90, 0});  // the long side now lies along x
    Physics::syncTransforms();
    auto hit = Physics::castRay({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // Four times as deep and then turned, the box spans x from -2 to 2 and z from 9.5 to 10.5.
    // This ray meets its thin side at 9.5, and the one along x meets its end at -2, which is 8
    // from the start.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    hit = Physics::castRay({-10, 0, 10}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-3f);

    SceneObject& ground = sim.spawn("Ground", {0, -2, 0});
    MeshCollider& mesh = sim.add<MeshCollider>(ground);
    // The order of the indices decides which side is the front: both triangles are wound so that
    // their normals point up. Reversing them would swap the results of the two rays below.
    mesh.setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    Physics::syncTransforms();
    // At x = z = 1 the ray comes down on the edge the two triangles share, so a gap between them
    // would show as a miss.
    hit = Physics::castRay({1, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
    EXPECT_NEAR(hit->point.y, -2, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    EXPECT_FALSE(Physics::castRay({1, -5, 1}, {0, 1, 0})) << "the back of a mesh face is not hit";
}

TEST(Overlap, SphereBoxAndCheckSphereFilterByMaskAndTriggers) {
    Lane lane;
    std::vector<Collider*> found;
    // The near faces of A and C are each 4.5 from the centre at z = 10, so a radius of 4.6 reaches
    // them and 4.4 does not.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 10}, 4.6f, found), 3);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 10}, 4.4f, found), 1) << "A and C are 4.5 away";
    EXPECT_EQ(Physics::overlapSphere({0, 0, 10}, 4.6f, found, LayerMask::all(), Triggers::Skip), 2);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 10}, 4.6f, found, LayerMask::layer(9)), 1);
    EXPECT_EQ(found[0], lane.c);
    EXPECT_EQ(Physics::overlapBox({0, 0, 10}, {0.1f, 0.1f, 4.6f}, found), 3);
    // Turned by 90 degrees, the long side lies along x and no longer reaches A or C, which leaves
    // B.
    EXPECT_EQ(Physics::overlapBox({0, 0, 10}, {0.1f, 0.1f, 4.6f}, found, Quaternion::fromEuler(0, 90, 0)), 1);
    // A's face is 0.5 from this centre, between the two radii tried.
    EXPECT_TRUE(Physics::anyInSphere({0, 0, 4}, 0.6f));
    EXPECT_FALSE(Physics::anyInSphere({0, 0, 4}, 0.4f));
}

TEST(SphereCast, HitsTheFirstSurfaceAndSkipsWhatItStartsIn) {
    Lane lane;
    auto hit = Physics::castSphere({0, 0, 0}, 0.5f, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "A");
    // The distance is how far the sphere's centre travels: 4.5 to the face less the radius of 0.5.
    EXPECT_NEAR(hit->distance, 4, 0.01f);
    // The sphere's lowest point is at y = 0.4 and the box's top at 0.5, so they overlap by just
    // 0.1.
    hit = Physics::castSphere({0, 0.9f, 0}, 0.5f, {0, 0, 1});
    ASSERT_TRUE(hit) << "the sphere's edge grazes the box";
    // The sphere starts inside A, which is passed over, and B is a skipped trigger, so C is the
    // first to count.
    hit = Physics::castSphere({0, 0, 5}, 0.5f, {0, 0, 1}, math::kInfinity, LayerMask::all(),
                              Triggers::Skip);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "C");
}

TEST(Raycast, WithoutAMaskPassesTheLayersTheProjectMarksNotQueried) {
    Lane lane;
    uint32_t saved = Project::settings().queriedLayers;
    Project::settings().queriedLayers = ~1u;  // Default, where A lies, is not queried
    auto hit = Physics::castRay({0, 0, 0}, Vector3::forward);
    // The project settings are shared, so they are put back before the assertion can end the test.
    Project::settings().queriedLayers = saved;
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "B");
}

TEST(Linecast, StopsAtItsEnd) {
    Lane lane;
    EXPECT_FALSE(Physics::castLine({0, 0, 0}, {0, 0, 4}));
    // The second argument is an end point and not a direction. A line to z = 4 stops short of A's
    // face at 4.5, and one to z = 6 goes past it.
    auto hit = Physics::castLine({0, 0, 0}, {0, 0, 6});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "A");
}

TEST(Layers, NameToLayerAndDebugSegments) {
    EXPECT_EQ(Physics::layerNamed("Default"), 0);
    EXPECT_EQ(Physics::layerNamed("UI"), -1) << "only Default is built in";
    EXPECT_EQ(Physics::layerNamed("NoSuchLayer"), -1);
    Lane lane;
    std::vector<Segment> lines = Physics::debugSegments(lane.sim.world);
    // Three boxes with 12 edges each make 36 segments. The check is a lower bound, so further
    // lines may be drawn.
    EXPECT_GE(lines.size(), 36u) << "12 edges per box";
    bool cyan = false;
    for (const Segment& s : lines)
        cyan |= s.color == Color::cyan;
    EXPECT_TRUE(cyan) << "the trigger is drawn in its own colour";
}
