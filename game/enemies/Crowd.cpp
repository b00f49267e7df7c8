/*
 * Spawns crowd characters on the navigation mesh and walks each from waypoint to waypoint. A
 * character's agent plans the route and simulates the walk, update turns the agent's steps into
 * animation parameters, and ownMotion applies the clips' movement to the transform. Because agent
 * and character move separately, update also pulls the character back when they drift apart. A
 * small state machine, keyed by the name in currentState, cycles through NewDestination, Travel
 * and Paused; each state sets the speed that update eases towards. The factory draws a mesh point
 * and a model, then attaches the walking component to the new object.
 */
#include "game/enemies/Crowd.h"

#include <cmath>

#include "engine/animation/StateGraph.h"
#include "engine/core/Assets.h"
#include "engine/core/DebugDraw.h"
#include "engine/navigation/NavigationSystem.h"

TX_REGISTER(npcIndividual);
TX_REGISTER(npcFactory);
TX_REGISTER(npcWaypointScript);

namespace {
// Infinity marks the absence of a destination because any finite point, the origin included, could
// be a real waypoint.
constexpr Vector3 kNoDestination{INFINITY, INFINITY, INFINITY};
bool finite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
}  // namespace

// ---- npcIndividual -------------------------------------------------------------------------

const npcIndividual::State npcIndividual::myStates[4] = {
    {"Start", &npcIndividual::EnterStart, &npcIndividual::UpdateStart},
    {"Travel", &npcIndividual::EnterTravel, &npcIndividual::UpdateTravel},
    {"Paused", &npcIndividual::EnterPaused, &npcIndividual::UpdatePaused},
    {"NewDestination", &npcIndividual::EnterNewDestination, &npcIndividual::UpdateNewDestination},
};

void npcIndividual::describe(Schema<npcIndividual>& s) {
    s.field("waypointParent", &npcIndividual::waypointParent)
        .field("range", &npcIndividual::range)
        .field("limitRange", &npcIndividual::limitRange)
        .field("usualSpeed", &npcIndividual::usualSpeed)
        .field("logStates", &npcIndividual::logStates);
    s.op("EnterStart", &npcIndividual::EnterStart)
        .op("EnterPaused", &npcIndividual::EnterPaused)
        .op("EnterTravel", &npcIndividual::EnterTravel)
        .op("EnterNewDestination", &npcIndividual::EnterNewDestination);
    s.needs("NavAgent").needs("AnimationController");
    s.help("Walks between the children of waypointParent (or of \"Waypoints\") on the npc_walk clips' root motion.");
}

void npcIndividual::created() {
    animator = component<AnimationController>();
    if (!animator)
        logError(sceneObject().name() + " has no animation controller.");
    auto graph = Assets::load<StateGraph>(kGraphPath);
    if (!graph)
        logError(std::string("Loading the animation controller ") + kGraphPath + " failed.");
    if (animator)
        animator->setGraph(graph);
    agent = component<NavAgent>();
    // A stoppingDistance of 0 becomes 0.5 because UpdateTravel waits for a remaining distance
    // strictly below it, which 0 would never allow.
    if (!agent)
        logError(sceneObject().name() + " has no navigation agent.");
    else if (agent->stoppingDistance == 0)
        agent->stoppingDistance = 0.5f;
    if (!waypointParent) {
        waypointParent = world().find("Waypoints");
        if (!waypointParent)
            logError("Need to define some waypoints.");
    }
}

void npcIndividual::start() {
    animator = component<AnimationController>();
    if (!animator)
        logError("npcIndividual has no animation controller.");
    agent = component<NavAgent>();
    if (!agent)
        logError("npcIndividual has no navigation agent.");
    // The clips move the character; the agent only plans and simulates.
    agent->movesTransform = false;
    // Room for every waypoint, so picking the next one never allocates.
    size_t waypoints = waypointParent ? waypointParent->transform().children().size() : 0;
    ahead.reserve(waypoints);
    other.reserve(waypoints);
    outOfRange.reserve(waypoints);
    // The history starts at the current pose so that the first update does not measure a step or
    // turn from an unset value.
    previousAgentPosition = currentAgentPosition = transform().position();
    previousForward = currentForward = transform().forward();
    localVelocity = {};
    previousTurn = currentTurn = 0;
    // Enters NewDestination directly, so the first update already moves on to Travel.
    EnterNewDestination();
}

void npcIndividual::enter(const char* name) {
    currentState = name;
    if (logStates)
        logInfo(currentState + ": entering");
}

void npcIndividual::LeaveState() {
    if (logStates)
        logInfo(currentState + ": Leaving ");
}

void npcIndividual::EnterStart() {
    enter("Start");
}

void npcIndividual::EnterNewDestination() {
    LeaveState();
    enter("NewDestination");
    targetSpeed = 0;
    // Excludes the waypoint just reached and prefers those in the half-space in front, up to 90
    // degrees to either side.
    SetDestination(PickWaypoint(currentDestination, 0, 90));
}

void npcIndividual::EnterTravel() {
    LeaveState();
    enter("Travel");
    targetSpeed = usualSpeed;
}

void npcIndividual::EnterPaused() {
    LeaveState();
    enter("Paused");
    targetSpeed = 0;
}

void npcIndividual::UpdateStart() {
    EnterNewDestination();
}
void npcIndividual::UpdateNewDestination() {
    EnterTravel();
}
// A pause lasts one update: the next picks a destination and the one after sets off. The visible
// stop comes from the speed easing down and up again.
void npcIndividual::UpdatePaused() {
    EnterNewDestination();
}
void npcIndividual::UpdateTravel() {
    if (RemainingDistance() < agent->stoppingDistance)
        EnterPaused();
}

// Sorts the waypoints into three lists and draws at random from the first that is not empty: in
// front, then elsewhere, then out of range. The angle limits are therefore a preference, not a
// filter.
Vector3 npcIndividual::PickWaypoint(Vector3 exclude, float minAngle, float maxAngle) {
    ahead.clear();
    other.clear();
    outOfRange.clear();
    Vector3 here = transform().position();
    Vector3 forward = transform().forward();
    if (waypointParent) {
        for (Transform* child : waypointParent->transform().children()) {
            Vector3 w = child->position();
            // Compares squared lengths, so waypoints within 0.00001 units of the excluded point
            // count as the same one.
            if ((w - exclude).lengthSquared() < 1e-10f)
                continue;
            // Distance is judged before angle: with limitRange on and a range of 10, a waypoint 12
            // units straight ahead still goes to the last-resort list.
            if (limitRange && Vector3::distance(w, here) > range) {
                outOfRange.push_back(w);
                continue;
            }
            // Facing +z, a waypoint offset by (3, 0, 3) is at 45 degrees and counts as ahead for 0
            // to 90; one offset by (0, 0, -5) is at 180 and goes to other.
            float angle = Vector3::angle(forward, w - here);
            (angle >= minAngle && angle <= maxAngle ? ahead : other).push_back(w);
        }
    }
    for (const std::vector<Vector3>* list : {&ahead, &other, &outOfRange})
        if (!list->empty())
            return (*list)[Random::between(0, static_cast<int>(list->size()))];
    // Said once: a lone waypoint would otherwise repeat it at every stop.
    if (!warnedNoWaypoint) {
        warnedNoWaypoint = true;
        logError("Need to have more than one waypoint defined.");
    }
    return kNoDestination;
}

void npcIndividual::SetDestination(Vector3 point) {
    // The no-destination value is not a place: the agent keeps what it has.
    if (!finite(point) || !agent || !agent->takesPart() || !agent->onMesh())
        return;
    agent->setDestination(point);
    // Recorded only once the agent has been given the point, so the next pick excludes a place the
    // character was really sent to.
    currentDestination = point;
}

float npcIndividual::RemainingDistance() const {
    // When the agent reports an infinite, negative or undefined distance, the straight line to the
    // destination stands in; it ignores detours around obstacles.
    float d = agent->remainingDistance();
    if (std::isfinite(d) && d >= 0)
        return d;
    return Vector3::distance(transform().position(), currentDestination);
}

void npcIndividual::SetSpeed(float speed, bool immediate) {
    // The value lasts until EnterTravel, EnterPaused or EnterNewDestination sets targetSpeed
    // again. Without immediate, update eases the speed there.
    targetSpeed = speed;
    if (immediate) {
        currentSpeed = speed;
        agent->speed = speed;
    }
}

// The order matters: the agent's step is measured first, then fed to the animation, then the drift
// is corrected, and the state runs before the speed is eased so that a new target counts in the
// same frame.
void npcIndividual::update() {
    float dt = Time::delta();
    Transform& t = transform();

    previousAgentPosition = currentAgentPosition;
    currentAgentPosition = agent->simulatedPosition();
    agentStep = currentAgentPosition - previousAgentPosition;

    // Splits the world-space step into sideways and forward parts relative to the facing. A step
    // of 0.02 straight ahead in 0.02 seconds gives a forwardSpeed of 1 and a sideSpeed of 0.
    sideStep = Vector3::dot(agentStep, t.right());
    forwardStep = Vector3::dot(agentStep, t.forward());
    // A frame of zero length would divide by zero; the last speeds are kept instead.
    if (dt > 0) {
        sideSpeed = sideStep / dt;
        forwardSpeed = forwardStep / dt;
        localVelocity = {sideSpeed, forwardSpeed};
    }
    planarSpeed = localVelocity.length();

    previousForward = currentForward;
    currentForward = t.forward();
    float rawTurn = Vector3::angle(currentForward, previousForward);
    // The angle has no sign, so the cross product supplies it. Turning from +z to +x gives y = -1
    // and leaves +90; the opposite turn gives -90.
    if (Vector3::cross(currentForward, previousForward).y > 0)
        rawTurn = -rawTurn;
    // Smoothed because the turn of a single frame is too jumpy to drive the animation.
    currentTurn = math::springTowardsAngle(previousTurn, rawTurn, turnVelocity, smoothTime, dt);
    previousTurn = currentTurn;

    if (animator) {
        // Below the threshold only move changes; velx and vely keep their last values. Note that
        // velx carries the turn, not the sideways speed.
        if (planarSpeed > moveThreshold) {
            animator->setBoolParameter("move", true);
            animator->setFloatParameter("velx", currentTurn);
            animator->setFloatParameter("vely", localVelocity.y);
        } else {
            animator->setBoolParameter("move", false);
        }
    }

    Vector3 position = t.position();
    drift = currentAgentPosition - position;
    // Height is left out here because ownMotion takes it from the agent.
    drift.y = 0;
    driftLength = drift.length();
    // With an agent radius of 0.5, drift up to 0.05 is tolerated. A drift of 0.2 is cut by a
    // tenth, to 0.18, in this frame, so the character slides back gradually instead of jumping.
    if (driftLength > agent->radius * driftTolerance) {
        Vector3 pull = drift * math::saturate(driftPull);
        t.setPosition({position.x + pull.x, position.y, position.z + pull.z});
    }

    bool known = false;
    for (const State& s : myStates)
        if (currentState == s.name) {
            (this->*s.updateStateFunction)();
            known = true;
            // The update function may have changed currentState. Without the break, a change from
            // Travel to Paused would match the following table entry and run that state in the
            // same frame too.
            break;
        }
    if (!known)
        logError("Unrecognized state: " + currentState);

    currentSpeed = math::springTowards(currentSpeed, targetSpeed, speedVelocity, smoothTime, dt);
    agent->speed = currentSpeed;
}

void npcIndividual::ownMotion() {
    // The clips decide the horizontal position and the agent the height, so the character follows
    // the ground the agent walks on.
    Vector3 root = animator->rootPosition();
    transform().setPosition({root.x, agent->simulatedPosition().y, root.z});
}

// ---- npcFactory ----------------------------------------------------------------------------

void npcFactory::describe(Schema<npcFactory>& s) {
    s.field("NPCModels", &npcFactory::NPCModels)
        .field("center", &npcFactory::center)
        .field("envRange", &npcFactory::envRange)
        .field("NPCparent", &npcFactory::NPCparent)
        .field("usualSpeed", &npcFactory::usualSpeed)
        .field("usualSpeedVariation", &npcFactory::usualSpeedVariation)
        .field("spawnAtStart", &npcFactory::spawnAtStart);
    s.op("SpawnNPC", &npcFactory::Spawn)
        .op("SpawnMany", &npcFactory::SpawnMany)
        .op("AddModelSlot", &npcFactory::AddModelSlot)
        .op("RemoveModelSlot", &npcFactory::RemoveModelSlot);
    s.help("Spawns crowd characters from NPCModels at navigation-mesh points within envRange of center.");
}

void npcFactory::created() {
    // The search radius is 5 percent of envRange, 50 for the default 1000. It is worked out once,
    // so a later change to envRange widens the draw but not this radius.
    sampleRadius = envRange * sampleFactor;
}

void npcFactory::start() {
    SpawnMany(spawnAtStart);
}

// Draws a point in the disc around center, at center's height, and looks for mesh near it, calling
// itself again on a miss. Starting at attempt 0 with a limit of 10, that makes up to 11 draws;
// after the last the result is the world origin.
Vector3 npcFactory::RandomNavPoint(int attempt) {
    Vector2 r = Random::inDisc();
    Vector3 candidate = center->position() + Vector3{r.x * envRange, 0, r.y * envRange};
    if (auto hit = world().service<NavigationSystem>().nearestPoint(candidate, sampleRadius))
        return hit->position;
    if (attempt < maxSampleAttempts)
        return RandomNavPoint(attempt + 1);
    return Vector3::zero;
}

SceneObject* npcFactory::SpawnNPC() {
    if (NPCModels.empty()) {
        logError("No NPC models to spawn from: add one to NPCModels.");
        return nullptr;
    }
    Vector3 p = RandomNavPoint(0);
    // Each slot is equally likely, so a model listed twice is drawn twice as often. An empty slot
    // can be drawn too, which costs that one character.
    const Ref<SceneObject>& model = NPCModels[Random::between(0, static_cast<int>(NPCModels.size()))];
    if (!model) {
        logError("An NPCModels slot is empty: no character spawned.");
        return nullptr;
    }
    Quaternion rotation = Quaternion::aroundAxis(360 * Random::unit(), Vector3::up);
    SceneObject& o = world().spawn(*model, p, rotation, NPCparent ? NPCparent.get() : nullptr);
    npcIndividual* npc = o.attach<npcIndividual>();
    // Gives each agent a whole number from 0 up, 42.7 becoming 42, so that neighbours seldom share
    // the same avoidance priority.
    if (NavAgent* a = o.component<NavAgent>())
        a->avoidancePriority = static_cast<int>(std::floor(Random::between(0.0f, 99.0f)));
    else
        logError("The new character " + o.name() + " has no navigation agent.");
    // With the defaults, 1 and 0.2, characters walk at speeds between 0.8 and 1.2. EnterTravel
    // reads the value each time it starts a leg.
    if (npc)
        npc->usualSpeed = usualSpeed + Random::between(-usualSpeedVariation, usualSpeedVariation);
    return &o;
}

void npcFactory::SpawnMany(int count) {
    for (int i = 0; i < count; ++i)
        SpawnNPC();
}

void npcFactory::AddModelSlot() {
    // The new slot is empty until a model is assigned; SpawnNPC logs an error if it draws the slot
    // before that.
    NPCModels.emplace_back();
}

void npcFactory::RemoveModelSlot(int index) {
    // An index outside the list is ignored. Removing a slot moves the later ones down by one, so
    // indices held elsewhere shift.
    if (index >= 0 && index < static_cast<int>(NPCModels.size()))
        NPCModels.erase(NPCModels.begin() + index);
}

// ---- npcWaypointScript ---------------------------------------------------------------------

void npcWaypointScript::describe(Schema<npcWaypointScript>& s) {
    s.field("gizmoRadius", &npcWaypointScript::gizmoRadius);
    s.help("A crowd waypoint; drawn as a cyan sphere and a red cube in the development view.");
}

void npcWaypointScript::drawGizmos(DebugDraw& d) {
    Vector3 p = transform().position();
    // The colour applies to the shapes drawn after it, so it is set before each one.
    d.color = Color::cyan;
    d.wireSphere(p, gizmoRadius);
    d.color = Color::red;
    d.wireBox(p, Vector3::one * gizmoRadius);
}
