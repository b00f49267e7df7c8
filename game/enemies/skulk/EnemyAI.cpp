/*
 * Runs one enemy from creation to death: patrol between waypoints, pursuit of a sound or of the
 * player, timed attacks and removal. Creation binds the AIData on the parent, gathers the
 * waypoints and builds a radar child; start copies the settings and prepares the agent and audio
 * source. From then on the radar sets playerDetected and isSeeking, and update turns them into
 * destinations, animations and sequences. The order of the checks in update matters, because a
 * reset clears the detection flags before the chase code reads them.
 */
#include "game/enemies/skulk/EnemyAI.h"

#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/enemies/skulk/EnemyRadar.h"
#include "game/enemies/skulk/HealthManagers.h"
#include "game/enemies/skulk/Markers.h"
#include "game/enemies/skulk/TimedDestroy.h"

namespace Brackwater::Skulk::Enemy {

using HealthAndDamage::PlayerHealthManager;

TX_REGISTER(EnemyAI);

void EnemyAI::describe(Schema<EnemyAI>& s) {
    // The quoted names are separate strings, so renaming a member leaves them unchanged.
    s.field("waypoints", &EnemyAI::waypoints, "filled at creation from the root's WaypointIdentifier children")
        .field("player", &EnemyAI::player, "filled at creation from AIData")
        .field("playerIsDead", &EnemyAI::playerIsDead)
        .field("playerDetected", &EnemyAI::playerDetected)
        .field("patrolReset", &EnemyAI::patrolReset)
        .field("isSeeking", &EnemyAI::isSeeking)
        .field("currentEnemyHealth", &EnemyAI::currentEnemyHealth, "lowered only by TakeHit");
    s.op("StartAttack", &EnemyAI::StartAttack)
        .op("SetPlayerDetected", &EnemyAI::SetPlayerDetected)
        .op("ClearPlayerDetected", &EnemyAI::ClearPlayerDetected)
        .op("RequestPatrolReset", &EnemyAI::RequestPatrolReset)
        .op("TakeHit", &EnemyAI::TakeHit)
        .op("BeginWaypointPause", &EnemyAI::BeginWaypointPause);
    s.help("The full enemy's brain on its body (a child of the AIData root): patrol, hearing, chase, attack, death.");
}

// Primitives come with their collider where the physics module provides one; made here
// otherwise, since the radar and the marker are nothing without theirs.
static Collider& triggerBox(SceneObject& o) {
    Collider* c = o.component<Collider>();
    if (!c)
        c = o.attach<BoxCollider>();
    // As a trigger the box is passed over by the radar's sight ray, which skips triggers. A solid
    // box around the radar or inside the player could be hit in place of the real target.
    c->trigger = true;
    return *c;
}

// ---- creation ----------------------------------------------------------------------------------

void EnemyAI::created() {
    Transform* root = transform().parent();
    AIData* data = root ? root->sceneObject().component<AIData>() : nullptr;
    if (!data) {
        // start and update dereference aiData without a test, so without it the component has to
        // stay off.
        logError("EnemyAI: its parent object carries no AIData, so this enemy does nothing");
        setEnabled(false);
        return;
    }
    aiData = data;
    player = data->player;
    if (!player)
        player = AIData::findPlayer();
    animator = component<AnimationController>();

    // Only direct children of the root count, and their order there is the patrol order. The
    // markers lose their renderer and collider but stay in the scene, because their transforms are
    // read each time a waypoint becomes the goal.
    for (Transform* child : root->children()) {
        SceneObject& o = child->sceneObject();
        if (!o.component<WaypointIdentifier>())
            continue;
        waypoints.push_back(child);
        if (auto* r = o.component<MeshRenderer>())
            r->setEnabled(false);
        if (auto* c = o.component<Collider>())
            c->setEnabled(false);
    }

    bodyScale = transform().localScale();
    playerScale = player ? player->transform().localScale() : Vector3::one;

    SceneObject& r = createShape(BasicShape::Cube, &sceneObject().world());
    // The radar hangs under the body, which hangs under the AIData root. EnemyRadar climbs this
    // chain to find both, so another level in between would break its lookups. On a body of scale
    // 1 it sits 0.5 above the origin with a scale of 0.2.
    r.transform().setParent(&transform(), false);
    r.transform().setLocalPosition({0, 0.5f * bodyScale.y, 0});
    r.transform().setLocalScale(bodyScale / 5);
    r.setName("EnemyRadar");
    radarObject = &r;
    r.attach<EnemyRadar>();
    triggerBox(r);
    if (auto* mr = r.component<MeshRenderer>())
        mr->setEnabled(false);

    attachMarker();
}

// A scene lists the player anywhere: one that had not come to life when this enemy was
// created is looked for again before the first frame.
void EnemyAI::attachMarker() {
    if (!player)
        return;
    // Read again because creation may have stored Vector3::one for a player that was not found
    // yet.
    playerScale = player->transform().localScale();
    // Enemies that hunt the same player share one marker: the first creates it and later ones
    // adopt it. The parent test accepts only a direct child of the player, not a same-named object
    // deeper down.
    if (Transform* existing = player->transform().find("playerLookAt");
        existing && existing->parent() == &player->transform()) {
        playerMarker = &existing->sceneObject();
        return;
    }
    SceneObject& m = createShape(BasicShape::Cube, &sceneObject().world());
    m.transform().setParent(&player->transform(), false);
    m.transform().setLocalPosition(Vector3::zero);
    m.transform().setLocalScale(playerScale / 5);
    m.setName("playerLookAt");
    // The marker carries the player's tag, so a plain search by tag could return it instead of the
    // player. AIData::findPlayer has to keep telling the two apart.
    m.setTag("Player");
    if (auto* mr = m.component<MeshRenderer>())
        sceneObject().world().removeNow(*mr);
    if (auto* mf = m.component<MeshFilter>())
        sceneObject().world().removeNow(*mf);
    triggerBox(m);
    playerMarker = &m;
}

void EnemyAI::start() {
    if (!player) {
        player = aiData->player ? aiData->player.get() : AIData::findPlayer();
        attachMarker();
    }
    if (!player)
        logWarning("No player found. Please attach aplayer ot target");
    const AIData& d = *aiData;
    playerTakeDamageValue = d.playerTakeDamageValue;
    enemyTakeDamageValue = d.enemyTakeDamageValue;
    delayBeforeDestroy = d.delayBeforeDestroy;
    triggerType = d.triggerType;
    // These three tables must keep the order of AnimState (idle, walk, run, aim, shoot, death),
    // since playState indexes by it. AIData lists its fields in another order. For example, index
    // 3 is kAim, so ints[3] receives the default pair "aim" and 2.
    const std::string* t[kStateCount] = {&d.idleAnimTrigger, &d.walkAnimTrigger,  &d.runAnimTrigger,
                                         &d.aimAnimTrigger,  &d.shootAnimTrigger, &d.deathAnimTrigger};
    const std::string* b[kStateCount] = {&d.idleBoolParam, &d.walkBoolParam,  &d.runBoolParam,
                                         &d.aimBoolParam,  &d.shootBoolParam, &d.deathBoolParam};
    const IntTrigger* n[kStateCount] = {&d.idleAnimInt, &d.walkAnimInt,  &d.runAnimInt,
                                        &d.aimAnimInt,  &d.shootAnimInt, &d.deathAnimInt};
    for (int i = 0; i < kStateCount; ++i) {
        triggers[i] = *t[i];
        bools[i] = *b[i];
        ints[i] = *n[i];
    }
    // The damage values, parameter names, death items and the alert and death sounds are taken
    // once here. Later edits to them in AIData do not reach this enemy, unlike the settings that
    // update copies each frame.
    deathSpawnItems = d.deathSpawnItems;
    gunfireSound = d.gunfireSound;
    enemyAlertSound = d.enemyAlertSound;
    enemyDeathSound = d.enemyDeathSound;
    walkSpeed = d.walkSpeed;
    runSpeed = d.runSpeed;
    maxPatrolWaitTime = d.maxPatrolWaitTime;
    minAttackDistance = d.minAttackDistance;
    maxAttackDistance = d.maxAttackDistance;

    NavAgent* a = component<NavAgent>();
    if (!a)
        a = sceneObject().attach<NavAgent>();
    a->angularSpeed = 360;
    a->speed = walkSpeed;
    a->autoBraking = false;
    // Matches the arrival test in update, which takes a remaining distance of 1 or less as having
    // reached the waypoint. A larger stopping distance here could halt the agent before that test
    // passes.
    a->stoppingDistance = 1;
    navAgent = a;

    AudioSource* source = component<AudioSource>();
    if (!source) {
        source = sceneObject().attach<AudioSource>();
        source->spatialBlend = 1;  // a monster is heard from where it is
    }
    source->volume = d.aiVolume;
    audioSource = source;

    // A standing enemy drops its waypoints, so BeginWaypointPause does nothing for it and
    // ReturnToPatrol sends it to homePosition, the place where it stood at start.
    if (d.enemyBehavior == AIData::EnemyType::Standing) {
        patrolMode = 2;
        waypoints.clear();
    } else {
        patrolMode = 1;
    }
    waypointCount = static_cast<int>(waypoints.size());
    homePosition = seekPoint = transform().position();
    waitingAtWaypoint = false;
    // Drawn once per enemy, between 4 and 8 with the defaults, so that a group does not stop at
    // one common distance. Later changes to the two limits do not redraw it.
    attackDistance = Random::between(minAttackDistance, maxAttackDistance);
    PlayIdleAnimation();
    started = true;
}

// ---- every frame -------------------------------------------------------------------------------

float EnemyAI::DistanceToPlayer() const {
    SceneObject* p = player.get();
    return p ? Vector3::distance(transform().position(), p->transform().position()) : math::kInfinity;
}

// Without a planned path the agent reports 0 left to walk, which would read as "in reach"
// from anywhere (an off-mesh player, a failed plan): the straight line decides then.
float EnemyAI::attackCheckDistance(float straight) const {
    return navAgent->hasRoute() ? navAgent->remainingDistance() : straight;
}

void EnemyAI::update() {
    if (enemyDead)
        return;  // a corpse shown through the controller neither sees, walks nor hits
    AIData& d = *aiData;
    SceneObject* radarObj = radarObject.get();
    // Only when it differs: every pose change makes the next physics query re-read moved
    // transforms, and a thousand radars touched each frame would make that every query.
    if (radarObj)
        if (Quaternion want = d.transform().rotation(); !(radarObj->transform().localRotation() == want))
            radarObj->transform().setLocalRotation(want);

    // Settings copied here can be tuned while the level runs. A new walkSpeed reaches the agent at
    // the next ReturnToPatrol, a new runSpeed in the next chase frame beyond the attack distance.
    gunfireSound = d.gunfireSound;
    walkSpeed = d.walkSpeed;
    runSpeed = d.runSpeed;
    maxPatrolWaitTime = d.maxPatrolWaitTime;
    maxAttackDistance = d.maxAttackDistance;
    minAttackDistance = d.minAttackDistance;
    randomPatroler = d.randomPatroler;
    hasDeathAnim = d.hasDeathAnim;
    retreatDistance = d.retreatDistance;
    radarSwitchOffRange = d.switchOffRadarDistance;
    // A switch-off range below both senses is raised to the longer one, or the radar would sleep
    // while the player is within reach of both. A range of 10 with sight 12 and hearing 15 becomes
    // 15; the default of 30 stays.
    if (radarSwitchOffRange < d.sightDistance && radarSwitchOffRange < d.hearingRadius)
        radarSwitchOffRange = std::max(d.sightDistance, d.hearingRadius);

    if (PlayerHealthManager::currentPlayerHealth <= 0) {
        playerIsDead = true;
        PlayerHealthManager::ResetHealth();
    }

    // TakeHit only subtracts, so death is noticed here, in the next update. With the defaults,
    // four hits of 25 take 100 down to 0, which already counts as dead.
    if (currentEnemyHealth <= 0 && !enemyDead) {
        // On a temporary source of its own, so neither the stop in Die nor the removal of the
        // enemy cuts the death cry off.
        if (enemyDeathSound)
            AudioSource::playAt(enemyDeathSound, transform().position(), d.aiVolume);
        Die();
        return;
    }

    NavAgent& agent = *navAgent;
    // This also gets the patrol going: start sets no destination, and an agent without a path
    // reports 0 left, so the first frames begin a pause that ends by walking to waypoint 0.
    // waitingAtWaypoint keeps a pause under way from being started again.
    if (!playerDetected && !waitingAtWaypoint && agent.remainingDistance() <= 1)
        BeginWaypointPause();

    // The player removed mid-chase (or mid-hunt): give up as after a lost chase.
    if (!player && (playerDetected || isSeeking)) {
        isSeeking = false;
        patrolReset = true;
    }

    // Runs before the chase code, so a reset enemy leaves update further down with playerDetected
    // already false and does not set the player as its destination again in the same frame.
    if (playerIsDead || patrolReset) {
        playerDetected = false;
        ReturnToPatrol();
    }

    // Compares the path left to walk, not the straight line, so a long detour can end a chase too.
    // The flag is acted on in the next frame; this one still chases.
    if (playerDetected && agent.remainingDistance() > retreatDistance)
        patrolReset = true;

    float distance = DistanceToPlayer();
    if (radarObj) {
        // Without a player the distance is infinite, so the radar goes off. A player coming back
        // into range does not switch it on during the blind period, because radarSuspended holds
        // it down.
        if (distance >= radarSwitchOffRange)
            radarObj->setActive(false);
        else if (!radarSuspended)
            radarObj->setActive(true);
    }

    SceneObject* p = player.get();
    if (isSeeking && p) {
        // The goal follows the player for as long as the sound is heard. When it stops, the last
        // destination stands, so a patrolling enemy still walks there, pauses on arrival and then
        // goes on with its route.
        seekPoint = p->transform().position();
        agent.setDestination(seekPoint);
        if ((transform().position() - seekPoint).lengthSquared() < 1e-10f)
            isSeeking = false;
    }

    if (!playerDetected || !p)
        return;

    if (enemyAlertSound && !alertPlayed)
        playOnce(enemyAlertSound);
    alertPlayed = true;
    isSeeking = false;
    Vector3 target = p->transform().position();
    agent.setDestination(target);
    // The agent halts at the drawn attack distance instead of walking into the player.
    // ReturnToPatrol puts the value back to 1, which waypoint arrival depends on.
    agent.stoppingDistance = attackDistance;
    distance = DistanceToPlayer();
    if (distance > attackDistance) {
        PlayRunAnimation();
        agent.speed = runSpeed;
    }

    // With a route, the walking distance decides: at an attack distance of 6, a player 5 away
    // through a wall but 12 away on foot is not attacked.
    if (attackCheckDistance(distance) <= attackDistance) {
        PlayShootAnimation();
        Vector3 here = transform().position();
        // The target takes the enemy's own height, so the body turns without tilting up or down.
        transform().lookAt({target.x, here.y, target.z});
        // attackPending allows one attack at a time. Without it every frame in reach would queue
        // another hit.
        if (!playerIsDead && !attackPending)
            startSequence(AttackSequence());
    }
}

// ---- patrol ------------------------------------------------------------------------------------

void EnemyAI::BeginWaypointPause() {
    if (!waypoints.empty())
        startSequence(WaypointPauseSequence());
}

Routine EnemyAI::WaypointPauseSequence() {
    navAgent->stoppingDistance = 1;
    waitingAtWaypoint = true;
    PlayIdleAnimation();
    // A maximum of 4 gives a pause of 1 to 4 seconds. A maximum of 2 draws from -1 to 2, and a
    // draw of 0 or less becomes 1 second.
    float wait = Random::between(maxPatrolWaitTime - 3, maxPatrolWaitTime);
    co_await seconds(wait <= 0 ? 1.0f : wait);
    GoToNextWaypoint();
    waitingAtWaypoint = false;
}

// Waypoints removed while the level runs drop out of the route; a route emptied that way
// leads home.
void EnemyAI::GoToNextWaypoint() {
    std::erase_if(waypoints, [](const Ref<Transform>& w) { return !w; });
    waypointCount = static_cast<int>(waypoints.size());
    if (waypointCount == 0) {
        navAgent->setDestination(homePosition);
        PlayWalkAnimation();
        return;
    }
    if (nextWaypointIndex >= waypointCount)
        nextWaypointIndex = 0;
    navAgent->setDestination(waypoints[nextWaypointIndex]->position());
    // The index moves on as soon as a goal is set, so it names the waypoint after the current
    // goal. A patrol in list order that is interrupted on the way to waypoint 1 therefore resumes
    // with waypoint 2.
    advanceWaypointIndex();
    PlayWalkAnimation();
}

void EnemyAI::advanceWaypointIndex() {
    if (waypointCount <= 0)
        return;
    if (randomPatroler) {
        if (waypointCount < 2)
            return;  // one waypoint: no other to draw, so it stays the goal
        int current = nextWaypointIndex;
        // Redraws until the index differs, so the same waypoint is not chosen twice running. With
        // a single waypoint this loop would never end, hence the return above.
        while (nextWaypointIndex == current)
            nextWaypointIndex = Random::between(0, waypointCount);
    } else {
        // Three waypoints give 0, 1, 2 and then 0 again. The check for a count of 0 at the top
        // keeps this from dividing by zero.
        nextWaypointIndex = (nextWaypointIndex + 1) % waypointCount;
    }
}

void EnemyAI::ReturnToPatrol() {
    alertPlayed = false;
    // Has to be tested before the flags are cleared below, or the blind period would never start.
    if (playerIsDead) {
        if (radarObject)
            radarObject->setActive(false);
        startSequence(PlayerDeathCooldown());
    }
    playerIsDead = playerDetected = patrolReset = isSeeking = false;
    NavAgent& agent = *navAgent;
    agent.speed = walkSpeed;
    agent.stoppingDistance = 1;
    PlayWalkAnimation();
    if (patrolMode == 1 && !waypoints.empty())
        GoToNextWaypoint();
    else
        agent.setDestination(homePosition);
}

// ---- attack and death --------------------------------------------------------------------------

void EnemyAI::StartAttack() {
    startSequence(AttackSequence());
}

Routine EnemyAI::AttackSequence() {
    attackPending = true;
    // The damage lands at the end of this wait, 0.8 to 1.6 seconds after the attack begins. A
    // player removed meanwhile takes none, since shoot looks the reference up again.
    co_await seconds(Random::between(0.8f, 1.6f));
    shoot();
    attackPending = false;
    gunfirePlayed = false;
}

void EnemyAI::shoot() {
    if (gunfireSound && !gunfirePlayed)
        playOnce(gunfireSound);
    gunfirePlayed = true;
    if (SceneObject* p = player.get())
        p->deliver("PlayerTakeDamage", playerTakeDamageValue);
}

Routine EnemyAI::PlayerDeathCooldown() {
    radarSuspended = true;
    co_await seconds(10);
    if (radarObject)
        radarObject->setActive(true);
    radarSuspended = false;
}

void EnemyAI::Die() {
    if (enemyDead)
        return;
    enemyDead = true;
    if (audioSource)
        audioSource->stop();
    stopSequences();  // an attack under way must not land from a dead enemy
    // The clip list is only checked for being empty; the animator is what shows the death. On this
    // path the body stays where it is, with its agent halted, and the code below does not run.
    if (hasDeathAnim && !aiData->deathAnimations.empty()) {
        PlayDeathAnimation();
        if (radarObject)
            radarObject->setActive(false);
        if (navAgent) {
            navAgent->clearPath();
            navAgent->halted = true;
        }
        return;
    }
    Vector3 where = transform().position();
    // Takes the root and not just the body. The loop below still reads this object's members, so
    // it depends on the removal not happening at once; removeNow must not be used here.
    remove(aiData->sceneObject());
    for (const Ref<SceneObject>& item : deathSpawnItems) {
        if (!item)
            continue;
        SceneObject& left = spawn(*item, where, Quaternion::identity);
        left.attach<TimedDestroy>();
    }
}

void EnemyAI::playOnce(const std::shared_ptr<AudioClip>& clip) {
    if (audioSource)
        audioSource->playOnce(clip);
}

// ---- animation ---------------------------------------------------------------------------------

void EnemyAI::playState(AnimState state) {
    AnimationController* a = animator.get();
    if (!a)
        return;
    switch (triggerType) {
        case MechanimTriggerType::Trigger:
            a->raiseTrigger(triggers[state]);
            // Compares names, not indexes: if two states share one parameter, clearing by index
            // would undo the trigger just raised.
            for (const std::string& other : triggers)
                if (other != triggers[state])
                    a->clearTrigger(other);
            break;
        case MechanimTriggerType::Bool:
            a->setBoolParameter(bools[state], true);
            for (const std::string& other : bools)
                if (other != bools[state])
                    a->setBoolParameter(other, false);
            break;
        case MechanimTriggerType::Int:
            a->setIntegerParameter(ints[state].triggerName, ints[state].intValue);
            break;
    }
}

// ---- the dev view ------------------------------------------------------------------------------

const char* EnemyAI::stateName() const {
    // The order is a ranking. Die stops an attack midway, which can leave attackPending and
    // playerDetected set, so the test for death has to come first. drawGizmos picks its colours in
    // the same order.
    if (enemyDead)
        return "dead";
    if (radarSuspended)
        return "blind";
    if (playerDetected)
        return attackPending ? "attacking" : "chasing";
    if (isSeeking)
        return "following a sound";
    if (waitingAtWaypoint)
        return "pausing";
    return patrolMode == 2 ? "holding its post" : "walking";
}

void EnemyAI::afterUpdate() {
    auto* render = sceneObject().world().findService<RenderSystem>();
    bool show = render && render->gizmosVisible && started;
    SceneObject* label = stateLabel.get();
    if (!show) {
        if (label && label->activeFlag())
            label->setActive(false);
        return;
    }
    if (!label) {
        label = &sceneObject().world().createObject("StateLabel", &transform());
        label->transform().setLocalPosition({0, 2.5f, 0});
        auto* text = label->attach<TextMesh>();
        text->unitsPerLine = 0.25f;
        text->color = Color(1, 0.9f, 0.5f);
        stateLabel = label;
    }
    label->setActive(true);
    auto* text = label->component<TextMesh>();
    if (text->text != stateName())
        text->setText(stateName());
    // Read from the front: its back (+Z) turned away from the camera.
    if (Camera* cam = Camera::main()) {
        Vector3 away = label->transform().position() - cam->transform().position();
        // Only the horizontal direction is used, which keeps the label upright. With the camera
        // straight above or below, nothing is left to normalize and the label keeps its last
        // facing.
        away.y = 0;
        if (away.lengthSquared() > 1e-6f)
            label->transform().setForward(away.normalized());
    }
}

void EnemyAI::drawGizmos(DebugDraw& draw) {
    if (!aiData || !started)
        return;
    const AIData& d = *aiData;
    SceneObject* radarObj = radarObject.get();
    Vector3 eye = radarObj ? radarObj->transform().position() : transform().position();
    Vector3 forward = radarObj ? radarObj->transform().forward() : transform().forward();
    // The cone's colour is the situation: green walking, yellow hunting a sound, orange
    // chasing, red attacking, grey blind or dead.
    Color c = Color(0.3f, 1, 0.3f);
    if (enemyDead || radarSuspended)
        c = Color::gray;
    else if (playerDetected)
        c = attackPending ? Color::red : Color(1, 0.55f, 0.1f);
    else if (isSeeking)
        c = Color::yellow;
    // A cone dimmed to 0.4 of its colour means the radar is switched off or gone.
    draw.color = radarObj && radarObj->activeFlag() ? c : c * 0.4f;
    draw.cone(eye, forward * d.sightDistance, d.viewAngle);
    draw.color = Color(0.3f, 0.6f, 1);
    if (d.canHear)
        draw.wireSphere(eye, d.hearingRadius);
    if (navAgent && navAgent->hasRoute()) {
        navAgent->pathCorners(gizmoPath);
        draw.color = Color::cyan;
        draw.polyline(gizmoPath);
    }
    draw.color = Color(1, 0.92f, 0.02f);
    for (const Ref<Transform>& w : waypoints)
        if (w)
            draw.wireSphere(w->position(), 0.2f);
}

}  // namespace Brackwater::Skulk::Enemy
