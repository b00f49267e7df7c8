/*
 * Holds the table of state behaviour types that assets may name, and builds configured instances
 * from it. registerType fills the table; create looks a type up, makes an instance and reads the
 * JSON fields into it through AssetFieldReader, which collects faults instead of stopping at the
 * first.
 */
#include "engine/animation/StateBehaviour.h"

#include <unordered_map>

#include "engine/core/Assets.h"

namespace tx {
namespace {
// A local static is built on first use, so registrations run by static initialisers in other
// source files work in whatever order they come.
std::unordered_map<const TypeInfo*, StateBehaviour::Factory>& factories() {
    static std::unordered_map<const TypeInfo*, StateBehaviour::Factory> f;
    return f;
}

/// Field values of a state behaviour come from an asset: assets may be named, scene objects
/// may not (the asset is shared by every animator, in every scene).
class AssetFieldReader final : public ReadContext {
public:
    std::vector<std::string>* faults;
    void error(const std::string& message) override {
        // Without a list to fill, faults are dropped silently.
        if (faults)
            faults->push_back(path() + ": " + message);
    }
    Object* resolve(const std::string& text, const TypeInfo&) override {
        error("a state behaviour cannot refer to the scene object '" + text + "'; set it from code on entering");
        return nullptr;
    }
    std::shared_ptr<Asset> loadAsset(const std::string& path, std::type_index kind) override {
        std::string why;
        auto a = Assets::load(path, kind, &why);
        if (!a)
            error("asset '" + path + "': " + why);
        return a;
    }
};
}  // namespace

StateBehaviour::StateBehaviour() : m_type(&tx::typeInfo<StateBehaviour>()) {}
StateBehaviour::~StateBehaviour() = default;

bool StateBehaviour::registerType(const TypeInfo& type, Factory factory) {
    factories()[&type] = factory;
    // The result exists so that the registering macro can run this call as the initialiser of a
    // static constant.
    return true;
}

bool StateBehaviour::isRegistered(const TypeInfo& type) {
    return factories().count(&type) > 0;
}

// Returns null only for an unregistered type; faulty fields still give an instance.
std::unique_ptr<StateBehaviour> StateBehaviour::create(const TypeInfo& type, const Json& fields,
                                                                     std::vector<std::string>* faults) {
    auto it = factories().find(&type);
    if (it == factories().end())
        return nullptr;
    std::unique_ptr<StateBehaviour> b = it->second();
    // The constructor can only set the base type, so the real one is put in here for typeInfo to
    // report.
    b->m_type = &type;
    AssetFieldReader reader;
    reader.faults = faults;
    for (auto& [key, value] : fields.items()) {
        // The key is on the path while its field is read, so a fault names the field it belongs
        // to.
        reader.push(key);
        if (const FieldInfo* f = type.findField(key))
            f->type->read(f->address(static_cast<Object*>(b.get())), value, reader);
        else
            reader.error("unknown field '" + key + "' of " + type.name);
        reader.pop();
    }
    return b;
}

}  // namespace tx
