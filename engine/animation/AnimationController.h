#pragma once
// The animation controller: plays a state graph on its object. Game code sets the graph's
// parameters; the animation system advances the state machines once a frame, after `update`
// and the timed sequences and before `afterUpdate`, on scaled time.
//
// Index: parameters - states - root motion - evaluation (used by the animation system).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/StateGraph.h"
#include "engine/animation/PoseMixer.h"
#include "engine/animation/StateBehaviour.h"

namespace tx {

/// Moves a character or prop through the states of its controller: a door swings open when
/// its "Open" flag is set, a monster runs when its brain says so.
/// Disabling the animator freezes the pose where it is; enabling it goes on from there.
class AnimationController : public Behaviour {
public:
    std::shared_ptr<StateGraph> graph;
    bool useRootMotion = false;
    float speed = 1;  // multiplies every state's speed; 0 holds the pose

    static void describe(Schema<AnimationController>& s);
    void turnedOn() override;
    void turnedOff() override;

    /// Replaces the controller: parameters go back to their defaults and every layer to its
    /// default state.
    void setGraph(std::shared_ptr<StateGraph> c);

    // ---- parameters. A name the controller lacks, or of another type, is reported once per
    // name and changes nothing; reading one gives false/0. `boolParameter` also reads a trigger.
    void raiseTrigger(const std::string& name);
    void clearTrigger(const std::string& name);
    void setBoolParameter(const std::string& name, bool value);
    void setIntegerParameter(const std::string& name, int value);
    void setFloatParameter(const std::string& name, float value);
    bool boolParameter(const std::string& name) const;
    int integerParameter(const std::string& name) const;
    float floatParameter(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // ---- states. `layer` -1 means the first layer that has the state. An unknown state is
    // reported once per name and changes nothing.
    /// Switches to the state at once, from `progress` (0: its start).
    void play(const std::string& state);
    void play(const std::string& state, int layer, float progress = 0);
    /// Fades from the current state into `state` over `duration` seconds.
    void fadeTo(const std::string& state, float duration, int layer = -1, float progress = 0);
    StateInfo currentState(int layer) const;
    /// The state being faded into; empty name when not in a transition.
    StateInfo nextState(int layer) const;
    bool isFading(int layer) const;
    int layerCount() const;

    // ---- root motion of the last evaluated frame, in world space
    Vector3 movedBy() const { return m_movedBy; }
    Quaternion turnedBy() const { return m_turnedBy; }
    /// Where root motion puts the object: its position plus `movedBy`.
    Vector3 rootPosition() const;
    Quaternion rootRotation() const;

    // ---- evaluation (called by the animation system)
    void evaluate(float dt);

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0;      // normalized
        double previous = 0;  // normalized time at the frame before
        bool fresh = true;    // entered this frame: no update call yet
    };
    struct Callback {
        enum Kind { Enter, Exit } kind;
        int layer;
        int state;
        StateInfo info;
    };
    struct LayerState {
        Playback current, next;
        bool inTransition = false;
        float fadeElapsed = 0, fadeDuration = 0;
        // per state: the clip slots of its motion and its own behaviour instances
        std::vector<std::vector<int>> slots;
        std::vector<std::vector<std::shared_ptr<StateBehaviour>>> behaviours;
    };

    bool ready();
    void bindGraph();
    int findParameterOrReport(const std::string& name, ParameterType type) const;
    void reportOnce(const std::string& key, const std::string& text) const;
    int resolveLayer(const std::string& state, int layer) const;
    void switchTo(int layer, int state, float progress, float duration);
    void advance(int layer, float step);
    bool tryTransitions(int layer);
    bool conditionsHold(const GraphTransition& t) const;
    void startTransition(int layer, const GraphTransition& t);
    // Motion sampling
    double stateDuration(int layer, int state) const;
    void motionWeights(const Motion& m, std::vector<float>& out) const;
    void sampleState(int layer, const Playback& p, float weight, bool rootMotion, bool events);
    StateInfo infoOf(int layer, const Playback& p) const;
    void moveByRootMotion();
    void runCallbacks();

    std::shared_ptr<StateGraph> m_bound;  // what the runtime state below belongs to
    std::vector<ParameterValue> m_params;
    std::vector<LayerState> m_layers;
    PoseMixer m_mixer;
    std::vector<Callback> m_callbacks;
    mutable std::vector<float> m_weights;  // scratch for blend weights
    struct PendingEvent {
        const AnimationClip* clip;
        const AnimationEvent* event;
    };
    std::vector<PendingEvent> m_events;
    Vector3 m_rootLocal;  // this frame's root motion in the object's own axes
    float m_rootYaw = 0;
    Vector3 m_movedBy;
    Quaternion m_turnedBy;
    bool m_evaluating = false;
    mutable std::set<std::string> m_reported;
};

}  // namespace tx
