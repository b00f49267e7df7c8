// Collectables, coins and experience points.
#include "game/world/Pickups.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "tests/game/world/WorldSim.h"
#include "tests/support/AudioSim.h"

using namespace tx;
using namespace tx::test;

TEST(Collectable, OnlyItsLayersCollectItWithEffectSoundAndNewModel) {
    struct Case {
        int visitorLayer;
        bool collected;
    };
    // The mask below holds layer 12 alone. Its neighbour 13 and layer 0 must both leave the gem in
    // place.
    const Case cases[] = {{12, true}, {13, false}, {0, false}};
    for (const Case& c : cases) {
        Sim sim;
        useFixedFrames(sim);
        // Placed away from the gem, so a copy found at (2, 1, 0) must have taken its position from
        // the gem and not from the template.
        SceneObject& puffTemplate = sim.spawn("Puff", {0, 5, 0});
        SceneObject& opened = sim.spawn("EmptyStand");
        // Starts hidden, so finding it active later can only come from the gem being collected.
        opened.setActive(false);
        BoxCollider& volume = spawnTrigger(sim, {2, 1, 0}, {1, 1, 1}, "Gem");
        // The gem is turned so that the effect's identity rotation below means something: a copy
        // that took over the gem's rotation would come out at 45 degrees.
        volume.transform().setEulerAngles({0, 45, 0});
        Collectable& gem = sim.add<Collectable>(volume.sceneObject());
        auto chime = makeClip(0.5f, "chime");
        gem.collectedEffect = &puffTemplate;
        gem.collectedSound = chime;
        gem.newModel = &opened;
        gem.playerLayer = LayerMask::layer(12);
        Visitor v = spawnVisitor(sim, "Player", {2, 1, -10}, "Player", c.visitorLayer);
        visit(sim, v, {2, 1, 0});
        // A collected gem is switched off, not removed, so its object can still be read here.
        EXPECT_EQ(volume.sceneObject().activeFlag(), !c.collected) << c.visitorLayer;
        EXPECT_EQ(opened.activeFlag(), c.collected) << c.visitorLayer;
        // When collected, the gem's own object is inactive by this point, so the sound has to keep
        // playing without it.
        EXPECT_EQ(heardVoice(sim, chime) != nullptr, c.collected) << c.visitorLayer;
        // The copy is found by its own name; the template keeps the name "Puff" and is present in
        // every row.
        SceneObject* puff = sim.world.find("Puff copy");
        EXPECT_EQ(puff != nullptr, c.collected) << c.visitorLayer;
        if (puff) {
            EXPECT_NEAR((puff->transform().position() - Vector3(2, 1, 0)).length(), 0, 1e-4f);
            EXPECT_EQ(puff->transform().rotation(), Quaternion::identity) << "no rotation";
        }
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

TEST(Coins, ThePlayersFirstTouchTakesTheCoinOnce) {
    Sim sim;
    useFixedFrames(sim);
    BoxCollider& volume = spawnTrigger(sim, {0, 1, 0}, {1, 1, 1}, "Coin");
    SceneObject& spin = sim.spawn("Spinning", {}, &volume.transform());
    SceneObject& sparkle = sim.spawn("Sparkle", {}, &volume.transform());
    sparkle.setActive(false);
    Coins& coin = sim.add<Coins>(volume.sceneObject());
    auto chime = makeClip(0.2f, "coin");
    // The first object is the one switched on by the pickup and the second the one switched off,
    // so they start in the opposite states.
    coin.objetoActivo = &sparkle;
    coin.objetoInactivo = &spin;
    coin.sonido = chime;
    Visitor monster = spawnVisitor(sim, "Enemy", {0, 1, -10}, "Monster");
    Visitor player = spawnVisitor(sim, "Player", {0, 1, -20}, "Player");
    // The monster is left standing in the coin. The player's touch has to count while another
    // visitor is already inside.
    visit(sim, monster, {0, 1, 0});
    EXPECT_FALSE(coin.Recogido());
    visit(sim, player, {0, 1, 0});
    EXPECT_TRUE(coin.Recogido());
    EXPECT_TRUE(sparkle.activeFlag());
    EXPECT_FALSE(spin.activeFlag());
    // One voice after two visitors have touched the coin: the monster's entry made no sound.
    EXPECT_EQ(heardGains(sim, chime).size(), 1u);
    // The level shows the coin again: a second touch changes nothing and stays silent.
    spin.setActive(true);
    // Longer than the 0.2 s clip, so the first chime has ended and anything heard afterwards would
    // come from the second touch.
    sim.run(0.5f);
    // The player has to go out first, or moving to the same spot would not be a new entry.
    visit(sim, player, {0, 1, -20});
    visit(sim, player, {0, 1, 0});
    // The spinning model stays on, which shows that the swap of the two objects did not run again.
    EXPECT_TRUE(spin.activeFlag());
    EXPECT_TRUE(heardGains(sim, chime).empty());
}

namespace {
// The component goes on the trigger's own object, so hiding that object takes away both the volume
// and the points. The returned reference stays usable while the object is inactive.
XPObject& spawnXP(Sim& sim, Vector3 at, int value, const char* name) {
    BoxCollider& volume = spawnTrigger(sim, at, {0.6f, 0.6f, 0.6f}, name);
    XPObject& xp = sim.add<XPObject>(volume.sceneObject());
    xp.xpValue = value;
    return xp;
}
}  // namespace

TEST(PlayerXP, EveryXPObjectCountsOnceAndTheCounterShowsTheSum) {
    Sim sim;
    useFixedFrames(sim);
    Text& counter = sim.add<Text>(sim.spawn("Counter"));
    Visitor player = spawnVisitor(sim, "Player", {0, 1, -10});
    PlayerXP& xp = sim.add<PlayerXP>(player.object());
    xp.xpText = &counter;
    XPObject& a = spawnXP(sim, {0, 1, 0}, 10, "CoinA");
    // Coin A spans x -0.3 to 0.3 and coin B x -0.1 to 0.5. The player at x 0.1 is inside both, so
    // neither pickup may hide the other: 10 + 25 = 35.
    XPObject& b = spawnXP(sim, {0.2f, 1, 0}, 25, "CoinB");  // overlaps A: both in one step
    // Far enough along z to be missed by the first visits; it is kept for the check that new
    // points are still added later.
    XPObject& far = spawnXP(sim, {0, 1, 5}, 5, "CoinC");
    visit(sim, player, {0.1f, 1, 0});
    EXPECT_EQ(xp.CurrentXP(), 35);
    EXPECT_EQ(counter.text, "XP: 35");
    EXPECT_TRUE(a.IsActivated());
    EXPECT_FALSE(a.sceneObject().activeFlag()) << "Consume hides it";
    EXPECT_FALSE(b.sceneObject().activeFlag());
    // Shown again by the level, a taken one does not count again.
    a.sceneObject().setActive(true);
    // Leaving and coming back makes a new entry into A, which is active again. The total stays at
    // 35 because A itself remembers that it was taken.
    visit(sim, player, {0, 1, -10});
    visit(sim, player, {0.1f, 1, 0});
    EXPECT_EQ(xp.CurrentXP(), 35);
    visit(sim, player, {0, 1, 5});
    // 35 + 5: refusing the coin taken before does not stop the player from collecting others.
    EXPECT_EQ(xp.CurrentXP(), 40);
    EXPECT_EQ(counter.text, "XP: 40");
    EXPECT_TRUE(far.IsActivated());
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(PlayerXP, WithoutACounterThePointsStillCountOnce) {
    Sim sim;
    useFixedFrames(sim);
    Visitor player = spawnVisitor(sim, "Player", {0, 1, -10});
    // The counter is left unset on purpose; points must be added whether or not there is a text to
    // show them.
    PlayerXP& xp = sim.add<PlayerXP>(player.object());
    XPObject& a = spawnXP(sim, {0, 1, 0}, 10, "Coin");
    visit(sim, player, {0, 1, 0});
    a.sceneObject().setActive(true);
    visit(sim, player, {0, 1, -10});
    visit(sim, player, {0, 1, 0});
    EXPECT_EQ(xp.CurrentXP(), 10);
    // The missing counter is reported in the log, but the check below requires that it does not
    // count as an error.
    EXPECT_TRUE(sim.logged("xpText is not set"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
