/*
 * Carries out the state changes, component additions and message calls of a scene object.
 * Components sit in one ordered list with the transform at index 0, and `attach` tells the world
 * about a new component only once it is linked in. `deliver` and `broadcast` gather handles first
 * and run the receivers' operations afterwards, because those operations may add or destroy
 * components and objects.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace tx {

TX_REGISTER(SceneObject);

SceneObject::SceneObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}
SceneObject::~SceneObject() = default;

const TypeInfo& SceneObject::typeInfo() const { return tx::typeInfo<SceneObject>(); }

void SceneObject::describe(Schema<SceneObject>& s) {
    s.op("Active", &SceneObject::setActive);
    s.help("A scene object; its own operation is Active(bool): its active flag.");
}

// A layer out of range is dropped, not clamped: setLayer(32) on layer 5 leaves 5.
void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error(cat("layer ", layer, " is outside 0..31; kept ", m_layer), path());
        return;
    }
    m_layer = layer;
}

// Changes the object's own flag only; m_activeWithParents is not written here. Setting the same
// value again does nothing, so the world hears of real changes alone.
void SceneObject::setActive(bool active) {
    if (m_activeFlag == active || m_destroying)
        return;
    m_activeFlag = active;
    m_world->activationChanged(*this);
}

std::string SceneObject::path() const {
    std::string p = m_name;
    // The null test covers an object that has no transform attached yet; its path is its bare
    // name.
    for (Transform* t = m_transform ? m_transform->parent() : nullptr; t; t = t->parent())
        p = t->sceneObject().name() + "/" + p;
    return p;
}

// The first transform goes to the front whatever was added before it, because `attach` later
// replaces index 0 when the transform changes kind. The world is not told here.
void SceneObject::attachComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->m_sceneObject = this;
    c->m_type = &type;
    if (type.isTransform && !m_transform) {
        m_transform = static_cast<Transform*>(c.get());
        m_components.insert(m_components.begin(), std::move(c));
        return;
    }
    m_components.push_back(std::move(c));
}

Component* SceneObject::attach(const TypeInfo& type) {
    if (!type.create) {
        Log::error("cannot add a " + type.name + ": it is not a component that can be created", path());
        return nullptr;
    }
    if (type.isTransform) {
        if (&m_transform->typeInfo() == &type)
            return m_transform;
        // A special kind of transform (RectTransform) takes the place of the plain one.
        auto owned = type.create();
        auto* t = static_cast<Transform*>(owned.get());
        owned->m_sceneObject = this;
        owned->m_type = &type;
        Transform* old = m_transform;
        t->m_localPosition = old->m_localPosition;
        t->m_localRotation = old->m_localRotation;
        t->m_localScale = old->m_localScale;
        t->m_parent = old->m_parent;
        t->m_children = std::move(old->m_children);
        // Children and parent hold raw pointers to the old transform, so both sides are redirected
        // before it is freed. Replacing the entry in place keeps the position among the siblings.
        for (Transform* c : t->m_children)
            c->m_parent = t;
        if (t->m_parent)
            std::replace(t->m_parent->m_children.begin(), t->m_parent->m_children.end(), old, t);
        old->releaseHandle();
        m_components[0] = std::move(owned);  // frees the old transform
        m_transform = t;
        m_world->componentAdded(*t);
        return t;
    }
    auto owned = type.create();
    Component* c = owned.get();
    attachComponent(std::move(owned), type);
    m_world->componentAdded(*c);
    return c;
}

Component* SceneObject::component(const TypeInfo& type) const {
    for (const auto& c : m_components)
        if (!c->m_destroying && (type.isInstance ? type.isInstance(c.get()) : &c->typeInfo() == &type))
            return c.get();
    return nullptr;
}

void SceneObject::deliver(std::string_view op, const Value& arg) {
    if (!m_activeWithParents || m_destroying)
        return;
    // Index loop over handles: a receiver may add or destroy components.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : m_components)
        if (!c->m_destroying && c->typeInfo().isBehaviour && c->typeInfo().findOp(op))
            receivers.emplace_back(c.get());
    // A component destroyed by an earlier receiver is skipped through its handle, and one added
    // during delivery does not get this message.
    for (Ref<Component>& r : receivers)
        if (Component* c = r.get())
            if (const OpInfo* info = c->typeInfo().findOp(op))
                World::guard(c, info->name.c_str(), [&] { info->call(static_cast<Object*>(c), arg); });
}

void SceneObject::broadcast(std::string_view op, const Value& arg) {
    if (!m_activeWithParents || m_destroying)
        return;
    std::vector<Ref<SceneObject>> targets;
    std::vector<Transform*> stack{m_transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        targets.emplace_back(&t->sceneObject());
        // Children are pushed in reverse so that the first is popped first: for children A and B,
        // A and its whole subtree come before B.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    // `deliver` tests each object's own activity again, so inactive descendants receive nothing.
    for (Ref<SceneObject>& g : targets)
        if (SceneObject* o = g.get())
            o->deliver(op, arg);
}

}  // namespace tx
