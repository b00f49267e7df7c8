/*
 * Holds one enemy's settings, checks them for mistakes that would leave it motionless, and finds
 * the player for it. describe registers checkConfiguration, which returns the first fault as text
 * or an empty string. At run time created looks for the player, broadcasts the result and fills
 * the derived values. start looks again if that search failed, and update keeps the derived values
 * in step with the fields they come from.
 */
#include "game/enemies/skulk/AIData.h"

#include "engine/animation/AnimationController.h"
#include "game/enemies/skulk/EnemyAI.h"
#include "game/enemies/skulk/Markers.h"

namespace Brackwater::Skulk::Enemy {

TX_REGISTER(AIData);

void IntTrigger::describe(Schema<IntTrigger>& s) {
    s.field("triggerName", &IntTrigger::triggerName).field("intValue", &IntTrigger::intValue);
}

void AIData::describe(Schema<AIData>& s) {
    s.field("player", &AIData::player, "empty: the object named \"Player\", else the one tagged \"Player\"")
        .field("walkSpeed", &AIData::walkSpeed)
        .field("runSpeed", &AIData::runSpeed)
        .field("maxPatrolWaitTime", &AIData::maxPatrolWaitTime)
        .field("maxAttackDistance", &AIData::maxAttackDistance)
        .field("minAttackDistance", &AIData::minAttackDistance)
        .field("retreatDistance", &AIData::retreatDistance, "derived: always sightDistance * 4/3")
        .field("enemyBehavior", &AIData::enemyBehavior)
        .field("randomPatroler", &AIData::randomPatroler)
        .field("sightDistance", &AIData::sightDistance)
        .field("viewAngle", &AIData::viewAngle, "full opening of the sight cone [degrees]")
        .field("canHear", &AIData::canHear)
        .field("hearingRadius", &AIData::hearingRadius)
        .field("audibilityThreshold", &AIData::audibilityThreshold,
               "a player's sound source louder than this (its volume setting) is heard")
        .field("triggerType", &AIData::triggerType)
        .field("enableCrossFade", &AIData::enableCrossFade)
        .field("walkAnimTrigger", &AIData::walkAnimTrigger)
        .field("runAnimTrigger", &AIData::runAnimTrigger)
        .field("aimAnimTrigger", &AIData::aimAnimTrigger)
        .field("shootAnimTrigger", &AIData::shootAnimTrigger)
        .field("idleAnimTrigger", &AIData::idleAnimTrigger)
        .field("deathAnimTrigger", &AIData::deathAnimTrigger)
        .field("walkBoolParam", &AIData::walkBoolParam)
        .field("runBoolParam", &AIData::runBoolParam)
        .field("aimBoolParam", &AIData::aimBoolParam)
        .field("shootBoolParam", &AIData::shootBoolParam)
        .field("idleBoolParam", &AIData::idleBoolParam)
        .field("deathBoolParam", &AIData::deathBoolParam)
        .field("walkAnimInt", &AIData::walkAnimInt)
        .field("runAnimInt", &AIData::runAnimInt)
        .field("aimAnimInt", &AIData::aimAnimInt)
        .field("shootAnimInt", &AIData::shootAnimInt)
        .field("idleAnimInt", &AIData::idleAnimInt)
        .field("deathAnimInt", &AIData::deathAnimInt)
        .field("walkAnimations", &AIData::walkAnimations)
        .field("runAnimations", &AIData::runAnimations)
        .field("aimAnimations", &AIData::aimAnimations)
        .field("shootAndAttackAnimations", &AIData::shootAndAttackAnimations)
        .field("idleAnimations", &AIData::idleAnimations)
        .field("deathAnimations", &AIData::deathAnimations, "non-empty with hasDeathAnim: the death is animated")
        .field("aiVolume", &AIData::aiVolume)
        .field("gunfireSound", &AIData::gunfireSound)
        .field("enemyAlertSound", &AIData::enemyAlertSound)
        .field("enemyDeathSound", &AIData::enemyDeathSound)
        .field("enemyTakeDamageValue", &AIData::enemyTakeDamageValue)
        .field("playerTakeDamageValue", &AIData::playerTakeDamageValue)
        .field("hasDeathAnim", &AIData::hasDeathAnim)
        .field("deathSpawnItems", &AIData::deathSpawnItems, "templates left where the enemy is removed")
        .field("delayBeforeDestroy", &AIData::delayBeforeDestroy, "lifetime of spawned death items [s]")
        .field("drawRays", &AIData::drawRays)
        .field("drawVisionCone", &AIData::drawVisionCone)
        .field("drawHearingRadius", &AIData::drawHearingRadius)
        .field("drawOverlapSphere", &AIData::drawOverlapSphere)
        .field("switchOffRadarDistance", &AIData::switchOffRadarDistance);
    s.help(
        "Per-enemy configuration of the full enemy (speeds, ranges, animation names, sounds, damage); on the enemy's "
        "root.");
    s.check(&AIData::checkConfiguration);
}

// Every parameter name the brain will drive must exist in the body's controller; a typo
// would otherwise only show as a frozen monster.
namespace {
// A patrolling enemy walks between the root's direct children that carry WaypointIdentifier;
// markers anywhere else are never found, and the enemy stands still.
std::string waypointFault(const AIData& d) {
    if (d.enemyBehavior != AIData::EnemyType::Patroling)
        return "";
    const Transform& root = d.transform();
    bool hasBrain = false;
    // One marked direct child is enough and ends the check. On the way the loop notes whether a
    // direct child has an EnemyAI; without one, missing waypoints are not reported.
    for (Transform* child : root.children()) {
        if (child->sceneObject().component<WaypointIdentifier>())
            return "";
        hasBrain = hasBrain || child->sceneObject().component<EnemyAI>();
    }
    if (!hasBrain)
        return "";
    // None of the direct children has a marker by now, so the search only tests what lies beneath
    // them. It tells a marker that sits too deep from having none, because the two need different
    // corrections in the scene.
    std::vector<const Transform*> stack(root.children().begin(), root.children().end());
    while (!stack.empty()) {
        // The last entry is taken first, so with several misplaced markers the one named need not
        // be the first in the scene.
        const Transform* t = stack.back();
        stack.pop_back();
        for (Transform* c : t->children()) {
            if (c->sceneObject().component<WaypointIdentifier>())
                return "the patrolling enemy '" + root.sceneObject().name() + "' finds no waypoint: '" +
                       c->sceneObject().path() + "' is too deep; waypoints must be direct children of '" +
                       root.sceneObject().name() + "'";
            stack.push_back(c);
        }
    }
    return "the patrolling enemy '" + root.sceneObject().name() +
           "' has no waypoints: add children with a WaypointIdentifier to it, or set enemyBehavior to Standing";
}
}  // namespace

std::string AIData::checkConfiguration(const AIData& d) {
    // Waypoints come first: the animation names are not looked at until that fault is gone.
    if (std::string fault = waypointFault(d); !fault.empty())
        return fault;
    std::string missing;
    // Only direct children are searched for a controller. One without an animator or a graph has
    // nothing to compare the names with and is passed over.
    for (Transform* child : d.transform().children()) {
        auto* animator = child->sceneObject().component<AnimationController>();
        if (!animator || !animator->graph)
            continue;
        const StateGraph& g = *animator->graph;
        // Collects the missing names into one list, so Run and Aim both absent read as "Run",
        // "Aim". An empty name passes, and a missing name set in two fields is listed twice.
        auto need = [&](const std::string& name) {
            if (!name.empty() && g.findParameter(name) < 0)
                missing += (missing.empty() ? "" : ", ") + ("\"" + name + "\"");
        };
        // Only the fields of the chosen trigger type are checked; with Bool, a wrong name among
        // the Trigger or Int fields goes unreported.
        switch (d.triggerType) {
            case MechanimTriggerType::Trigger:
                for (const std::string* n : {&d.idleAnimTrigger, &d.walkAnimTrigger, &d.runAnimTrigger,
                                             &d.aimAnimTrigger, &d.shootAnimTrigger, &d.deathAnimTrigger})
                    need(*n);
                break;
            case MechanimTriggerType::Bool:
                for (const std::string* n : {&d.idleBoolParam, &d.walkBoolParam, &d.runBoolParam, &d.aimBoolParam,
                                             &d.shootBoolParam, &d.deathBoolParam})
                    need(*n);
                break;
            case MechanimTriggerType::Int:
                // Just the name is looked up; intValue is not compared with anything.
                for (const IntTrigger* t :
                     {&d.idleAnimInt, &d.walkAnimInt, &d.runAnimInt, &d.aimAnimInt, &d.shootAnimInt, &d.deathAnimInt})
                    need(t->triggerName);
                break;
        }
        // Returning at the first child with gaps keeps names from two controllers out of one
        // message.
        if (!missing.empty())
            return "AIData names animation parameters that " + child->sceneObject().name() + "'s controller " + g.name +
                   " lacks: " + missing;
    }
    return "";
}

SceneObject* AIData::findPlayer() {
    World* w = World::current();
    if (SceneObject* named = w->find("Player"))
        return named;
    // Takes the first tagged object that has no tagged ancestor. If a tagged body has a tagged
    // hand below it, the hand is skipped because of its parent and the body is returned, whichever
    // of them is listed first.
    for (SceneObject* o : w->findAllTagged("Player")) {
        bool underPlayer = false;
        for (Transform* t = o->transform().parent(); t && !underPlayer; t = t->parent())
            underPlayer = t->sceneObject().hasTag("Player");
        if (!underPlayer)
            return o;
    }
    return nullptr;
}

void AIData::created() {
    // A player set in the scene is kept; the search only fills an empty field.
    if (!player)
        player = findPlayer();
    // Sent even when nothing was found, so a receiver can be handed an empty reference.
    sceneObject().broadcast("setPlayer", Ref<Object>(player.get()));
    // Done here as well, so that the derived values are filled before the first update.
    refreshDerived();
}

// A player listed after the enemy in the scene had not come to life at creation.
void AIData::start() {
    if (!player)
        player = findPlayer();
}

void AIData::update() {
    // Repeated every frame so that a change to sightDistance during play takes effect. A value
    // written straight into retreatDistance lasts only until the next update.
    refreshDerived();
}

void AIData::refreshDerived() {
    // A third more than the sight distance: 15 gives 20.
    retreatDistance = sightDistance + sightDistance / 3;
    // A copy under a second name; set delayBeforeDestroy, since a change to the copy is
    // overwritten.
    delayB4Destroy = delayBeforeDestroy;
}

}  // namespace Brackwater::Skulk::Enemy
