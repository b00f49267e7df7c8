#pragma once
// AnimationController controllers: named parameters, and per layer a state machine whose states play a
// clip or a blend and whose transitions test the parameters. Data files under
// content/graphs/*.graph.json (docs/animation.md); one asset is shared by every
// animator that uses it, which keeps its own parameter values and state.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace tx {

class StateBehaviour;

enum class ParameterType { Float, Int, Bool, Trigger };
const char* parameterTypeName(ParameterType t);

struct GraphParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionTest { Set, Unset, Above, Below, Is, IsNot };

struct GraphCondition {
    ConditionTest test;
    int parameter;  // index into the controller's parameters
    float threshold = 0;
};

struct GraphTransition {
    int to = -1;                                // state index in the layer
    std::vector<GraphCondition> conditions;  // all must hold
    bool hasLeaveAt = false;
    float leaveAt = 0;                // normalized time of the source state
    float duration = 0;                // seconds of cross-fade
    float offset = 0;                  // normalized time the destination starts at
    bool canRestart = false;  // transitions from any state only
};

enum class BlendKind { Clip, OneAxis, TwoAxes };

struct BlendChild {
    std::shared_ptr<AnimationClip> clip;  // may be empty (a missing file)
    float threshold = 0;                  // 1D
    Vector2 position;                     // 2D
};

/// What a state plays: one clip, or clips weighted by one or two float parameters.
struct Motion {
    std::shared_ptr<AnimationClip> clip;
    BlendKind blend = BlendKind::Clip;
    int parameterX = -1, parameterY = -1;
    std::vector<BlendChild> children;  // 1D: sorted by threshold
};

/// A state behaviour listed on a state: its type and the field values it is configured with.
struct BehaviourSpec {
    const TypeInfo* type;
    Json fields;
};

struct GraphState {
    std::string name;
    Motion motion;
    float speed = 1;
    std::vector<GraphTransition> transitions;
    std::vector<BehaviourSpec> behaviours;
};

struct GraphLayer {
    std::string name;
    float weight = 1;  // the base layer always weighs 1
    int firstState = 0;
    std::vector<GraphState> states;
    std::vector<GraphTransition> fromAnyState;  // tried before the current state's own
};

class StateGraph : public Asset {
public:
    std::string name;  // the file name without ".graph.json"
    std::vector<GraphParameter> parameters;
    std::vector<GraphLayer> layers;  // at least one

    int findParameter(std::string_view name) const;
    /// State index in `layer`, or -1.
    int findState(int layer, std::string_view name) const;

    /// Reads a controller; nullptr with `error` naming the JSON path of the first fault.
    /// Clips are loaded through Assets: a missing clip is reported there and its state plays
    /// nothing. Faults that leave the rest usable (an unknown state behaviour) go to `warnings`.
    static std::shared_ptr<StateGraph> fromJson(const Json& j, std::string& error,
                                                        std::vector<std::string>& warnings);
};

}  // namespace tx
