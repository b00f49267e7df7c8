#pragma once
#include <optional>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/Game.h"

namespace Brackwater::Skulk::Enemy {

class AIData;
class EnemyAI;

/// The monster's eyes and ears, on the invisible "EnemyRadar" cube its brain makes: it sees the
/// player inside a sight cone when a line-of-sight ray confirms it, and hears the player's
/// playing sounds within its hearing radius. Switched off, it neither sees nor hears.
class EnemyRadar : public tx::Behaviour {
public:
    static void describe(tx::Schema<EnemyRadar>& s);
    void start() override;
    void turnedOn() override;
    void update() override;
    void drawGizmos(tx::DebugDraw& draw) override;

    void LookForPlayer(tx::Transform& origin, float viewAngle, float sightDistance);
    void ListenForPlayer(tx::Transform& origin, float threshold, float hearingRadius);

    /// What the sight rays struck since the last clearing (duplicates included).
    const std::vector<tx::Ref<tx::SceneObject>>& seen() const { return seenObjects; }

private:
    tx::Routine ClearSeenObjects();
    EnemyAI* brain() const;
    bool playerIsAudible() const;

    tx::Ref<tx::SceneObject> player;
    std::vector<tx::Ref<tx::SceneObject>> seenObjects;
    std::optional<tx::RayHit> hit;
    float hearingRadius = 15, audibilityThreshold = 0.35f, viewAngle = 90, sightDistance = 12;
    bool canHear = true, drawRays = true, drawVisionCone = true, drawHearingRadius = true, drawOverlapSphere = false;
    bool clearPending = false;
    tx::Ref<AIData> aiData;
    bool created = false;
};

}  // namespace Brackwater::Skulk::Enemy
