#pragma once
// The animation system: advances every enabled animator and legacy player once a frame,
// after `update` and the timed sequences and before `lateUpdate`, on scaled time.
#include <vector>

#include "engine/core/World.h"

namespace tx {

class Animator;
class Animation;

class AnimationSystem : public Service {
public:
    const char* name() const override { return "animation"; }
    explicit AnimationSystem(World& world) : m_world(world) {}

    void add(Animator& a);
    void remove(Animator& a);
    void add(Animation& a);
    void remove(Animation& a);

    void afterUpdate() override;

private:
    template <class T>
    static void removeFrom(std::vector<T*>& list, T& item, bool& dirty);

    World& m_world;
    // Removal during a frame leaves a hole, compacted after the pass.
    std::vector<Animator*> m_animators;
    std::vector<Animation*> m_players;
    bool m_dirty = false;
};

}  // namespace tx
