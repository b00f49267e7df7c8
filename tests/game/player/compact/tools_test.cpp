// Hand-held tools: lamps, gun, example weapon, sway and camera fitting.
#include <gtest/gtest.h>

#include "game/enemies/RoamingEnemy.h"
#include "game/player/HandTools.h"
#include "tests/game/player/PlayerSim.h"
#include "tests/support/AudioSim.h"

using namespace tx;
using namespace tx::test;

// Exercises the hand-held tools by building a small world, feeding it keys, mouse or fingers,
// stepping frames and reading back state, sounds and log lines. Simulated input is followed by a
// step before its effect is checked, while direct calls such as Toggle and Shoot change state at
// once. The gun tests share a fixture that wires gun, camera and counter together; the others
// build their own world.
TEST(Lamps, FTogglesTheFlashlightAndTheLinternaOnlyInHand) {
    Sim sim;
    SceneObject& lamp = sim.spawn("Lamp");
    Light& light = sim.add<Light>(lamp);
    Flashlight& f = sim.add<Flashlight>(sim.spawn("Hand"));
    f.flashlight = &light;
    sim.step();
    EXPECT_FALSE(light.enabled()) << "off at the start";
    tapKey(sim, "f");
    sim.step();
    EXPECT_TRUE(f.isOn && light.enabled());
    f.Toggle();
    EXPECT_FALSE(f.isOn || light.enabled());

    SceneObject& lamp2 = sim.spawn("Linterna light");
    Light& luz = sim.add<Light>(lamp2);
    Linterna& l = sim.add<Linterna>(sim.spawn("Linterna"));
    l.luzLinterna = &luz;
    // Both lamps answer F, so the first is disabled to leave the Linterna as the only listener.
    f.setEnabled(false);
    sim.step();
    tapKey(sim, "f");
    sim.step();
    EXPECT_TRUE(l.activLight && luz.enabled()) << "not in hand: F does nothing";
    l.TomarLinterna();
    tapKey(sim, "f");
    sim.step();
    EXPECT_FALSE(l.activLight || luz.enabled());
    tapKey(sim, "f");
    sim.step();
    EXPECT_TRUE(l.activLight && luz.enabled());
}

namespace {
// The gun at (0, 1, 0) shoots along +z, so targets at x 0 and y 1 lie in its line of fire. The
// closing step has the counter showing the starting five cartridges before a test changes
// anything.
struct Range {
    Sim sim;
    Gun* gun = nullptr;
    Text* counter = nullptr;
    std::shared_ptr<AudioClip> shot = makeClip(0.5f, "shot"), empty = makeClip(0.5f, "empty");
    Range() {
        useFixedFrames(sim);
        SceneObject& cam = sim.spawn("Camera");
        cam.setTag("MainCamera");
        sim.add<Camera>(cam);
        sim.add<AudioSource>(cam).playOnStart = false;
        SceneObject& label = sim.spawn("Counter");
        counter = label.attach<Text>();
        SceneObject& g = sim.spawn("Gun", {0, 1, 0});
        gun = &sim.add<Gun>(g);
        gun->myClip = shot;
        gun->myClip1 = empty;
        gun->patronCounter = counter;
        sim.step();
    }
    int heard(const std::shared_ptr<AudioClip>& c) { return static_cast<int>(heardGains(sim, c).size()); }
};
}  // namespace

TEST(Gun, TheLastCartridgeSoundsBothClipsAndThenOnlyTheEmptyOne) {
    Range r;
    EXPECT_EQ(r.counter->text, "5");
    r.gun->quantityPatron = 1;
    spawnBox(r.sim, {0, 1, 5}, {1, 1, 1}, "Wall");
    r.gun->Shoot();
    r.sim.step();
    EXPECT_EQ(r.gun->quantityPatron, 0);
    EXPECT_EQ(r.counter->text, "0");
    EXPECT_EQ(r.heard(r.shot), 1);
    EXPECT_EQ(r.heard(r.empty), 1);
    ASSERT_NE(r.gun->LastHit(), nullptr);
    // Both clips last 0.5 s, so after a second they have ended and the counts below cover only
    // what the next click starts.
    r.sim.run(1);
    // Its face at z 2.5 stands before the wall's at 4.5, so a ray from the empty gun would change
    // LastHit.
    spawnBox(r.sim, {0, 1, 3}, {1, 1, 1}, "Nearer");
    mouseDown(r.sim);
    r.sim.step();
    EXPECT_EQ(r.heard(r.shot), 0);
    EXPECT_EQ(r.heard(r.empty), 1);
    EXPECT_EQ(r.gun->LastHit()->sceneObject().name(), "Wall") << "no ray without a cartridge";
}

TEST(Gun, ReachesTenUnitsAndKeepsCounting) {
    Range r;
    BoxCollider& far = spawnBox(r.sim, {0, 1, 11}, {1, 1, 1}, "Far");  // face at 10.5
    far.sceneObject().setTag("Enemy");
    r.gun->Shoot();
    EXPECT_EQ(r.gun->LastHit(), nullptr);
    EXPECT_EQ(r.counter->text, "4");
    // The front face is now at 8.5, within the reach of 10. No step runs before the next shot, so
    // the ray has to see the new position straight away.
    far.transform().setPosition({0, 1, 9});
    r.gun->Shoot();
    ASSERT_NE(r.gun->LastHit(), nullptr);
    EXPECT_EQ(r.gun->LastHit(), &far);
    r.sim.step();
    EXPECT_EQ(r.heard(r.empty), 0) << "cartridges remain";
}

TEST(Gun, AShotFellsTheRagdollEnemyAboveTheLimbItHits) {
    Range r;
    spawnFloor(r.sim, -1);
    SceneObject& monster = r.sim.spawn("Monster", {0, 0, 6});
    Enemy& enemy = r.sim.add<Enemy>(monster);
    // As a child of the monster the chest stands at world (0, 1, 6), straight ahead of the gun.
    // The ray meets this limb, and the enemy component sits on its parent.
    SceneObject& chest = r.sim.spawn("Chest", {0, 1, 0}, &monster.transform());
    r.sim.add<BoxCollider>(chest).size = {0.6f, 0.8f, 0.4f};
    RigidBody& limb = r.sim.add<RigidBody>(chest);
    r.sim.step();  // the enemy collects and tags its limbs
    ASSERT_TRUE(chest.hasTag("Enemy"));
    ASSERT_TRUE(limb.kinematic);
    r.gun->Shoot();
    EXPECT_TRUE(enemy.ragdoll());
    EXPECT_FALSE(limb.kinematic);
    EXPECT_FALSE(enemy.enabled());
    r.sim.run(0.5f);
    EXPECT_LT(chest.transform().position().y, 0.9f) << "it falls under physics";
}

TEST(WeaponExample, ShootsAtMostOncePerRateAndReloadsOnRelease) {
    Sim sim;
    useFixedFrames(sim);  // 0.02 s frames
    spawnFloor(sim);
    PlayerRig p = spawnPlayer(sim, {}, true);
    WeaponExample& w = *p.body->attach<WeaponExample>();
    w.playerInput = p.input;
    w.ammoCount = 3;
    sim.step();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre whatever the pivot.
    auto centreOf = [](FP_Button& b) {
        Vector3 c[4];
        dynamic_cast<RectTransform&>(b.transform()).worldCorners(c);
        return Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    };
    Vector2 shot = centreOf(*p.touch.shot), reload = centreOf(*p.touch.reload);

    // Full: a reload is ignored.
    fingerDown(sim, 1, reload);
    sim.step();
    lift(sim, 1);
    sim.steps(2);
    EXPECT_FALSE(w.reloading);

    fingerDown(sim, 0, shot);
    sim.run(1);  // 50 frames held: shots at 0, 0.16, 0.32 ... the rest empty
    lift(sim, 0);
    sim.step();
    EXPECT_EQ(w.ammoCount, 0);
    EXPECT_EQ(w.fullAmmoCount, 3);
    EXPECT_TRUE(sim.logged("Empty"));
    int shots = 0, empties = 0;
    for (const LogLine& l : Log::lines()) {
        shots += l.text == "Shoot";
        empties += l.text == "Empty";
    }
    EXPECT_EQ(shots, 3);
    // With 0.02 s frames the first one at least 0.15 s after a try comes 0.16 s later. Tries at 0,
    // 0.16 and so on up to 0.96 make seven: three shots and four empties.
    EXPECT_GE(shots + empties, 6);
    EXPECT_LE(shots + empties, 7) << "one per 0.15 s at most";

    fingerDown(sim, 1, reload);
    sim.step();
    EXPECT_FALSE(w.reloading) << "acts on release";
    lift(sim, 1);
    sim.step();
    EXPECT_TRUE(w.reloading);
    fingerDown(sim, 1, reload);  // a second reload while one runs: ignored
    sim.step();
    lift(sim, 1);
    sim.run(1.1f);
    EXPECT_FALSE(w.reloading);
    EXPECT_EQ(w.ammoCount, 3);
    int reloads = 0;
    for (const LogLine& l : Log::lines())
        reloads += l.text == "Reloading Complete";
    // A single completion line shows that the second release started no reload of its own.
    EXPECT_EQ(reloads, 1);
}

TEST(WeaponSway, FollowsTheMouseAtMostMaxFromRest) {
    Sim sim;
    SceneObject& weapon = sim.spawn("Weapon", {0.3f, -0.2f, 0.5f});
    WeaponSway& s = sim.add<WeaponSway>(weapon);
    s.smoothFactor = 1000;  // fraction 1: lands on the target each frame
    sim.step();
    moveMouseBy(sim, {20, -1});  // Mouse X 2 x 0.02 = 0.04; Mouse Y -0.1 x 0.02
    sim.step();
    EXPECT_NEAR(weapon.transform().localPosition().x, 0.34f, 1e-4f);
    EXPECT_NEAR(weapon.transform().localPosition().y, -0.202f, 1e-4f);
    moveMouseBy(sim, {-500, 500});
    sim.step();
    // -500 pixels read as -50, times 0.02 is -1, cut to -0.06, giving 0.3 - 0.06 = 0.24. Counted
    // from the previous 0.34 instead of from rest it would be 0.28.
    EXPECT_NEAR(weapon.transform().localPosition().x, 0.24f, 1e-4f);
    EXPECT_NEAR(weapon.transform().localPosition().y, -0.14f, 1e-4f);
    sim.step();  // no motion: back to rest
    EXPECT_NEAR(weapon.transform().localPosition().x, 0.3f, 1e-4f);
}

TEST(AjustarCamara, WidensOnlyScreensNarrowerThanSixteenByNine) {
    struct Case {
        int w, h;
        float expected;
    };
    // At 4:3 the half height grows to 5 x 1.7778 / 1.3333 = 6.667, which keeps the half width at
    // 8.889 as on 16:9.
    const Case cases[] = {{1024, 768, 5 * 1.7777778f / (4.0f / 3.0f)}, {1920, 1080, 5}, {2560, 1080, 5}};
    for (const Case& c : cases) {
        Sim sim;
        Screen::setSize(c.w, c.h);
        SceneObject& o = sim.spawn("Camera");
        Camera& cam = sim.add<Camera>(o);
        cam.orthographic = true;
        sim.add<AjustarCamara>(o);
        sim.steps(2);
        EXPECT_NEAR(cam.viewHalfHeight, c.expected, 1e-4f) << c.w << "x" << c.h;
    }
    // The size is static and outlives each Sim, so without this later tests would inherit
    // 2560x1080.
    Screen::setSize(1280, 720);
}
