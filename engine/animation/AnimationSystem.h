#pragma once
// The animation system: advances every enabled animator and legacy player once a frame,
// after `update` and the timed sequences and before `afterUpdate`, on scaled time.
#include <vector>

#include "engine/scene/World.h"

namespace tx {

class AnimationController;
class AnimationPlayer;

class AnimationSystem : public Service {
public:
    const char* name() const override { return "animation"; }
    explicit AnimationSystem(World& world) : m_world(world) {}

    void add(AnimationController& a);
    void remove(AnimationController& a);
    void add(AnimationPlayer& a);
    void remove(AnimationPlayer& a);

    void afterUpdate() override;

private:
    template <class T>
    static void removeFrom(std::vector<T*>& list, T& item, bool& dirty);

    World& m_world;
    // Removal during a frame leaves a hole, compacted after the pass.
    std::vector<AnimationController*> m_animators;
    std::vector<AnimationPlayer*> m_players;
    bool m_dirty = false;
};

}  // namespace tx
