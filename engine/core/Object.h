#pragma once
// The base of everything a scene holds (objects and components) and the weak handle `Ref<T>`
// through which all other code refers to them.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace tx {

class TypeInfo;

/// Thrown when code calls through a `Ref` whose target was destroyed or never assigned.
/// The engine catches it at the callback boundary, logs one line and skips the operation.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what, const void* ref = nullptr)
        : std::runtime_error(what), m_ref(ref) {}
    /// The `Ref` that was called through: lets the report name the field and say it once.
    const void* ref() const { return m_ref; }

private:
    const void* m_ref;
};

/// Readable name of a C++ type ("FP_Controller", "Vector3"), without namespaces.
std::string demangledName(const char* mangled);
template <class T>
const std::string& typeName() {
    static const std::string name = demangledName(typeid(T).name());
    return name;
}

class Object {
public:
    /// Shared between an object and every `Ref` to it; cleared when the object is destroyed.
    struct Handle {
        Object* object;
    };

    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::shared_ptr<Handle>& handle() const { return m_handle; }
    /// False once destruction has begun (end of frame, or an immediate destroy).
    bool alive() const { return m_handle->object != nullptr; }
    /// The registry entry of this object's class.
    virtual const TypeInfo& typeInfo() const = 0;
    /// A stable number for this object, unique within a run.
    uint64_t objectId() const { return m_id; }

protected:
    /// Empties every `Ref` to this object. Called once, when destruction begins.
    void releaseHandle() { m_handle->object = nullptr; }

private:
    std::shared_ptr<Handle> m_handle;
    uint64_t m_id;
};

/// A weak handle to an object or component. Reads as empty once the target is destroyed;
/// calling through an empty one throws `MissingReference`.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    // Qualified: a class may have a field of its own named `handle` (the UI stick does).
    Ref(T* target) : m_handle(target ? target->Object::handle() : nullptr) {}
    Ref(T& target) : m_handle(target.Object::handle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : m_handle(other.handle()) {}

    /// The target, or nullptr when empty. Do not keep the pointer past the current callback.
    T* get() const { return m_handle && m_handle->object ? static_cast<T*>(m_handle->object) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { m_handle.reset(); }

    const std::shared_ptr<Object::Handle>& handle() const { return m_handle; }
    /// Builds a Ref from a handle whose object is known to be a T.
    static Ref fromHandle(std::shared_ptr<Object::Handle> h) {
        Ref r;
        r.m_handle = std::move(h);
        return r;
    }

private:
    T& deref() const {
        T* p = get();
        if (!p)
            throw MissingReference(m_handle ? "the " + typeName<T>() + " it refers to has been destroyed"
                                            : "a reference to a " + typeName<T>() + " is not assigned",
                                   this);
        return *p;
    }

    std::shared_ptr<Object::Handle> m_handle;
};

}  // namespace tx
