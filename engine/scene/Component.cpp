/*
 * Passes calls made on a component to the scene object that owns it, or to that object's world,
 * which handles sequences and delayed calls. The owner pointer starts out null, so these calls
 * work only once the component is attached, not in its constructor. The routine code at the end
 * keeps each coroutine handle with a single owner and lets one routine wait for another.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace tx {

Component::~Component() = default;
Behaviour::~Behaviour() = default;

Transform& Component::transform() const { return m_sceneObject->transform(); }
World& Component::world() const { return m_sceneObject->world(); }
const std::string& Component::name() const { return m_sceneObject->name(); }
const std::string& Component::tag() const { return m_sceneObject->tag(); }
bool Component::hasTag(std::string_view t) const { return m_sceneObject->hasTag(t); }
std::string Component::describePath() const { return m_sceneObject->path() + " (" + m_type->name + ")"; }

void Behaviour::setEnabled(bool e) {
    if (m_enabled == e)
        return;
    // Stored before the world is told, so takesPart already gives the new answer during that call.
    m_enabled = e;
    world().enabledChanged(*this);
}
bool Behaviour::takesPart() const { return m_enabled && sceneObject().activeWithParents(); }

SequenceId Behaviour::startSequence(Routine r) { return world().startSequence(*this, std::move(r)); }
void Behaviour::stopSequence(SequenceId c) { world().stopSequence(c); }
void Behaviour::stopSequences() { world().stopSequences(*this); }

// The interval of -1 stands for a call that doesn't repeat.
void Behaviour::callLater(const std::string& op, float delay) { world().callLater(*this, op, delay, -1); }
void Behaviour::callRepeating(const std::string& op, float delay, float interval) {
    world().callLater(*this, op, delay, interval);
}
// A null name means every pending call of this behaviour, not one operation.
void Behaviour::cancelCalls() { world().cancelCalls(*this, nullptr); }
void Behaviour::cancelCall(const std::string& op) { world().cancelCalls(*this, &op); }
bool Behaviour::anyCallPending() const { return world().isCallPending(*this, nullptr); }
bool Behaviour::isCallPending(const std::string& op) const { return world().isCallPending(*this, &op); }

void Behaviour::logInfo(std::string_view t) const { Log::info(t, sceneObject().path()); }
void Behaviour::logWarning(std::string_view t) const { Log::warning(t, sceneObject().path()); }
void Behaviour::logError(std::string_view t) const { Log::error(t, sceneObject().path()); }

// ---- Routine ------------------------------------------------------------------------------
Routine& Routine::operator=(Routine&& o) noexcept {
    // Without this test, self-assignment would destroy the coroutine and then lose its handle.
    if (this != &o) {
        if (m_handle)
            m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = nullptr;
    }
    return *this;
}
Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}


// The awaited routine becomes a sequence of its own on the same behaviour, and the parent notes
// its id as what it waits for. The owner must be set before a routine awaits another.
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    SequenceId c = owner->startSequence(std::move(child));
    wait = WaitKind::Child;
    this->child = c.id;
    return {this, c.id};
}

}  // namespace tx
