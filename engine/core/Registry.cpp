/*
 * Stores the type descriptions that let scene data create, configure and call classes by name, and
 * converts between JSON, Values and C++ fields. Registration first obtains an entry by C++ type,
 * then publishes it under its name; both lookups share one process-wide state. Record reading,
 * writing and copying walk the same field list, each field supplying its address and a FieldType
 * that does the conversion. Readers report faults through the ReadContext and leave the
 * destination as it was, so one bad value does not stop the rest from loading.
 */
#include "engine/core/Registry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace tx {
namespace {
struct RegistryState {
    // Owns the entries. Each TypeInfo sits behind a unique_ptr so its address survives rehashing;
    // byName, base pointers and the comparison in isA depend on that.
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::map<std::string, TypeInfo*, std::less<>> byName;
};
RegistryState& state() {
    // Built on first use, because TX_REGISTER runs during static initialisation of other source
    // files, whose order relative to this one is unspecified.
    static RegistryState s;
    return s;
}
}  // namespace

// ---- Value ------------------------------------------------------------------------------
ValueKind kindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* kindName(ValueKind k) {
    switch (k) {
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Object: return "object";
    }
    return "?";
}
bool toBool(const Value& v) {
    switch (kindOf(v)) {
        case ValueKind::Bool: return std::get<bool>(v);
        case ValueKind::Int: return std::get<int>(v) != 0;
        case ValueKind::Float: return std::get<float>(v) != 0;
        // Just the exact text "true" counts; "True" and "1" give false.
        case ValueKind::String: return std::get<std::string>(v) == "true";
        case ValueKind::Object: return static_cast<bool>(std::get<Ref<Object>>(v));
        default: return false;
    }
}
int toInt(const Value& v) {
    switch (kindOf(v)) {
        case ValueKind::Bool: return std::get<bool>(v) ? 1 : 0;
        case ValueKind::Int: return std::get<int>(v);
        case ValueKind::Float: return static_cast<int>(std::get<float>(v));
        // Parses a leading number, so "12abc" gives 12 and text without one gives 0.
        case ValueKind::String: return std::atoi(std::get<std::string>(v).c_str());
        default: return 0;
    }
}
float toFloat(const Value& v) {
    switch (kindOf(v)) {
        case ValueKind::Bool: return std::get<bool>(v) ? 1.0f : 0.0f;
        case ValueKind::Int: return static_cast<float>(std::get<int>(v));
        case ValueKind::Float: return std::get<float>(v);
        case ValueKind::String: return static_cast<float>(std::atof(std::get<std::string>(v).c_str()));
        default: return 0;
    }
}
std::string toString(const Value& v) {
    switch (kindOf(v)) {
        case ValueKind::Bool: return std::get<bool>(v) ? "true" : "false";
        case ValueKind::Int: return std::to_string(std::get<int>(v));
        case ValueKind::Float: return cat(std::get<float>(v));
        case ValueKind::String: return std::get<std::string>(v);
        default: return "";
    }
}
Value valueFromJson(const Json& j) {
    if (j.is_boolean())
        return j.get<bool>();
    // The unsigned test is needed because a huge unsigned value can wrap when read as int64_t:
    // 18446744073709551615 would become -1 and pass the range check. Whole numbers outside int
    // range, such as 3000000000, fall through to float, as does 3.0, which JSON stores as a
    // floating-point number. Null, lists, objects and numbers too large for float end as an empty
    // Value.
    if (j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX &&
        !(j.is_number_unsigned() && j.get<uint64_t>() > INT32_MAX))
        return static_cast<int>(j.get<int64_t>());
    if (float f; detail::toFloat(j, f))
        return f;
    if (j.is_string())
        return j.get<std::string>();
    return {};
}

std::string ReadContext::path() const {
    std::string p;
    // Segments pushed by nested readers join outermost first, as in "/door/0"; with none pushed
    // the path is "/".
    for (const std::string& s : m_path)
        p += "/" + s;
    return p.empty() ? "/" : p;
}

// ---- TypeInfo / Registry -------------------------------------------------------------------
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    // The first match wins. Schema::inherit inserts the base's fields at the front, so they are
    // searched before the class's own.
    for (const FieldInfo& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}
const OpInfo* TypeInfo::findOp(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n)
            return &o;
    return nullptr;
}
bool TypeInfo::isA(const TypeInfo& other) const {
    // Starts at this type itself, so a type is also its own kind. Comparing addresses is enough
    // since each type has one entry.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

TypeInfo& Registry::add(std::type_index type) {
    // A repeated call for the same type returns the existing entry with its contents intact.
    auto& slot = state().byType[type];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->type = type;
    }
    return *slot;
}
// The name must be final by now, since it is copied as the key. A second type with the same name
// replaces the first here, though both stay reachable by type.
void Registry::addName(TypeInfo& info) { state().byName[info.name] = &info; }
const TypeInfo* Registry::find(std::string_view name) {
    auto& m = state().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}
const TypeInfo* Registry::find(std::type_index type) {
    auto& m = state().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second.get();
}
std::vector<const TypeInfo*> Registry::all() {
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the result is sorted by name; entries that were never named are
    // absent.
    for (auto& [name, info] : state().byName)
        out.push_back(info);
    return out;
}

// ---- codecs -----------------------------------------------------------------------------------
namespace detail {
std::string jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "\"" + clipped(j.get_ref<const std::string&>()) + "\"";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        // Numbers appear in messages as written out by the JSON library, while lists and objects
        // above are only named to keep messages short.
        default: return j.dump();
    }
}
// Out-of-range numbers are faults: converting them would be undefined behaviour.
bool toFloat(const Json& j, float& out) {
    if (!j.is_number())
        return false;
    double d = j.get<double>();
    // Written as a negated <= so that NaN, for which every comparison is false, is rejected along
    // with values such as 1e39.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}
void readNumber(float& out, const Json& j, ReadContext& ctx) {
    if (!toFloat(j, out))
        ctx.error((j.is_number() ? "number out of range: " : "expected a number, got ") + jsonKind(j));
}
void readInt(int& out, const Json& j, ReadContext& ctx) {
    // Works in double so that 3.0 is accepted as 3 while 2.5 is refused, and so the range can be
    // tested before narrowing to int. On a fault, out keeps its earlier value.
    double d = j.is_number() ? j.get<double>() : 0.5;
    if (j.is_number_integer() && !j.is_number_unsigned())
        d = static_cast<double>(j.get<int64_t>());
    else if (j.is_number_unsigned())
        d = static_cast<double>(j.get<uint64_t>());
    if (!j.is_number() || d != std::floor(d))
        ctx.error("expected a whole number, got " + jsonKind(j));
    else if (d < INT32_MIN || d > INT32_MAX)
        ctx.error("whole number out of range: " + jsonKind(j));
    else
        out = static_cast<int>(d);
}
bool readFloats(const Json& j, float* out, int n, ReadContext& ctx, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.error(std::string("expected ") + what + ", got " + jsonKind(j));
        return false;
    }
    // Collected here first so that a fault in a later element leaves out untouched. The size
    // limits n to 4.
    float values[4];
    for (int i = 0; i < n; ++i)
        if (!toFloat(j[i], values[i])) {
            ctx.error(std::string(j[i].is_number() ? "number out of range in " : "expected ") + what +
                      (j[i].is_number() ? ": " : " of numbers, got ") + jsonKind(j[i]));
            return false;
        }
    std::copy(values, values + n, out);
    return true;
}
void readRecord(void* record, const TypeInfo& info, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected an object with the fields of " + info.name + ", got " + jsonKind(j));
        return;
    }
    for (auto& [key, value] : j.items()) {
        // Pushed before the lookup so that faults in this field, or in anything nested in it,
        // carry its path; the pop must match it. Fields missing from the JSON keep the values they
        // had.
        ctx.push(key);
        if (const FieldInfo* f = info.findField(key))
            f->type->read(f->address(record), value, ctx);
        else
            ctx.error("unknown field '" + clipped(key) + "' of " + info.name);
        ctx.pop();
    }
}
Json writeRecord(const void* record, const TypeInfo& info) {
    Json o = Json::object();
    for (const FieldInfo& f : info.fields)
        o[f.name] = f.type->write(f.address(const_cast<void*>(record)));
    return o;
}
void copyRecord(void* d, const void* s, const TypeInfo& info, CopyContext& ctx) {
    // Both pointers must refer to records of the type info describes. The context lets a field's
    // codec redirect references to copied objects.
    for (const FieldInfo& f : info.fields)
        f.type->copy(f.address(d), f.address(const_cast<void*>(s)), ctx);
}
}  // namespace detail

void Codec<Color>::read(Color& v, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is checked separately because sscanf ignores trailing text and lets %02x
        // match a single digit. With seven characters alpha stays 255: "#ff8000" gives red 1,
        // green 128/255 (about 0.5), blue 0 and alpha 1.
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        ok = ok && (s.size() == 7 ? std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3
                                  : std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) {
            ctx.error("expected a colour \"#rrggbb\", got " + detail::jsonKind(j));
            return;
        }
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    // Three numbers mean an opaque colour. Components in a list are taken as given, without
    // scaling or clamping to 0..1.
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (detail::readFloats(j, f, 3, ctx, "[r, g, b]"))
            v = {f[0], f[1], f[2], 1};
        return;
    }
    // Anything else lands here too, so a wrong length or a non-list is reported by readFloats as a
    // missing [r, g, b, a].
    float f[4];
    if (detail::readFloats(j, f, 4, ctx, "[r, g, b, a]"))
        v = {f[0], f[1], f[2], f[3]};
}

}  // namespace tx
