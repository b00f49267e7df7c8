/*
 * Plays a layered state graph on one object. Each evaluated frame advances the layers, samples the
 * states they play into the mixer, applies the pose, moves the object by root motion, sends the
 * clip events that were passed and finally runs the state callbacks. Switching a state does not
 * call behaviours directly; it queues exit and enter records that runCallbacks delivers after the
 * pose is in place. Parameter values, playbacks and clip slots belong to m_bound and are rebuilt
 * when the public graph pointer differs from it, so calls that use them go through ready() first.
 */
#include "engine/animation/AnimationController.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/scene/World.h"

namespace tx {

TX_REGISTER(AnimationController);

namespace {
// A state that starts at t has seen everything before t: its events at exactly t still fire.
constexpr double kJustBefore = 1e-9;
// State callbacks that keep switching states (play in stateEntered of the state played) end here.
constexpr int kMaxCallbacksPerFrame = 64;
}  // namespace

void AnimationController::describe(Schema<AnimationController>& s) {
    s.field("graph", &AnimationController::graph)
        .field("useRootMotion", &AnimationController::useRootMotion)
        .field("speed", &AnimationController::speed);
    // Play is overloaded, so the cast picks the version that takes only a name.
    s.op("RaiseTrigger", &AnimationController::raiseTrigger)
        .op("ClearTrigger", &AnimationController::clearTrigger)
        .op("Play", static_cast<void (AnimationController::*)(const std::string&)>(&AnimationController::play));
    s.help("Plays a state graph; scenes may call RaiseTrigger, ClearTrigger and Play by name.");
}

void AnimationController::turnedOn() {
    world().service<AnimationSystem>().add(*this);
}
void AnimationController::turnedOff() {
    // Uses the lookup that may return null, so turning off without an AnimationSystem in the world
    // does nothing.
    if (auto* s = world().findService<AnimationSystem>())
        s->remove(*this);
}

// Binds at once instead of waiting for the next frame. Passing the graph that is already bound
// keeps its running states and parameter values.
void AnimationController::setGraph(std::shared_ptr<StateGraph> c) {
    graph = std::move(c);
    ready();
}

// ---- binding ------------------------------------------------------------------------------
bool AnimationController::ready() {
    // The graph field is public and can be assigned directly, so a change is noticed here by
    // comparing pointers. A null graph is bound too, which empties the runtime state and makes
    // this return false.
    if (graph != m_bound)
        bindGraph();
    return m_bound != nullptr;
}

void AnimationController::bindGraph() {
    // Set first, because switchTo and infoOf below read the graph through m_bound.
    m_bound = graph;
    m_mixer.clear();
    m_layers.clear();
    m_params.clear();
    // Callbacks still queued for the old graph are dropped: their layer and state indices mean
    // nothing in the new one.
    m_callbacks.clear();
    m_events.clear();
    if (!m_bound)
        return;
    // A switch queues an exit and an enter per layer: room for them up front, so the first
    // transitions of a steady scene do not allocate.
    m_callbacks.reserve(2 * std::max<size_t>(1, m_bound->layers.size()));
    // Values share their index with the graph's parameters. They must be filled before the layers:
    // entering a state whose motion is a blend computes its length, and that reads parameter
    // values.
    for (const GraphParameter& p : m_bound->parameters)
        m_params.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    // The list was cleared above, so each layer starts with state -1 and its first switch queues
    // an enter without an exit.
    m_layers.resize(m_bound->layers.size());
    for (size_t li = 0; li < m_bound->layers.size(); ++li) {
        const GraphLayer& layer = m_bound->layers[li];
        LayerState& L = m_layers[li];
        for (const GraphState& s : layer.states) {
            // One slot per clip in the motion, in child order. A child without a clip gets -1 to
            // keep the indices aligned; sampleState skips such children before it uses the slot.
            std::vector<int>& slots = L.slots.emplace_back();
            if (s.motion.blend == BlendKind::Clip)
                slots.push_back(s.motion.clip ? m_mixer.bind(sceneObject(), s.motion.clip) : -1);
            else
                for (const BlendChild& c : s.motion.children)
                    slots.push_back(c.clip ? m_mixer.bind(sceneObject(), c.clip) : -1);
            // Each controller makes its own behaviour instances, so two objects playing one graph
            // do not share them. A spec for which nothing could be created is left out.
            auto& list = L.behaviours.emplace_back();
            for (const BehaviourSpec& spec : s.behaviours)
                if (auto b = StateBehaviour::create(*spec.type, spec.fields))
                    list.push_back(std::move(b));
        }
        switchTo(static_cast<int>(li), layer.firstState, 0, 0);
    }
}

// The key decides what counts as the same report; prefixes keep a missing parameter, a wrong type
// and a missing state of the same name apart. Binding another graph does not clear the keys.
void AnimationController::reportOnce(const std::string& key, const std::string& text) const {
    if (m_reported.insert(key).second)
        logError(text);
}

// ---- parameters ---------------------------------------------------------------------------
int AnimationController::findParameterOrReport(const std::string& name, ParameterType type) const {
    // Const readers may also be the first to notice a new graph, hence the cast. Afterwards
    // m_params matches m_bound.
    if (!const_cast<AnimationController*>(this)->ready()) {
        // The empty key is shared with fadeTo, so a controller without a graph is reported once in
        // all, not once per name.
        reportOnce("", "AnimationController has no controller; parameter '" + name + "' is not set");
        return -1;
    }
    int i = m_bound->findParameter(name);
    if (i < 0) {
        reportOnce("p:" + name, "parameter '" + name + "' does not exist in controller '" + m_bound->name + "'");
        return -1;
    }
    ParameterType actual = m_bound->parameters[i].type;
    // Types must match exactly: an Int is not readable as a Float or the other way round.
    if (actual != type) {
        reportOnce("t:" + name, "parameter '" + name + "' of controller '" + m_bound->name + "' is a " +
                                    parameterTypeName(actual) + ", not a " + parameterTypeName(type));
        return -1;
    }
    return i;
}

// The trigger stays up over frames until a transition that tests it is taken or clearTrigger is
// called. Raising it twice before that counts once.
void AnimationController::raiseTrigger(const std::string& name) {
    if (int i = findParameterOrReport(name, ParameterType::Trigger); i >= 0)
        m_params[i].b = true;
}
void AnimationController::clearTrigger(const std::string& name) {
    if (int i = findParameterOrReport(name, ParameterType::Trigger); i >= 0)
        m_params[i].b = false;
}
void AnimationController::setBoolParameter(const std::string& name, bool value) {
    if (int i = findParameterOrReport(name, ParameterType::Bool); i >= 0)
        m_params[i].b = value;
}
void AnimationController::setIntegerParameter(const std::string& name, int value) {
    if (int i = findParameterOrReport(name, ParameterType::Int); i >= 0)
        m_params[i].i = value;
}
void AnimationController::setFloatParameter(const std::string& name, float value) {
    if (int i = findParameterOrReport(name, ParameterType::Float); i >= 0)
        m_params[i].f = value;
}
bool AnimationController::boolParameter(const std::string& name) const {
    // A trigger reads as a bool: true while set and not yet used.
    bool isTrigger =
        hasParameter(name) && m_bound->parameters[m_bound->findParameter(name)].type == ParameterType::Trigger;
    // An unknown name is looked up as a Bool, so it is reported like any other missing parameter.
    int i = findParameterOrReport(name, isTrigger ? ParameterType::Trigger : ParameterType::Bool);
    return i >= 0 && m_params[i].b;
}
int AnimationController::integerParameter(const std::string& name) const {
    int i = findParameterOrReport(name, ParameterType::Int);
    return i >= 0 ? m_params[i].i : 0;
}
float AnimationController::floatParameter(const std::string& name) const {
    int i = findParameterOrReport(name, ParameterType::Float);
    return i >= 0 ? m_params[i].f : 0;
}
bool AnimationController::hasParameter(const std::string& name) const {
    return const_cast<AnimationController*>(this)->ready() && m_bound->findParameter(name) >= 0;
}

// ---- states -------------------------------------------------------------------------------
int AnimationController::resolveLayer(const std::string& state, int layer) const {
    // An explicit layer is not widened to the others: if it lacks the state, the result is -1.
    if (layer >= 0)
        return m_bound->findState(layer, state) >= 0 ? layer : -1;
    for (int i = 0; i < static_cast<int>(m_bound->layers.size()); ++i)
        if (m_bound->findState(i, state) >= 0)
            return i;
    return -1;
}

void AnimationController::play(const std::string& state) {
    play(state, -1, 0);
}
// A fade of zero length makes switchTo replace the current state at once, without a transition.
void AnimationController::play(const std::string& state, int layer, float progress) {
    fadeTo(state, 0, layer, progress);
}

// Asking for the state that is already playing restarts it, with exit and enter calls. Unlike a
// transition of the graph, this tests no conditions and uses up no triggers.
void AnimationController::fadeTo(const std::string& state, float duration, int layer, float progress) {
    if (!ready()) {
        reportOnce("", "AnimationController has no controller; state '" + state + "' is not played");
        return;
    }
    int l = resolveLayer(state, layer);
    if (l < 0) {
        reportOnce("s:" + state, "state '" + state + "' does not exist in " +
                                     (layer >= 0 ? "layer " + std::to_string(layer) + " of " : "") + "controller '" +
                                     m_bound->name + "'");
        return;
    }
    switchTo(l, m_bound->findState(l, state), progress, duration);
}

// An instant switch queues exit, then enter. A fade queues the enter now, while the exit of the
// old state waits until advance finishes the fade or another switch cuts it short.
void AnimationController::switchTo(int layer, int state, float progress, float duration) {
    LayerState& L = m_layers[layer];
    if (L.inTransition) {
        // A new switch ends the fade in progress: what was fading out stops now.
        m_callbacks.push_back({Callback::Exit, layer, L.current.state, infoOf(layer, L.current)});
        // The state that was fading in becomes the source of the new switch, at full weight.
        L.current = L.next;
        L.inTransition = false;
    }
    // The previous time lies just before the start because events count in (previous, time].
    // Starting at 0 and moving by 0.1 covers an event at exactly 0, which a range starting at 0
    // would leave out.
    Playback p{state, progress, progress - kJustBefore, true};
    if (duration <= 0) {
        if (L.current.state >= 0)
            m_callbacks.push_back({Callback::Exit, layer, L.current.state, infoOf(layer, L.current)});
        L.current = p;
    } else {
        L.next = p;
        L.inTransition = true;
        L.fadeElapsed = 0;
        L.fadeDuration = duration;
    }
    // The info is a snapshot taken at the switch; the playback may have moved on by the time the
    // callback runs.
    m_callbacks.push_back({Callback::Enter, layer, state, infoOf(layer, p)});
}

// During a fade this is still the state being left; nextState gives the one coming in.
StateInfo AnimationController::currentState(int layer) const {
    // ready() has to come before layerCount(), since it may rebuild the layers being counted.
    if (!const_cast<AnimationController*>(this)->ready() || layer < 0 || layer >= layerCount())
        return {};
    return infoOf(layer, m_layers[layer].current);
}
StateInfo AnimationController::nextState(int layer) const {
    if (!isFading(layer))
        return {};
    return infoOf(layer, m_layers[layer].next);
}
bool AnimationController::isFading(int layer) const {
    return const_cast<AnimationController*>(this)->ready() && layer >= 0 && layer < layerCount() && m_layers[layer].inTransition;
}
int AnimationController::layerCount() const {
    return m_bound ? static_cast<int>(m_layers.size()) : 0;
}

StateInfo AnimationController::infoOf(int layer, const Playback& p) const {
    StateInfo info;
    if (p.state < 0)
        return info;
    const GraphState& s = m_bound->layers[layer].states[p.state];
    info.name = s.name;
    // Progress keeps counting over loops: 2.5 is halfway through the third.
    info.progress = static_cast<float>(p.time);
    info.length = static_cast<float>(stateDuration(layer, p.state));
    info.speed = s.speed;
    // A blend takes its loop flag from its first child; the other children are not consulted.
    const Motion& m = s.motion;
    const AnimationClip* clip = m.blend == BlendKind::Clip ? m.clip.get()
                                : m.children.empty()       ? nullptr
                                                           : m.children.front().clip.get();
    info.loop = clip && clip->loop;
    return info;
}

// ---- motion -------------------------------------------------------------------------------
void AnimationController::motionWeights(const Motion& m, std::vector<float>& w) const {
    w.clear();
    if (m.blend == BlendKind::Clip) {
        w.push_back(1);
        return;
    }
    const auto& cs = m.children;
    w.assign(cs.size(), 0.0f);
    if (m.blend == BlendKind::OneAxis) {
        float v = m_params[m.parameterX].f;
        if (v <= cs.front().threshold) {
            w.front() = 1;
            return;
        }
        if (v >= cs.back().threshold) {
            w.back() = 1;
            return;
        }
        for (size_t i = 0; i + 1 < cs.size(); ++i)
            if (v >= cs[i].threshold && v < cs[i + 1].threshold) {
                // With thresholds 0, 2 and 6 and a parameter of 3 the span is 4 and f is 0.25, so
                // the weights are 0, 0.75 and 0.25.
                float span = cs[i + 1].threshold - cs[i].threshold;
                float f = span > 0 ? (v - cs[i].threshold) / span : 1.0f;
                w[i] = 1 - f;
                w[i + 1] = f;
                return;
            }
        // Sorted thresholds and an ordinary number do not get here. A NaN parameter does, and
        // leaves every weight at 0, so nothing is sampled.
        return;
    }
    // 2D: each child weighs by inverse squared distance to the parameter point; a child
    // exactly at the point takes it all.
    Vector2 p{m_params[m.parameterX].f, m_params[m.parameterY].f};
    float total = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        float d2 = (p - cs[i].position).lengthSquared();
        // Avoids dividing by zero, and clears the weights already written for earlier children.
        if (d2 < 1e-8f) {
            std::fill(w.begin(), w.end(), 0.0f);
            w[i] = 1;
            return;
        }
        // Children at distances 1 and 2 get 1 and 0.25, a total of 1.25, and end up with 0.8 and
        // 0.2.
        w[i] = 1 / d2;
        total += w[i];
    }
    for (float& x : w)
        x /= total;
}

double AnimationController::stateDuration(int layer, int state) const {
    const Motion& m = m_bound->layers[layer].states[state].motion;
    if (m.blend == BlendKind::Clip)
        return m.clip ? m.clip->duration() : 1.0;
    // Children share one normalized time: a blend of a 1 s walk and a 0.6 s run plays one
    // cycle in the weighted mean of the two.
    std::vector<float>& w = m_weights;
    // Overwrites the shared scratch m_weights, so a caller must not be using it at the time.
    motionWeights(m, w);
    double d = 0;
    // The 1 s walk and 0.6 s run at equal weights give 0.8 s. A child without a clip counts as 1
    // s.
    for (size_t i = 0; i < m.children.size(); ++i)
        d += w[i] * (m.children[i].clip ? m.children[i].clip->duration() : 1.0);
    // The result is above zero on each path, because advance divides by it.
    return d > 0 ? d : 1.0;
}

void AnimationController::sampleState(int layer, const Playback& p, float weight, bool rootMotion, bool events) {
    if (p.state < 0 || weight <= 0)
        return;
    const Motion& m = m_bound->layers[layer].states[p.state].motion;
    const std::vector<int>& slots = m_layers[layer].slots[p.state];
    // m_weights must stay untouched until the loop is done. stateDuration and infoOf write to it
    // for blends, so neither may be called in between.
    motionWeights(m, m_weights);
    int heaviest = -1;
    for (size_t i = 0; i < m_weights.size(); ++i) {
        // The child's share within the blend times the state's share in the fade.
        float w = m_weights[i] * weight;
        const AnimationClip* clip = m.blend == BlendKind::Clip ? m.clip.get() : m.children[i].clip.get();
        if (w <= 0 || !clip)
            continue;
        // On equal weights the earlier child wins, so a half-and-half blend takes its events from
        // the first.
        if (heaviest < 0 || m_weights[i] > m_weights[heaviest])
            heaviest = static_cast<int>(i);
        m_mixer.add(slots[i], clip->timeAt(p.time), w);
        if (rootMotion && !clip->rootMotion.empty()) {
            Vector3 a, b;
            float ya, yb;
            // The step is the difference of two root poses that count whole loops. Going from 0.95
            // to 1.05 in a looping clip is therefore a small step onward, not a jump back to the
            // start.
            clip->rootAt(p.previous, a, ya);
            clip->rootAt(p.time, b, yb);
            m_rootLocal += (b - a) * w;
            m_rootYaw += (yb - ya) * w;
        }
    }
    // Within a blend only the heaviest clip's events fire, so a walk-run blend steps once.
    if (events && heaviest >= 0) {
        const AnimationClip* clip = m.blend == BlendKind::Clip ? m.clip.get() : m.children[heaviest].clip.get();
        // The queue keeps raw pointers into the clip; the graph owns the clip, and evaluate holds
        // the graph until the events are sent. When time runs backwards the range is empty and no
        // events fire.
        clip->eventsBetween(p.previous, p.time, clip->loop, [&](const AnimationEvent& e) {
            m_events.push_back({clip, &e});
        });
    }
}

// ---- the state machine --------------------------------------------------------------------
void AnimationController::advance(int layer, float step) {
    LayerState& L = m_layers[layer];
    auto move = [&](Playback& p) {
        if (p.state < 0)
            return;
        // A fresh state keeps the previous time set by switchTo, so its first step covers the
        // start as well.
        if (!p.fresh)
            p.previous = p.time;
        const GraphState& s = m_bound->layers[layer].states[p.state];
        // Turns seconds into normalized time: a step of 0.1 s at state speed 2 in a blend lasting
        // 0.8 s adds 0.25.
        p.time += step * s.speed / stateDuration(layer, p.state);
    };
    move(L.current);
    if (L.inTransition) {
        move(L.next);
        // The absolute value lets a fade finish when the controller plays backwards. At speed 0
        // the fade stands still too.
        L.fadeElapsed += std::fabs(step);
        if (L.fadeElapsed >= L.fadeDuration) {
            // Queued before the line below overwrites the state being left.
            m_callbacks.push_back({Callback::Exit, layer, L.current.state, infoOf(layer, L.current)});
            L.current = L.next;
            L.inTransition = false;
        }
    }
    // The graph starts no transition during a fade; only play and fadeTo can cut one short. A fade
    // that ended just above is already followed up in this frame.
    if (!L.inTransition)
        tryTransitions(layer);
}

// All conditions must hold. An empty list passes, which leaves the decision to the leave time
// alone.
bool AnimationController::conditionsHold(const GraphTransition& t) const {
    for (const GraphCondition& c : t.conditions) {
        const ParameterValue& v = m_params[c.parameter];
        bool isInt = m_bound->parameters[c.parameter].type == ParameterType::Int;
        float x = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.test) {
            case ConditionTest::Set:
                ok = v.b;
                break;
            case ConditionTest::Unset:
                ok = !v.b;
                break;
            case ConditionTest::Above:
                ok = x > c.threshold;
                break;
            case ConditionTest::Below:
                ok = x < c.threshold;
                break;
            case ConditionTest::Is:
                // The threshold is a float, so it is rounded to the nearest integer, halves away
                // from zero: 2.5 compares as 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case ConditionTest::IsNot:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Takes at most one transition per call. Transitions from any state come before the state's own,
// and within each list the first that fits wins.
bool AnimationController::tryTransitions(int layer) {
    const LayerState& L = m_layers[layer];
    const Playback& cur = L.current;
    if (cur.state < 0)
        return false;
    const GraphLayer& def = m_bound->layers[layer];
    bool loops = infoOf(layer, cur).loop;
    auto exitTimeReached = [&](const GraphTransition& t) {
        if (!t.hasLeaveAt)
            return true;
        // With a leave time of 0.75, a looping state going from 1.7 to 1.8 passes: the floors of
        // 0.95 and 1.05 are 0 and 1. From 1.8 to 1.9 both are 1, so a condition that turns true
        // then waits until 2.75.
        double e = t.leaveAt;
        if (cur.time < e)
            return false;
        // A looping state passes its leave time once per loop; a finished one stays past it.
        return !loops || std::floor(cur.previous - e) < std::floor(cur.time - e);
    };
    // Unless it may restart, a transition to the state already playing is skipped; otherwise a
    // condition that stays true would re-enter it again and again.
    for (const GraphTransition& t : def.fromAnyState)
        if ((t.to != cur.state || t.canRestart) && conditionsHold(t) && exitTimeReached(t)) {
            // Return right after this: cur refers to the live playback, which may now be the new
            // state.
            startTransition(layer, t);
            return true;
        }
    for (const GraphTransition& t : def.states[cur.state].transitions)
        if (conditionsHold(t) && exitTimeReached(t)) {
            startTransition(layer, t);
            return true;
        }
    return false;
}

// Layers advance in order and share the parameters, so a trigger used up by one layer is already
// down when later layers test it in the same frame.
void AnimationController::startTransition(int layer, const GraphTransition& t) {
    // Taking a transition uses up the triggers it tested; other triggers stay set.
    for (const GraphCondition& c : t.conditions)
        if (m_bound->parameters[c.parameter].type == ParameterType::Trigger)
            m_params[c.parameter].b = false;
    switchTo(layer, t.to, t.offset, t.duration);
}

// ---- a frame ------------------------------------------------------------------------------
void AnimationController::evaluate(float dt) {
    if (!ready())
        return;
    std::shared_ptr<StateGraph> keep = m_bound;  // callbacks may replace the controller
    const float step = dt * speed;
    m_rootLocal = Vector3::zero;
    m_rootYaw = 0;
    m_events.clear();
    for (int li = 0; li < static_cast<int>(m_layers.size()); ++li) {
        advance(li, step);
        const LayerState& L = m_layers[li];
        // Linear: 0.1 s into a 0.3 s fade the old state has two thirds of the weight and the new
        // one a third.
        float fade = L.inTransition ? math::saturate(L.fadeDuration > 0 ? L.fadeElapsed / L.fadeDuration : 1) : 0;
        sampleState(li, L.current, 1 - fade, li == 0, true);
        if (L.inTransition)
            sampleState(li, L.next, fade, li == 0, true);
        // The first layer ignores its weight in the graph and always counts in full. It is also
        // the only one that feeds root motion.
        m_mixer.endLayer(li == 0 ? 1.0f : m_bound->layers[li].weight);
    }
    // Applied before events and callbacks, so their handlers see this frame's pose.
    m_mixer.apply();
    // Callbacks queued so far stay queued for the next evaluated frame, while the collected events
    // are cleared at its start.
    if (!alive() || !takesPart())
        return;  // a curve switched this object off
    moveByRootMotion();
    // A handler may destroy this object or bind another graph, so both are checked before each
    // event.
    for (size_t i = 0; i < m_events.size() && alive() && m_bound == keep; ++i)
        m_mixer.sendEvent(sceneObject(), *m_events[i].clip, *m_events[i].event);
    m_events.clear();
    if (alive() && m_bound == keep)
        runCallbacks();
}

// Gives the target only while the object has not yet made this frame's move; after that it would
// add the step again.
Vector3 AnimationController::rootPosition() const {
    return transform().position() + m_movedBy;
}
Quaternion AnimationController::rootRotation() const {
    return m_turnedBy * transform().rotation();
}

void AnimationController::moveByRootMotion() {
    Transform& t = transform();
    // The step is turned by the rotation the object has before this frame's turn is added.
    m_movedBy = t.rotation() * m_rootLocal;
    m_turnedBy = m_rootYaw != 0 ? Quaternion::aroundAxis(m_rootYaw, t.up()) : Quaternion::identity;
    // Behaviours that move the object themselves take the root motion over.
    bool handled = false;
    for (const auto& c : sceneObject().components()) {
        if (!(c->typeInfo().hooks & kHookOwnMotion))
            continue;
        // The cast is unchecked and relies on components with this hook being Behaviours.
        auto* b = static_cast<Behaviour*>(c.get());
        if (!b->alive() || !b->takesPart())
            continue;
        // Set before the call: once a mover is found, the object is not moved here as well,
        // whatever ownMotion does.
        handled = true;
        // Tells after the call whether ownMotion destroyed this controller.
        Ref<Component> self(this);
        World::guard(b, "ownMotion", [b] { b->ownMotion(); });
        if (!self)
            return;
        break;  // one mover: several would fight over the same object
    }
    // useRootMotion only governs this automatic move; movedBy and turnedBy are filled in either
    // way for code that reads them.
    if (!handled && useRootMotion && (m_rootLocal != Vector3::zero || m_rootYaw != 0))
        t.setPose(rootPosition(), rootRotation());
}

void AnimationController::runCallbacks() {
    std::shared_ptr<StateGraph> keep = m_bound;
    auto call = [&](int layer, int state, const StateInfo& info, Callback::Kind kind, bool update) {
        // By index, re-read after every call: a callback may play states or destroy us.
        for (size_t i = 0; i < m_layers[layer].behaviours[state].size(); ++i) {
            // The copy keeps the behaviour alive during its own call, even if that call binds
            // another graph and clears the layers.
            std::shared_ptr<StateBehaviour> b = m_layers[layer].behaviours[state][i];
            World::guard(this,
                         update                    ? "stateUpdated"
                         : kind == Callback::Enter ? "stateEntered"
                                                   : "stateLeft",
                         [&] {
                             if (update)
                                 b->stateUpdated(*this, info, layer);
                             else if (kind == Callback::Enter)
                                 b->stateEntered(*this, info, layer);
                             else
                                 b->stateLeft(*this, info, layer);
                         });
            // False tells the callers to stop everything: the object is gone, or layer and state
            // indices now belong to another graph.
            if (!alive() || m_bound != keep)
                return false;
        }
        return true;
    };
    // Shared by both drains below. 64 queued calls run in a frame; the next one empties the queue,
    // and the frame then goes on with its updates.
    int budget = kMaxCallbacksPerFrame;
    auto drain = [&] {
        while (!m_callbacks.empty()) {
            if (--budget < 0) {
                reportOnce("loop",
                           "state behaviours keep switching states; the rest of this frame's calls are dropped");
                m_callbacks.clear();
                return true;
            }
            // Taken out of the queue before the call, because a callback that switches states
            // pushes onto m_callbacks and may move its storage.
            Callback c = std::move(m_callbacks.front());
            m_callbacks.erase(m_callbacks.begin());
            if (!call(c.layer, c.state, c.info, c.kind, false))
                return false;
        }
        return true;
    };
    // Exits and enters go first, so a behaviour hears of a state's start before any update for it.
    if (!drain())
        return;
    for (int li = 0; li < static_cast<int>(m_layers.size()); ++li) {
        for (bool next : {false, true}) {
            // Fetched again for each pass, since an update for the current state may start or end
            // a fade.
            const LayerState& L = m_layers[li];
            if (next && !L.inTransition)
                continue;
            const Playback& p = next ? L.next : L.current;
            // A state entered this frame gets only its enter call; updates begin with the next
            // frame.
            if (p.state < 0 || p.fresh || L.behaviours[p.state].empty())
                continue;
            StateInfo info = infoOf(li, p);
            if (!call(li, p.state, info, Callback::Enter, true))
                return;
        }
    }
    // Delivers the switches made during the updates within this same frame.
    if (!drain())
        return;
    // Cleared only after both drains, so states entered by callbacks do not get an update this
    // frame either.
    for (LayerState& L : m_layers)
        L.current.fresh = L.next.fresh = false;
}

}  // namespace tx
