#include <gtest/gtest.h>

#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {

/// Writes every hook it receives into a shared journal, as "name:hook".
std::vector<std::string>* g_journal = nullptr;

class Recorder : public Behaviour {
public:
    std::string label = "r";
    void note(const char* hook) {
        if (g_journal)
            g_journal->push_back(label + ":" + hook);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

struct Journal {
    std::vector<std::string> lines;
    Journal() { g_journal = &lines; }
    ~Journal() { g_journal = nullptr; }
    int count(const std::string& s) const { return static_cast<int>(std::count(lines.begin(), lines.end(), s)); }
    size_t indexOf(const std::string& s) const {
        return std::find(lines.begin(), lines.end(), s) - lines.begin();
    }
};

}  // namespace

TEST(Frame, StepsRunInTheContractOrder) {
    Journal j;
    Sim sim;
    sim.dt = 0.02f;  // exactly one fixed step a frame
    sim.add<Recorder>(sim.spawn());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:awake", "r:onEnable"}));
    j.lines.clear();
    sim.step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:start", "r:fixedUpdate", "r:update", "r:lateUpdate", "r:onGUI"}));
}

TEST(Frame, FixedStepsFollowAccumulatedScaledTime) {
    struct Counter : Behaviour {
        int fixed = 0;
        void fixedUpdate() override { ++fixed; }
    };
    Sim sim;
    auto& c = sim.add<Counter>(sim.spawn());
    sim.step(0.05f);  // 2 steps, 0.01 left over
    EXPECT_EQ(c.fixed, 2);
    sim.step(0.01f);  // 0.02 accumulated: 1 more
    EXPECT_EQ(c.fixed, 3);
    sim.world.setTimeScale(0);
    sim.steps(10);
    EXPECT_EQ(c.fixed, 3) << "no fixed steps while paused";
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_GT(Time::unscaledDeltaTime(), 0);
    sim.world.setTimeScale(1);
    sim.step(5.0f);  // a long stall: catch-up is bounded
    EXPECT_LE(c.fixed, 3 + 18);
}

TEST(Lifecycle, BehaviourCreatedDuringUpdateGetsItsFirstUpdateNextFrame) {
    Journal j;
    struct Spawner : Behaviour {
        bool done = false;
        void update() override {
            if (done)
                return;
            done = true;
            auto* r = world().createObject("late").addComponent<Recorder>();
            r->label = "late";
        }
    };
    Sim sim;
    sim.add<Spawner>(sim.spawn());
    sim.step();
    EXPECT_EQ(j.count("r:awake"), 1);  // the label is set after awake
    EXPECT_EQ(j.count("late:update"), 0);
    EXPECT_EQ(j.count("late:start"), 0);
    sim.step();
    EXPECT_LT(j.indexOf("late:start"), j.indexOf("late:update"));
    EXPECT_EQ(j.count("late:update"), 1);
}

TEST(Lifecycle, InactiveObjectsAndDisabledBehavioursGetNoSteps) {
    Journal j;
    Sim sim;
    SceneObject& parent = sim.spawn("parent");
    SceneObject& child = sim.spawn("child", {}, &parent.transform());
    parent.SetActive(false);
    auto* r = child.addComponent<Recorder>();
    sim.steps(2);
    EXPECT_TRUE(j.lines.empty()) << "no awake while the parent is inactive";
    parent.SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:awake", "r:onEnable"}));
    sim.step();
    EXPECT_EQ(j.count("r:update"), 1);
    r->setEnabled(false);
    EXPECT_EQ(j.count("r:onDisable"), 1);
    sim.step();
    EXPECT_EQ(j.count("r:update"), 1);
    r->setEnabled(true);
    sim.step();
    EXPECT_EQ(j.count("r:update"), 2);
    EXPECT_EQ(j.count("r:start"), 1) << "start runs once";
    EXPECT_EQ(j.count("r:awake"), 1);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    Journal j;
    struct Killer : Behaviour {
        Ref<SceneObject> victim;
        bool sawAliveAfterDestroy = false;
        void update() override {
            if (!victim)
                return;
            destroy(*victim);
            sawAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    Sim sim;
    SceneObject& v = sim.spawn("victim");
    v.addComponent<Recorder>();
    auto& k = sim.add<Killer>(sim.spawn("killer"));
    k.victim = &v;
    Ref<Recorder> rec = v.getComponent<Recorder>();
    sim.step();
    EXPECT_TRUE(k.sawAliveAfterDestroy) << "still there until the frame ends";
    EXPECT_FALSE(k.victim);
    EXPECT_FALSE(rec);
    EXPECT_LT(j.indexOf("r:onDisable"), j.indexOf("r:onDestroy"));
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
                world().destroyImmediate(*next);
            else
                destroy(*next);
        }
        void onDestroy() override {
            if (next)
                destroy(*next);  // destroying more from onDestroy
        }
    };
    Sim sim;
    std::vector<Chain*> chain;
    for (int i = 0; i < 6; ++i)
        chain.push_back(&sim.add<Chain>(sim.spawn("c" + std::to_string(i))));
    for (int i = 0; i + 1 < 6; ++i) {
        chain[i]->next = &chain[i + 1]->sceneObject();
        chain[i]->immediate = i % 2 == 0;
    }
    sim.steps(3);
    EXPECT_EQ(sim.world.objects().size(), 1u);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Lifecycle, DeactivatingDuringCallbacksAndDestroyingParentTakesChildren) {
    Journal j;
    struct SelfOff : Behaviour {
        void update() override { sceneObject().SetActive(false); }
    };
    Sim sim;
    SceneObject& a = sim.spawn("a");
    sim.add<SelfOff>(a);
    a.addComponent<Recorder>();
    sim.step();
    EXPECT_FALSE(a.activeInHierarchy());
    EXPECT_EQ(j.count("r:onDisable"), 1);

    SceneObject& parent = sim.spawn("p");
    SceneObject& child = sim.spawn("kid", {}, &parent.transform());
    Ref<SceneObject> kid = &child;
    sim.world.destroy(parent);
    sim.step();
    EXPECT_FALSE(kid);
}

TEST(Refs, CallingThroughADestroyedRefLogsOneLineAndTheFrameGoesOn) {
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
    sim.world.destroy(t);
    sim.step();
    EXPECT_EQ(sim.errors(), 0) << "destroyed only at the end of that frame";
    sim.step();
    ASSERT_EQ(sim.errors(), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("User.update")) << sim.logText();
    EXPECT_TRUE(sim.logged("user: ")) << "names the object";
    EXPECT_TRUE(sim.logged("destroyed"));
    sim.steps(30);
    EXPECT_EQ(u.updates, 33) << "the behaviour keeps getting its steps";
    EXPECT_EQ(sim.errors(), 1) << "the same empty reference is reported once, not every frame";
    Ref<Transform> never;
    EXPECT_THROW(never->position(), MissingReference);
}

// ---- timed sequences ---------------------------------------------------------------------
namespace {
struct Sequencer : Behaviour {
    std::vector<std::string> trace;
    Routine waitFrames() {
        trace.push_back("begin");
        co_await NextFrame{};
        trace.push_back("frame1");
        co_await NextFrame{};
        trace.push_back("frame2");
    }
    Routine waitSeconds(float s, bool real) {
        trace.push_back("begin");
        if (real)
            co_await RealSeconds{s};
        else
            co_await Seconds{s};
        trace.push_back("after");
    }
    Routine child() {
        trace.push_back("child");
        co_await NextFrame{};
        trace.push_back("child done");
    }
    Routine parent() {
        co_await child();
        trace.push_back("parent done");
    }
    Routine stopsItself() {
        trace.push_back("before");
        stopAllCoroutines();
        co_await NextFrame{};
        trace.push_back("never");
    }
};
}  // namespace

TEST(Routine, FirstStepRunsAtOnceThenOncePerFrame) {
    Sim sim;
    auto& s = sim.add<Sequencer>(sim.spawn());
    s.startCoroutine(s.waitFrames());
    EXPECT_EQ(s.trace, (std::vector<std::string>{"begin"}));
    sim.step();
    EXPECT_EQ(s.trace.back(), "frame1");
    sim.step();
    EXPECT_EQ(s.trace.back(), "frame2");
    sim.step();
    EXPECT_EQ(sim.world.runningCoroutines(), 0u);
}

TEST(Routine, GameSecondsStallWhilePausedRealSecondsDoNot) {
    for (bool real : {false, true}) {
        Sim sim;
        sim.dt = 0.1f;
        auto& s = sim.add<Sequencer>(sim.spawn());
        sim.world.setTimeScale(0);
        s.startCoroutine(s.waitSeconds(0.5f, real));
        sim.steps(10);
        EXPECT_EQ(s.trace.back() == "after", real) << (real ? "real" : "game");
        sim.world.setTimeScale(1);
        sim.steps(6);
        EXPECT_EQ(s.trace.back(), "after");
    }
}

TEST(Routine, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Sim sim;
    auto& s = sim.add<Sequencer>(sim.spawn());
    s.startCoroutine(s.parent());
    EXPECT_EQ(s.trace, (std::vector<std::string>{"child"}));
    sim.steps(3);
    EXPECT_EQ(s.trace, (std::vector<std::string>{"child", "child done", "parent done"}));
}

TEST(Routine, EndsOnDeactivationOrDestroyAndMayStopItself) {
    Sim sim;
    auto& a = sim.add<Sequencer>(sim.spawn("a"));
    a.startCoroutine(a.waitFrames());
    a.sceneObject().SetActive(false);
    a.sceneObject().SetActive(true);
    sim.steps(3);
    EXPECT_EQ(a.trace, (std::vector<std::string>{"begin"}));

    auto& b = sim.add<Sequencer>(sim.spawn("b"));
    b.startCoroutine(b.waitFrames());
    sim.world.destroy(b.sceneObject());
    sim.steps(3);  // would touch freed memory if it resumed

    auto& c = sim.add<Sequencer>(sim.spawn("c"));
    c.startCoroutine(c.stopsItself());
    sim.steps(2);
    EXPECT_EQ(c.trace, (std::vector<std::string>{"before"}));
    EXPECT_EQ(sim.world.runningCoroutines(), 0u);

    c.sceneObject().SetActive(false);
    EXPECT_FALSE(c.startCoroutine(c.waitFrames())) << "cannot start on an inactive object";
    EXPECT_EQ(sim.errors(), 1);
}

TEST(Routine, AnEndedSequencesFrameIsReusedByTheNextOfItsSize) {
    // Only the size class matters; a frame of another class is not handed out for it.
    void* a = detail::allocateRoutineFrame(200);
    detail::freeRoutineFrame(a, 200);
    void* b = detail::allocateRoutineFrame(230);
    void* c = detail::allocateRoutineFrame(200);
    void* big = detail::allocateRoutineFrame(100000);  // too large to keep: plain heap
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(a, b);
#endif
    EXPECT_NE(b, c);
    detail::freeRoutineFrame(b, 230);
    detail::freeRoutineFrame(c, 200);
    detail::freeRoutineFrame(big, 100000);

    // Sequences started again and again on recycled frames run as ever.
    Sim sim;
    auto& s = sim.add<Sequencer>(sim.spawn());
    for (int i = 0; i < 50; ++i) {
        s.trace.clear();
        s.startCoroutine(s.waitFrames());
        sim.steps(3);
        EXPECT_EQ(s.trace, (std::vector<std::string>{"begin", "frame1", "frame2"})) << i;
    }
    EXPECT_EQ(sim.world.runningCoroutines(), 0u);
}

// ---- delayed calls and messages ------------------------------------------------------------
namespace {
struct Delayed : Behaviour {
    int resets = 0, ticks = 0;
    float got = 0;
    void ResetAttack() { ++resets; }
    void Tick() { ++ticks; }
    void PlayerTakeDamage(float amount) { got += amount; }
    void Explode() { throw std::runtime_error("boom"); }
    static void describe(Schema<Delayed>& s) {
        s.op("ResetAttack", &Delayed::ResetAttack)
            .op("Tick", &Delayed::Tick)
            .op("PlayerTakeDamage", &Delayed::PlayerTakeDamage)
            .op("Explode", &Delayed::Explode);
    }
};
}  // namespace

TEST(Invoke, CallsByNameAfterTheDelayAndIsCancelledWithItsObject) {
    Sim sim;
    sim.dt = 0.1f;
    auto& d = sim.add<Delayed>(sim.spawn());
    d.invoke("ResetAttack", 0.55f);
    EXPECT_TRUE(d.isInvoking("ResetAttack"));
    sim.steps(5);
    EXPECT_EQ(d.resets, 0);
    sim.step();
    EXPECT_EQ(d.resets, 1);
    EXPECT_FALSE(d.isInvoking());

    d.invokeRepeating("Tick", 0, 0.2f);
    sim.steps(10);  // 1 s
    EXPECT_NEAR(d.ticks, 5, 1);
    d.cancelInvoke("Tick");
    int before = d.ticks;
    sim.steps(5);
    EXPECT_EQ(d.ticks, before);

    auto& gone = sim.add<Delayed>(sim.spawn());
    gone.invoke("ResetAttack", 0.2f);
    sim.world.destroy(gone.sceneObject());
    sim.steps(5);  // must not call into the destroyed behaviour

    d.invoke("NoSuchThing", 0);
    EXPECT_TRUE(sim.logged("NoSuchThing"));
}

TEST(Invoke, ZeroIntervalRepeatsOncePerFrameNotForEver) {
    Sim sim;
    auto& d = sim.add<Delayed>(sim.spawn());
    d.invokeRepeating("Tick", 0, 0);
    sim.steps(4);
    EXPECT_EQ(d.ticks, 4);
}

TEST(Messages, SendAndBroadcastReachReceiversAndDropSilently) {
    Sim sim;
    SceneObject& root = sim.spawn("root");
    SceneObject& kid = sim.spawn("kid", {}, &root.transform());
    auto& a = sim.add<Delayed>(root);
    auto& b = sim.add<Delayed>(kid);
    root.sendMessage("PlayerTakeDamage", 5.0f);
    EXPECT_EQ(a.got, 5);
    EXPECT_EQ(b.got, 0);
    root.broadcastMessage("PlayerTakeDamage", 2);  // an int converts to the float parameter
    EXPECT_EQ(a.got, 7);
    EXPECT_EQ(b.got, 2);
    root.sendMessage("NobodyListens");
    root.sendMessage("Explode");
    EXPECT_EQ(sim.errors(), 1) << "the receiver's fault is logged, a missing receiver is not";
}

TEST(Messages, ReentrantSendMessageThatDestroysTheSenderIsSafe) {
    struct Reentrant : Behaviour {
        int depth = 0;
        void Poke() {
            if (++depth < 3)
                sceneObject().sendMessage("Poke");
            world().destroyImmediate(*this);
        }
        static void describe(Schema<Reentrant>& s) { s.op("Poke", &Reentrant::Poke); }
    };
    Sim sim;
    SceneObject& o = sim.spawn();
    auto& r = sim.add<Reentrant>(o);
    Ref<Reentrant> ref = &r;
    o.sendMessage("Poke");
    EXPECT_FALSE(ref);
    sim.step();
    EXPECT_EQ(o.getComponent<Reentrant>(), nullptr);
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
    EXPECT_EQ(sim.world.findWithTag("Player"), &p);
    EXPECT_EQ(sim.world.findSceneObjectsWithTag("Enemy").size(), 2u);
    e2.SetActive(false);
    EXPECT_EQ(sim.world.findSceneObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(sim.world.findFirst<Delayed>(), nullptr);
    EXPECT_NE(sim.world.findFirst<Delayed>(true), nullptr);
    SceneObject& head = sim.spawn("Head", {}, &p.transform());
    EXPECT_EQ(sim.world.find("Player/Head"), &head);
    EXPECT_EQ(p.transform().find("Head"), &head.transform());
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessTold) {
    Sim sim;
    SceneObject& parent = sim.spawn("p", {10, 0, 0});
    parent.transform().setRotation(Quaternion::euler(0, 90, 0));
    SceneObject& c = sim.spawn("c", {1, 2, 3});
    c.transform().setParent(&parent.transform());
    EXPECT_NEAR((c.transform().position() - Vector3(1, 2, 3)).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(c.transform().eulerAngles().y, 0, 1e-3f);
    SceneObject& d = sim.spawn("d", {1, 0, 0});
    d.transform().setParent(&parent.transform(), false);
    EXPECT_NEAR((d.transform().position() - Vector3(10, 0, -1)).magnitude(), 0, 1e-4f);
    // A cycle is refused.
    parent.transform().setParent(&c.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(sim.errors(), 1);
    EXPECT_NEAR((parent.transform().right() - Vector3(0, 0, -1)).magnitude(), 0, 1e-4f);
}

TEST(Services, PhasesRunByOrderAndOneCreatedMidFrameJoinsAtTheFrameEnd) {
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
    EXPECT_EQ(lines, (std::vector<std::string>{"early", "late"}));
}
