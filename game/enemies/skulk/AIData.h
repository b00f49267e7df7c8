#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "game/Game.h"

namespace Brackwater::Skulk::Enemy {

enum class AnimationType { Mechanim = 0, Legacy = 1 };
enum class MechanimTriggerType { Trigger = 0, Bool = 1, Int = 2 };

/// An integer animation parameter and the value that selects one state.
struct IntTrigger {
    std::string triggerName;
    int intValue = 0;

    IntTrigger() = default;
    IntTrigger(std::string name, int value) : triggerName(std::move(name)), intValue(value) {}
    static void describe(tx::Schema<IntTrigger>& s);
};

/// Everything a level designer tunes on one monster: how fast it walks and runs, how far it
/// sees and hears, how hard it hits, which animation parameters it drives and what it leaves
/// behind when it dies. Sits on the enemy's root object.
class AIData : public tx::Behaviour {
public:
    enum class EnemyType { Patroling = 0, Standing = 1 };

    tx::Ref<tx::SceneObject> player;
    float walkSpeed = 1.8f;
    float runSpeed = 3.5f;
    float maxPatrolWaitTime = 4;
    float maxAttackDistance = 8;
    float minAttackDistance = 4;
    float retreatDistance = 16;  // rewritten from sightDistance at creation and every frame
    EnemyType enemyBehavior = EnemyType::Patroling;
    bool randomPatroler = false;
    float sightDistance = 12;
    float viewAngle = 90;
    bool canHear = true;
    float hearingRadius = 15;
    float audibilityThreshold = 0.35f;
    MechanimTriggerType triggerType = MechanimTriggerType::Trigger;
    bool enableCrossFade = true;
    std::string walkAnimTrigger = "isWalking";
    std::string runAnimTrigger = "isRunning";
    std::string aimAnimTrigger = "isAiming";
    std::string shootAnimTrigger = "isShooting";
    std::string idleAnimTrigger = "isIdle";
    std::string deathAnimTrigger = "isDead";
    std::string walkBoolParam = "isWalkingBool";
    std::string runBoolParam = "isRunningBool";
    std::string aimBoolParam = "isAimingBool";
    std::string shootBoolParam = "isShootingBool";
    std::string idleBoolParam = "isIdleBool";
    std::string deathBoolParam = "isDeadBool";
    IntTrigger walkAnimInt{"walk", 0};
    IntTrigger runAnimInt{"run", 1};
    IntTrigger aimAnimInt{"aim", 2};
    IntTrigger shootAnimInt{"shoot", 3};
    IntTrigger idleAnimInt{"idle", 4};
    IntTrigger deathAnimInt{"die", 5};
    std::vector<std::shared_ptr<tx::AnimationClip>> walkAnimations;
    std::vector<std::shared_ptr<tx::AnimationClip>> runAnimations;
    std::vector<std::shared_ptr<tx::AnimationClip>> aimAnimations;
    std::vector<std::shared_ptr<tx::AnimationClip>> shootAndAttackAnimations;
    std::vector<std::shared_ptr<tx::AnimationClip>> idleAnimations;
    std::vector<std::shared_ptr<tx::AnimationClip>> deathAnimations;
    float aiVolume = 0.6f;
    std::shared_ptr<tx::AudioClip> gunfireSound;
    std::shared_ptr<tx::AudioClip> enemyAlertSound;
    std::shared_ptr<tx::AudioClip> enemyDeathSound;
    float enemyTakeDamageValue = 25;
    float playerTakeDamageValue = 10;
    bool hasDeathAnim = false;
    std::vector<tx::Ref<tx::SceneObject>> deathSpawnItems;
    float delayBeforeDestroy = 3;
    /// The delayBeforeDestroy written last by any AIData; what spawned death items live for.
    static inline float delayB4Destroy = 0;
    bool drawRays = true;
    bool drawVisionCone = true;
    bool drawHearingRadius = true;
    bool drawOverlapSphere = false;
    float switchOffRadarDistance = 30;

    static void describe(tx::Schema<AIData>& s);
    static std::string checkConfiguration(const AIData& d);
    void created() override;
    void start() override;
    void update() override;

    /// The player object a search finds: the object named "Player", else the top-most object
    /// tagged "Player" (never a marker tagged "Player" that hangs under the player).
    static tx::SceneObject* findPlayer();

private:
    AnimationType animationType = AnimationType::Mechanim;  // not read: always Mechanim
    void refreshDerived();
};

}  // namespace Brackwater::Skulk::Enemy

TX_ENUM_NAMES(Brackwater::Skulk::Enemy::AIData::EnemyType, "Patroling", "Standing");
TX_ENUM_NAMES(Brackwater::Skulk::Enemy::AnimationType, "Mechanim", "Legacy");
TX_ENUM_NAMES(Brackwater::Skulk::Enemy::MechanimTriggerType, "Trigger", "Bool", "Int");
