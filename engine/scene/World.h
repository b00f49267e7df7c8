#pragma once
// The running game: every scene object, the frame loop, time, timed sequences and delayed
// calls, and the engine services (physics, navigation, audio ...) that hook into the frame.
//
// One frame, in order:
//   0. time advances; behaviours that came to life since the last frame get `start`
//   1. fixed steps, zero or more: `physicsUpdate`, then each service's `fixedStep` (physics
//      simulation and contact notifications)
//   2. services' `beginFrame`: input is sampled, the UI event system delivers pointer events
//   3. `update`
//   4. timed sequences that are due resume, then due delayed calls
//      services' `afterUpdate` (animation, navigation)
//   5. `afterUpdate`
//   6. services' `render` (cameras, image effects)
//   7. services' `beginGUI`, every `drawGui`, services' `endGUI`
//   8. deferred destroys that are due, then a requested scene load
// No behaviour may rely on the order of two behaviours within one step.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace tx {

/// An engine subsystem living in a world. Created on first use by `World::service<T>()`.
class Service {
public:
    virtual ~Service() = default;
    virtual void fixedStep(float /*dt*/) {}
    virtual void beginFrame() {}
    virtual void afterUpdate() {}
    virtual void render() {}
    virtual void beginGUI() {}
    virtual void endGUI() {}
    virtual void endFrame() {}
    /// Lower runs first within each phase.
    virtual int order() const { return 0; }
    /// Shown with its time in the dev overlay ("physics", "navigation" ...); none by default.
    virtual const char* name() const { return nullptr; }
    /// Time its phase hooks took in the last frame [s].
    double frameSeconds = 0;
};

/// Where the last frame's time went [s]: the behaviours' own steps (services keep theirs).
struct FrameTimings {
    double physicsUpdate = 0, update = 0, routines = 0, afterUpdate = 0, gui = 0;
    double logic() const { return physicsUpdate + update + routines + afterUpdate + gui; }
};

struct TimeState {
    float delta = 0;           // scaled; physicsDelta inside fixed steps
    float unscaledDelta = 0;
    float physicsDelta = 0.02f;  // [Limit: > 0]
    float maxDelta = 0.3333f;  // bounds the fixed-step catch-up after a stall
    float scale = 1;           // 0 pauses game time; fixed steps stop
    double time = 0;               // scaled, since start
    double unscaledTime = 0;
    double realTime = 0;
    double physicsTime = 0;
    long frameCount = 0;
    bool inPhysicsStep = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that game code's static helpers (Time, find ...) speak to.
    static World* current();
    void makeCurrent();

    // ---- the frame
    /// Runs one frame after `realDelta` seconds of real time.
    void frame(double realDelta);
    TimeState& time() { return m_time; }
    const FrameTimings& timings() const { return m_timings; }
    const TimeState& time() const { return m_time; }
    void setTimeScale(float scale);

    // ---- objects
    SceneObject& createObject(std::string name = "SceneObject", Transform* parent = nullptr);
    /// Deep copy of `original` and its descendants, with their components' configured fields;
    /// references inside the copied tree point at the copies. Named "<name> copy".
    SceneObject& spawn(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& spawn(const SceneObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    /// Destroys an object (with its descendants) or a component at the end of the frame, or
    /// once `delay` seconds of game time have passed.
    void remove(Object& target, float delay = 0);
    /// Destroys at once; for the rare case that cannot wait for the end of the frame.
    void removeNow(Object& target);
    /// Marks a root object to survive single-scene loads.
    void keepAcrossLoads(SceneObject& object);
    /// While `owner` lives, calls `fn` with the root of every tree that destroy or
    /// removeNow is about to remove (not a whole scene's teardown), before anything in
    /// it is touched: for behaviours that keep parts of themselves under other objects and
    /// must take them back first.
    void watchRemovals(Behaviour& owner, std::function<void(SceneObject&)> fn);
    /// Every object, in creation order (destroyed ones are gone after the frame's end).
    const std::vector<SceneObject*>& objects() const { return m_objectList; }

    SceneObject* find(std::string_view name) const;  // active objects only
    SceneObject* findTagged(std::string_view tag) const;
    std::vector<SceneObject*> findAllTagged(std::string_view tag) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const;

    // ---- bringing objects to life
    /// While loading, objects are made without `created`; `endLoad` brings the lot to life
    /// in creation order, so references between them are set before any of them runs.
    void beginLoad();
    void endLoad();
    bool loading() const { return m_loadDepth > 0; }

    /// Destroys every object at once (with turnedOff/removed), except survivors if asked.
    void removeAllObjects(bool keepSurvivors);
    /// Run at step 8 after the deferred destroys (a scene load). The last request wins.
    void requestEndOfFrame(std::function<void()> action);

    // ---- services
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // ---- the scene
    std::string sceneName;
    int sceneBuildIndex = -1;

    // Step dispatch and guards, used by the engine's own modules.
    /// Calls `fn`, logging any exception as one line naming `who`.
    template <class Fn>
    static bool guard(const Component* who, const char* step, Fn&& fn);
    static void reportException(const Component* who, const char* step, const char* what);
    /// Logs an empty reference once per behaviour and reference (field), not every frame.
    static void reportMissingReference(const Component* who, const char* step, const MissingReference& e);

    // Timed sequences and delayed calls (Behaviour forwards here).
    SequenceId startSequence(Behaviour& owner, Routine routine);
    void stopSequence(SequenceId c);
    void stopSequences(const Behaviour& owner);
    bool sequenceRunning(uint64_t id) const;
    void callLater(Behaviour& owner, const std::string& op, float delay, float interval);
    void cancelCalls(const Behaviour& owner, const std::string* op);
    bool isCallPending(const Behaviour& owner, const std::string* op) const;
    size_t runningSequences() const { return m_routines.size(); }

    // Lifecycle plumbing for SceneObject/Behaviour.
    void componentAdded(Component& c);
    void activationChanged(SceneObject& root);
    void enabledChanged(Behaviour& b);

    // ---- moved transforms, for a service that follows poses (physics) without scanning all
    /// From now on, every transform whose local pose changes is listed once until the next
    /// `drainMoved`. A moved transform's descendants moved too; the list does not repeat them.
    void trackMoves() { m_trackMoves = true; }
    void noteMoved(Transform& t) {
        if (!m_trackMoves)
            return;
        t.m_movedSlot = static_cast<int>(m_moved.size());
        m_moved.push_back(&t);
    }
    void forgetMoved(Transform& t) {
        m_moved[static_cast<size_t>(t.m_movedSlot)] = nullptr;
        t.m_movedSlot = -1;
    }
    /// Calls `fn(Transform&)` for each transform moved since the last drain, then empties
    /// the list (its capacity stays).
    template <class Fn>
    void drainMoved(Fn&& fn);
    /// A new mark for walks over moved subtrees (Transform::m_visitMark), never 0.
    uint32_t nextVisitMark() { return ++m_visitMark == 0 ? ++m_visitMark : m_visitMark; }

    /// Services in phase order: by `order()`, then by creation.
    const std::vector<Service*>& services() const { return m_serviceOrder; }

private:
    struct RoutineEntry {
        uint64_t id;
        Behaviour* owner;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
        // Copied from the routine when it suspends, so the scheduler's walk reads the list
        // alone and touches a frame only to resume it or to test its wait.
        WaitKind wait = WaitKind::None;
        uint32_t resumedFrame = 0;  // low 32 bits of the frame count of the last resumption
    };
    struct CallEntry {
        double due;
        uint64_t seq;  // keeps same-time calls in the order they were asked for
        Behaviour* owner;
        std::shared_ptr<Object::Handle> alive;
        std::string op;
        float interval;  // < 0: once
        bool cancelled;
    };
    struct PendingDestroy {
        std::shared_ptr<Object::Handle> target;
        double due;
    };
    struct DestroyWatcher {
        std::shared_ptr<Object::Handle> owner;
        std::function<void(SceneObject&)> fn;
    };

    void beginFrameTime(double realDelta);
    void addServiceToPhases(Service& s);
    void insertService(Service& s);
    void runStarts();
    void resumeRoutines();
    void runCalls();
    void runDestroys();
    void lifeBegins(SceneObject& o);
    void setHierarchyActive(SceneObject& o, bool parentActive);
    void updateRunnable(Behaviour& b);
    void addToSteps(Behaviour& b);
    void removeFromSteps(Behaviour& b);
    void compactSteps();
    void destroyNow(Object& target);
    void destroyObjectNow(SceneObject& o);
    void destroyObjectsNow(std::span<SceneObject* const> roots);
    void stopSequencesOfRemovedObjects();
    void destroyComponentNow(Component& c);
    void callTurnedOn(Behaviour& b);
    void callTurnedOff(Behaviour& b);
    bool resume(size_t index);
    void endRoutine(RoutineEntry& e);

    // Before the objects: transforms freed with them still find the list.
    std::vector<Transform*> m_moved;
    bool m_trackMoves = false;
    uint32_t m_visitMark = 0;
    TimeState m_time;
    FrameTimings m_timings;
    double m_fixedAccumulator = 0;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_objectList;
    std::vector<Behaviour*> m_steps[4];  // per hook: update, physicsUpdate, afterUpdate, drawGui
    bool m_stepsDirty = false;
    std::vector<Ref<Behaviour>> m_startQueue;
    std::vector<RoutineEntry> m_routines;
    size_t m_endedRoutines = 0;  // entries whose handle is gone, erased after the resumes
    uint64_t m_nextRoutineId = 1;
    std::vector<CallEntry> m_calls;  // a min-heap on (due, seq)
    std::vector<CallEntry> m_dueCalls;  // the ones being called this frame
    uint64_t m_callSeq = 0;
    std::vector<PendingDestroy> m_destroys;
    std::vector<DestroyWatcher> m_destroyWatchers;
    std::vector<SceneObject*> m_awaitingLife;  // created while loading
    int m_loadDepth = 0;
    std::function<void()> m_endOfFrame;
    std::unordered_map<std::type_index, std::unique_ptr<Service>> m_services;
    std::vector<Service*> m_serviceOrder;
    std::vector<Service*> m_servicesJoining;  // created during a frame: join its phases at its end
    bool m_inFrame = false;
    std::vector<std::type_index> m_created;
};

// ---- static helpers game code calls, on the current world -----------------------------------
namespace Time {
inline float delta() { return World::current()->time().delta; }
inline float unscaledDelta() { return World::current()->time().unscaledDelta; }
inline float physicsDelta() { return World::current()->time().physicsDelta; }
inline float time() { return static_cast<float>(World::current()->time().time); }
inline float unscaledTime() { return static_cast<float>(World::current()->time().unscaledTime); }
inline float realTime() { return static_cast<float>(World::current()->time().realTime); }
inline float scale() { return World::current()->time().scale; }
inline void setScale(float s) { World::current()->setTimeScale(s); }
/// [Limit: >= 0.0001 s] A smaller step is refused with one log line; the old one stays.
void setPhysicsDelta(float dt);
inline long frameCount() { return World::current()->time().frameCount; }
}  // namespace Time

SceneObject& spawn(const SceneObject& original, Transform* parent = nullptr);
SceneObject& spawn(const SceneObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
void remove(Object& target, float delay = 0);
inline void remove(Object* target, float delay = 0) {
    if (target)
        remove(*target, delay);
}

// ---- templates ------------------------------------------------------------------------------
template <class Fn>
bool World::guard(const Component* who, const char* step, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const MissingReference& e) {
        reportMissingReference(who, step, e);
    } catch (const std::exception& e) {
        reportException(who, step, e.what());
    } catch (...) {
        reportException(who, step, "unknown exception");
    }
    return false;
}

template <class T>
T& World::service() {
    auto it = m_services.find(typeid(T));
    if (it != m_services.end())
        return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    m_services.emplace(typeid(T), std::move(s));
    m_created.emplace_back(typeid(T));
    addServiceToPhases(ref);
    return ref;
}
template <class Fn>
void World::drainMoved(Fn&& fn) {
    // By index: `fn` may move more transforms, which join the list and are drained too.
    for (size_t i = 0; i < m_moved.size(); ++i)
        if (Transform* t = m_moved[i]) {
            t->m_movedSlot = -1;
            m_moved[i] = nullptr;
            fn(*t);
        }
    m_moved.clear();
}
template <class T>
T* World::findService() const {
    auto it = m_services.find(typeid(T));
    return it == m_services.end() ? nullptr : static_cast<T*>(it->second.get());
}
template <class T>
T* World::findFirst(bool includeInactive) const {
    for (SceneObject* o : m_objectList)
        if (!o->m_destroying && (includeInactive || o->activeWithParents()))
            if (T* t = o->component<T>())
                return t;
    return nullptr;
}
template <class T>
std::vector<T*> World::findAll(bool includeInactive) const {
    std::vector<T*> out;
    for (SceneObject* o : m_objectList)
        if (!o->m_destroying && (includeInactive || o->activeWithParents()))
            for (T* t : o->components<T>())
                out.push_back(t);
    return out;
}

}  // namespace tx
