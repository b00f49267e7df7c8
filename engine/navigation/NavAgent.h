#pragma once
// An object that walks the navigation mesh: it plans a path to its destination and follows
// it with the crowd, steering around other agents.
#include <cmath>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

struct dtCrowdAgent;

namespace tx {

class NavigationSystem;

/// A character that walks to where it is sent, around walls and other characters, and stops
/// short of its goal by the stopping distance.
class NavAgent : public Behaviour {
public:
    float speed = 3.5f;          // top speed [units/s]
    float angularSpeed = 120;    // turning towards the travel direction [degrees/s]
    float acceleration = 8;      // [units/s², Limit: > 0]
    float stoppingDistance = 0;  // stops this far along the path from its end [units]
    bool autoBraking = true;     // slows down to stop at the end, instead of stopping dead
    float radius = 0.5f;         // for avoidance between agents [units]
    float height = 2;            // [units]
    int avoidancePriority = 50;  // [Limit: 0..99] 0 is the most important
    float originHeight = 0;        // height of the object's origin above the mesh [units]
    bool movesTransform = true;  // off: the agent simulates, the transform stays (root motion)
    bool turnsTransform = true;  // off: the transform keeps its rotation
    bool halted = false;      // brakes and holds the path until cleared

    static void describe(Schema<NavAgent>& s);
    ~NavAgent() override;

    /// Plans a path at once: `remainingDistance`, `pathEnd`, `hasRoute` and
    /// `pathState` describe it as soon as this returns. False when no path could be planned
    /// (not on a mesh, destination not near the mesh or not finite).
    bool setDestination(Vector3 target);
    /// The last destination set, or the agent's position without one.
    Vector3 destination() const;
    void clearPath();
    /// Moves the agent to the mesh point nearest `position`, dropping its path.
    bool placeAt(Vector3 position);

    /// Distance along the path to its end; 0 without a destination. While the crowd is
    /// replanning, the straight-line distance to the destination.
    float remainingDistance() const;
    bool hasRoute() const { return m_hasRoute; }
    bool planning() const;
    PathState pathState() const;
    /// The end of the current path (the nearest reachable point for a partial one).
    Vector3 pathEnd() const;
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    /// Where the simulation has the agent (with `originHeight`), whether or not the transform follows.
    Vector3 simulatedPosition() const;
    bool onMesh() const;
    /// The path's corners from the agent to the end (allocates; for tools and tests).
    void pathCorners(std::vector<Vector3>& out) const;

    void turnedOn() override;
    void turnedOff() override;
    /// The path it follows, corner to corner.
    void drawGizmos(DebugDraw& d) override;

private:
    friend class NavigationSystem;
    void clearOp() { clearPath(); }
    bool plan();
    void placed(int crowdIndex);
    void unplaced();
    void beforeStep();
    void afterStep(float dt);
    void arrive();
    void pushParameters(float maxSpeed);
    float walkCorners(const dtCrowdAgent& ag, std::vector<Vector3>* out) const;
    bool withinStoppingDistance(const dtCrowdAgent& ag) const;

    NavigationSystem* m_system = nullptr;  // while enabled
    int m_index = -1;                      // in the crowd; -1 when not on a mesh
    Vector3 m_destination;
    Vector3 m_pathEnd;
    Vector3 m_lastWritten;                              // where this agent last put the transform
    Vector3 m_lastTried{INFINITY, INFINITY, INFINITY};  // where placement last failed
    float m_speedCap = INFINITY;                        // braking towards the stop
    Quaternion m_facing;                                // the rotation this agent last gave the transform
    Vector3 m_facingDir;                                // the heading it turned to
    bool m_faced = false;                               // and reached it
    PathState m_status = PathState::Reaches;
    bool m_hasRoute = false;
    bool m_hasDestination = false;
    bool m_arrived = false;
    bool m_braking = false;  // holding the crowd at a stop (arrived or stopped)
    bool m_warnedOffMesh = false;
    bool m_warnedBadTarget = false;
    float m_pushedSpeed = -1;  // the max speed last given to the crowd
    struct Pushed {
        float radius, height, acceleration;
        int priority;
        bool operator==(const Pushed&) const = default;
    } m_pushed{};
};

}  // namespace tx
