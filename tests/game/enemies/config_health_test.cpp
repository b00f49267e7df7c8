// The enemies' configuration and the health and damage components: derived values, the player
// lookup, hits, the bar, the red flash, the death sound, bullets and timed removal.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/ShotTargets.h"
#include "game/enemies/skulk/KeyboardGun.h"
#include "game/enemies/skulk/TimedDestroy.h"
#include "tests/game/enemies/EnemySim.h"
#include "tests/support/InputSim.h"

using namespace tx;
using namespace tx::test;
using Brackwater::Skulk::Enemy::TimedDestroy;
using Brackwater::Skulk::HealthAndDamage::PlayerAttack;
using Brackwater::Skulk::HealthAndDamage::PlayerBullet;

namespace {
struct HealthFixture : ::testing::Test {
    Sim sim;
    HealthFixture() { resetSharedHealth(); }
    ~HealthFixture() override { resetSharedHealth(); }
};
}  // namespace

TEST_F(HealthFixture, RetreatDistanceFollowsSightAndTheDestroyDelayFollowsTheLastWriter) {
    const struct { float sight, retreat; } cases[] = {{12, 16}, {9, 12}, {0, 0}};
    for (auto c : cases) {
        SceneObject& root = sim.spawn("Enemy");
        AIData& d = sim.add<AIData>(root);
        d.sightDistance = c.sight;
        d.retreatDistance = 99;  // a designer's value never holds
        sim.step();
        EXPECT_FLOAT_EQ(d.retreatDistance, c.retreat) << c.sight;
        remove(root);
        sim.step();
    }
    // Two enemies: the shared delay is whichever wrote last; each frame both write.
    sim.world.beginLoad();
    SceneObject& a = sim.spawn("A");
    SceneObject& b = sim.spawn("B");
    sim.add<AIData>(a).delayBeforeDestroy = 3;
    sim.add<AIData>(b).delayBeforeDestroy = 7;
    sim.world.endLoad();
    EXPECT_FLOAT_EQ(AIData::delayB4Destroy, 7) << "b was created last";
    sim.step();
    EXPECT_TRUE(AIData::delayB4Destroy == 3 || AIData::delayB4Destroy == 7);
    a.component<AIData>()->setEnabled(false);
    sim.step();
    EXPECT_FLOAT_EQ(AIData::delayB4Destroy, 7);
}

TEST_F(HealthFixture, ThePlayerIsFoundByNameThenByTagButNeverAsAMarkerUnderThePlayer) {
    {
        // Named "Player" wins over a tag.
        SceneObject& tagged = sim.spawn("Someone");
        tagged.setTag("Player");
        SceneObject& named = sim.spawn("Player");
        AIData& d = sim.add<AIData>(sim.spawn("Enemy"));
        EXPECT_EQ(d.player.get(), &named);
        remove(tagged);
        remove(named);
        sim.step();
    }
    {
        // Only a tag: the top-most tagged object, not the "playerLookAt" marker that a brain hangs
        // under it (made first here, so a plain tag search would find it first).
        SceneObject& hero = sim.spawn("Hero");
        SceneObject& marker = sim.spawn("playerLookAt", {}, &hero.transform());
        marker.setTag("Player");
        hero.setTag("Player");
        AIData& d = sim.add<AIData>(sim.spawn("Enemy"));
        EXPECT_EQ(d.player.get(), &hero);
        remove(hero);
        sim.step();
    }
    AIData& none = sim.add<AIData>(sim.spawn("Enemy"));
    EXPECT_FALSE(none.player);
}

namespace {
struct HealthHud {
    Slider* bar = nullptr;
    Image* flash = nullptr;
};
HealthHud spawnHud(Sim& sim) {
    HealthHud h;
    SceneObject& canvas = sim.spawn("Canvas");
    canvas.attach<RectTransform>();
    canvas.attach<Canvas>();
    SceneObject& bar = sim.world.createObject("HealthBar", &canvas.transform());
    bar.attach<RectTransform>();
    h.bar = bar.attach<Slider>();
    h.bar->lowValue = -200;  // wide enough to show health below zero
    h.bar->highValue = 100;
    SceneObject& flash = sim.world.createObject("DamageFlash", &canvas.transform());
    flash.attach<RectTransform>();
    h.flash = flash.attach<Image>();
    h.flash->color = Color::transparent;
    return h;
}
}  // namespace

TEST_F(HealthFixture, TenHitsKillThePlayerWithOneDeathSoundAndTheBarFollows) {
    HealthHud hud = spawnHud(sim);
    auto death = toneClip("death", 0.5f);
    sim.world.beginLoad();
    SceneObject& player = sim.spawn("Player");
    AudioSource& source = sim.add<AudioSource>(player);
    source.playOnStart = false;
    auto& health = sim.add<PlayerHealthManager>(player);
    health.healthSlider = hud.bar;
    health.damageImage = hud.flash;
    health.deathAudio = death;
    sim.world.endLoad();
    EXPECT_FLOAT_EQ(hud.bar->value, 100) << "the bar shows the health at creation";

    for (int hit = 1; hit <= 10; ++hit) {
        player.deliver("PlayerTakeDamage", 10.0f);
        EXPECT_FLOAT_EQ(PlayerHealthManager::currentPlayerHealth, 100 - 10.0f * hit);
        EXPECT_FLOAT_EQ(hud.bar->value, 100 - 10.0f * hit);
        EXPECT_EQ(health.dead(), hit == 10);
        sim.step();
        EXPECT_FLOAT_EQ(health.currentHealth, 100 - 10.0f * hit);
    }
    EXPECT_EQ(source.clip, death) << "the tenth hit made the death sound the source's clip";
    EXPECT_TRUE(source.isPlaying());

    // A hit far past zero shows below zero; the reset refills to the starting value.
    player.deliver("PlayerTakeDamage", 150.0f);
    EXPECT_FLOAT_EQ(hud.bar->value, -150);
    PlayerHealthManager::ResetHealth();
    EXPECT_FLOAT_EQ(PlayerHealthManager::currentPlayerHealth, 100);
    EXPECT_TRUE(health.dead()) << "nothing revives the component itself";
}

TEST_F(HealthFixture, TheRedFlashShowsTheFrameAfterAHitAndFadesATwelfthEachFrame) {
    HealthHud hud = spawnHud(sim);
    SceneObject& player = sim.spawn("Player");
    auto& health = sim.add<PlayerHealthManager>(player);
    health.damageImage = hud.flash;
    sim.step();
    health.PlayerTakeDamage(10);
    sim.step();  // 60 frames a second, flashSpeed 5: t = 5/60
    EXPECT_FLOAT_EQ(hud.flash->color.a, 0.1f);
    EXPECT_FLOAT_EQ(hud.flash->color.r, 1);
    float expected = 0.1f;
    for (int i = 0; i < 3; ++i) {
        sim.step();
        expected -= expected / 12;
        EXPECT_NEAR(hud.flash->color.a, expected, 1e-6f);
    }
    // No image: the step is skipped, the display copy still follows.
    health.damageImage = nullptr;
    health.PlayerTakeDamage(5);
    sim.step();
    EXPECT_FLOAT_EQ(health.currentHealth, 85);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST_F(HealthFixture, EnemiesShareOnePoolAndTheLaterManagerResetsIt) {
    SceneObject& a = sim.spawn("A");
    auto& first = sim.add<EnemyHealthManager>(a);
    EnemyHealthManager::currentEnemyHealth = 40;
    SceneObject& b = sim.spawn("B");
    auto& second = sim.add<EnemyHealthManager>(b);
    EXPECT_FLOAT_EQ(EnemyHealthManager::currentEnemyHealth, 100) << "a later manager refills every enemy";
    first.TakeDamage(25);
    second.TakeDamage(25);
    first.TakeDamage(25);
    EXPECT_FALSE(first.dead());
    EXPECT_FALSE(second.dead());
    second.TakeDamage(25);
    EXPECT_TRUE(second.dead()) << "the fourth hit ran the death step of the one that was hit";
    EXPECT_FALSE(first.dead());
}

namespace {
// A shooter standing at the origin facing +Z, with its spawn point in front of it.
struct Gun {
    PlayerAttack* attack = nullptr;
    std::unique_ptr<Templates> templates;
};
Gun spawnGun(Sim& sim, const std::string& enemyTag = "Enemy") {
    Gun g;
    g.templates = std::make_unique<Templates>();
    SceneObject& bullet = g.templates->make("Bullet");
    bullet.attach<SphereCollider>()->radius = 0.05f;
    RigidBody& body = *bullet.attach<RigidBody>();
    body.affectedByGravity = false;
    bullet.attach<PlayerBullet>()->enemyTag = enemyTag;
    sim.world.beginLoad();
    SceneObject& shooter = sim.spawn("Shooter", {0, 1, 0});
    sim.add<CapsuleCollider>(shooter);
    sim.spawn("BulletSpawnPos", {0, 0, 0.8f}, &shooter.transform());
    g.attack = &sim.add<PlayerAttack>(shooter);
    g.attack->bulletPrefab = &bullet;
    g.attack->enemyTag = enemyTag;
    sim.world.endLoad();
    return g;
}
}  // namespace

TEST_F(HealthFixture, HoldingTheShootKeyFiresEveryFrameAndBulletsHurtTheEnemyTheyStrike) {
    useFixedFrames(sim);
    Gun gun = spawnGun(sim);
    // An enemy 6 units ahead: its root carries AIData, its body the health and the tag.
    SceneObject& root = sim.spawn("EnemyRoot", {0, 0, 6});
    AIData& data = sim.add<AIData>(root);
    data.enemyTakeDamageValue = 25;
    SceneObject& body = sim.spawn("Body", {0, 1, 0}, &root.transform());
    body.setTag("Enemy");
    // Deeper than a bullet's travel in one step (2 units): nothing sweeps a bullet's motion.
    sim.add<BoxCollider>(body).size = {2, 2, 2.5f};
    auto& health = sim.add<EnemyHealthManager>(body);
    sim.step();
    EXPECT_EQ(gun.attack->spawnPoint.get(), &gun.attack->transform().find("BulletSpawnPos")->sceneObject());

    keyDown(sim, "left ctrl");
    sim.steps(3);
    keyUp(sim, "left ctrl");
    int bullets = 0;
    for (SceneObject* o : sim.world.objects())
        if (o->name() == "Bullet copy") {
            ++bullets;
            EXPECT_NEAR(o->component<RigidBody>()->velocity().z, 100, 1e-3f);
        }
    EXPECT_EQ(bullets, 3) << "one bullet every frame the key is held";
    // The ray meets the bullet just fired before anything else, so the first hit logged is the bullet.
    EXPECT_TRUE(sim.logged("Has hit of tag: "));
    sim.steps(10);
    EXPECT_TRUE(sim.logged("Bullet Hit Enemy"));
    EXPECT_LT(EnemyHealthManager::currentEnemyHealth, 100);
    EXPECT_FLOAT_EQ(std::fmod(100 - EnemyHealthManager::currentEnemyHealth, 25.0f), 0) << "25 a hit";
    (void)health;

    // Bullets are gone after three seconds.
    sim.run(3.1f);
    for (SceneObject* o : sim.world.objects())
        EXPECT_NE(o->name(), "Bullet copy");
}

TEST_F(HealthFixture, ABulletOnAnEnemyWithoutConfigurationDealsNoDamage) {
    useFixedFrames(sim);
    Gun gun = spawnGun(sim);
    SceneObject& loner = sim.spawn("Loner", {0, 1, 6});  // tagged, healthy, but no AIData above it
    loner.setTag("Enemy");
    sim.add<BoxCollider>(loner).size = {2, 2, 2.5f};
    sim.add<EnemyHealthManager>(loner);
    sim.step();
    keyDown(sim, "left ctrl");
    sim.step();
    keyUp(sim, "left ctrl");
    sim.steps(10);
    EXPECT_TRUE(sim.logged("Bullet Hit Enemy"));
    EXPECT_FLOAT_EQ(EnemyHealthManager::currentEnemyHealth, 100);
}

TEST_F(HealthFixture, TimedDestroyKeepsTheDelayOfItsCreationAndTargetsFallAtZero) {
    {
        // Made before any AIData: a lifetime of 0.
        SceneObject& early = sim.spawn("Early");
        sim.add<TimedDestroy>(early);
        sim.step();
        EXPECT_FALSE(sim.world.find("Early"));
    }
    sim.world.beginLoad();
    sim.add<AIData>(sim.spawn("Enemy")).delayBeforeDestroy = 2;
    sim.world.endLoad();
    SceneObject& item = sim.spawn("Item");
    sim.add<TimedDestroy>(item);
    AIData::delayB4Destroy = 9;  // later changes do not reach a made component
    sim.world.findFirst<AIData>()->setEnabled(false);
    sim.run(1.9f);
    EXPECT_TRUE(sim.world.find("Item"));
    sim.run(0.2f);
    EXPECT_FALSE(sim.world.find("Item"));

    SceneObject& crate = sim.spawn("Crate");
    Target& target = sim.add<Target>(crate);
    target.TakeDamage(30);
    sim.step();
    EXPECT_TRUE(sim.world.find("Crate"));
    target.TakeDamage(20);
    sim.step();
    EXPECT_FALSE(sim.world.find("Crate"));
}
