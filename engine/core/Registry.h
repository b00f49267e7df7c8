#pragma once
// The registry of classes a scene may create, configure and call.
//
// Each class lists, in one `describe`, the fields a level designer may set and the operations a
// scene may call by name:
//
//     void Doorbeta::describe(Schema<Doorbeta>& s) {
//         s.field("door", &Doorbeta::door).field("rotationAngle", &Doorbeta::rotationAngle);
//         s.op("ToggleDoor", &Doorbeta::ToggleDoor);
//     }
//     TX_REGISTER(Doorbeta);
//
// The same entries serve scene loading, `Instantiate` (field by field copies), delayed calls
// and messages by name, event bindings in scene data and the `components` listing.
//
// Index: Value (operation arguments) - FieldType (how a field type reads, writes and copies)
// - TypeInfo - Schema - Event (bindings set in scene data).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"

namespace tx {

using Json = nlohmann::json;
class Component;
class SceneObject;
class TypeInfo;
class Asset;

// ---- Value: the argument of a named operation ---------------------------------------------
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;
enum class ValueKind { None, Bool, Int, Float, String, Object };
ValueKind kindOf(const Value& v);
const char* kindName(ValueKind k);
bool toBool(const Value& v);
int toInt(const Value& v);
float toFloat(const Value& v);
std::string toString(const Value& v);
/// Reads an argument from scene data: true/false, numbers (int when whole and written so),
/// strings, and "#id" object references resolved by `resolve`.
Value valueFromJson(const Json& j);

// ---- FieldType ------------------------------------------------------------------------
/// What a field reader needs from the scene being loaded. Implemented by the scene loader.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Reports a fault at the current JSON path.
    virtual void error(const std::string& message) = 0;
    /// "#id" (an object) or "#id/Type" (a component); nullptr (after reporting) if dangling.
    /// When `wanted` is a component type and the text names an object, its first component of
    /// that type is returned.
    virtual Object* resolve(const std::string& text, const TypeInfo& wanted) = 0;
    /// Loads an asset by its path under content/; nullptr (after reporting) if missing.
    virtual std::shared_ptr<Asset> loadAsset(const std::string& path, std::type_index kind) = 0;
    void push(const std::string& segment) { m_path.push_back(segment); }
    void pop() { m_path.pop_back(); }
    std::string path() const;

private:
    std::vector<std::string> m_path;
};

/// Maps originals to their copies while `Instantiate` copies fields.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    /// The copy of `original` if it is part of the copied tree, else `original` itself.
    virtual Object* remap(Object* original) = 0;
};

class FieldType {
public:
    virtual ~FieldType() = default;
    virtual std::string name() const = 0;
    virtual void read(void* field, const Json& j, ReadContext& ctx) const = 0;
    virtual Json write(const void* field) const = 0;
    virtual void copy(void* dst, const void* src, CopyContext& ctx) const = 0;
    /// True for an unset reference or asset; `validate` checks required fields with it.
    virtual bool empty(const void*) const { return false; }
};

template <class F, class = void>
struct Codec;  // specialised per field type in Codecs.h
template <class F>
const FieldType& fieldType();

// ---- TypeInfo ---------------------------------------------------------------------------
struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(void* owner)> address;
    bool required = false;
    std::string help;
    /// A string naming a scene of the build list (`Schema::sceneName`).
    bool sceneName = false;
};

struct OpInfo {
    std::string name;
    ValueKind parameter;  // None for an operation without an argument
    std::function<void(void* owner, const Value& arg)> call;
    /// What is wrong with a fixed argument set in scene data, or empty (`Schema::argCheck`).
    std::function<std::string(const Value& arg)> checkArg;
};

enum Hook : uint32_t {
    kHookUpdate = 1u << 0,
    kHookPhysicsUpdate = 1u << 1,
    kHookAfterUpdate = 1u << 2,
    kHookDrawGui = 1u << 3,
    kHookOwnMotion = 1u << 4,  // overrides ownMotion: applies root motion itself
    kHookImageEffect = 1u << 5,  // an image effect: overrides imageEffect
};

class TypeInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    bool isTransform = false;
    bool isBehaviour = false;
    uint32_t hooks = 0;
    /// Creates a component of this type; empty for abstract types and records.
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Object*)> isInstance;
    /// A configuration check of the class's own (`Schema::check`): the fault in words, or empty.
    std::function<std::string(const Object&)> check;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    /// One line for the designers' reference. A line that begins "On a trigger volume" also
    /// tells `validate` the object needs a collider set as a trigger.
    std::string help;
    /// Component types this one cannot work without on its own object (`Schema::needs`).
    std::vector<std::string> needs;

    const FieldInfo* findField(std::string_view name) const;
    const OpInfo* findOp(std::string_view name) const;
    /// This type or one it inherits from (see `Schema::inherit`).
    bool isA(const TypeInfo& other) const;
};

class Registry {
public:
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();
    /// Used by `typeInfo<T>()`; registers once.
    static TypeInfo& add(std::type_index type);
    static void addName(TypeInfo& info);
};

// ---- Schema -----------------------------------------------------------------------------
template <class T>
const TypeInfo& typeInfo();

template <class T>
class Schema {
public:
    explicit Schema(TypeInfo& info) : m_info(info) {}

    template <class F>
    Schema& field(std::string name, F T::*member, std::string help = {}) {
        m_info.fields.push_back({std::move(name), &fieldType<F>(),
                                 [member](void* owner) -> void* { return &(cast(owner)->*member); }, false,
                                 std::move(help)});
        return *this;
    }
    /// Marks the last field as one that a scene must set (`validate` reports it empty).
    Schema& required() {
        m_info.fields.back().required = true;
        return *this;
    }
    /// Marks the last field (a string) as the name of a scene of the build list: `validate`
    /// reports it empty or naming no scene there.
    Schema& sceneName() {
        m_info.fields.back().sceneName = true;
        return *this;
    }
    template <class R, class... A>
    Schema& op(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        addOp<A...>(std::move(name), fn);
        return *this;
    }
    /// A rule for the argument scene data gives the last operation (`validate` and loading
    /// report it at the binding): return the fault in words, or empty.
    Schema& argCheck(std::string (*fn)(const Value&)) {
        m_info.ops.back().checkArg = fn;
        return *this;
    }
    /// Keeps the fields and operations of registered base class B: `s.inherit<Collider>();`
    template <class B>
    Schema& inherit() {
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Object, B>);
        const TypeInfo& b = typeInfo<B>();
        m_info.base = &b;
        m_info.fields.insert(m_info.fields.begin(), b.fields.begin(), b.fields.end());
        m_info.ops.insert(m_info.ops.begin(), b.ops.begin(), b.ops.end());
        m_info.needs.insert(m_info.needs.begin(), b.needs.begin(), b.needs.end());
        return *this;
    }
    /// A check `validate` runs on every configured instance, for rules one field's `required`
    /// cannot say ("needed while another field is on"): return the fault in words, or empty.
    /// A fault that begins "field: " is reported at that field's place in the file.
    Schema& check(std::string (*fn)(const T&)) {
        m_info.check = [fn](const Object& o) { return fn(static_cast<const T&>(o)); };
        return *this;
    }
    /// A component this one cannot work without on the same object, by its registered name:
    /// `validate` names it when it is missing and `tethrix components` lists it.
    Schema& needs(std::string componentType) {
        m_info.needs.push_back(std::move(componentType));
        return *this;
    }
    Schema& help(std::string text) {
        m_info.help = std::move(text);
        return *this;
    }
    /// Registers the class under `name` instead of its C++ name, for a class whose name another
    /// registered class already has. Scene files, `components` and log lines use `name`.
    Schema& registerAs(std::string name) {
        m_info.name = std::move(name);
        return *this;
    }

    /// Pointer to T from the pointer the registry passes: an Object* for objects and
    /// components, the record itself for plain records.
    static T* cast(void* owner) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(static_cast<Object*>(owner));
        else
            return static_cast<T*>(owner);
    }

private:
    template <class R>
    void addOp(std::string name, R (T::*fn)()) {
        m_info.ops.push_back({std::move(name), ValueKind::None, [fn](void* o, const Value&) { (cast(o)->*fn)(); }});
    }
    template <class A, class R>
    void addOp(std::string name, R (T::*fn)(A)) {
        using P = std::decay_t<A>;
        ValueKind kind;
        if constexpr (std::is_same_v<P, bool>)
            kind = ValueKind::Bool;
        else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>)
            kind = ValueKind::Int;
        else if constexpr (std::is_floating_point_v<P>)
            kind = ValueKind::Float;
        else if constexpr (std::is_same_v<P, std::string>)
            kind = ValueKind::String;
        else
            kind = ValueKind::Object;
        m_info.ops.push_back({std::move(name), kind, [fn](void* o, const Value& v) {
                                  (cast(o)->*fn)(convertArg<P>(v));
                              }});
    }
    template <class P>
    static P convertArg(const Value& v);

    TypeInfo& m_info;
};

/// typeInfo<T>(): the registry entry of T, created (and T's `describe` run) on first use.
/// Defined in engine/scene/Component.h.

/// Makes T creatable by name from scene data. Put it in T's .cpp file.
#define TX_REGISTER(T) \
    static const ::tx::TypeInfo& tx_registered_##T [[maybe_unused]] = ::tx::typeInfo<T>()
#define TX_REGISTER_AS(T, ID) \
    static const ::tx::TypeInfo& tx_registered_##ID [[maybe_unused]] = ::tx::typeInfo<T>()

// ---- Event: bindings set in scene data; resolved and run in engine/scene/Event.cpp ----------
/// One call configured in scene data: a target, an operation name and an optional argument.
struct EventBinding {
    Ref<Object> target;
    std::string op;
    Value arg;
    const OpInfo* resolved = nullptr;  // found when the binding is read
    void* owner = nullptr;             // what `resolved` is called on (target or its component)
};

/// A list of bindings (from scene data) and listeners (added by code), invoked together.
class Event {
public:
    std::vector<EventBinding> bindings;

    void addListener(std::function<void(const Value&)> fn) { m_listeners.push_back(std::move(fn)); }
    void clearListeners() { m_listeners.clear(); }
    /// Calls every binding and listener. A binding whose operation takes an argument of the
    /// kind of `value` gets `value`; otherwise it gets its own fixed argument.
    void fire(const Value& value = {}) const;
    size_t size() const { return bindings.size() + m_listeners.size(); }

private:
    std::vector<std::function<void(const Value&)>> m_listeners;
};

/// Finds the operation `op` on `target` (a component, or an object whose own operations and
/// then components are searched). Sets `owner`/`resolved`; false if there is none.
bool bindOperation(EventBinding& b);

}  // namespace tx

#include "engine/core/Codecs.h"
