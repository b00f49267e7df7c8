#pragma once
// Components and behaviours: what scene objects are made of.
//
// A `Component` belongs to one `SceneObject` and lives as long as it (or until destroyed).
// A `Behaviour` can be enabled and disabled and receives the frame's steps. The engine calls
// the hooks below at the moments the frame order (World.h) lists; every call is guarded, so
// an exception (a `MissingReference` above all) is logged in one line and the frame goes on.
#include <functional>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace tx {

class SceneObject;
class Transform;
class World;
class Collider;
class Collision;
class MoverHit;
class DebugDraw;
class RenderTexture;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *m_sceneObject; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool hasTag(std::string_view tag) const;
    const TypeInfo& typeInfo() const override { return *m_type; }
    /// "Root/Child/Object (Type)", for log lines.
    std::string describePath() const;

    template <class T>
    T* component() const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void created() {}
    virtual void turnedOn() {}
    virtual void turnedOff() {}
    virtual void removed() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class World;
    friend class Transform;
    SceneObject* m_sceneObject = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_wasCreated = false;
    bool m_destroying = false;
};

/// A component that can be switched on and off and takes part in the frame.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool takesPart() const;

    // Per-frame steps; only the ones a class overrides are ever called.
    virtual void start() {}
    virtual void update() {}
    virtual void physicsUpdate() {}
    virtual void afterUpdate() {}
    virtual void drawGui() {}
    // Contact notifications, delivered after each physics step (the mover's hits during `move`).
    virtual void triggerEntered(Collider&) {}
    virtual void triggerStayed(Collider&) {}
    virtual void triggerLeft(Collider&) {}
    virtual void collisionBegan(Collision&) {}
    virtual void collisionStayed(Collision&) {}
    virtual void collisionEnded(Collision&) {}
    virtual void moverTouched(MoverHit&) {}
    /// Image effect after the camera on this object rendered; `source` to `destination`.
    virtual void imageEffect(RenderTexture&, RenderTexture&) {}
    /// Root motion from the animator on this object, for behaviours that apply it themselves.
    virtual void ownMotion() {}
    virtual void appQuitting() {}
    virtual void appPaused(bool) {}
    /// Debug lines for the gizmo overlay.
    virtual void drawGizmos(DebugDraw&) {}

    // Timed sequences (Routine.h). They end when the object is deactivated or destroyed.
    SequenceId startSequence(Routine routine);
    void stopSequence(SequenceId c);
    void stopSequences();

    // Delayed calls by operation name (registered in `describe`), on game time.
    void callLater(const std::string& op, float delay);
    void callRepeating(const std::string& op, float delay, float interval);
    void cancelCalls();
    void cancelCall(const std::string& op);
    bool anyCallPending() const;
    bool isCallPending(const std::string& op) const;

    /// Log helpers that name this behaviour and its object.
    void logInfo(std::string_view text) const;
    void logWarning(std::string_view text) const;
    void logError(std::string_view text) const;

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class SceneObject;
    bool m_enabled = true;
    bool m_started = false;
    bool m_queuedForStart = false;
    bool m_runnable = false;   // started, enabled, active: gets the per-frame steps
    int m_slots[4] = {-1, -1, -1, -1};  // positions in the world's step lists
    int m_routineCount = 0;             // running timed sequences
};

// ---- typeInfo<T>() --------------------------------------------------------------------------
namespace detail {
template <class T>
uint32_t hooksOf() {
    uint32_t h = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>)
            h |= kHookUpdate;
        if (!std::is_same_v<decltype(&T::physicsUpdate), void (Behaviour::*)()>)
            h |= kHookPhysicsUpdate;
        if (!std::is_same_v<decltype(&T::afterUpdate), void (Behaviour::*)()>)
            h |= kHookAfterUpdate;
        if (!std::is_same_v<decltype(&T::drawGui), void (Behaviour::*)()>)
            h |= kHookDrawGui;
        if (!std::is_same_v<decltype(&T::ownMotion), void (Behaviour::*)()>)
            h |= kHookOwnMotion;
        if (!std::is_same_v<decltype(&T::imageEffect), void (Behaviour::*)(RenderTexture&, RenderTexture&)>)
            h |= kHookImageEffect;
    }
    return h;
}
}  // namespace detail

template <class T>
const TypeInfo& typeInfo() {
    static TypeInfo& info = [&]() -> TypeInfo& {
        TypeInfo& i = Registry::add(typeid(T));
        i.name = typeName<T>();
        if constexpr (std::is_base_of_v<Component, T>) {
            i.isComponent = true;
            i.isTransform = std::is_base_of_v<Transform, T>;
            i.isBehaviour = std::is_base_of_v<Behaviour, T>;
            i.hooks = detail::hooksOf<T>();
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                i.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        i.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        if constexpr (requires(Schema<T>& s) { T::describe(s); }) {
            Schema<T> s(i);
            T::describe(s);
        }
        Registry::addName(i);
        return i;
    }();
    return info;
}


}  // namespace tx
