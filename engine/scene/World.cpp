/*
 * Runs one world of objects, behaviours and services: it brings them to life, drives them through
 * a frame, and takes them apart. A new object goes through `lifeBegins`, which calls `created` and
 * `turnedOn` and queues its behaviours; `runStarts` then starts them at the top of a frame and
 * enters them in the step lists that `frame` walks. Removal has two stages: the destroy methods
 * run the callbacks, release the handles and leave null slots, and `compactSteps` later closes the
 * gaps and frees the memory. Sequences and delayed calls belong to a behaviour and end with it.
 * Callbacks may re-enter nearly any of this, which is why loops run by index and lists are swapped
 * out before use.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"

namespace tx {
namespace {
// The world that `Time` and the free functions below act on. `frame` and the destructor put their
// own world here for their duration, then restore the previous one.
World* g_current = nullptr;
using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }
// Adds to `frameSeconds` instead of setting it, since a service is called in several phases;
// `frame` zeroes the sum at its start.
template <class Fn>
void timed(Service* s, Fn&& fn) {
    auto t0 = Clock::now();
    fn();
    s->frameSeconds += since(t0);
}
constexpr int kStepUpdate = 0, kStepFixed = 1, kStepLate = 2, kStepGUI = 3;
// Entry i is the hook bit for list `m_steps[i]` and slot `m_slots[i]`, so the order must match the
// kStep constants above.
constexpr uint32_t kStepHooks[4] = {kHookUpdate, kHookPhysicsUpdate, kHookAfterUpdate, kHookDrawGui};
constexpr int kMaxDestroyPasses = 16;  // `removed` hooks removing more objects, bounded
}  // namespace

World::World() {
    // Delayed calls are made during play (a trigger's delayed call): room for them up front.
    m_calls.reserve(32);
    m_dueCalls.reserve(32);
    // The first world claims the place; a later one has to call `makeCurrent` or run a frame.
    if (!g_current)
        g_current = this;
    // Captures nothing and looks the world up at each call, so it stays valid after this world is
    // gone and then gives 0.
    Log::setFrameSource([] { return g_current ? g_current->time().frameCount : 0L; });
}

World::~World() {
    World* saved = g_current;
    g_current = this;  // teardown callbacks may reach for Time or find
    // Objects go before services, so `turnedOff` and `removed` can still reach the services.
    removeAllObjects(false);
    // Newest first: later services may lean on earlier ones while they shut down.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        m_services.erase(*it);
    // The entries hold bare coroutine handles, which free nothing by themselves. Ended entries
    // have a null handle.
    for (RoutineEntry& r : m_routines)
        if (r.handle)
            r.handle.destroy();
    g_current = saved == this ? nullptr : saved;
}

World* World::current() { return g_current; }
void World::makeCurrent() { g_current = this; }

// A service created while a frame runs joins the phase lists at the frame's end, so no phase
// loop sees its list change under it.
void World::addServiceToPhases(Service& s) {
    if (m_inFrame)
        m_servicesJoining.push_back(&s);
    else
        insertService(s);
}
// `upper_bound` places a service behind those of equal order, so ties run in the order of joining:
// a new 20 added to 10, 20, 30 lands between 20 and 30.
void World::insertService(Service& s) {
    auto at = std::upper_bound(m_serviceOrder.begin(), m_serviceOrder.end(), &s,
                               [](const Service* a, const Service* b) { return a->order() < b->order(); });
    m_serviceOrder.insert(at, &s);
}

// A scale of 0 halts `time` while `unscaledTime` and `realTime` go on; negative scales become 0.
void World::setTimeScale(float scale) { m_time.scale = std::max(0.0f, scale); }
// Acts on the current world, so there must be one. The test below is a negated comparison so that
// NaN, for which every comparison is false, is refused too.
void Time::setPhysicsDelta(float dt) {
    // A zero or negative step would stall the fixed loop for ever.
    if (!(dt >= 1e-4f)) {
        Log::warning("a physics step of " + std::to_string(dt) + " s is refused; it stays " +
                     std::to_string(World::current()->time().physicsDelta) + " s");
        return;
    }
    World::current()->time().physicsDelta = dt;
}

void World::reportException(const Component* who, const char* step, const char* what) {
    if (who)
        Log::error(cat(who->typeInfo().name, ".", step, ": ", what), who->sceneObject().path());
    else
        Log::error(cat(step, ": ", what));
}

void World::reportMissingReference(const Component* who, const char* step, const MissingReference& e) {
    if (!who) {
        reportException(who, step, e.what());
        return;
    }
    // The same empty reference is met every frame; the designer needs to read it once.
    static std::mutex mutex;
    // Keyed by component and by the address of the empty reference, so two empty fields of one
    // component get a line each. The set is static: it is shared by all worlds and lasts as long
    // as the process.
    static std::set<std::pair<uint64_t, const void*>> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert({who->objectId(), e.ref()}).second)
            return;
    }
    std::string field;
    auto* self = const_cast<Object*>(static_cast<const Object*>(who));
    // The exception knows just the address of the reference; the field whose address in this
    // component matches gives the name the designer can look for.
    for (const FieldInfo& f : who->typeInfo().fields)
        if (e.ref() && f.address(self) == e.ref())
            field = f.name;
    std::string what = e.what();
    if (!field.empty())
        what = "its field '" + field + "' is empty: " + what + " (set it in the scene file)";
    Log::error(cat(who->typeInfo().name, ".", step, ": ", what, "; reported once, the operation is skipped"),
               who->sceneObject().path());
}

// ---- the frame ----------------------------------------------------------------------------
void World::beginFrameTime(double realDelta) {
    // Three clocks come from one delta. With a `maxDelta` of 0.1 and a scale of 0.5, a frame of
    // 0.4 s adds 0.4 to `realTime`, 0.1 to `unscaledTime` and 0.05 to `time`. A negative delta
    // counts as 0, so the clocks do not run backwards.
    TimeState& t = m_time;
    float dt = static_cast<float>(std::max(0.0, realDelta));
    t.frameCount++;
    t.realTime += dt;
    t.unscaledDelta = std::min(dt, t.maxDelta);
    t.unscaledTime += t.unscaledDelta;
    t.delta = t.unscaledDelta * t.scale;
    t.time += t.delta;
}

void World::frame(double realDelta) {
    World* saved = g_current;
    g_current = this;
    beginFrameTime(realDelta);
    m_inFrame = true;
    m_timings = {};
    for (Service* s : m_serviceOrder)
        s->frameSeconds = 0;
    // Before the steps, so that `start` precedes a behaviour's first `physicsUpdate` or `update`.
    runStarts();

    // 1. fixed steps
    m_fixedAccumulator += m_time.delta;
    // During a fixed step `delta` holds the physics step, so code that reads it gets the right
    // length there; this copy restores it after each step.
    float frameDelta = m_time.delta;
    // Bounds the catch-up work of a single frame. With `maxDelta` 0.25 and a step of 0.1, 2.5 is
    // cut to 2 and one is added: at most 3 steps.
    int maxSteps = std::max(1, static_cast<int>(m_time.maxDelta / m_time.physicsDelta) + 1);
    // The factor 0.9999 lets a step run when rounding has left the accumulator a hair short: with
    // a step of 0.02, a value of 0.0199999 still passes. The accumulator may then end slightly
    // below zero, which the next frame evens out.
    for (int n = 0; m_time.physicsDelta > 0 && m_fixedAccumulator >= m_time.physicsDelta * 0.9999 && n < maxSteps;
         ++n) {
        m_fixedAccumulator -= m_time.physicsDelta;
        m_time.physicsTime += m_time.physicsDelta;
        m_time.inPhysicsStep = true;
        m_time.delta = m_time.physicsDelta;
        auto t0 = Clock::now();
        auto& fixed = m_steps[kStepFixed];
        // By index, with a null test: a behaviour removed during the loop leaves a null in its
        // slot, so the others keep their places.
        for (size_t i = 0; i < fixed.size(); ++i)
            if (Behaviour* b = fixed[i]; b && b->m_runnable)
                guard(b, "physicsUpdate", [b] { b->physicsUpdate(); });
        // Summed over the fixed steps of the frame, unlike the other timings, which are set once.
        m_timings.physicsUpdate += since(t0);
        for (size_t i = 0; i < m_serviceOrder.size(); ++i)
            timed(m_serviceOrder[i], [&] { m_serviceOrder[i]->fixedStep(m_time.physicsDelta); });
        m_time.inPhysicsStep = false;
        m_time.delta = frameDelta;
    }
    if (m_fixedAccumulator > m_time.physicsDelta)
        m_fixedAccumulator = 0;  // more than the catch-up bound: drop the backlog

    // 2. input and UI events
    for (size_t i = 0; i < m_serviceOrder.size(); ++i)
        timed(m_serviceOrder[i], [&] { m_serviceOrder[i]->beginFrame(); });
    // 3. update
    auto t0 = Clock::now();
    // `m_runnable` is read afresh for each entry, since an earlier `update` may have switched a
    // later behaviour off.
    auto& updates = m_steps[kStepUpdate];
    for (size_t i = 0; i < updates.size(); ++i)
        if (Behaviour* b = updates[i]; b && b->m_runnable)
            guard(b, "update", [b] { b->update(); });
    m_timings.update = since(t0);
    // 4. timed sequences and delayed calls
    t0 = Clock::now();
    // A sequence started during this frame has already run to its first wait, and `resumedFrame`
    // keeps it from being resumed again here.
    resumeRoutines();
    runCalls();
    m_timings.routines = since(t0);
    for (size_t i = 0; i < m_serviceOrder.size(); ++i)
        timed(m_serviceOrder[i], [&] { m_serviceOrder[i]->afterUpdate(); });
    // 5. afterUpdate
    t0 = Clock::now();
    auto& lates = m_steps[kStepLate];
    for (size_t i = 0; i < lates.size(); ++i)
        if (Behaviour* b = lates[i]; b && b->m_runnable)
            guard(b, "afterUpdate", [b] { b->afterUpdate(); });
    m_timings.afterUpdate = since(t0);
    // 6. rendering
    for (size_t i = 0; i < m_serviceOrder.size(); ++i)
        timed(m_serviceOrder[i], [&] { m_serviceOrder[i]->render(); });
    // 7. immediate-mode GUI
    for (size_t i = 0; i < m_serviceOrder.size(); ++i)
        timed(m_serviceOrder[i], [&] { m_serviceOrder[i]->beginGUI(); });
    t0 = Clock::now();
    auto& guis = m_steps[kStepGUI];
    for (size_t i = 0; i < guis.size(); ++i)
        if (Behaviour* b = guis[i]; b && b->m_runnable)
            guard(b, "drawGui", [b] { b->drawGui(); });
    m_timings.gui = since(t0);
    for (size_t i = 0; i < m_serviceOrder.size(); ++i)
        timed(m_serviceOrder[i], [&] { m_serviceOrder[i]->endGUI(); });
    // 8. end of frame
    runDestroys();
    // Runs once the step loops and due removals are done, a fit place for work that replaces many
    // objects. The action is moved out first, so it may itself request another one for the next
    // frame.
    if (m_endOfFrame) {
        auto action = std::move(m_endOfFrame);
        m_endOfFrame = nullptr;
        action();
    }
    for (size_t i = 0; i < m_serviceOrder.size(); ++i)
        timed(m_serviceOrder[i], [&] { m_serviceOrder[i]->endFrame(); });
    // Has to come after all loops over the step lists, since it moves entries to new slots and
    // frees the destroyed objects.
    compactSteps();
    m_inFrame = false;
    for (Service* s : m_servicesJoining)
        insertService(*s);
    m_servicesJoining.clear();
    // If no world was current before, this one stays current after its frame.
    g_current = saved ? saved : this;
}

// There is one place for an action: a second request before the frame ends replaces the first.
void World::requestEndOfFrame(std::function<void()> action) { m_endOfFrame = std::move(action); }

void World::runStarts() {
    if (m_startQueue.empty())
        return;
    // Behaviours that come to life during these starts wait for the next frame.
    std::vector<Ref<Behaviour>> queue;
    // Refs, not pointers, since one `start` may remove a behaviour further down the queue.
    queue.swap(m_startQueue);
    for (Ref<Behaviour>& ref : queue) {
        Behaviour* b = ref.get();
        if (!b || b->m_started)
            continue;
        // Cleared before the test below; otherwise a behaviour switched off while waiting could
        // not be queued again by `callTurnedOn`.
        b->m_queuedForStart = false;
        if (!b->takesPart() || b->m_destroying)
            continue;  // queued again by its next turnedOn
        // Set before `start` runs, so that a `start` which toggles its own behaviour does not put
        // it in the queue a second time.
        b->m_started = true;
        addToSteps(*b);
        updateRunnable(*b);
        guard(b, "start", [b] { b->start(); });
    }
}

// ---- step lists ---------------------------------------------------------------------------
void World::addToSteps(Behaviour& b) {
    // A behaviour enters just the lists its type has hooks for, so the loops do not visit
    // behaviours with nothing to do. A slot of -1 means "not listed" and prevents a double entry.
    uint32_t hooks = b.typeInfo().hooks;
    for (int i = 0; i < 4; ++i)
        if ((hooks & kStepHooks[i]) && b.m_slots[i] < 0) {
            b.m_slots[i] = static_cast<int>(m_steps[i].size());
            m_steps[i].push_back(&b);
        }
}
// Clears the slot instead of erasing, so a loop in progress keeps its indices and removal costs
// the same however long the list is.
void World::removeFromSteps(Behaviour& b) {
    for (int i = 0; i < 4; ++i)
        if (b.m_slots[i] >= 0) {
            m_steps[i][b.m_slots[i]] = nullptr;
            b.m_slots[i] = -1;
            m_stepsDirty = true;
        }
}
// Moves the live entries forward in their order and rewrites their slots: A, null, C becomes A, C,
// and the slot of C goes from 2 to 1.
void World::compactSteps() {
    if (!m_stepsDirty)
        return;
    for (int i = 0; i < 4; ++i) {
        auto& list = m_steps[i];
        size_t out = 0;
        for (size_t in = 0; in < list.size(); ++in)
            if (Behaviour* b = list[in]) {
                b->m_slots[i] = static_cast<int>(out);
                list[out++] = b;
            }
        list.resize(out);
    }
    m_stepsDirty = false;
    // Destroyed objects and components are freed here, after every step of the frame.
    std::erase_if(m_objectList, [](SceneObject* o) { return o->m_destroying; });
    // Components removed singly from objects that live on; those of a destroyed object go with it
    // below.
    for (auto& o : m_objects)
        if (!o->m_destroying)
            std::erase_if(o->m_components, [](const std::unique_ptr<Component>& c) { return c->m_destroying; });
    // Comes last: the filter of `m_objectList` above reads the very objects that are freed here.
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return o->m_destroying; });
}

// Folds four conditions into the one flag the step loops test. It has to be called again whenever
// one of them turns true; `callTurnedOff` clears the flag directly.
void World::updateRunnable(Behaviour& b) {
    b.m_runnable = b.m_started && b.m_enabled && !b.m_destroying && b.sceneObject().activeWithParents();
}

// ---- objects ------------------------------------------------------------------------------
SceneObject& World::createObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& o = *owned;
    m_objects.push_back(std::move(owned));
    m_objectList.push_back(&o);
    o.attachComponent(std::unique_ptr<Component>(new Transform()), typeInfo<Transform>());
    // Parented before life begins, because `lifeBegins` takes the active state from the parent.
    if (parent)
        o.transform().setParent(parent, false);
    // During a load the object waits, so that `created` does not run before the fields are filled
    // in.
    if (m_loadDepth > 0)
        m_awaitingLife.push_back(&o);
    else
        lifeBegins(o);
    return o;
}

// Loads nest. A spawn inside a scene load takes the depth from 1 to 2 and back to 1, and nothing
// comes to life until the outer `endLoad` reaches 0.
void World::beginLoad() { ++m_loadDepth; }
void World::endLoad() {
    if (m_loadDepth == 0 || --m_loadDepth > 0)
        return;
    // Taken out first, as a `created` callback may open a load of its own and refill the list.
    // Refs let it drop objects that an earlier callback removed.
    std::vector<Ref<SceneObject>> batch(m_awaitingLife.begin(), m_awaitingLife.end());
    m_awaitingLife.clear();
    for (Ref<SceneObject>& o : batch)
        if (SceneObject* g = o.get(); g && !g->m_destroying)
            lifeBegins(*g);
}

// The parent must have been through this first, as its active state is read here; creation order
// gives that, parents being made before their children. An object that is inactive now gets its
// `created` calls from `setHierarchyActive` when it is first switched on.
void World::lifeBegins(SceneObject& o) {
    o.m_alive = true;
    Transform* p = o.transform().parent();
    o.m_activeWithParents = o.m_activeFlag && (!p || p->sceneObject().m_activeWithParents);
    if (!o.m_activeWithParents)
        return;
    // Index loop: `created` may add components to this object.
    for (size_t i = 0; i < o.m_components.size(); ++i) {
        Component* c = o.m_components[i].get();
        if (c->m_destroying || c->m_wasCreated)
            continue;
        // Marked before the call, so that switching the object off and on inside `created` does
        // not run it twice.
        c->m_wasCreated = true;
        guard(c, "created", [c] { c->created(); });
        if (!o.m_activeWithParents || o.m_destroying)
            return;  // `created` switched its own object off
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->m_enabled && !b->m_destroying)
            callTurnedOn(*b);
    }
}

// On an object that is not yet alive or is inactive, nothing runs here: `lifeBegins` or
// `setHierarchyActive` calls `created` later.
void World::componentAdded(Component& c) {
    SceneObject& o = c.sceneObject();
    if (!o.m_alive || !o.m_activeWithParents)
        return;
    c.m_wasCreated = true;
    guard(&c, "created", [&c] { c.created(); });
    // Tested after `created`, which may have disabled the behaviour or switched off its object. A
    // disabled behaviour still gets `created`, but not `turnedOn`.
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->m_enabled && o.m_activeWithParents && !b->m_destroying)
        callTurnedOn(*b);
}

void World::callTurnedOn(Behaviour& b) {
    guard(&b, "turnedOn", [&b] { b.turnedOn(); });
    // Going on, off and on again before the first start leaves one entry in the queue.
    if (!b.m_started && !b.m_queuedForStart) {
        b.m_queuedForStart = true;
        m_startQueue.emplace_back(&b);
    }
    updateRunnable(b);
}
// Does not touch sequences: `setHierarchyActive` stops them itself when an object goes inactive,
// while disabling a single behaviour lets them run on. Delayed calls are kept in both cases.
void World::callTurnedOff(Behaviour& b) {
    b.m_runnable = false;
    guard(&b, "turnedOff", [&b] { b.turnedOff(); });
}

void World::activationChanged(SceneObject& o) {
    if (!o.m_alive)
        return;
    Transform* p = o.transform().parent();
    setHierarchyActive(o, !p || p->sceneObject().m_activeWithParents);
}

void World::setHierarchyActive(SceneObject& o, bool parentActive) {
    if (!o.m_alive || o.m_destroying)
        return;
    // An object is active if its own flag and all its parents agree: with the parent off, a child
    // whose flag is set stays off and comes back with the parent.
    bool now = parentActive && o.m_activeFlag;
    bool changed = now != o.m_activeWithParents;
    if (changed) {
        o.m_activeWithParents = now;
        for (size_t i = 0; i < o.m_components.size(); ++i) {
            Component* c = o.m_components[i].get();
            if (c->m_destroying)
                continue;
            // Catches up on components of an object that was inactive when its life began, or that
            // were added while it was off.
            if (now && !c->m_wasCreated) {
                c->m_wasCreated = true;
                guard(c, "created", [c] { c->created(); });
            }
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b || !b->m_enabled || b->m_destroying)
                continue;
            // Reads the object's state again, because a callback in this loop may have switched it
            // off; the remaining behaviours then get no `turnedOn`.
            if (now && o.m_activeWithParents)
                callTurnedOn(*b);
            else if (!now) {
                callTurnedOff(*b);
                stopSequences(*b);
            }
        }
    }
    if (!changed) {
        // Nothing changes below an unchanged object, so no callback runs and the list stays as
        // it is: no copy (re-parenting a hand every frame must not allocate).
        const std::vector<Transform*>& kids = o.transform().children();
        for (size_t i = 0; i < kids.size(); ++i)
            setHierarchyActive(kids[i]->sceneObject(), o.m_activeWithParents);
        return;
    }
    // Copy: a callback may re-parent children.
    std::vector<Transform*> children = o.transform().children();
    // Passes the state as it is now, not `now`, since a callback above may have changed it.
    for (Transform* child : children)
        setHierarchyActive(child->sceneObject(), o.m_activeWithParents);
}

void World::enabledChanged(Behaviour& b) {
    SceneObject& o = b.sceneObject();
    // Before `created` there is nothing to report: whichever method runs `created` looks at
    // `m_enabled` right afterwards.
    if (!o.m_alive || !o.m_activeWithParents || !b.m_wasCreated || b.m_destroying)
        return;
    if (b.m_enabled)
        callTurnedOn(b);
    else
        callTurnedOff(b);
}

// The mark goes on the root, since `removeAllObjects` looks at roots alone; the whole tree around
// the object therefore survives.
void World::keepAcrossLoads(SceneObject& o) {
    Transform& root = o.transform().root();
    root.sceneObject().m_survivesLoad = true;
}

// Finds active objects alone; among equal names the one created first wins.
SceneObject* World::find(std::string_view name) const {
    // A path "A/B" finds B under a root A.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        // Roots sharing the name are tried in turn until one has the rest of the path. "A/B/C"
        // looks for a root A and asks its transform for "B/C".
        for (SceneObject* o : m_objectList)
            if (!o->m_destroying && o->activeWithParents() && !o->transform().parent() &&
                o->name() == name.substr(0, slash))
                if (Transform* t = o->transform().find(name.substr(slash + 1)); t && t->sceneObject().activeWithParents())
                    return &t->sceneObject();
        return nullptr;
    }
    for (SceneObject* o : m_objectList)
        if (!o->m_destroying && o->activeWithParents() && o->name() == name)
            return o;
    return nullptr;
}
SceneObject* World::findTagged(std::string_view tag) const {
    for (SceneObject* o : m_objectList)
        if (!o->m_destroying && o->activeWithParents() && o->tag() == tag)
            return o;
    return nullptr;
}
std::vector<SceneObject*> World::findAllTagged(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : m_objectList)
        if (!o->m_destroying && o->activeWithParents() && o->tag() == tag)
            out.push_back(o);
    return out;
}

// ---- spawn ---------------------------------------------------------------------------
namespace {
class CloneMap final : public CopyContext {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* remap(Object* original) override {
        if (!original)
            return nullptr;
        auto it = map.find(original);
        // A reference inside the copied tree is turned to the copy; one that points outside, say
        // to a shared target, keeps pointing at the original.
        return it == map.end() ? original : it->second;
    }
};

// Builds the objects and components and records each original with its copy; field values are left
// to `spawn`, since a field may refer to a part of the tree that is cloned later.
void cloneTree(World& w, const SceneObject& src, Transform* parent, CloneMap& map,
               std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject& dst = w.createObject(src.name(), parent);
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.setStatic(src.isStatic());
    dst.setActive(src.activeFlag());
    map.map[&src] = &dst;
    const TypeInfo& tt = src.transform().typeInfo();
    if (&tt != &typeInfo<Transform>())
        dst.attach(tt);
    // Fetched after the attach above, so `t` is the transform the object ends up with.
    Transform& t = dst.transform();
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalRotation(src.transform().localRotation());
    t.setLocalScale(src.transform().localScale());
    map.map[&src.transform()] = &t;
    pairs.emplace_back(&src.transform(), &t);
    for (const auto& c : src.components()) {
        if (c.get() == &src.transform() || !c->alive())
            continue;
        Component* copy = dst.attach(c->typeInfo());
        // A component that could not be attached has no map entry, so references to it stay on the
        // original.
        if (!copy)
            continue;
        map.map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : src.transform().children())
        if (child->sceneObject().alive())
            cloneTree(w, child->sceneObject(), &t, map, pairs);
}
}  // namespace

SceneObject& World::spawn(const SceneObject& original, Transform* parent) {
    return spawn(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject& World::spawn(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Holds back `created` in the copies until their fields are filled in below.
    beginLoad();
    cloneTree(*this, original, nullptr, map, pairs);
    SceneObject& root = *static_cast<SceneObject*>(map.map[&original]);
    root.setName(original.name() + " copy");
    root.transform().setPose(position, rotation);
    root.transform().setLocalScale(original.transform().localScale());
    if (parent)
        root.transform().setParent(parent, true);
    // Second pass, when the map is complete: each field is copied with the map at hand to redirect
    // references.
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo& f : src->typeInfo().fields)
            f.type->copy(f.address(static_cast<Object*>(dst)),
                         f.address(static_cast<Object*>(const_cast<Component*>(src))), map);
        // Written directly, so no `turnedOn` or `turnedOff` runs here; `lifeBegins` reads the flag
        // when the load closes.
        if (auto* sb = dynamic_cast<const Behaviour*>(src))
            static_cast<Behaviour*>(dst)->m_enabled = sb->m_enabled;
    }
    // Brings the copy to life before it is returned, unless an outer load is open: then its
    // `created` calls come later.
    endLoad();
    return root;
}

// The free functions need a current world; they do not test for one.
SceneObject& spawn(const SceneObject& o, Transform* parent) { return World::current()->spawn(o, parent); }
SceneObject& spawn(const SceneObject& o, Vector3 p, Quaternion r, Transform* parent) {
    return World::current()->spawn(o, p, r, parent);
}
void remove(Object& target, float delay) { World::current()->remove(target, delay); }

// ---- destroy ------------------------------------------------------------------------------
void World::remove(Object& target, float delay) {
    if (!target.alive())
        return;
    // Due in game time, so a scale of 0 holds the removal up. With a delay of 2.5 at time 10 it
    // happens at the end of the first frame whose time reaches 12.5; with none, at the end of this
    // frame. The handle makes a second request for the same target harmless.
    m_destroys.push_back({target.handle(), m_time.time + std::max(0.0f, delay)});
}

void World::removeNow(Object& target) { destroyNow(target); }

void World::runDestroys() {
    // Each pass takes the removals that are due, and the next one takes those their callbacks
    // added. What is left after the last pass stays queued for the next frame.
    for (int pass = 0; pass < kMaxDestroyPasses && !m_destroys.empty(); ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (PendingDestroy& d : m_destroys)
            (d.due <= m_time.time ? due : later).push_back(std::move(d));
        // Swapped before anything is destroyed, so that `remove` calls from callbacks add to the
        // member list and not to the one being walked.
        m_destroys.swap(later);
        if (due.empty())
            break;
        for (PendingDestroy& d : due)
            if (Object* o = d.target->object)
                destroyNow(*o);
    }
}

void World::destroyNow(Object& target) {
    if (!target.alive())
        return;
    if (auto* o = dynamic_cast<SceneObject*>(&target))
        destroyObjectNow(*o);
    else if (auto* c = dynamic_cast<Component*>(&target))
        destroyComponentNow(*c);
}

namespace {
// Lists a parent ahead of its children.
void collectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children())
        collectSubtree(child->sceneObject(), out);
}
}  // namespace

void World::watchRemovals(Behaviour& owner, std::function<void(SceneObject&)> fn) {
    m_destroyWatchers.push_back({owner.handle(), std::move(fn)});
}

// Watchers hear of the root of a removed tree, not of each object in it. `removeAllObjects` goes
// straight to `destroyObjectsNow` and does not call them.
void World::destroyObjectNow(SceneObject& root) {
    if (!m_destroyWatchers.empty()) {
        std::erase_if(m_destroyWatchers, [](const DestroyWatcher& w) { return !w.owner->object; });
        // By index, on a copy of each callback: a watcher may add another while it runs.
        Ref<SceneObject> alive = root;
        // A watcher may remove the same object itself, so both the Ref and `m_destroying` are
        // tested on the way.
        for (size_t i = 0; i < m_destroyWatchers.size() && alive; ++i) {
            Object* owner = m_destroyWatchers[i].owner->object;
            if (!owner || root.m_destroying)
                continue;
            std::function<void(SceneObject&)> fn = m_destroyWatchers[i].fn;
            guard(static_cast<Component*>(owner), "watchRemovals", [&] { fn(root); });
        }
        if (!alive)
            return;
    }
    SceneObject* roots[] = {&root};
    destroyObjectsNow(roots);
}

// Destroys whole trees in one pass over the running sequences, so tearing a scene down
// stays linear in its size.
void World::destroyObjectsNow(std::span<SceneObject* const> roots) {
    std::vector<SceneObject*> tree;
    for (SceneObject* root : roots)
        if (!root->m_destroying)
            collectSubtree(*root, tree);
    std::vector<Ref<Component>> comps;
    for (SceneObject* o : tree) {
        // Marked before any callback runs, so `find` and `setHierarchyActive` already pass these
        // objects by.
        o->m_destroying = true;
        for (auto& c : o->m_components)
            if (!c->m_destroying)
                comps.emplace_back(c.get());
    }
    // The whole tree is turned off before the first `removed` runs. `m_activeWithParents` still
    // has its old value here, which tells who had been turned on.
    for (Ref<Component>& r : comps)
        if (auto* b = dynamic_cast<Behaviour*>(r.get()); b && b->m_enabled && b->m_wasCreated && b->sceneObject().m_activeWithParents)
            callTurnedOff(*b);
    stopSequencesOfRemovedObjects();
    for (Ref<Component>& r : comps)
        if (Component* c = r.get(); c && c->m_wasCreated)
            guard(c, "removed", [c] { c->removed(); });
    stopSequencesOfRemovedObjects();  // sequences started in `removed`
    for (Ref<Component>& r : comps) {
        Component* c = r.get();
        if (!c)
            continue;
        c->m_destroying = true;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            b->m_runnable = false;
            cancelCalls(*b, nullptr);
            removeFromSteps(*b);
        }
    }
    // Unlinks the tree from a parent that lives on. Links inside the tree stay, since both ends go
    // together.
    for (SceneObject* root : roots) {
        if (Transform* p = root->transform().parent(); p && !p->sceneObject().m_destroying)
            std::erase(p->m_children, &root->transform());
        root->transform().m_parent = nullptr;
    }
    // Handles are released after the last callback, so that during `removed` the parts of a tree
    // can still reach each other through Refs.
    for (Ref<Component>& r : comps)
        if (Component* c = r.get())
            c->releaseHandle();
    for (SceneObject* o : tree) {
        o->m_activeWithParents = false;
        o->releaseHandle();
    }
    // Set even if no behaviour had a slot, because `compactSteps` does nothing, freeing included,
    // while the flag is clear.
    m_stepsDirty = true;
}

void World::stopSequencesOfRemovedObjects() {
    // The handle is tested first: an ended entry stays listed for a while, and its owner may
    // already have been freed.
    for (RoutineEntry& e : m_routines)
        if (e.handle && e.owner->sceneObject().m_destroying)
            endRoutine(e);
}

void World::destroyComponentNow(Component& c) {
    if (c.m_destroying)
        return;
    if (&c == &c.sceneObject().transform()) {
        Log::error("a Transform cannot be destroyed; destroy its object instead", c.sceneObject().path());
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (b && b->m_enabled && b->m_wasCreated && c.sceneObject().m_activeWithParents)
        callTurnedOff(*b);
    if (b)
        stopSequences(*b);
    if (c.m_wasCreated)
        guard(&c, "removed", [&c] { c.removed(); });
    c.m_destroying = true;
    if (b) {
        b->m_runnable = false;
        // A second time, for sequences started in `removed`.
        stopSequences(*b);
        cancelCalls(*b, nullptr);
        removeFromSteps(*b);
    }
    c.releaseHandle();
    m_stepsDirty = true;
}

// Collects roots alone, as each brings its tree along.
void World::removeAllObjects(bool keepSurvivors) {
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* o : m_objectList)
        if (!o->m_destroying && !o->transform().parent() && !(keepSurvivors && o->m_survivesLoad))
            roots.emplace_back(o);
    std::vector<SceneObject*> live;
    for (Ref<SceneObject>& r : roots)
        if (SceneObject* o = r.get())
            live.push_back(o);
    destroyObjectsNow(live);
    m_destroys.clear();
    m_awaitingLife.clear();
    // Frees the objects at once, so pointers to them are dead on return, and no loop over the step
    // lists may be under way.
    compactSteps();
}

// ---- timed sequences ----------------------------------------------------------------------
SequenceId World::startSequence(Behaviour& owner, Routine routine) {
    // Ownership of the coroutine passes from the `Routine` to this method, and to the entry once
    // it is listed; the refusal below must therefore destroy it by hand.
    Routine::Handle h = routine.release();
    if (!h)
        return {};
    if (!owner.sceneObject().m_activeWithParents || owner.m_destroying) {
        Log::error(cat("a timed sequence of ", owner.typeInfo().name,
                       " could not start because its object is inactive"),
                   owner.sceneObject().path());
        h.destroy();
        return {};
    }
    h.promise().owner = &owner;
    uint64_t id = m_nextRoutineId++;
    m_routines.push_back({id, &owner, h});
    owner.m_routineCount++;
    // Runs the sequence at once up to its first wait. If it ends there, the caller gets an empty
    // id.
    bool alive = resume(m_routines.size() - 1);
    return alive ? SequenceId{id} : SequenceId{};
}

// Resumes entry `index`; false when it has ended (finished, failed or stopped).
inline bool World::resume(size_t index) {
    // While this is set, `endRoutine` just marks the entry, because a coroutine must not be
    // destroyed while it is executing.
    m_routines[index].running = true;
    Routine::Handle h = m_routines[index].handle;
    Behaviour* owner = m_routines[index].owner;
    guard(owner, "timed sequence", [h] { h.resume(); });
    RoutineEntry& e = m_routines[index];  // the vector may have grown
    e.running = false;
    if (e.handle && !e.handle.done()) {
        // The wait it just set: at most one resumption a frame, durations from now.
        auto& p = e.handle.promise();
        e.resumedFrame = static_cast<uint32_t>(m_time.frameCount);
        e.wait = p.wait;
        // The wait arrives as a duration and becomes a point in time: a wait of 2 s set at time 10
        // is ready from 12 on.
        if (p.wait == WaitKind::GameTime)
            p.until += m_time.time;
        else if (p.wait == WaitKind::RealTime)
            p.until += m_time.unscaledTime;
    }
    // The entry stays in the vector with a null handle, so the indices of callers further up hold;
    // `resumeRoutines` erases it later.
    if (e.handle && (e.stopped || e.handle.done())) {
        e.handle.destroy();
        e.handle = nullptr;
        e.owner->m_routineCount--;
        ++m_endedRoutines;
    }
    return e.handle != nullptr;
}

void World::resumeRoutines() {
    const auto frame = static_cast<uint32_t>(m_time.frameCount);
    // Fixed before the loop: sequences started by those resumed here have had their run for this
    // frame.
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = m_routines[i];
        // One resumption a frame; ended, stopped and running ones are skipped.
        if (e.resumedFrame == frame || !e.handle || e.stopped || e.running)
            continue;
        bool ready = false;
        switch (e.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::GameTime: ready = m_time.time >= e.handle.promise().until; break;
            case WaitKind::RealTime: ready = m_time.unscaledTime >= e.handle.promise().until; break;
            case WaitKind::Until:
            case WaitKind::While: {
                auto& p = e.handle.promise();
                bool value = false;
                Behaviour* owner = e.owner;
                // A condition that fails ends its sequence, so it is not asked again every frame.
                if (!guard(owner, "timed sequence condition", [&] { value = (*p.predicate)(); })) {
                    endRoutine(m_routines[i]);
                    continue;
                }
                ready = e.wait == WaitKind::Until ? value : !value;
                break;
            }
            // An id that is no longer listed counts as ended, so waiting for a child that has
            // already finished does not hang.
            case WaitKind::Child: ready = !sequenceRunning(e.handle.promise().child); break;
        }
        if (ready)
            resume(i);
    }
    // Erased after the loop, as this shifts the indices.
    if (m_endedRoutines > 0) {
        std::erase_if(m_routines, [](const RoutineEntry& e) { return !e.handle; });
        m_endedRoutines = 0;
    }
}

bool World::sequenceRunning(uint64_t id) const {
    for (const RoutineEntry& e : m_routines)
        if (e.id == id)
            return e.handle && !e.stopped;
    return false;
}

// Ends a routine now, or once it yields if it is the one running.
void World::endRoutine(RoutineEntry& e) {
    if (e.running) {
        e.stopped = true;
        return;
    }
    // The entry is brought up to date before the coroutine is destroyed: destructors of its locals
    // may start or stop sequences, which can move the vector and leave `e` invalid.
    Routine::Handle h = e.handle;
    e.handle = nullptr;
    e.owner->m_routineCount--;
    ++m_endedRoutines;
    h.destroy();  // may run destructors of the routine's locals
}

void World::stopSequence(SequenceId c) {
    for (size_t i = 0; i < m_routines.size(); ++i)
        if (m_routines[i].id == c.id && m_routines[i].handle) {
            endRoutine(m_routines[i]);
            return;
        }
}

void World::stopSequences(const Behaviour& owner) {
    // The count spares a walk over all the sequences for behaviours that have none.
    if (owner.m_routineCount == 0)
        return;
    for (size_t i = 0; i < m_routines.size(); ++i)
        if (m_routines[i].owner == &owner && m_routines[i].handle)
            endRoutine(m_routines[i]);
}

// ---- delayed calls ----------------------------------------------------------------------------
namespace {
// The standard heap functions keep the largest element in front, so the order is reversed to put
// the earliest call there. Calls due at the same time run in the order they were made, by `seq`.
bool laterThan(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
}  // namespace

void World::callLater(Behaviour& owner, const std::string& op, float delay, float interval) {
    // An unknown name is reported here, where the caller can still be found, and not when the call
    // comes due.
    if (!owner.typeInfo().findOp(op)) {
        Log::error(cat("cannot call '", op, "' later: ", owner.typeInfo().name, " has no such operation"),
                   owner.sceneObject().path());
        return;
    }
    // A negative interval means a single call; zero or more repeats.
    m_calls.push_back({m_time.time + std::max(0.0f, delay), m_callSeq++, &owner, owner.handle(), op, interval, false});
    std::push_heap(m_calls.begin(), m_calls.end(), [](auto& a, auto& b) { return laterThan(a, b); });
}

void World::runCalls() {
    auto cmp = [](auto& a, auto& b) { return laterThan(a, b); };
    // Take out everything due first, so a repeating call with a zero interval runs once a frame.
    std::vector<CallEntry>& due = m_dueCalls;
    due.clear();
    while (!m_calls.empty() && m_calls.front().due <= m_time.time) {
        std::pop_heap(m_calls.begin(), m_calls.end(), cmp);
        due.push_back(std::move(m_calls.back()));
        m_calls.pop_back();
    }
    for (CallEntry& e : due) {
        // An earlier call in this batch may have cancelled this one or removed its owner.
        if (e.cancelled || !e.alive->object)
            continue;
        Behaviour* b = e.owner;
        if (const OpInfo* op = b->typeInfo().findOp(e.op))
            guard(b, e.op.c_str(), [&] { op->call(static_cast<Object*>(b), Value{}); });
        // The next time counts from the last due time, not from now, so the rhythm does not drift:
        // due 10.0 with an interval of 0.5, run at 10.1, gives 10.5. If that is already past, as
        // with an interval of 0.1 at time 10.3, the missed calls are dropped and the next comes
        // just after now.
        if (e.interval >= 0 && !e.cancelled && e.alive->object) {
            e.due += std::max(e.interval, 1e-6f);
            if (e.due <= m_time.time)
                e.due = m_time.time + 1e-6;
            m_calls.push_back(std::move(e));
            std::push_heap(m_calls.begin(), m_calls.end(), cmp);
        }
    }
}

// Marks the entries and leaves them in place, since erasing from the middle would break the heap;
// they drop out when due. The batch being run is searched too, so a repeating call can cancel
// itself. A null `op` means all operations of the owner.
void World::cancelCalls(const Behaviour& owner, const std::string* op) {
    for (auto* list : {&m_calls, &m_dueCalls})
        for (CallEntry& e : *list)
            if (e.owner == &owner && (!op || e.op == *op))
                e.cancelled = true;
}

// Looks at the waiting calls alone: one already taken into the running batch does not count as
// pending until it is queued again.
bool World::isCallPending(const Behaviour& owner, const std::string* op) const {
    for (const CallEntry& e : m_calls)
        if (e.owner == &owner && !e.cancelled && e.alive->object && (!op || e.op == *op))
            return true;
    return false;
}

}  // namespace tx
