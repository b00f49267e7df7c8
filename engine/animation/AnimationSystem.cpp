/*
 * Keeps the registered controllers and players and evaluates them in afterUpdate, controllers
 * first. Removal only blanks an entry, so the indices of a running pass stay valid, and the blanks
 * are erased once both loops are done.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationController.h"

namespace tx {

template <class T>
void AnimationSystem::removeFrom(std::vector<T*>& list, T& item, bool& dirty) {
    for (T*& p : list)
        if (p == &item) {
            p = nullptr;
            dirty = true;
        }
}

void AnimationSystem::add(AnimationController& a) {
    // A second add of the same controller changes nothing, so it is not evaluated twice a frame.
    if (std::find(m_animators.begin(), m_animators.end(), &a) == m_animators.end())
        m_animators.push_back(&a);
}
void AnimationSystem::remove(AnimationController& a) {
    removeFrom(m_animators, a, m_dirty);
}
void AnimationSystem::add(AnimationPlayer& a) {
    if (std::find(m_players.begin(), m_players.end(), &a) == m_players.end())
        m_players.push_back(&a);
}
void AnimationSystem::remove(AnimationPlayer& a) {
    removeFrom(m_players, a, m_dirty);
}

void AnimationSystem::afterUpdate() {
    const float dt = m_world.time().delta;
    // By index: an evaluation may add or remove animators (events, state behaviours).
    for (size_t i = 0; i < m_animators.size(); ++i)
        if (AnimationController* a = m_animators[i])
            World::guard(a, "animation", [a, dt] { a->evaluate(dt); });
    // The size is read again at each step, so a player added during the pass, even by a controller
    // above, is still evaluated this frame.
    for (size_t i = 0; i < m_players.size(); ++i)
        if (AnimationPlayer* a = m_players[i])
            World::guard(a, "animation", [a, dt] { a->evaluate(dt); });
    if (m_dirty) {
        std::erase(m_animators, nullptr);
        std::erase(m_players, nullptr);
        m_dirty = false;
    }
}

}  // namespace tx
