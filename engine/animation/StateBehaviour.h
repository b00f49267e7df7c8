#pragma once
// State behaviours: small classes a controller asset attaches to its states by type name
// (docs/animation.md). Each animator gets its own instances, configured with the field values
// written in the asset, and calls them as its states are entered, updated and left.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace tx {

class AnimationController;

/// Where one layer of an animator is: the state it plays and how far through it.
struct StateInfo {
    std::string name;
    float progress = 0;  // 0 at the start, 1 after one play; keeps counting over loops
    float length = 0;          // seconds of one play at speed 1
    float speed = 1;
    bool loop = false;

    bool named(std::string_view n) const { return name == n; }
};

/// Receives the animator's state changes for the state it is attached to.
/// Enter comes on the frame the state starts (the start of a cross-fade into it), update on
/// every later frame it plays (also while fading out), exit on the frame it stops playing.
/// With an instant transition the old state's exit comes before the new state's enter.
class StateBehaviour : public Object {
public:
    StateBehaviour();
    ~StateBehaviour() override;

    virtual void stateEntered(AnimationController&, const StateInfo&, int /*layerIndex*/) {}
    virtual void stateUpdated(AnimationController&, const StateInfo&, int /*layerIndex*/) {}
    virtual void stateLeft(AnimationController&, const StateInfo&, int /*layerIndex*/) {}

    const TypeInfo& typeInfo() const override { return *m_type; }

    // ---- the types a controller asset may name
    using Factory = std::unique_ptr<StateBehaviour> (*)();
    static bool registerType(const TypeInfo& type, Factory factory);
    static bool isRegistered(const TypeInfo& type);
    /// A new instance configured from `fields` (JSON of its registered fields). Faults are
    /// appended to `faults` ("/chaseRange: expected a number ...") and leave the default.
    static std::unique_ptr<StateBehaviour> create(const TypeInfo& type, const Json& fields,
                                                         std::vector<std::string>* faults = nullptr);

private:
    const TypeInfo* m_type;
};

/// Makes a state behaviour nameable from controller assets. Put it in T's .cpp file.
#define TX_REGISTER_STATE_BEHAVIOUR(T)                                                                     \
    static const bool tx_state_behaviour_##T [[maybe_unused]] = ::tx::StateBehaviour::registerType( \
        ::tx::typeInfo<T>(), [] { return std::unique_ptr<::tx::StateBehaviour>(new T()); })

}  // namespace tx
