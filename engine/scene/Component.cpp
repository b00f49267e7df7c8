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
bool Component::compareTag(std::string_view t) const { return m_sceneObject->compareTag(t); }
std::string Component::describePath() const { return m_sceneObject->path() + " (" + m_type->name + ")"; }

void Behaviour::setEnabled(bool e) {
    if (m_enabled == e)
        return;
    m_enabled = e;
    world().enabledChanged(*this);
}
bool Behaviour::isActiveAndEnabled() const { return m_enabled && sceneObject().activeInHierarchy(); }

Coroutine Behaviour::startCoroutine(Routine r) { return world().startCoroutine(*this, std::move(r)); }
void Behaviour::stopCoroutine(Coroutine c) { world().stopCoroutine(c); }
void Behaviour::stopAllCoroutines() { world().stopCoroutines(*this); }

void Behaviour::invoke(const std::string& op, float delay) { world().invoke(*this, op, delay, -1); }
void Behaviour::invokeRepeating(const std::string& op, float delay, float interval) {
    world().invoke(*this, op, delay, interval);
}
void Behaviour::cancelInvoke() { world().cancelInvokes(*this, nullptr); }
void Behaviour::cancelInvoke(const std::string& op) { world().cancelInvokes(*this, &op); }
bool Behaviour::isInvoking() const { return world().isInvoking(*this, nullptr); }
bool Behaviour::isInvoking(const std::string& op) const { return world().isInvoking(*this, &op); }

void Behaviour::logInfo(std::string_view t) const { Log::info(t, sceneObject().path()); }
void Behaviour::logWarning(std::string_view t) const { Log::warning(t, sceneObject().path()); }
void Behaviour::logError(std::string_view t) const { Log::error(t, sceneObject().path()); }

// ---- Routine ------------------------------------------------------------------------------
Routine& Routine::operator=(Routine&& o) noexcept {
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


Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    Coroutine c = owner->startCoroutine(std::move(child));
    wait = WaitKind::Child;
    this->child = c.id;
    return {this, c.id};
}

}  // namespace tx
