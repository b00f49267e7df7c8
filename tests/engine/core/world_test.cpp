/*
 * Pins down the frame loop, object lifetimes, references, coroutines, delayed calls, messages,
 * lookups, transforms, services and the log by driving a simulated world frame by frame. Many
 * tests attach small behaviours that note the hooks they receive, step the world, and compare the
 * notes with the expected order or count. Hook notes travel through one global pointer to the
 * current Journal, while coroutine tests keep a trace inside the behaviour. Most expectations
 * depend on exact frame lengths, so changing a step length usually means working out the numbers
 * again.
 */
#include <gtest/gtest.h>

#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {

/// Writes every hook it receives into a shared journal, as "name:hook".
std::vector<std::string>* g_journal = nullptr;

// Which hooks were called is judged by text, so the label has to differ wherever two recorders in
// one test must be told apart.
class Recorder : public Behaviour {
public:
    // Attaching a recorder to an active object runs created and turnedOn before the caller can set
    // a label, so those two are logged under "r" even for a recorder renamed straight afterwards.
    std::string label = "r";
    void note(const char* hook) {
        // Recorders are also used in tests that have no Journal; their hooks then leave no trace.
        if (g_journal)
            g_journal->push_back(label + ":" + hook);
    }
    void created() override { note("created"); }
    void turnedOn() override { note("turnedOn"); }
    void start() override { note("start"); }
    void physicsUpdate() override { note("physicsUpdate"); }
    void update() override { note("update"); }
    void afterUpdate() override { note("afterUpdate"); }
    void drawGui() override { note("drawGui"); }
    void turnedOff() override { note("turnedOff"); }
    void removed() override { note("removed"); }
};

// Owns the lines and publishes them through g_journal for as long as it lives. One can be current
// at a time, since the constructor overwrites the pointer. Tests declare it before the Sim: locals
// are destroyed in reverse order, so hooks that run while the Sim is torn down still find a live
// vector.
struct Journal {
    std::vector<std::string> lines;
    Journal() { g_journal = &lines; }
    ~Journal() { g_journal = nullptr; }
    int count(const std::string& s) const { return static_cast<int>(std::count(lines.begin(), lines.end(), s)); }
    // A missing entry yields lines.size(), which is greater than any real index. "A before B"
    // therefore fails if A is missing but passes if only B is, so a test that relies on B must
    // also count it.
    size_t indexOf(const std::string& s) const {
        return std::find(lines.begin(), lines.end(), s) - lines.begin();
    }
};

}  // namespace

TEST(Frame, StepsRunInTheContractOrder) {
    Journal j;
    Sim sim;
    sim.dt = 0.02f;  // exactly one fixed step a frame
    // Adding to an active object runs created and turnedOn inside the call, while start waits for
    // the next frame. That is why the journal is checked once before the step and cleared.
    sim.add<Recorder>(sim.spawn());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:created", "r:turnedOn"}));
    j.lines.clear();
    sim.step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:start", "r:physicsUpdate", "r:update", "r:afterUpdate", "r:drawGui"}));
}

// Fixed steps are paid out of accumulated game time, 0.02 s each, and what is left carries over to
// the next frame.
TEST(Frame, FixedStepsFollowAccumulatedScaledTime) {
    struct Counter : Behaviour {
        int fixed = 0;
        void physicsUpdate() override { ++fixed; }
    };
    Sim sim;
    auto& c = sim.add<Counter>(sim.spawn());
    sim.step(0.05f);  // 2 steps, 0.01 left over
    EXPECT_EQ(c.fixed, 2);
    sim.step(0.01f);  // 0.02 accumulated: 1 more
    EXPECT_EQ(c.fixed, 3);
    // With a scale of 0 game time adds nothing to the accumulator, however many frames pass, while
    // the unscaled delta goes on measuring the real frame length.
    sim.world.setTimeScale(0);
    sim.steps(10);
    EXPECT_EQ(c.fixed, 3) << "no fixed steps while paused";
    EXPECT_EQ(Time::delta(), 0);
    EXPECT_GT(Time::unscaledDelta(), 0);
    sim.world.setTimeScale(1);
    sim.step(5.0f);  // a long stall: see AStallCatchesUp... for the exact count
    // The stall counts as 0.3333 s, which holds 16 steps of 0.02 (0.32 s); the 3 are those already
    // run before the pause.
    EXPECT_EQ(c.fixed, 3 + 16);
}

// A stall is clamped to maximumDeltaTime (0.3333 s) of game time; the frame then runs the
// whole fixed steps that time holds, keeps the remainder, and drops nothing else.
TEST(Frame, AStallCatchesUpExactlyTheFixedStepsItsClampedTimeHolds) {
    struct Counter : Behaviour {
        int fixed = 0;
        void physicsUpdate() override { ++fixed; }
    };
    struct Case {
        float frame;
        int steps;       // in that frame (fixed step 0.02)
        int stepsAfter;  // in a following 0.02 s frame: the remainder plus one step
        double time;     // game time after the frame
    };
    const Case cases[] = {
        {0.1f, 5, 1, 0.1},            // no stall: 5 steps, nothing left
        {0.25f, 12, 1, 0.25},         // 0.01 left over, 0.03 next frame: one step, 0.01 left
        {0.5f, 16, 1, 0.3333},        // clamped to 0.3333: 16 steps, 0.0133 left
        {5.0f, 16, 1, 0.3333},        // the same however long the stall
        {0.39f, 16, 1, 0.3333},       // 0.0133 left: under a step, kept
    };
    for (const Case& k : cases) {
        // A new Sim for each case, because the expected times and remainders are counted from a
        // clock and an accumulator that start at zero.
        Sim sim;
        auto& c = sim.add<Counter>(sim.spawn());
        sim.step(k.frame);
        EXPECT_EQ(c.fixed, k.steps) << k.frame;
        EXPECT_NEAR(Time::time(), k.time, 1e-5) << k.frame;
        sim.step(0.02f);
        // The second frame shows that the remainder was kept and no more than that: after a stall
        // 0.0133 + 0.02 = 0.0333 holds one step, whereas a backlog left from the 5 s would give
        // many.
        EXPECT_EQ(c.fixed, k.steps + k.stepsAfter) << k.frame;
    }
}

namespace {
// Adds a coroutine and a repeating call to the recorder's hooks, so that one journal shows where
// both fall within the frame.
class FrameOrderProbe : public Recorder {
public:
    // Waits before it notes anything, so starting it leaves no entry; after that it writes one
    // entry each time it is resumed.
    Routine everyFrame() {
        for (;;) {
            co_await nextFrame();
            note("routine");
        }
    }
    void Ping() { note("call"); }
    void start() override {
        // The override hides the recorder's own start, so it is called by hand to keep the "start"
        // entry.
        Recorder::start();
        startSequence(everyFrame());
        callRepeating("Ping", 0, 0);
    }
    // Delayed calls and messages find a method by the name registered here; a name that is not
    // registered cannot be called.
    static void describe(Schema<FrameOrderProbe>& s) { s.op("Ping", &FrameOrderProbe::Ping); }
};
}  // namespace

TEST(Frame, TimedSequencesThenDelayedCallsRunBetweenUpdateAndAfterUpdate) {
    Journal j;
    Sim sim;
    sim.dt = 0.02f;
    sim.add<FrameOrderProbe>(sim.spawn());
    sim.step();  // start: the routine waits for the next frame; the call is due at once
    // The first frame also contains start, so it is thrown away and the order is read from the
    // second, which is an ordinary frame.
    j.lines.clear();
    sim.step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:physicsUpdate", "r:update", "r:routine", "r:call",
                                                 "r:afterUpdate", "r:drawGui"}));
}

// remove(target, delay): the target lives through every frame before the one whose game
// time reaches the delay, and goes at that frame's end.
TEST(Lifecycle, DestroyWithADelayWaitsForGameTime) {
    Journal j;
    Sim sim;
    // Sums of 0.125 carry no rounding error, so the removal due at 0.25 falls exactly on the
    // second frame's time and tests the "reached" case, not "passed".
    sim.dt = 0.125f;  // exact in binary: frames end at 0.125, 0.25, 0.375 ...
    SceneObject& o = sim.spawn("victim");
    auto& r = sim.add<Recorder>(o);
    SceneObject& holder = sim.spawn("holder");
    auto& part = sim.add<Recorder>(holder);
    part.label = "part";
    Ref<SceneObject> ref = &o;
    Ref<Recorder> partRef = &part;
    // 0.3 lies between the second frame (0.25) and the third (0.375), so the object outlives the
    // second and goes with the third.
    sim.world.remove(o, 0.3f);
    sim.world.remove(part, 0.25f);  // a component alone, due exactly at a frame's time
    sim.step();                      // 0.125
    EXPECT_TRUE(ref);
    EXPECT_TRUE(partRef);
    sim.step();  // 0.25: the component's time has come; the object's has not
    EXPECT_FALSE(partRef);
    // Removing a component leaves the object that held it in place.
    EXPECT_TRUE(holder.alive());
    EXPECT_TRUE(ref);
    // The component did get its removed hook, but under the label "part", so the count for "r" is
    // still the victim's alone.
    EXPECT_EQ(j.count("r:removed"), 0);
    sim.step();  // 0.375
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.count("r:removed"), 1);
    EXPECT_EQ(j.count("part:removed"), 1);
    EXPECT_EQ(j.count("r:update"), 3) << "updated in each frame it lived";
    (void)r;
}

TEST(Lifecycle, BehaviourCreatedDuringUpdateGetsItsFirstUpdateNextFrame) {
    Journal j;
    // Makes a new recorder from inside the update walk, once; without the flag a further one would
    // appear each frame and spoil the counts.
    struct Spawner : Behaviour {
        bool done = false;
        void update() override {
            if (done)
                return;
            done = true;
            auto* r = world().createObject("late").attach<Recorder>();
            r->label = "late";
        }
    };
    Sim sim;
    sim.add<Spawner>(sim.spawn());
    sim.step();
    EXPECT_EQ(j.count("r:created"), 1);  // the label is set after `created`
    EXPECT_EQ(j.count("late:update"), 0);
    EXPECT_EQ(j.count("late:start"), 0);
    sim.step();
    // The order check alone would pass if the update entry were missing, since indexOf then
    // returns the end; the count below closes that gap.
    EXPECT_LT(j.indexOf("late:start"), j.indexOf("late:update"));
    EXPECT_EQ(j.count("late:update"), 1);
}

TEST(Lifecycle, InactiveObjectsAndDisabledBehavioursGetNoSteps) {
    Journal j;
    Sim sim;
    SceneObject& parent = sim.spawn("parent");
    SceneObject& child = sim.spawn("child", {}, &parent.transform());
    parent.setActive(false);
    // The child itself is active, but an inactive parent holds back even created, so nothing is
    // written until the parent is switched on.
    auto* r = child.attach<Recorder>();
    sim.steps(2);
    EXPECT_TRUE(j.lines.empty()) << "no `created` while the parent is inactive";
    // The held back hooks run inside this call and not at the next frame, so they can be checked
    // without a step.
    parent.setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:created", "r:turnedOn"}));
    sim.step();
    EXPECT_EQ(j.count("r:update"), 1);
    r->setEnabled(false);
    EXPECT_EQ(j.count("r:turnedOff"), 1);
    sim.step();
    EXPECT_EQ(j.count("r:update"), 1);
    // Enabling again resumes updates without repeating created or start, which belong to the
    // behaviour's whole life.
    r->setEnabled(true);
    sim.step();
    EXPECT_EQ(j.count("r:update"), 2);
    EXPECT_EQ(j.count("r:start"), 1) << "start runs once";
    EXPECT_EQ(j.count("r:created"), 1);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    Journal j;
    // Asks for the removal and then looks at the reference in the same update. Once the victim has
    // gone the empty Ref makes later updates return early.
    struct Killer : Behaviour {
        Ref<SceneObject> victim;
        bool sawAliveAfterDestroy = false;
        void update() override {
            if (!victim)
                return;
            remove(*victim);
            sawAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    Sim sim;
    SceneObject& v = sim.spawn("victim");
    v.attach<Recorder>();
    auto& k = sim.add<Killer>(sim.spawn("killer"));
    k.victim = &v;
    Ref<Recorder> rec = v.component<Recorder>();
    // After this step v refers to a destroyed object, so the checks below go through the Refs and
    // a lookup by name and leave v alone.
    sim.step();
    EXPECT_TRUE(k.sawAliveAfterDestroy) << "still there until the frame ends";
    EXPECT_FALSE(k.victim);
    EXPECT_FALSE(rec);
    EXPECT_LT(j.indexOf("r:turnedOff"), j.indexOf("r:removed"));
    EXPECT_EQ(sim.world.find("victim"), nullptr);
}

TEST(Lifecycle, DestroyDuringIterationAndCallbacksIsSafe) {
    // Each behaviour destroys the next one's object, immediately or deferred, while the
    // update list is being walked; ASan reports any use of freed memory.
    struct Chain : Behaviour {
        Ref<SceneObject> next;
        bool immediate = false;
        void update() override {
            if (!next)
                return;
            if (immediate)
                world().removeNow(*next);
            else
                remove(*next);
        }
        // Runs while this behaviour's own object is being taken down, so the world is asked to
        // remove a further object in the middle of a removal.
        void removed() override {
            if (next)
                remove(*next);  // removing more from removed()
        }
    };
    Sim sim;
    std::vector<Chain*> chain;
    for (int i = 0; i < 6; ++i)
        chain.push_back(&sim.add<Chain>(sim.spawn("c" + std::to_string(i))));
    // Links c0 to c1 and so on up to c5, which has no next and so removes nothing. Links from c0,
    // c2 and c4 remove at once, those from c1 and c3 at the frame's end, so both kinds meet in one
    // walk.
    for (int i = 0; i + 1 < 6; ++i) {
        chain[i]->next = &chain[i + 1]->sceneObject();
        chain[i]->immediate = i % 2 == 0;
    }
    sim.steps(3);
    // No link points at c0, so it is the one object that must remain.
    EXPECT_EQ(sim.world.objects().size(), 1u);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Lifecycle, DeactivatingDuringCallbacksAndDestroyingParentTakesChildren) {
    Journal j;
    // Switches off the object whose update is running, so turnedOff reaches the recorder beside it
    // while the frame is still going on.
    struct SelfOff : Behaviour {
        void update() override { sceneObject().setActive(false); }
    };
    Sim sim;
    SceneObject& a = sim.spawn("a");
    sim.add<SelfOff>(a);
    a.attach<Recorder>();
    sim.step();
    EXPECT_FALSE(a.activeWithParents());
    EXPECT_EQ(j.count("r:turnedOff"), 1);

    SceneObject& parent = sim.spawn("p");
    SceneObject& child = sim.spawn("kid", {}, &parent.transform());
    Ref<SceneObject> kid = &child;
    // Only the parent is named here; the child has to go with it, which the Ref shows.
    sim.world.remove(parent);
    sim.step();
    EXPECT_FALSE(kid);
}

TEST(Lifecycle, DestroyWatchersTakeTheirPartsBackBeforeATreeGoes) {
    Sim sim;
    SceneObject& holder = sim.spawn("holder");
    Behaviour& watcher = sim.add<Recorder>(holder);
    SceneObject& part = sim.spawn("part", {1, 2, 3});
    Ref<SceneObject> partRef = &part;
    std::vector<std::string> seen;
    // The watcher is the behaviour whose life bounds the registration. The callback gets the top
    // object of a tree before anything in it is destroyed, which leaves time to move a part
    // elsewhere.
    sim.world.watchRemovals(watcher, [&](SceneObject& root) {
        seen.push_back(root.name());
        if (part.transform().isBelow(root.transform()))
            part.transform().setParent(&holder.transform());
    });

    SceneObject& target = sim.spawn("target", {5, 0, 0});
    part.transform().setParent(&target.transform());
    sim.world.remove(target);
    sim.step();
    ASSERT_TRUE(partRef) << "the part was taken back before its parent went";
    EXPECT_EQ(part.transform().parent(), &holder.transform());
    // Both changes of parent keep the world pose, so the part ends where it was spawned although
    // neither parent stands at that point.
    EXPECT_EQ(part.transform().position(), Vector3(1, 2, 3));

    SceneObject& other = sim.spawn("other");
    // Immediate removal is announced to the watchers just like the deferred one.
    sim.world.removeNow(other);
    EXPECT_EQ(seen, (std::vector<std::string>{"target", "other"}));

    // Once the watcher is gone its callback is never called again.
    sim.world.remove(holder);
    sim.step();
    // The part was a child of the holder and went with it. Had the callback still been registered,
    // it would now use the captured reference to a destroyed object.
    SceneObject& last = sim.spawn("last");
    sim.world.remove(last);
    sim.step();
    EXPECT_EQ(seen.size(), 3u) << "the holder itself was announced, then nothing";
}

TEST(Refs, CallingThroughADestroyedRefLogsOneLineAndTheFrameGoesOn) {
    // Counts before it touches the target, so a frame in which the call throws is still counted.
    struct User : Behaviour {
        Ref<Transform> target;
        int updates = 0;
        void update() override {
            ++updates;
            target->setPosition({1, 2, 3});  // throws once the target is gone
        }
    };
    Sim sim;
    SceneObject& t = sim.spawn("target");
    auto& u = sim.add<User>(sim.spawn("user"));
    u.target = &t.transform();
    sim.step();
    EXPECT_EQ(sim.errors(), 0);
    sim.world.remove(t);
    // The removal is pending but not yet carried out, so this update still reaches a living
    // target; the next one is the first to throw.
    sim.step();
    EXPECT_EQ(sim.errors(), 0) << "destroyed only at the end of that frame";
    sim.step();
    ASSERT_EQ(sim.errors(), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("User.update")) << sim.logText();
    EXPECT_TRUE(sim.logged("user: ")) << "names the object";
    EXPECT_TRUE(sim.logged("destroyed"));
    sim.steps(30);
    // 3 single steps plus 30 more. The exception ends one update, not the behaviour.
    EXPECT_EQ(u.updates, 33) << "the behaviour keeps getting its steps";
    EXPECT_EQ(sim.errors(), 1) << "the same empty reference is reported once, not every frame";
    // A Ref that was never set throws in the same way as one whose target was destroyed.
    Ref<Transform> never;
    EXPECT_THROW(never->position(), MissingReference);
}

// ---- timed sequences ---------------------------------------------------------------------
namespace {
// Each coroutine writes to the trace on both sides of its waits, so the trace shows how far it has
// come.
struct Sequencer : Behaviour {
    std::vector<std::string> trace;
    Routine waitFrames() {
        trace.push_back("begin");
        co_await nextFrame();
        trace.push_back("frame1");
        co_await nextFrame();
        trace.push_back("frame2");
    }
    // One body for both clocks, so that the paused test differs in nothing but the kind of wait.
    Routine waitSeconds(float s, bool real) {
        trace.push_back("begin");
        if (real)
            co_await realSeconds(s);
        else
            co_await seconds(s);
        trace.push_back("after");
    }
    Routine child() {
        trace.push_back("child");
        co_await nextFrame();
        trace.push_back("child done");
    }
    Routine parent() {
        co_await child();
        trace.push_back("parent done");
    }
    // Calls stopSequences while it is itself the running sequence. A coroutine may be destroyed
    // only while suspended, so it has to reach the co_await first and must then not be resumed.
    Routine stopsItself() {
        trace.push_back("before");
        stopSequences();
        co_await nextFrame();
        trace.push_back("never");
    }
};
}  // namespace

TEST(Routine, FirstStepRunsAtOnceThenOncePerFrame) {
    Sim sim;
    auto& s = sim.add<Sequencer>(sim.spawn());
    // Runs the body up to its first wait before returning, so "begin" is there without any step.
    s.startSequence(s.waitFrames());
    EXPECT_EQ(s.trace, (std::vector<std::string>{"begin"}));
    sim.step();
    EXPECT_EQ(s.trace.back(), "frame1");
    sim.step();
    EXPECT_EQ(s.trace.back(), "frame2");
    sim.step();
    EXPECT_EQ(sim.world.runningSequences(), 0u);
}

TEST(Routine, GameSecondsStallWhilePausedRealSecondsDoNot) {
    for (bool real : {false, true}) {
        Sim sim;
        sim.dt = 0.1f;
        auto& s = sim.add<Sequencer>(sim.spawn());
        sim.world.setTimeScale(0);
        s.startSequence(s.waitSeconds(0.5f, real));
        // 10 frames of 0.1 s make 1 s of real time, twice the wait, while game time stands still.
        // Only the real clock can have finished by now.
        sim.steps(10);
        EXPECT_EQ(s.trace.back() == "after", real) << (real ? "real" : "game");
        sim.world.setTimeScale(1);
        // 0.6 s against a wait of 0.5 s leaves one frame of room for rounding.
        sim.steps(6);
        EXPECT_EQ(s.trace.back(), "after");
    }
}

TEST(Routine, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Sim sim;
    auto& s = sim.add<Sequencer>(sim.spawn());
    s.startSequence(s.parent());
    // The child's first part runs as soon as the parent awaits it, within startSequence, and the
    // parent has written nothing yet.
    EXPECT_EQ(s.trace, (std::vector<std::string>{"child"}));
    sim.steps(3);
    EXPECT_EQ(s.trace, (std::vector<std::string>{"child", "child done", "parent done"}));
}

TEST(Routine, EndsOnDeactivationOrDestroyAndMayStopItself) {
    Sim sim;
    auto& a = sim.add<Sequencer>(sim.spawn("a"));
    a.startSequence(a.waitFrames());
    // Switching off ends the sequence for good: switching on again does not resume it, so the
    // trace stays at "begin" through three frames.
    a.sceneObject().setActive(false);
    a.sceneObject().setActive(true);
    sim.steps(3);
    EXPECT_EQ(a.trace, (std::vector<std::string>{"begin"}));

    auto& b = sim.add<Sequencer>(sim.spawn("b"));
    b.startSequence(b.waitFrames());
    sim.world.remove(b.sceneObject());
    sim.steps(3);  // would touch freed memory if it resumed

    auto& c = sim.add<Sequencer>(sim.spawn("c"));
    c.startSequence(c.stopsItself());
    sim.steps(2);
    EXPECT_EQ(c.trace, (std::vector<std::string>{"before"}));
    EXPECT_EQ(sim.world.runningSequences(), 0u);

    c.sceneObject().setActive(false);
    // The refusal shows twice, as an empty result and as the only error this Sim has logged.
    EXPECT_FALSE(c.startSequence(c.waitFrames())) << "cannot start on an inactive object";
    EXPECT_EQ(sim.errors(), 1);
}

TEST(Routine, AnEndedSequencesFrameIsReusedByTheNextOfItsSize) {
    // Only the size class matters; a frame of another class is not handed out for it.
    void* a = detail::allocateRoutineFrame(200);
    // The block is given back with the size it was asked for, since the size decides which class
    // it returns to.
    detail::freeRoutineFrame(a, 200);
    // 230 falls in the same size class as 200, so the block just freed is expected back although
    // the two sizes differ.
    void* b = detail::allocateRoutineFrame(230);
    void* c = detail::allocateRoutineFrame(200);
    void* big = detail::allocateRoutineFrame(100000);  // too large to keep: plain heap
#if !defined(__SANITIZE_ADDRESS__)
    // Not asked for in builds with AddressSanitizer that define this macro.
    EXPECT_EQ(a, b);
#endif
    // Both blocks are in use at once, so the pool may not hand out the same one twice.
    EXPECT_NE(b, c);
    detail::freeRoutineFrame(b, 230);
    detail::freeRoutineFrame(c, 200);
    detail::freeRoutineFrame(big, 100000);

    // Sequences started again and again on recycled frames run as ever.
    Sim sim;
    auto& s = sim.add<Sequencer>(sim.spawn());
    for (int i = 0; i < 50; ++i) {
        // The behaviour is kept for all 50 rounds, so the old trace must go before the next exact
        // comparison.
        s.trace.clear();
        s.startSequence(s.waitFrames());
        sim.steps(3);
        EXPECT_EQ(s.trace, (std::vector<std::string>{"begin", "frame1", "frame2"})) << i;
    }
    EXPECT_EQ(sim.world.runningSequences(), 0u);
}

// ---- delayed calls and messages ------------------------------------------------------------
namespace {
// Receivers for calls by name; each leaves a count or a sum, except the one that throws.
struct Delayed : Behaviour {
    int resets = 0, ticks = 0;
    float got = 0;
    void ResetAttack() { ++resets; }
    void Tick() { ++ticks; }
    void PlayerTakeDamage(float amount) { got += amount; }
    void Explode() { throw std::runtime_error("boom"); }
    // Registers the names used below. PlayerTakeDamage is registered with its float parameter, to
    // which an int argument is converted.
    static void describe(Schema<Delayed>& s) {
        s.op("ResetAttack", &Delayed::ResetAttack)
            .op("Tick", &Delayed::Tick)
            .op("PlayerTakeDamage", &Delayed::PlayerTakeDamage)
            .op("Explode", &Delayed::Explode);
    }
};
}  // namespace

TEST(DelayedCall, CallsByNameAfterTheDelayAndIsCancelledWithItsObject) {
    Sim sim;
    sim.dt = 0.1f;
    auto& d = sim.add<Delayed>(sim.spawn());
    // Half a frame past 0.5 s, so rounding cannot move the call: five frames reach 0.5 s and the
    // sixth 0.6 s.
    d.callLater("ResetAttack", 0.55f);
    EXPECT_TRUE(d.isCallPending("ResetAttack"));
    sim.steps(5);
    EXPECT_EQ(d.resets, 0);
    sim.step();
    EXPECT_EQ(d.resets, 1);
    EXPECT_FALSE(d.anyCallPending());

    d.callRepeating("Tick", 0, 0.2f);
    sim.steps(10);  // 1 s
    // 1 s at intervals of 0.2 s gives 5 calls. One either way is allowed, because the first is due
    // at once and a sum of 0.1 s frames may fall just short of a due time.
    EXPECT_NEAR(d.ticks, 5, 1);
    d.cancelCall("Tick");
    int before = d.ticks;
    sim.steps(5);
    EXPECT_EQ(d.ticks, before);

    auto& gone = sim.add<Delayed>(sim.spawn());
    // Due at 0.2 s, but the object goes at the end of the first frame, at 0.1 s, so the call is
    // still pending when its behaviour is destroyed.
    gone.callLater("ResetAttack", 0.2f);
    sim.world.remove(gone.sceneObject());
    sim.steps(5);  // must not call into the destroyed behaviour

    // A name that is not registered is reported in the log instead of throwing at the caller.
    d.callLater("NoSuchThing", 0);
    EXPECT_TRUE(sim.logged("NoSuchThing"));
}

TEST(DelayedCall, ZeroIntervalRepeatsOncePerFrameNotForEver) {
    Sim sim;
    auto& d = sim.add<Delayed>(sim.spawn());
    // An interval of 0 is due again at once; a loop that ran all due calls would never end, so it
    // has to stop at one a frame.
    d.callRepeating("Tick", 0, 0);
    sim.steps(4);
    EXPECT_EQ(d.ticks, 4);
}

TEST(Messages, SendAndBroadcastReachReceiversAndDropSilently) {
    Sim sim;
    SceneObject& root = sim.spawn("root");
    SceneObject& kid = sim.spawn("kid", {}, &root.transform());
    auto& a = sim.add<Delayed>(root);
    auto& b = sim.add<Delayed>(kid);
    // Reaches the behaviours on root itself and no children, so b gets nothing until the
    // broadcast: a goes 5 then 7, b goes 0 then 2.
    root.deliver("PlayerTakeDamage", 5.0f);
    EXPECT_EQ(a.got, 5);
    EXPECT_EQ(b.got, 0);
    root.broadcast("PlayerTakeDamage", 2);  // an int converts to the float parameter
    EXPECT_EQ(a.got, 7);
    EXPECT_EQ(b.got, 2);
    root.deliver("NobodyListens");
    // The exception does not escape to the sender; it ends up as one logged error.
    root.deliver("Explode");
    EXPECT_EQ(sim.errors(), 1) << "the receiver's fault is logged, a missing receiver is not";
}

TEST(Messages, ReentrantSendMessageThatDestroysTheSenderIsSafe) {
    struct Reentrant : Behaviour {
        int depth = 0;
        // Nests three deep and removes itself on the way out of each level. The innermost call
        // removes it first, and the two outer ones then still use this and ask for the same
        // removal again, so its memory has to outlast the whole delivery.
        void Poke() {
            if (++depth < 3)
                sceneObject().deliver("Poke");
            world().removeNow(*this);
        }
        static void describe(Schema<Reentrant>& s) { s.op("Poke", &Reentrant::Poke); }
    };
    Sim sim;
    SceneObject& o = sim.spawn();
    auto& r = sim.add<Reentrant>(o);
    Ref<Reentrant> ref = &r;
    o.deliver("Poke");
    EXPECT_FALSE(ref);
    sim.step();
    EXPECT_EQ(o.component<Reentrant>(), nullptr);
}

TEST(Find, ByNameTagAndTypeSeeActiveObjectsOnly) {
    Sim sim;
    SceneObject& p = sim.spawn("Player");
    p.setTag("Player");
    SceneObject& e1 = sim.spawn("Enemy");
    e1.setTag("Enemy");
    SceneObject& e2 = sim.spawn("Enemy");
    e2.setTag("Enemy");
    sim.add<Delayed>(e2);
    EXPECT_EQ(sim.world.find("Player"), &p);
    EXPECT_EQ(sim.world.findTagged("Player"), &p);
    EXPECT_EQ(sim.world.findAllTagged("Enemy").size(), 2u);
    e2.setActive(false);
    EXPECT_EQ(sim.world.findAllTagged("Enemy").size(), 1u);
    EXPECT_EQ(sim.world.findFirst<Delayed>(), nullptr);
    // Passing true includes inactive objects, which is the only way to find the behaviour on e2
    // now.
    EXPECT_NE(sim.world.findFirst<Delayed>(true), nullptr);
    SceneObject& head = sim.spawn("Head", {}, &p.transform());
    // A slash walks from a parent to its child by name; Transform::find in the next check starts
    // from the transform itself.
    EXPECT_EQ(sim.world.find("Player/Head"), &head);
    EXPECT_EQ(p.transform().find("Head"), &head.transform());
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessTold) {
    Sim sim;
    SceneObject& parent = sim.spawn("p", {10, 0, 0});
    parent.transform().setRotation(Quaternion::fromEuler(0, 90, 0));
    SceneObject& c = sim.spawn("c", {1, 2, 3});
    c.transform().setParent(&parent.transform());
    EXPECT_NEAR((c.transform().position() - Vector3(1, 2, 3)).length(), 0, 1e-4f);
    // The world rotation is kept as well, so the child does not turn with its parent's 90 degrees.
    EXPECT_NEAR(c.transform().eulerAngles().y, 0, 1e-3f);
    SceneObject& d = sim.spawn("d", {1, 0, 0});
    // With false the local values are kept instead: (1, 0, 0) turned by 90 degrees about y is (0,
    // 0, -1), and the parent's (10, 0, 0) makes it (10, 0, -1).
    d.transform().setParent(&parent.transform(), false);
    EXPECT_NEAR((d.transform().position() - Vector3(10, 0, -1)).length(), 0, 1e-4f);
    // A cycle is refused.
    parent.transform().setParent(&c.transform());
    // c is already below the parent, so the request would close a loop. It is logged, and the
    // parent keeps both its place as a root and its rotation.
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(sim.errors(), 1);
    EXPECT_NEAR((parent.transform().right() - Vector3(0, 0, -1)).length(), 0, 1e-4f);
}

TEST(Services, PhasesRunByOrderAndOneCreatedMidFrameJoinsAtTheFrameEnd) {
    // Static because member functions of local classes cannot use the enclosing function's
    // automatic variables; it is pointed at a fresh vector on each run.
    static std::vector<std::string>* trace;
    std::vector<std::string> lines;
    trace = &lines;
    struct Late : Service {
        explicit Late(World&) {}
        int order() const override { return 10; }
        void beginFrame() override { trace->push_back("late"); }
    };
    struct Early : Service {
        explicit Early(World&) {}
        int order() const override { return -10; }
        void beginFrame() override { trace->push_back("early"); }
    };
    struct MakesEarly : Behaviour {
        void update() override { world().service<Early>(); }
    };
    Sim sim;
    sim.world.service<Late>();
    sim.add<MakesEarly>(sim.spawn());
    sim.step();  // Early is made during update: not in this frame's later phases
    EXPECT_EQ(lines, (std::vector<std::string>{"late"}));
    lines.clear();
    sim.step();
    // Early was made second but has the lower order, -10 against 10, so it runs first: the order
    // value decides, not the time of creation.
    EXPECT_EQ(lines, (std::vector<std::string>{"early", "late"}));
}

TEST(Log, AFullLogDropsItsOldestHalfAndKeepsEveryNewLineIntact) {
    Sim sim;
    // The log fills at 10000 lines; the next write drops the oldest 5000, and 2500 new lines in
    // all come on top of the 5000 that stay.
    const int total = 10000 + 2500;
    // Level changes with a period of 3 and path with a period of 2, so a line that kept a field
    // from an older one would not match.
    for (int i = 0; i < total; ++i)
        Log::write(i % 3 ? LogLevel::Info : LogLevel::Warning, "line " + std::to_string(i), i % 2 ? "A/B" : "");
    const std::vector<LogLine>& lines = Log::lines();
    ASSERT_EQ(lines.size(), 5000u + 2500u);
    for (size_t k = 0; k < lines.size(); ++k) {
        int i = 5000 + static_cast<int>(k);
        ASSERT_EQ(lines[k].text, "line " + std::to_string(i)) << k;
        ASSERT_EQ(lines[k].object, i % 2 ? "A/B" : "") << k;
        ASSERT_EQ(lines[k].level, i % 3 ? LogLevel::Info : LogLevel::Warning) << k;
    }
    Log::clear();
    Log::write(LogLevel::Error, "after clear");
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(Log::lines()[0].object, "") << "a reused line takes no old path";
}
