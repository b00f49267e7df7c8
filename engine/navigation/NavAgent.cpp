/*
 * Steers a scene object over the navigation mesh as one agent of a Detour crowd. A destination is
 * planned at once into a full path and written straight into the crowd agent; beforeStep then
 * passes on outside moves, halts and changed settings, and afterStep reads the result back,
 * detects arrival and moves the transform. m_index is the agent's crowd slot, negative while it
 * has none. m_hasRoute outlives the loss of that slot so the walk can resume, while m_braking
 * marks an agent held by a zero velocity request, whose crowd corridor can no longer be used.
 */
#include "engine/navigation/NavAgent.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationInternal.h"
#include "engine/scene/Gizmos.h"
#include "engine/scene/SceneObject.h"

namespace tx {

namespace {

// Closer than this to the end of the path counts as there, whatever the stopping distance:
// the crowd slows down smoothly near the end and would otherwise creep for ever.
constexpr float kArriveEpsilon = 0.05f;
constexpr float kZero[3] = {0, 0, 0};

// The states in which the crowd is still looking for a path, so its corridor cannot yet be
// measured to the target.
bool pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// Lists the settings and the ClearPath operation; route state such as the destination is not among
// the fields.
void NavAgent::describe(Schema<NavAgent>& s) {
    s.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed, "degrees per second")
        .field("acceleration", &NavAgent::acceleration)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("autoBraking", &NavAgent::autoBraking)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("avoidancePriority", &NavAgent::avoidancePriority, "0 (most important) to 99")
        .field("originHeight", &NavAgent::originHeight)
        .field("movesTransform", &NavAgent::movesTransform)
        .field("turnsTransform", &NavAgent::turnsTransform)
        .field("halted", &NavAgent::halted);
    s.op("ClearPath", &NavAgent::clearOp);
    s.help("Walks the navigation mesh to its destination around walls and other agents");
}
TX_REGISTER(NavAgent);

NavAgent::~NavAgent() {
    if (m_system)
        m_system->removeAgent(*this);
}

void NavAgent::turnedOn() {
    world().service<NavigationSystem>().addAgent(*this);
}

// A switched-off agent forgets its path, so switching it on again does not walk off to an
// old destination.
void NavAgent::turnedOff() {
    // The path goes first, while m_index can still name a crowd slot whose target needs resetting.
    clearPath();
    if (m_system)
        m_system->removeAgent(*this);
}

// ---- path -----------------------------------------------------------------------------------
bool NavAgent::setDestination(Vector3 target) {
    // A bad target leaves the current destination and route as they were. The warning is given
    // once, until a finite target re-arms it.
    if (!isFinite(target)) {
        if (!m_warnedBadTarget)
            logWarning(cat("setDestination: ignored ", target, ", which is not a finite point"));
        m_warnedBadTarget = true;
        return false;
    }
    m_warnedBadTarget = false;
    if (!m_system || !m_system->ensureMesh() || m_index < 0) {
        if (!m_warnedOffMesh)
            logError(
                "setDestination: the agent is not on a navigation mesh (is it active, and is there walkable "
                "static geometry under it?)");
        // Keeps a caller that retries every frame from flooding the log; placed clears it.
        m_warnedOffMesh = true;
        return false;
    }
    // Stored before planning because plan reads it. It stays set when planning fails, so
    // destination() still reports what was asked for.
    m_destination = target;
    m_hasDestination = true;
    return plan();
}

// Plans the whole path now and hands it to the crowd as if its own planner had found it, so
// nothing waits for the crowd's path queue.
bool NavAgent::plan() {
    if (m_index < 0)
        return false;
    dtCrowd& crowd = *m_system->crowd();
    dtNavMeshQuery& query = *m_system->query();
    const dtQueryFilter& filter = m_system->filter();
    NavigationSystem::Scratch& s = m_system->scratch();
    dtCrowdAgent& ag = *crowd.getEditableAgent(m_index);

    // Failure stops the agent but keeps m_destination. With m_hasRoute off, neither placed nor
    // beforeStep plans again; that takes another setDestination.
    auto fail = [&] {
        crowd.resetMoveTarget(m_index);
        m_hasRoute = false;
        m_arrived = m_braking = false;
        m_status = PathState::None;
        return false;
    };
    dtPolyRef startRef = ag.corridor.getFirstPoly();
    float start[3] = {ag.npos[0], ag.npos[1], ag.npos[2]};
    // The corridor's first polygon is normally where the agent stands. If it is no longer valid
    // for the filter, the nearest one is used, and start moves to the point found on it.
    if (!query.isValidPolyRef(startRef, &filter))
        query.findNearestPoly(ag.npos, kPlaceExtents, &filter, &startRef, start);
    dtPolyRef endRef = 0;
    float end[3];
    const float want[3] = {m_destination.x, m_destination.y, m_destination.z};
    query.findNearestPoly(want, kPlaceExtents, &filter, &endRef, end);
    // A zero reference means no walkable polygon lies within the search extents of that point.
    if (!startRef || !endRef)
        return fail();
    int n = 0;
    if (dtStatusFailed(query.findPath(startRef, endRef, start, end, &filter, s.polys, &n, kMaxPath)) || n == 0)
        return fail();
    // When the end cannot be reached, Detour returns the path to the closest polygon it found, so
    // the last polygon differs from endRef. The walk then ends at the point of that polygon
    // nearest to the wanted end.
    const bool partial = s.polys[n - 1] != endRef;
    float target[3] = {end[0], end[1], end[2]};
    if (partial)
        query.closestPointOnPoly(s.polys[n - 1], end, target, nullptr);

    ag.corridor.reset(startRef, start);
    ag.corridor.setCorridor(target, s.polys, n);
    // The cached walls belong to the old surroundings and must be gathered again.
    ag.boundary.reset();
    ag.partial = partial;
    // The target stays the wanted end even for a partial path, so a replan by the crowd aims there
    // and not at the point where this path stops.
    ag.targetRef = endRef;
    dtVcopy(ag.targetPos, end);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
    // Marks the corridor as ready, so the crowd follows it without queuing a request.
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;

    m_pathEnd = toVector(target);
    m_status = partial ? PathState::Partial : PathState::Reaches;
    m_hasRoute = true;
    m_arrived = m_braking = false;
    m_speedCap = INFINITY;
    // A halted agent gets its route and status but is held at once; beforeStep plans again when it
    // is released.
    if (halted) {
        crowd.requestMoveVelocity(m_index, kZero);
        m_braking = true;
    } else if (withinStoppingDistance(ag)) {
        // Already close enough: a chaser re-planning every frame must not creep on.
        arrive();
    }
    return true;
}

bool NavAgent::withinStoppingDistance(const dtCrowdAgent& ag) const {
    const float reach = std::max(stoppingDistance, kArriveEpsilon);
    // The straight line is never longer than the path, so it rules most plans out cheaply.
    if (Vector3::distance(toVector(ag.npos), m_pathEnd) > reach)
        return false;
    // The path itself must be short enough too. With a stopping distance of 2, a target 1.5 away
    // through a wall but 8 on foot has not been reached.
    NavigationSystem::Scratch& s = m_system->scratch();
    int count = 0;
    m_system->query()->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                        ag.corridor.getPathCount(), s.straight, nullptr, nullptr, &count, kMaxPath);
    float length = 0;
    for (int i = 0; i + 1 < count; ++i)
        length += Vector3::distance(toVector(&s.straight[i * 3]), toVector(&s.straight[i * 3 + 3]));
    return length <= reach;
}

// An idle agent reports Reaches, not None, which is kept for failed plans. A non-negative m_index
// implies that m_system is set.
void NavAgent::clearPath() {
    if (m_index >= 0)
        m_system->crowd()->resetMoveTarget(m_index);
    m_hasRoute = m_hasDestination = m_arrived = m_braking = false;
    m_status = PathState::Reaches;
    m_speedCap = INFINITY;
}

bool NavAgent::placeAt(Vector3 position) {
    if (!isFinite(position) || !m_system || !m_system->ensureMesh())
        return false;
    // Dropped before placing, because placed plans again whenever m_hasRoute is set. The route is
    // therefore lost even if the placement fails.
    m_hasRoute = m_hasDestination = m_arrived = m_braking = false;
    m_status = PathState::Reaches;
    // Callers give the object's origin, the crowd works at mesh level: with originHeight 1, a
    // position at y = 3 is placed at y = 2.
    if (!m_system->placeAgent(*this, position - Vector3::up * originHeight))
        return false;
    if (movesTransform) {
        transform().setPosition(simulatedPosition());
        // Read back from the transform, not reused, so that any rounding there is not mistaken by
        // beforeStep for a move from outside.
        m_lastWritten = transform().position();
    }
    return true;
}

// Without a destination this is the agent's own position, so the distance to it is zero.
Vector3 NavAgent::destination() const {
    return m_hasDestination ? m_destination : simulatedPosition();
}

// Measured along the path only when the agent is in the crowd and its path is ready. Off the mesh,
// or while the crowd is planning, it is the straight line, which can be shorter than the real
// walk.
float NavAgent::remainingDistance() const {
    if (!m_hasRoute)
        return 0;
    if (m_index < 0)
        return Vector3::distance(transform().position() - Vector3::up * originHeight, m_pathEnd);
    const dtCrowdAgent& ag = *m_system->crowd()->getAgent(m_index);
    if (pending(ag))
        return Vector3::distance(toVector(ag.npos), m_destination);
    std::vector<Vector3>* none = nullptr;
    return walkCorners(ag, none);
}

// Length of the rest of the path, and its corners when asked. The crowd drops its corridor
// while an agent is held still, so a held agent's way to the end is planned afresh.
float NavAgent::walkCorners(const dtCrowdAgent& ag, std::vector<Vector3>* out) const {
    // The scratch buffers are shared through the system, so their contents must be used before
    // another query overwrites them.
    NavigationSystem::Scratch& s = m_system->scratch();
    int count = 0;
    if (m_braking) {
        NavPath& path = s.path;
        // If no path can be planned, the straight line stands in as a path of two corners.
        if (!m_system->planPath(toVector(ag.npos), m_pathEnd, path))
            path.corners = {toVector(ag.npos), m_pathEnd};
        if (out)
            *out = path.corners;
        return path.length();
    }
    m_system->query()->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                        ag.corridor.getPathCount(), s.straight, nullptr, nullptr, &count, kMaxPath);
    float sum = 0;
    // Corners are packed as three floats each. They are appended here, so the caller passes an
    // empty list.
    for (int i = 0; i < count; ++i) {
        if (out)
            out->push_back(toVector(&s.straight[i * 3]));
        if (i + 1 < count)
            sum += Vector3::distance(toVector(&s.straight[i * 3]), toVector(&s.straight[i * 3 + 3]));
    }
    return sum;
}

void NavAgent::pathCorners(std::vector<Vector3>& out) const {
    out.clear();
    if (!m_hasRoute || m_index < 0)
        return;
    walkCorners(*m_system->crowd()->getAgent(m_index), &out);
}

// Since plan hands over finished paths, this is true only while the crowd is replanning by itself.
bool NavAgent::planning() const {
    return m_hasRoute && m_index >= 0 && pending(*m_system->crowd()->getAgent(m_index));
}

// The crowd's state wins when it is conclusive, as it may have replanned. Otherwise, for instance
// while the agent is held, the result of the last plan stands.
PathState NavAgent::pathState() const {
    if (!m_hasRoute || m_index < 0)
        return m_status;
    const dtCrowdAgent& ag = *m_system->crowd()->getAgent(m_index);
    if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED)
        return PathState::None;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID)
        return ag.partial ? PathState::Partial : PathState::Reaches;
    return m_status;
}

// A point at mesh level, so originHeight is taken off when the agent's own position stands in.
Vector3 NavAgent::pathEnd() const {
    return m_hasRoute ? m_pathEnd : simulatedPosition() - Vector3::up * originHeight;
}

Vector3 NavAgent::velocity() const {
    return m_index >= 0 ? toVector(m_system->crowd()->getAgent(m_index)->vel) : Vector3::zero;
}

// The velocity the crowd wants for following the path, before avoidance and the acceleration
// limit; velocity() gives the one in effect.
Vector3 NavAgent::desiredVelocity() const {
    return m_index >= 0 ? toVector(m_system->crowd()->getAgent(m_index)->dvel) : Vector3::zero;
}

// Can differ from the transform when movesTransform is off, since the crowd then moves on without
// it.
Vector3 NavAgent::simulatedPosition() const {
    if (m_index < 0)
        return transform().position();
    return toVector(m_system->crowd()->getAgent(m_index)->npos) + Vector3::up * originHeight;
}

bool NavAgent::onMesh() const {
    return m_system && m_system->ensureMesh() && m_index >= 0;
}

// ---- the crowd's side -----------------------------------------------------------------------
void NavAgent::placed(int crowdIndex) {
    m_index = crowdIndex;
    m_lastWritten = transform().position();
    // Taken as the values the crowd already holds, so beforeStep pushes them again only after a
    // change.
    m_pushedSpeed = speed;
    m_pushed = {radius, height, acceleration, avoidancePriority};
    m_arrived = m_braking = false;
    m_warnedOffMesh = false;
    // Infinitely far from any real position, so an agent that later falls off the mesh is tried at
    // once wherever it stands.
    m_lastTried = Vector3(INFINITY, INFINITY, INFINITY);
    // Resumes the walk to the kept destination after a teleport or a return to the mesh.
    if (m_hasRoute)
        plan();
}

// Gives up the crowd slot but leaves the route flags alone, which lets placed pick the route up
// again.
void NavAgent::unplaced() {
    if (m_index >= 0 && m_system && m_system->crowd())
        m_system->crowd()->removeAgent(m_index);
    m_index = -1;
}

void NavAgent::pushParameters(float maxSpeed) {
    dtCrowdAgentParams p = agentParams(*this, maxSpeed);
    m_system->crowd()->updateAgentParameters(m_index, &p);
    m_pushedSpeed = maxSpeed;
    m_pushed = {radius, height, acceleration, avoidancePriority};
}

// Must run before the crowd moves. Placement comes first because placed clears m_braking; the halt
// test below then applies the hold again to the new slot.
void NavAgent::beforeStep() {
    if (m_index < 0) {
        // Off the mesh: try again once the object has moved.
        Vector3 at = transform().position() - Vector3::up * originHeight;
        // Squared, so this asks for a move of more than 0.001 units before searching the mesh
        // again.
        if ((at - m_lastTried).lengthSquared() > 1e-6f)
            m_system->placeAgent(*this, at);
        if (m_index < 0)
            return;
    }
    if (movesTransform && (transform().position() - m_lastWritten).lengthSquared() > 1e-8f) {
        // Moved by code (a teleport, a body): the agent follows, keeping its destination.
        if (!m_system->placeAgent(*this, transform().position() - Vector3::up * originHeight))
            return;
    }
    // m_braking shows that the hold has been sent, so it goes out once. Release needs a new plan
    // because the corridor is gone; an agent that has arrived stays put.
    if (halted && !m_braking) {
        m_system->crowd()->requestMoveVelocity(m_index, kZero);
        m_braking = true;
    } else if (!halted && m_braking && !m_arrived && m_hasRoute) {
        plan();
    }
    // The cap comes from the previous afterStep, so slowing down takes effect one step later.
    const float maxSpeed = std::min(speed, m_speedCap);
    if (maxSpeed != m_pushedSpeed || !(m_pushed == Pushed{radius, height, acceleration, avoidancePriority}))
        pushParameters(maxSpeed);
}

void NavAgent::afterStep(float dt) {
    if (m_index < 0)
        return;
    const dtCrowdAgent& ag = *m_system->crowd()->getAgent(m_index);
    const Vector3 at = toVector(ag.npos);
    // Worked out afresh each step, so a cap never lingers once the end is far again. With
    // acceleration 8 and 4 units left before the stopping distance it becomes sqrt(2 * 8 * 4) = 8;
    // the floor of 0.1 keeps the agent moving over the last stretch.
    m_speedCap = INFINITY;
    if (m_hasRoute && !m_braking && ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        m_pathEnd = toVector(ag.corridor.getTarget());  // the crowd may have replanned
        // The end is near once it is among the next corners; only then can it be reached.
        float remaining = -1;
        if (ag.ncorners == 0) {
            remaining = Vector3::distance(at, toVector(ag.corridor.getTarget()));
        } else if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) {
            Vector3 from = at;
            remaining = 0;
            for (int i = 0; i < ag.ncorners; ++i) {
                Vector3 c = toVector(&ag.cornerVerts[i * 3]);
                remaining += Vector3::distance(from, c);
                from = c;
            }
        }
        if (remaining >= 0 && remaining <= std::max(stoppingDistance, kArriveEpsilon))
            arrive();
        else if (remaining >= 0 && autoBraking)
            // The speed from which braking at `acceleration` ends at the stopping distance.
            m_speedCap = std::max(
                0.1f, std::sqrt(2 * std::max(acceleration, 0.01f) * std::max(0.0f, remaining - stoppingDistance)));
    } else if (m_arrived && Vector3::distance(at, m_pathEnd) > stoppingDistance + radius) {
        // The extra radius is slack against small nudges: with stopping distance 1 and radius 0.5,
        // it stays put up to 1.5 from the end.
        plan();  // pushed away from where it stopped: walk back
    }

    if (movesTransform) {
        transform().setPosition(at + Vector3::up * originHeight);
        m_lastWritten = transform().position();
    }
    if (turnsTransform) {
        Vector3 v{ag.vel[0], 0, ag.vel[2]};
        // Below 0.01 units per second the direction is mostly noise, so the agent keeps its
        // heading.
        if (v.lengthSquared() > 1e-4f) {
            const Vector3 dir = v.normalized();
            const Quaternion current = transform().rotation();
            // Already facing a heading within half a degree of this one: nothing to turn.
            if (!(m_faced && current == m_facing && Vector3::dot(dir, m_facingDir) > 0.99996f)) {
                const Quaternion target = Quaternion::rotationLookingAt(dir);
                // Limits the turn to this step's share: 120 degrees per second over 0.02 s is 2.4
                // degrees.
                const Quaternion turned = Quaternion::turnTowards(current, target, angularSpeed * dt);
                transform().setRotation(turned);
                // Remembers the rotation as the transform holds it. The shortcut above applies
                // only once the turn was completed and nothing else has rotated the object since.
                m_facing = transform().rotation();
                m_facingDir = dir;
                m_faced = turned == target;
            }
        }
    }
}

// Replaces the path target with a zero velocity request, so the crowd brakes at its own
// acceleration. m_hasRoute stays set, and m_arrived lets afterStep walk the agent back if it is
// pushed away.
void NavAgent::arrive() {
    m_arrived = m_braking = true;
    dtCrowd& crowd = *m_system->crowd();
    crowd.requestMoveVelocity(m_index, kZero);
    if (!autoBraking) {
        // Without braking the agent stops dead where it arrives.
        dtCrowdAgent& ag = *crowd.getEditableAgent(m_index);
        // All three are cleared, so the next step neither starts with leftover speed nor steers
        // back towards it.
        dtVset(ag.vel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        dtVset(ag.dvel, 0, 0, 0);
    }
}

void NavAgent::drawGizmos(DebugDraw& d) {
    std::vector<Vector3> corners;  // gizmos are a debugging view: allocating here is fine
    pathCorners(corners);
    const gizmo::Kind& k = gizmo::kPath;
    d.color = {k.r, k.g, k.b, 1};
    d.polyline(corners);
}

}  // namespace tx
