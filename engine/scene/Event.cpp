// Event bindings resolve against scene objects and run their calls under the world's guard,
// so they live above the registry that declares them.
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace tx {

// Finds the operation named by the binding on its target, or failing that on the target's
// components. Both results are cleared first, so a failed attempt can't leave an operation that
// belongs to an earlier target.
bool bindOperation(EventBinding& b) {
    b.resolved = nullptr;
    b.owner = nullptr;
    Object* target = b.target.get();
    if (!target)
        return false;
    // The target's own operations win over those of its components.
    if (const OpInfo* op = target->typeInfo().findOp(b.op)) {
        b.resolved = op;
        b.owner = target;
        return true;
    }
    if (auto* go = dynamic_cast<SceneObject*>(target))
        for (const auto& c : go->components())
            if (const OpInfo* op = c->typeInfo().findOp(b.op)) {
                // The first component that has the name wins, so component order decides when two
                // offer the same operation.
                b.resolved = op;
                b.owner = static_cast<Object*>(c.get());
                // The binding now points at the component itself, because fire passes the target
                // straight to the operation, which expects the type that declared it.
                b.target = Ref<Object>(c.get());
                return true;
            }
    return false;
}

// Runs the bindings in list order and then the listeners, each under its own guard. A binding
// whose operation takes a number uses a fired number, but falls back to its fixed argument when
// text is fired.
void Event::fire(const Value& value) const {
    for (const EventBinding& b : bindings) {
        Object* target = b.target.get();
        // The target is looked up on each firing, and a binding that can't run is skipped without
        // stopping the others.
        if (!target || !b.resolved) {
            Log::warning("an event binding to '" + clipped(b.op) + "' has no target; skipped");
            continue;
        }
        // Null when the target is a scene object, so the guard then gets no component to name.
        Component* who = dynamic_cast<Component*>(target);
        // Dynamic value when the operation takes one of its kind, else the fixed argument.
        const Value& arg =
            b.resolved->parameter != ValueKind::None && kindOf(value) == b.resolved->parameter ? value : b.arg;
        const OpInfo* op = b.resolved;
        World::guard(who, b.op.c_str(), [&] { op->call(target, arg); });
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = m_listeners;
    for (auto& fn : listeners)
        World::guard(nullptr, "event listener", [&] { fn(value); });
}

// Anything but a list leaves the old bindings in place. In a list, a malformed entry is dropped,
// while one with an unknown target, operation or argument is reported and still added.
void Codec<Event>::read(Event& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.error("expected a list of {\"target\", \"op\", \"arg\"}, got " + detail::jsonKind(j));
        return;
    }
    v.bindings.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        // Each push needs a matching pop, also ahead of the continue below, or later errors would
        // be reported under the wrong place.
        ctx.push(std::to_string(i));
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("op") || !e["target"].is_string() ||
            !e["op"].is_string()) {
            ctx.error("expected {\"target\": \"#id\", \"op\": \"Name\"}, got " + detail::jsonKind(e));
            ctx.pop();
            continue;
        }
        EventBinding b;
        b.op = e["op"].get<std::string>();
        ctx.push("target");
        Object* target = ctx.resolve(e["target"].get<std::string>(), typeInfo<Object>());
        ctx.pop();
        if (target) {
            b.target = Ref<Object>(target);
            if (!bindOperation(b)) {
                ctx.push("op");
                // Gathers names from the same places bindOperation searches, so a suggestion is
                // one that would have bound.
                std::vector<std::string> names;
                for (const OpInfo& op : target->typeInfo().ops)
                    names.push_back(op.name);
                if (auto* o = dynamic_cast<SceneObject*>(target))
                    for (const auto& c : o->components())
                        for (const OpInfo& op : c->typeInfo().ops)
                            names.push_back(op.name);
                ctx.error("unknown operation '" + clipped(b.op) + "' on " + target->typeInfo().name +
                          didYouMean(b.op, names));
                ctx.pop();
            }
        }
        if (e.contains("arg")) {
            const Json& a = e["arg"];
            // Text starting with '#' is an object reference: "#door" is resolved, while "door"
            // stays a plain value. A reference that fails to resolve leaves the argument at its
            // default.
            if (a.is_string() && !a.get<std::string>().empty() && a.get<std::string>()[0] == '#') {
                ctx.push("arg");
                if (Object* o = ctx.resolve(a.get<std::string>(), typeInfo<Object>()))
                    b.arg = Ref<Object>(o);
                ctx.pop();
            } else {
                b.arg = valueFromJson(a);
            }
            // Checked only once the operation is known, since the operation supplies the check.
            if (b.resolved && b.resolved->checkArg)
                if (std::string fault = b.resolved->checkArg(b.arg); !fault.empty()) {
                    ctx.push("arg");
                    ctx.error(b.op + ": " + fault);
                    ctx.pop();
                }
        }
        v.bindings.push_back(std::move(b));
        ctx.pop();
    }
}
Json Codec<Event>::write(const Event& v) {
    Json a = Json::array();
    for (const EventBinding& b : v.bindings)
        a.push_back({{"op", b.op}});
    return a;
}
// Copies the bindings for a duplicated object, remapping targets and object arguments through the
// context so they can follow the copy.
void Codec<Event>::copy(Event& d, const Event& s, CopyContext& ctx) {
    d.bindings.clear();
    for (const EventBinding& b : s.bindings) {
        EventBinding c = b;
        c.target = Ref<Object>(ctx.remap(b.target.get()));
        // The plain copy still carries the source's owner and operation, so both are looked up
        // again for the remapped target.
        bindOperation(c);
        // Only object references need remapping; other arguments came over with the plain copy.
        if (const Ref<Object>* r = std::get_if<Ref<Object>>(&b.arg))
            c.arg = Ref<Object>(ctx.remap(r->get()));
        d.bindings.push_back(std::move(c));
    }
}

}  // namespace tx
