#pragma once
// A scene object: a name, a tag, a layer, an active flag and an ordered list of components,
// the first of which is always its Transform.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"

namespace tx {

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool hasTag(std::string_view tag) const { return m_tag == tag; }
    /// [Limit: 0..31]
    int layer() const { return m_layer; }
    void setLayer(int layer);
    /// Read by the navigation bake and the optimisers: this object does not move.
    bool isStatic() const { return m_static; }
    void setStatic(bool s) { m_static = s; }

    bool activeFlag() const { return m_activeFlag; }
    bool activeWithParents() const { return m_activeWithParents; }
    /// Activation runs `created`/`turnedOn` (or `turnedOff`) on the subtree at once; deactivating
    /// also ends the subtree's timed sequences.
    void setActive(bool active);

    Transform& transform() const { return *m_transform; }
    World& world() const { return *m_world; }
    /// "Root/Child/Name".
    std::string path() const;
    /// Survives single-scene loads (set by `World::keepAcrossLoads`).
    bool survivesLoad() const { return m_survivesLoad; }

    // ---- components
    template <class T>
    T* component() const;
    template <class T>
    std::vector<T*> components() const;
    /// Calls `fn(T&)` for each live component of type T, in order, without building a list:
    /// for per-frame walks. `fn` may add components (they are visited too).
    template <class T, class Fn>
    void forEachComponent(Fn&& fn) const;
    /// This object first, then its descendants depth first; inactive ones only if asked.
    template <class T>
    T* componentBelow(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> componentsBelow(bool includeInactive = false) const;
    template <class T>
    T* componentAbove() const;
    template <class T>
    T* attach() {
        return static_cast<T*>(attach(tx::typeInfo<T>()));
    }
    /// Adds a component of a registered type; nullptr (after a log line) for a type that
    /// cannot be created. A Transform kind replaces the object's transform.
    Component* attach(const TypeInfo& type);
    Component* component(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // ---- messages: operations by name on every behaviour that has one; none is not an error
    void deliver(std::string_view op, const Value& arg = {});
    /// To this object and all of its descendants.
    void broadcast(std::string_view op, const Value& arg = {});

    const TypeInfo& typeInfo() const override;
    static void describe(Schema<SceneObject>& s);

private:
    friend class World;
    friend class Transform;
    SceneObject(World& world, std::string name);
    void attachComponent(std::unique_ptr<Component> c, const TypeInfo& type);

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeFlag = true;
    bool m_activeWithParents = false;  // set when the world brings the object to life
    bool m_static = false;
    bool m_survivesLoad = false;
    bool m_destroying = false;
    bool m_alive = false;  // `created` has been sent (or will be, once active)
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

// ---- templates ------------------------------------------------------------------------------
template <class T>
T* SceneObject::component() const {
    for (const auto& c : m_components)
        if (!c->m_destroying)
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}
template <class T>
std::vector<T*> SceneObject::components() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (!c->m_destroying)
            if (T* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}
template <class T, class Fn>
void SceneObject::forEachComponent(Fn&& fn) const {
    for (size_t i = 0; i < m_components.size(); ++i)
        if (Component* c = m_components[i].get(); !c->m_destroying)
            if (T* t = dynamic_cast<T*>(c))
                fn(*t);
}
template <class T>
T* SceneObject::componentBelow(bool includeInactive) const {
    if (!includeInactive && !m_activeWithParents)
        return nullptr;
    if (T* t = component<T>())
        return t;
    for (Transform* child : m_transform->children())
        if (T* t = child->sceneObject().componentBelow<T>(includeInactive))
            return t;
    return nullptr;
}
template <class T>
std::vector<T*> SceneObject::componentsBelow(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeWithParents)
        return out;
    for (T* t : components<T>())
        out.push_back(t);
    for (Transform* child : m_transform->children())
        for (T* t : child->sceneObject().componentsBelow<T>(includeInactive))
            out.push_back(t);
    return out;
}
template <class T>
T* SceneObject::componentAbove() const {
    for (Transform* t = m_transform; t; t = t->parent())
        if (T* c = t->sceneObject().component<T>())
            return c;
    return nullptr;
}
template <class T>
T* Component::component() const {
    return m_sceneObject->component<T>();
}

}  // namespace tx
