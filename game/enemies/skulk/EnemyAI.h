#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "game/Game.h"
#include "game/enemies/skulk/AIData.h"

namespace Brackwater::Skulk::Enemy {

class EnemyRadar;

/// The monster's brain: it walks its waypoints and pauses at each, follows a sound it hears,
/// chases the player it sees, stops at its attack distance and hits every 0.8 to 1.6 seconds,
/// gives up beyond the retreat distance, turns away blind for ten seconds after the player's
/// death, and dies (leaving items) when its own health is used up. Sits on the enemy body, a
/// direct child of the root carrying AIData.
class EnemyAI : public tx::Behaviour {
public:
    std::vector<tx::Ref<tx::Transform>> waypoints;
    tx::Ref<tx::SceneObject> player;
    bool playerIsDead = false;
    bool playerDetected = false;
    bool patrolReset = false;
    bool isSeeking = false;
    float currentEnemyHealth = 100;

    static void describe(tx::Schema<EnemyAI>& s);
    void created() override;
    void start() override;
    void update() override;
    /// With the gizmos on (F4), a label over the enemy names its situation.
    void afterUpdate() override;
    void drawGizmos(tx::DebugDraw& draw) override;

    void StartAttack();
    void SetPlayerDetected() { playerDetected = true; }
    void ClearPlayerDetected() { playerDetected = false; }
    void RequestPatrolReset() { patrolReset = true; }
    void TakeHit() { currentEnemyHealth -= enemyTakeDamageValue; }
    void BeginWaypointPause();
    float DistanceToPlayer() const;

    // Read by the radar, the gizmos and tests.
    AIData* configuration() const { return aiData.get(); }
    tx::SceneObject* radar() const { return radarObject.get(); }
    tx::NavAgent* agent() const { return navAgent.get(); }
    bool dead() const { return enemyDead; }
    bool blind() const { return radarSuspended; }
    bool attacking() const { return attackPending; }
    bool pausing() const { return waitingAtWaypoint; }
    float attackRange() const { return attackDistance; }
    float switchOffRange() const { return radarSwitchOffRange; }
    int nextWaypoint() const { return nextWaypointIndex; }
    /// The situation in words: "dead", "blind", "attacking", "chasing", "following a sound",
    /// "pausing", "walking".
    const char* stateName() const;

    void PlayIdleAnimation() { playState(kIdle); }
    void PlayWalkAnimation() { playState(kWalk); }
    void PlayRunAnimation() { playState(kRun); }
    void PlayAimAnimation() { playState(kAim); }
    void PlayShootAnimation() { playState(kShoot); }
    void PlayDeathAnimation() { playState(kDeath); }

private:
    enum AnimState { kIdle, kWalk, kRun, kAim, kShoot, kDeath, kStateCount };

    tx::Routine WaypointPauseSequence();
    tx::Routine AttackSequence();
    tx::Routine PlayerDeathCooldown();
    void attachMarker();
    void ReturnToPatrol();
    void GoToNextWaypoint();
    void advanceWaypointIndex();
    void Die();
    void shoot();
    void playState(AnimState state);
    void playOnce(const std::shared_ptr<tx::AudioClip>& clip);
    float attackCheckDistance(float straight) const;

    std::shared_ptr<tx::AudioClip> gunfireSound, enemyAlertSound, enemyDeathSound;
    float walkSpeed = 1.8f, runSpeed = 3.5f, maxPatrolWaitTime = 4, maxAttackDistance = 8, minAttackDistance = 4;
    int patrolMode = 1;  // 1: patrol the waypoints, 2: hold the home position
    tx::Ref<tx::NavAgent> navAgent;
    tx::Vector3 homePosition;
    tx::Vector3 bodyScale, playerScale;
    tx::Vector3 seekPoint;
    tx::Ref<tx::AnimationController> animator;
    tx::Ref<tx::AudioSource> audioSource;
    tx::Ref<tx::SceneObject> playerMarker;
    tx::Ref<tx::SceneObject> radarObject;
    std::vector<tx::Ref<tx::SceneObject>> deathSpawnItems;
    int nextWaypointIndex = 0;
    float attackDistance = 0;
    float playerTakeDamageValue = 10, enemyTakeDamageValue = 25;
    float radarSwitchOffRange = 30, retreatDistance = 16, delayBeforeDestroy = 3;
    bool attackPending = false, waitingAtWaypoint = false;
    bool hasDeathAnim = false;
    int waypointCount = 0;
    MechanimTriggerType triggerType = MechanimTriggerType::Trigger;
    std::string triggers[kStateCount], bools[kStateCount];
    IntTrigger ints[kStateCount];
    bool radarSuspended = false, enemyDead = false;
    bool randomPatroler = false, alertPlayed = false, gunfirePlayed = false;
    tx::Ref<AIData> aiData;
    bool started = false;
    mutable std::vector<tx::Vector3> gizmoPath;  // scratch for the path gizmo
    tx::Ref<tx::SceneObject> stateLabel;         // made the first time the gizmos are shown
};

}  // namespace Brackwater::Skulk::Enemy
