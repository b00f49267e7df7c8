/*
 * Each supported type supplies static `name`, `read`, `write` and `copy` functions in its
 * `Codec<F>`, and `FieldTypeOf<F>` puts them behind one virtual interface over untyped pointers,
 * so a caller can handle a field without knowing its C++ type. Lists call the element codec for
 * each entry and records go through their `TypeInfo`, so nested values follow the same path.
 * Readers report faults to the `ReadContext` and carry on. References are looked up through the
 * context both when read and when copied, while plain values are simply assigned.
 * `Schema<T>::convertArg` at the end turns a `Value` into the parameter type of an operation.
 */
#pragma once
// How each kind of configured field reads from scene data, prints and copies. Included by
// Registry.h; add a `Codec<F>` specialisation next to a new value type to make it configurable.
#include <array>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Files.h"

namespace tx {

/// Names for the values 0, 1, 2 ... of an enum used as a configured field:
///     TX_ENUM_NAMES(Hands, "Right", "Left", "Booth");
template <class E>
struct EnumNames;
// The position in the list is the enum's value, so the names must follow the enumerators in order,
// starting at 0 without gaps. In the example above, "Left" stands at index 1 and is read as
// `static_cast<Hands>(1)`.
#define TX_ENUM_NAMES(E, ...)                                                         \
    template <>                                                                       \
    struct tx::EnumNames<E> {                                                         \
        static constexpr std::string_view names[] = {__VA_ARGS__};                    \
    }

namespace detail {
std::string jsonKind(const Json& j);
// `out` must have room for `n` floats. The codecs below pass a local array and assign the field
// only when this returns true.
bool readFloats(const Json& j, float* out, int n, ReadContext& ctx, const char* what);
void readNumber(float& out, const Json& j, ReadContext& ctx);
void readInt(int& out, const Json& j, ReadContext& ctx);
/// A JSON number as a float; false if it is not a number or lies outside the float range.
bool toFloat(const Json& j, float& out);
/// The asset's path under content/, or null for none.
Json assetPathJson(const Asset* asset);
}  // namespace detail

// The casts from `void*` are unchecked, so the pointers passed in must address a real `F`, the
// same type this object was made for.
template <class F>
struct FieldTypeOf final : FieldType {
    std::string name() const override { return Codec<F>::name(); }
    void read(void* f, const Json& j, ReadContext& ctx) const override { Codec<F>::read(*static_cast<F*>(f), j, ctx); }
    Json write(const void* f) const override { return Codec<F>::write(*static_cast<const F*>(f)); }
    void copy(void* d, const void* s, CopyContext& ctx) const override {
        Codec<F>::copy(*static_cast<F*>(d), *static_cast<const F*>(s), ctx);
    }
    // `empty` is optional in a codec: the `requires` test finds out at compile time whether
    // `Codec<F>` has one. A type without it, such as `int` or a list, never counts as empty, not
    // even when it is 0 or has no entries.
    bool empty(const void* f) const override {
        if constexpr (requires(const F& v) { Codec<F>::empty(v); })
            return Codec<F>::empty(*static_cast<const F*>(f));
        else
            return false;
    }
};
// One shared object per type, built on first use and kept until the program ends, so callers may
// hold on to the reference. It has no state of its own; all the work is in the static codec
// functions.
template <class F>
const FieldType& fieldType() {
    static const FieldTypeOf<F> t;
    return t;
}

/// Plain values copy by assignment.
template <class F>
struct PlainCopy {
    static void copy(F& d, const F& s, CopyContext&) { d = s; }
};

template <>
struct Codec<bool> : PlainCopy<bool> {
    static std::string name() { return "bool"; }
    // A value of the wrong kind is reported and leaves `v` as it was, so a default set beforehand
    // survives a bad entry. The string and enum readers do the same.
    static void read(bool& v, const Json& j, ReadContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else
            ctx.error("expected true or false, got " + detail::jsonKind(j));
    }
    static Json write(bool v) { return v; }
};
template <>
struct Codec<int> : PlainCopy<int> {
    static std::string name() { return "int"; }
    static void read(int& v, const Json& j, ReadContext& ctx) { detail::readInt(v, j, ctx); }
    static Json write(int v) { return v; }
};
template <>
struct Codec<float> : PlainCopy<float> {
    static std::string name() { return "float"; }
    static void read(float& v, const Json& j, ReadContext& ctx) { detail::readNumber(v, j, ctx); }
    static Json write(float v) { return v; }
};
template <>
struct Codec<std::string> : PlainCopy<std::string> {
    static std::string name() { return "string"; }
    static void read(std::string& v, const Json& j, ReadContext& ctx) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            ctx.error("expected a string, got " + detail::jsonKind(j));
    }
    static Json write(const std::string& v) { return v; }
};
template <>
struct Codec<Vector2> : PlainCopy<Vector2> {
    static std::string name() { return "Vector2"; }
    // The numbers go into a local array first, so a list that is refused cannot leave the vector
    // half changed. The larger vectors, rotations and rectangles below work the same way.
    static void read(Vector2& v, const Json& j, ReadContext& ctx) {
        float f[2];
        if (detail::readFloats(j, f, 2, ctx, "[x, y]"))
            v = {f[0], f[1]};
    }
    static Json write(Vector2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> : PlainCopy<Vector3> {
    static std::string name() { return "Vector3"; }
    static void read(Vector3& v, const Json& j, ReadContext& ctx) {
        float f[3];
        if (detail::readFloats(j, f, 3, ctx, "[x, y, z]"))
            v = {f[0], f[1], f[2]};
    }
    static Json write(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vector4> : PlainCopy<Vector4> {
    static std::string name() { return "Vector4"; }
    static void read(Vector4& v, const Json& j, ReadContext& ctx) {
        float f[4];
        if (detail::readFloats(j, f, 4, ctx, "[x, y, z, w]"))
            v = {f[0], f[1], f[2], f[3]};
    }
    static Json write(Vector4 v) { return Json::array({v.x, v.y, v.z, v.w}); }
};
/// Rotations are written as Euler angles [pitch, yaw, roll] in degrees.
template <>
struct Codec<Quaternion> : PlainCopy<Quaternion> {
    static std::string name() { return "Quaternion (euler degrees)"; }
    static void read(Quaternion& v, const Json& j, ReadContext& ctx) {
        float f[3];
        if (detail::readFloats(j, f, 3, ctx, "[pitch, yaw, roll]"))
            v = Quaternion::fromEuler(f[0], f[1], f[2]);
    }
    // The angles are worked out from the quaternion, so they may differ from the ones in the scene
    // data: several triples can describe the same rotation.
    static Json write(Quaternion q) {
        Vector3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};
/// Rectangles are [x, y, width, height].
template <>
struct Codec<Rect> : PlainCopy<Rect> {
    static std::string name() { return "rect [x, y, width, height]"; }
    static void read(Rect& r, const Json& j, ReadContext& ctx) {
        float f[4];
        if (detail::readFloats(j, f, 4, ctx, "rect [x, y, width, height]"))
            r = {f[0], f[1], f[2], f[3]};
    }
    static Json write(Rect r) { return Json::array({r.x, r.y, r.width, r.height}); }
};
/// Colours are [r, g, b] or [r, g, b, a] in [0, 1], or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> : PlainCopy<Color> {
    static std::string name() { return "Color"; }
    static void read(Color& v, const Json& j, ReadContext& ctx);
    // Alpha is written too, so a colour given as three numbers or as a hex string comes back as a
    // list of four.
    static Json write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Chosen for any enum type; the enum also needs its `EnumNames`, or using the codec fails to
// compile.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    // Builds the text the error messages show as the allowed values, for example
    // "enum(Right|Left|Booth)".
    static std::string name() {
        std::string s = "enum(";
        for (size_t i = 0; i < std::size(EnumNames<E>::names); ++i)
            s += (i ? "|" : "") + std::string(EnumNames<E>::names[i]);
        return s + ")";
    }
    // Accepts a name, matched exactly and with regard to case, or the integer value itself. With
    // three names, 0 to 2 are accepted and 3 or -1 is reported. A number with a decimal point,
    // such as 1.0, is not an integer in JSON terms and ends in the last branch.
    static void read(E& v, const Json& j, ReadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        if (j.is_string()) {
            for (size_t i = 0; i < std::size(names); ++i)
                if (names[i] == j.get<std::string>()) {
                    v = static_cast<E>(i);
                    return;
                }
            // The text comes from the scene data and may be of any length, so it is clipped before
            // it goes into the message.
            ctx.error("unknown value \"" + clipped(j.get_ref<const std::string&>()) + "\"; expected one of " + name());
        } else if (j.is_number_integer()) {
            if (j.get<int64_t>() >= 0 && j.get<int64_t>() < static_cast<int64_t>(std::size(names)))
                v = static_cast<E>(j.get<int64_t>());
            else
                ctx.error("value " + j.dump() + " is out of range; expected one of " + name());
        } else {
            ctx.error("expected one of " + name() + ", got " + detail::jsonKind(j));
        }
    }
    // A value beyond the list of names is written as its number, which keeps it visible in the
    // output. A negative value becomes a huge `size_t` and takes that branch as well.
    static Json write(E v) {
        size_t i = static_cast<size_t>(v);
        return i < std::size(EnumNames<E>::names) ? Json(std::string(EnumNames<E>::names[i])) : Json(int(i));
    }
};

/// References are "#id" (an object) or "#id/Type" (a component); null leaves them empty.
template <class T>
struct Codec<Ref<T>> {
    static std::string name() { return "ref " + typeName<T>(); }
    // Null empties the reference on purpose, and so does a string that does not resolve. Any other
    // kind of JSON is an error that leaves the old target in place.
    static void read(Ref<T>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.error("expected a reference \"#id\", got " + detail::jsonKind(j));
            return;
        }
        // The wanted type goes along because `fromHandle` checks nothing: `Ref::get` later does a
        // `static_cast` to `T`, so `resolve` must return only objects that really are a `T`, or
        // null.
        Object* o = ctx.resolve(j.get<std::string>(), typeInfo<T>());
        v = o ? Ref<T>::fromHandle(o->handle()) : Ref<T>();
    }
    // A reference whose target has been destroyed tests as false here, so it is written as null
    // and the dead object is not touched.
    static Json write(const Ref<T>& v) { return v ? Json("#" + std::to_string(v->objectId())) : Json(nullptr); }
    // The context decides which object the copy points to, so this cannot be a plain assignment.
    // An empty source passes null to `remap`, and a null result leaves the copy empty. As in
    // `read`, the object returned must be a `T`.
    static void copy(Ref<T>& d, const Ref<T>& s, CopyContext& ctx) {
        Object* o = ctx.remap(s.get());
        d = o ? Ref<T>::fromHandle(o->handle()) : Ref<T>();
    }
    // Also true once the target has been destroyed, not just when nothing was ever assigned.
    static bool empty(const Ref<T>& v) { return !v; }
};

/// Assets are paths under content/ and load once.
template <class A>
struct Codec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static std::string name() { return "asset " + typeName<A>(); }
    static void read(std::shared_ptr<A>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            ctx.error("expected an asset path, got " + detail::jsonKind(j));
            return;
        }
        // The cast gives an empty pointer if nothing was loaded or if the asset is of another
        // class, so a failed load replaces the earlier asset instead of keeping it.
        v = std::dynamic_pointer_cast<A>(ctx.loadAsset(j.get<std::string>(), typeid(A)));
    }
    static Json write(const std::shared_ptr<A>& v) { return v ? Json(v->path()) : Json(nullptr); }
    // Both fields then share the same asset; its contents are not duplicated.
    static void copy(std::shared_ptr<A>& d, const std::shared_ptr<A>& s, CopyContext&) { d = s; }
    static bool empty(const std::shared_ptr<A>& v) { return !v; }
};

template <class F>
struct Codec<std::vector<F>> {
    static std::string name() { return "list of " + Codec<F>::name(); }
    // Anything but a list is reported and leaves the old entries alone. One bad entry does not
    // stop the rest: it keeps its default value and the following ones are still read.
    static void read(std::vector<F>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list, got " + detail::jsonKind(j));
            return;
        }
        // Clearing before resizing gives freshly constructed entries. With `resize` alone, old
        // values would show through wherever an entry fails to read.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Puts the entry's index on the context's path while it is read. Each `push` needs its
            // `pop`, or later entries would be read under the wrong path.
            ctx.push(std::to_string(i));
            Codec<F>::read(v[i], j[i], ctx);
            ctx.pop();
        }
    }
    static Json write(const std::vector<F>& v) {
        Json a = Json::array();
        for (const F& e : v)
            a.push_back(Codec<F>::write(e));
        return a;
    }
    // Copies entry by entry through the codec, so references inside a list are remapped too, which
    // assigning the vector would not do. `d` and `s` must be different lists, since `d` is cleared
    // first.
    static void copy(std::vector<F>& d, const std::vector<F>& s, CopyContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            Codec<F>::copy(d[i], s[i], ctx);
    }
};

/// Lists of flags: std::vector<bool> packs its bits, so it cannot share the list reader above.
template <>
struct Codec<std::vector<bool>> : PlainCopy<std::vector<bool>> {
    static std::string name() { return "list of bool"; }
    static void read(std::vector<bool>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list, got " + detail::jsonKind(j));
            return;
        }
        v.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.push(std::to_string(i));
            // `v[i]` yields a proxy object that cannot bind to the `bool&` the reader takes, hence
            // the local. It starts as false, so an entry that is not a boolean ends up false.
            bool b = false;
            Codec<bool>::read(b, j[i], ctx);
            v[i] = b;
            ctx.pop();
        }
    }
    static Json write(const std::vector<bool>& v) {
        Json a = Json::array();
        for (bool b : v)
            a.push_back(b);
        return a;
    }
};

/// Plain records: structs with their own `describe`, written as JSON objects.
template <class R>
concept Record = !std::is_base_of_v<Object, R> && requires(Schema<R>& s) { R::describe(s); };

namespace detail {
// These work on untyped memory with the `TypeInfo` as the only guide to its layout, so `info` must
// describe the very type `record` points to. The codec below guarantees this by passing
// `typeInfo<R>()` with an `R`.
void readRecord(void* record, const TypeInfo& info, const Json& j, ReadContext& ctx);
Json writeRecord(const void* record, const TypeInfo& info);
void copyRecord(void* d, const void* s, const TypeInfo& info, CopyContext& ctx);
}  // namespace detail

// Chosen for types that satisfy `Record`. Classes derived from `Object` are kept out by that
// concept, so they can be configured by reference but not embedded as values.
template <Record R>
struct Codec<R> {
    static std::string name() { return typeName<R>(); }
    static void read(R& v, const Json& j, ReadContext& ctx) { detail::readRecord(&v, typeInfo<R>(), j, ctx); }
    static Json write(const R& v) { return detail::writeRecord(&v, typeInfo<R>()); }
    static void copy(R& d, const R& s, CopyContext& ctx) { detail::copyRecord(&d, &s, typeInfo<R>(), ctx); }
};

/// Events: a list of {"target": "#id" or "#id/Type", "op": "Name", "arg": value}.
template <>
struct Codec<Event> {
    static std::string name() { return "event"; }
    static void read(Event& v, const Json& j, ReadContext& ctx);
    static Json write(const Event& v);
    static void copy(Event& d, const Event& s, CopyContext& ctx);
};

// Picks the conversion from the parameter type at compile time. `bool` has to come before the
// integral branch, because it counts as an integral type and would otherwise be converted through
// `toInt`.
template <class T>
template <class P>
P Schema<T>::convertArg(const Value& v) {
    if constexpr (std::is_same_v<P, bool>)
        return toBool(v);
    else if constexpr (std::is_enum_v<P>)
        return static_cast<P>(toInt(v));
    else if constexpr (std::is_integral_v<P>)
        return static_cast<P>(toInt(v));
    else if constexpr (std::is_floating_point_v<P>)
        return static_cast<P>(toFloat(v));
    else if constexpr (std::is_same_v<P, std::string>)
        return toString(v);
    else if constexpr (requires { typename P::element_type; }) {  // Ref<U>
        using U = std::remove_pointer_t<decltype(std::declval<P>().get())>;
        // `get_if` gives null when the value holds something other than a reference. That case, an
        // empty reference and a target of another class all lead to an empty `Ref`, so the
        // operation finds out only when it uses the argument.
        const Ref<Object>* r = std::get_if<Ref<Object>>(&v);
        if (!r || !*r)
            return P();
        return P(dynamic_cast<U*>(r->get()));
    } else {
        // Depends on `P`, so it fires only when an operation with an unsupported parameter type is
        // registered or called, not whenever this header is included.
        static_assert(std::is_pointer_v<P>, "unsupported operation argument type");
        using U = std::remove_pointer_t<P>;
        // As for `Ref`, a value of the wrong kind or class becomes null, so an operation that
        // takes a pointer must be ready for null.
        const Ref<Object>* r = std::get_if<Ref<Object>>(&v);
        return r ? dynamic_cast<U*>(r->get()) : nullptr;
    }
}

}  // namespace tx
