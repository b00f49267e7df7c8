/*
 * Turns the JSON of a controller into a StateGraph and registers the asset loader that does so for
 * .graph.json files. The loader parses the file and hands it to fromJson, which reads the
 * parameters first and then each layer, because blends and conditions look parameters up by name
 * and store their index. ControllerReader works on three shared things: the graph being filled, a
 * JsonReader whose pushed path locates messages, and the warning list. Hard faults unwind to
 * fromJson and drop the graph; softer ones become warnings and reading goes on.
 */
#include "engine/animation/StateGraph.h"

#include <filesystem>

#include "engine/animation/JsonReader.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace tx {

// Gives the same spellings that the reader accepts in "type", so messages name a type as the file
// does. "?" is left for values outside the enum.
const char* parameterTypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

int StateGraph::findParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n)
            return static_cast<int>(i);
    return -1;
}

int StateGraph::findState(int layer, std::string_view n) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size()))
        return -1;
    const auto& states = layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n)
            return static_cast<int>(i);
    return -1;
}

// ---- reading ------------------------------------------------------------------------------
namespace {

// Methods that descend into the JSON push a path segment and pop it afterwards; an unbalanced pair
// would make later messages point at the wrong place. A fault skips the pops, which does not
// matter because the reader lives for one fromJson call. The graph, reader and warning list are
// held by reference and must outlive this object.
class ControllerReader {
public:
    StateGraph& c;
    JsonReader& r;
    std::vector<std::string>& warnings;

    void parameters(const Json& list) {
        r.push("parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            r.push(std::to_string(i));
            const Json& j = list[i];
            r.expectObject(j, "a parameter {\"name\", \"type\", \"default\"}");
            GraphParameter p;
            p.name = r.string(j, "name");
            if (c.findParameter(p.name) >= 0)
                r.failAt("name", "a second parameter named \"" + p.name + "\"");
            std::string type = r.string(j, "type");
            if (type == "float")
                p.type = ParameterType::Float, p.defaultFloat = r.optNumber(j, "default", 0);
            else if (type == "int")
                p.type = ParameterType::Int, p.defaultInt = intDefault(j);
            else if (type == "bool")
                p.type = ParameterType::Bool, p.defaultBool = r.optBool(j, "default", false);
            else if (type == "trigger")
                p.type = ParameterType::Trigger;
            else
                r.failAt("type", "unknown parameter type \"" + type + "\"; expected float, int, bool or trigger");
            c.parameters.push_back(std::move(p));
            r.pop();
        }
        r.pop();
    }

    // An absent default means 0. The test looks at how the number is written: 3 passes, while 3.0
    // is parsed as floating point and is a fault, so nothing gets rounded quietly.
    int intDefault(const Json& j) {
        if (!j.contains("default"))
            return 0;
        const Json& d = j["default"];
        if (!d.is_number_integer())
            r.failAt("default", "expected a whole number, got " + detail::jsonKind(d));
        return d.get<int>();
    }

    // Faults on an unknown name, so callers get a valid index and need no check of their own. It
    // sees just the parameters read so far.
    int parameterNamed(const Json& owner, const char* key) {
        std::string name = r.string(owner, key);
        int p = c.findParameter(name);
        if (p < 0)
            r.failAt(key, "no parameter named \"" + name + "\"");
        return p;
    }

    // A clip that cannot be loaded leaves the state without motion; the graph still works,
    // so this is a warning with the state's place, not a fault that drops the graph.
    std::shared_ptr<AnimationClip> clip(const Json& owner, const std::string& state) {
        std::string path = r.string(owner, "clip");
        std::string why;
        // The cast yields null both when loading fails and when the asset is of another type, so
        // either case ends in the warning below.
        auto clip = std::dynamic_pointer_cast<AnimationClip>(Assets::load(path, typeid(AnimationClip), &why));
        if (!clip)
            warnings.push_back(r.path() + "/clip" + (state.empty() ? "" : " (state \"" + state + "\")") +
                               ": no animation clip \"" + path + "\": " + why + didYouMeanFile(path));
        return clip;
    }

    // Accepts "clip", "blend", both or neither. With neither, the clip stays null and the kind
    // stays Clip; with both, the clip is stored but the blend sets the kind.
    void motion(GraphState& s, const Json& j) {
        if (j.contains("clip"))
            s.motion.clip = clip(j, s.name);
        if (!j.contains("blend"))
            return;
        r.push("blend");
        const Json& t = j["blend"];
        r.expectObject(t, "a blend {\"type\", \"parameter\", \"children\"}");
        std::string type = r.string(t, "type");
        Motion& m = s.motion;
        if (type == "1D") {
            m.blend = BlendKind::OneAxis;
            m.parameterX = parameterNamed(t, "parameter");
        } else if (type == "2D") {
            m.blend = BlendKind::TwoAxes;
            const Json& ps = r.array(t, "parameters");
            if (ps.size() != 2 || !ps[0].is_string() || !ps[1].is_string())
                r.failAt("parameters", "expected two parameter names [\"x\", \"y\"]");
            // Both lookups run before the check so the message can name the first one missing: for
            // ["x", "y"] with only y undeclared, parameterX is valid, parameterY is -1, and ps[1]
            // is reported.
            m.parameterX = c.findParameter(ps[0].get<std::string>());
            m.parameterY = c.findParameter(ps[1].get<std::string>());
            if (m.parameterX < 0 || m.parameterY < 0)
                r.failAt("parameters",
                         "no parameter named \"" + ps[m.parameterX < 0 ? 0 : 1].get<std::string>() + "\"");
        } else {
            r.failAt("type", "unknown blend type \"" + type + "\"; expected 1D or 2D");
        }
        // For a 1D blend parameterY is still -1 and is skipped here.
        for (int p : {m.parameterX, m.parameterY})
            if (p >= 0 && c.parameters[p].type != ParameterType::Float)
                r.fail("blends are driven by float parameters; \"" + c.parameters[p].name + "\" is a " +
                       parameterTypeName(c.parameters[p].type));
        const Json& children = r.array(t, "children");
        if (children.empty())
            r.failAt("children", "a blend needs at least one child");
        r.push("children");
        for (size_t i = 0; i < children.size(); ++i) {
            r.push(std::to_string(i));
            const Json& cj = children[i];
            r.expectObject(cj, "a child {\"clip\", \"threshold\" or \"position\"}");
            BlendChild child;
            // Children have no name, so the empty string drops the state part of a warning and the
            // path alone locates the child. A child whose clip fails to load is still added,
            // keeping its threshold or position in the blend.
            child.clip = clip(cj, "");
            if (m.blend == BlendKind::OneAxis) {
                child.threshold = r.numberAt(cj, "threshold");
            } else {
                if (!cj.contains("position"))
                    r.failAt("position", "missing");
                r.push("position");
                const Json& p = cj["position"];
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                    r.fail("expected [x, y], got " + detail::jsonKind(p));
                child.position = {p[0].get<float>(), p[1].get<float>()};
                r.pop();
            }
            m.children.push_back(std::move(child));
            r.pop();
        }
        r.pop();
        // Sorting waits until all children are read, so the indices in messages match the file.
        // Thresholds 1, 0, 0.5 end up as 0, 0.5, 1; the stable sort leaves children with equal
        // thresholds in file order.
        if (m.blend == BlendKind::OneAxis)
            std::stable_sort(m.children.begin(), m.children.end(),
                             [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
        r.pop();
    }

    GraphCondition condition(const Json& j) {
        r.expectObject(j, "a condition {\"parameter\", \"test\", \"value\"}");
        GraphCondition k{ConditionTest::Set, parameterNamed(j, "parameter"), 0};
        ParameterType type = c.parameters[k.parameter].type;
        std::string test = r.string(j, "test");
        static const std::pair<const char*, ConditionTest> tests[] = {
            {"set", ConditionTest::Set},     {"unset", ConditionTest::Unset},   {"above", ConditionTest::Above},
            {"below", ConditionTest::Below}, {"is", ConditionTest::Is}, {"isNot", ConditionTest::IsNot}};
        bool known = false;
        for (auto& [n, m] : tests)
            if (test == n)
                k.test = m, known = true;
        if (!known)
            r.failAt("test", "unknown test \"" + test + "\"; expected set, unset, above, below, is or isNot");
        bool fits = false;
        // A bool takes set and unset, a trigger only set, a float above and below, an int above,
        // below, is and isNot. A new test needs a case here, or fits stays false and it is
        // rejected.
        switch (k.test) {
            case ConditionTest::Set:
                fits = type == ParameterType::Bool || type == ParameterType::Trigger;
                break;
            case ConditionTest::Unset:
                fits = type == ParameterType::Bool;
                break;
            case ConditionTest::Above:
            case ConditionTest::Below:
                fits = type == ParameterType::Float || type == ParameterType::Int;
                break;
            case ConditionTest::Is:
            case ConditionTest::IsNot:
                fits = type == ParameterType::Int;
                break;
        }
        if (!fits)
            r.failAt("test", "\"" + test + "\" does not apply to the " + parameterTypeName(type) + " parameter \"" +
                                 c.parameters[k.parameter].name + "\"");
        // "value" is read just for the comparing tests; set and unset ignore it and keep a
        // threshold of 0.
        if (k.test != ConditionTest::Set && k.test != ConditionTest::Unset)
            k.threshold = r.numberAt(j, "value");
        return k;
    }

    // Serves both a state's own list and the layer's fromAnyState list. Targets become indices
    // straight away, so every state name of the layer must already be in layer.states. A state may
    // name itself as the target.
    void transitions(std::vector<GraphTransition>& out, const Json& list, const GraphLayer& layer, bool any) {
        for (size_t i = 0; i < list.size(); ++i) {
            r.push(std::to_string(i));
            const Json& j = list[i];
            r.expectObject(j, "a transition {\"to\", \"conditions\", \"leaveAt\", \"duration\"}");
            GraphTransition t;
            std::string to = r.string(j, "to");
            for (size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == to)
                    t.to = static_cast<int>(s);
            if (t.to < 0)
                r.failAt("to", "no state named \"" + to + "\" in this layer");
            if (j.contains("conditions")) {
                const Json& cs = r.array(j, "conditions");
                r.push("conditions");
                for (size_t k = 0; k < cs.size(); ++k) {
                    r.push(std::to_string(k));
                    t.conditions.push_back(condition(cs[k]));
                    r.pop();
                }
                r.pop();
            }
            // Presence is kept apart from the value because 0 is a legal leave time: "leaveAt": 0
            // counts as having one, while leaving the key out does not, though leaveAt is 0 in
            // both cases.
            t.hasLeaveAt = j.contains("leaveAt");
            t.leaveAt = r.optNumber(j, "leaveAt", 0);
            t.duration = std::max(0.0f, r.optNumber(j, "duration", 0));
            t.offset = r.optNumber(j, "offset", 0);
            // For a state's own transitions the key is ignored and the flag stays false.
            t.canRestart = any && r.optBool(j, "canRestart", false);
            if (!t.hasLeaveAt && t.conditions.empty())
                r.fail("a transition needs conditions or a leave time, or it would fire every frame");
            out.push_back(std::move(t));
            r.pop();
        }
    }

    void behaviours(GraphState& s, const Json& list) {
        r.push("behaviours");
        for (size_t i = 0; i < list.size(); ++i) {
            r.push(std::to_string(i));
            const Json& j = list[i];
            r.expectObject(j, "a state behaviour {\"type\", fields...}");
            std::string type = r.string(j, "type");
            const TypeInfo* info = Registry::find(type);
            Json fields = j;
            fields.erase("type");
            if (!info || !StateBehaviour::isRegistered(*info)) {
                warnings.push_back(r.path() + ": unknown state behaviour \"" + type + "\"; left out");
            } else {
                std::vector<std::string> faults;
                // The created behaviour is thrown away; the call is made for its list of faults.
                // The spec is stored even when there are some, so a bad field is a warning and not
                // a reason to drop the behaviour.
                StateBehaviour::create(*info, fields, &faults);  // reports field faults once, here
                for (const std::string& f : faults)
                    warnings.push_back(r.path() + f);
                s.behaviours.push_back({info, std::move(fields)});
            }
            r.pop();
        }
        r.pop();
    }

    // Reads "states" in two passes, then fromAnyState and firstState, which both refer to states
    // by name. The base layer's "weight" is not read, so it keeps the default of 1.
    void layer(GraphLayer& l, const Json& j, bool base) {
        if (!base)
            l.weight = r.optNumber(j, "weight", 1);
        const Json& states = r.array(j, "states");
        if (states.empty())
            r.failAt("states", "a layer needs at least one state");
        // Names first, so transitions may point at states listed after them.
        r.push("states");
        for (size_t i = 0; i < states.size(); ++i) {
            r.push(std::to_string(i));
            r.expectObject(states[i], "a state {\"name\", \"clip\" or \"blend\", \"transitions\"}");
            GraphState s;
            s.name = r.string(states[i], "name");
            for (const GraphState& o : l.states)
                if (o.name == s.name)
                    r.failAt("name", "a second state named \"" + s.name + "\"");
            l.states.push_back(std::move(s));
            r.pop();
        }
        // The first pass added exactly one state per entry, so index i is the same state in both
        // lists. l.states no longer grows, which keeps the reference s valid while the state is
        // filled in.
        for (size_t i = 0; i < states.size(); ++i) {
            r.push(std::to_string(i));
            const Json& sj = states[i];
            GraphState& s = l.states[i];
            motion(s, sj);
            s.speed = r.optNumber(sj, "speed", 1);
            if (sj.contains("transitions")) {
                const Json& ts = r.array(sj, "transitions");
                r.push("transitions");
                transitions(s.transitions, ts, l, false);
                r.pop();
            }
            if (sj.contains("behaviours"))
                behaviours(s, r.array(sj, "behaviours"));
            r.pop();
        }
        r.pop();
        if (j.contains("fromAnyState")) {
            const Json& ts = r.array(j, "fromAnyState");
            r.push("fromAnyState");
            transitions(l.fromAnyState, ts, l, true);
            r.pop();
        }
        if (j.contains("firstState")) {
            std::string d = r.string(j, "firstState");
            // Without the key the first listed state stays the start. With it, -1 replaces that
            // default so a name that matches nothing is caught below instead of quietly starting
            // at state 0.
            l.firstState = -1;
            for (size_t i = 0; i < l.states.size(); ++i)
                if (l.states[i].name == d)
                    l.firstState = static_cast<int>(i);
            if (l.firstState < 0)
                r.failAt("firstState", "no state named \"" + d + "\"");
        }
    }
};

}  // namespace

// A reader fault ends here as nullptr plus a message, and the half-filled graph is released.
// Warnings gathered before the fault stay in the list, so the caller can still report them.
std::shared_ptr<StateGraph> StateGraph::fromJson(const Json& j, std::string& error,
                                                                 std::vector<std::string>& warnings) {
    auto c = std::make_shared<StateGraph>();
    JsonReader r;
    ControllerReader cr{*c, r, warnings};
    try {
        r.expectObject(j, "a controller object");
        if (j.contains("parameters"))
            cr.parameters(r.array(j, "parameters"));
        if (j.contains("layers")) {
            const Json& layers = r.array(j, "layers");
            if (layers.empty())
                r.failAt("layers", "a controller needs a base layer");
            r.push("layers");
            for (size_t i = 0; i < layers.size(); ++i) {
                r.push(std::to_string(i));
                r.expectObject(layers[i], "a layer {\"name\", \"states\"}");
                GraphLayer& l = c->layers.emplace_back();
                l.name = r.optString(layers[i], "name", i == 0 ? "Base Layer" : "");
                cr.layer(l, layers[i], i == 0);
                r.pop();
            }
            r.pop();
        } else {
            // No "layers": the file's own states are the base layer.
            GraphLayer& l = c->layers.emplace_back();
            l.name = "Base Layer";
            // The root object itself is read as the layer, so its "states", "fromAnyState" and
            // "firstState" are used. Either form adds a layer, which is why a finished graph has
            // at least one.
            cr.layer(l, j, true);
        }
    } catch (const JsonReader::Fault& f) {
        error = f.what();
        return nullptr;
    }
    return c;
}

namespace {
const bool kControllerLoader =
    Assets::registerLoader<StateGraph>([](const std::string& full, std::string& error) {
        std::shared_ptr<StateGraph> c;
        Json j;
        if (!JsonReader::parseFile(full, ".graph.json", "a state graph", j, error))
            return c;
        std::vector<std::string> warnings;
        c = StateGraph::fromJson(j, error, warnings);
        std::string file = std::filesystem::path(full).filename().string();
        // Logged before the result is checked, so warnings show up even when a later fault dropped
        // the graph.
        for (const std::string& w : warnings)
            Log::error("controller '" + file + "': " + w);
        if (c)
            c->readFaults = warnings;
        // Cuts the 11 characters of the suffix: "hero.graph.json" has 15, so the first 4 remain
        // and the name is "hero".
        if (c)
            c->name = file.substr(0, file.size() - std::string(".graph.json").size());
        return c;
    });
}  // namespace

}  // namespace tx
