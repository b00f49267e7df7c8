#pragma once
// The wandering crowd: a factory that spawns characters around a centre, the component that
// walks each of them from waypoint to waypoint on root motion, and the waypoint marker.
#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/navigation/NavAgent.h"
#include "game/Game.h"

/// A character that strolls between waypoints: the agent plans, the walk clips move it.
class npcIndividual : public Behaviour {
public:
    Ref<SceneObject> waypointParent;  // its direct children are the waypoints
    float range = 1000;
    bool limitRange = false;  // waypoints beyond `range` only as a last resort
    float usualSpeed = 1;

    /// The controller asset every crowd member plays.
    static constexpr const char* kGraphPath = "graphs/npc_walk.graph.json";

    static void describe(Schema<npcIndividual>& s);
    void created() override;
    void start() override;
    void update() override;
    void ownMotion() override;

    void EnterStart();
    void EnterPaused();
    void EnterTravel();
    void EnterNewDestination();
    /// A waypoint other than `exclude`, preferably within [minAngle, maxAngle] of the facing;
    /// every component infinite when there is none.
    Vector3 PickWaypoint(Vector3 exclude, float minAngle, float maxAngle);
    /// Sends the agent there; a point that is not finite is ignored.
    void SetDestination(Vector3 point);
    void SetSpeed(float speed, bool immediate);
    float RemainingDistance() const;
    virtual void LeaveState();

    const std::string& CurrentState() const { return currentState; }
    Vector3 CurrentDestination() const { return currentDestination; }
    float CurrentSpeed() const { return currentSpeed; }
    float TargetSpeed() const { return targetSpeed; }
    bool logStates = false;

private:
    struct State {
        const char* name;
        void (npcIndividual::*enterStateFunction)();
        void (npcIndividual::*updateStateFunction)();
    };
    void UpdateStart();
    void UpdateTravel();
    void UpdatePaused();
    void UpdateNewDestination();
    void enter(const char* name);

    Ref<AnimationController> animator;
    Ref<NavAgent> agent;
    float moveThreshold = 0.05f;
    float driftTolerance = 0.1f;  // of the agent's radius
    float driftPull = 0.1f;       // of the drift, corrected per frame
    float smoothTime = 0.1f;
    float turnVelocity = 0;
    float planarSpeed = 0;
    Vector3 previousAgentPosition, currentAgentPosition, agentStep;
    Vector3 previousForward, currentForward;
    float previousTurn = 0, currentTurn = 0;
    Vector2 localVelocity;
    float sideStep = 0, forwardStep = 0, sideSpeed = 0, forwardSpeed = 0;
    Vector3 drift;
    float driftLength = 0;
    float currentSpeed = 0, targetSpeed = 0, speedVelocity = 0;
    std::string currentState;
    Vector3 currentDestination;
    bool warnedNoWaypoint = false;
    // Scratch lists of PickWaypoint, kept so a steady crowd does not allocate.
    std::vector<Vector3> ahead, other, outOfRange;

    static const State myStates[4];
};

/// Spawns crowd characters from a list of models at random navigation-mesh points.
class npcFactory : public Behaviour {
public:
    std::vector<Ref<SceneObject>> NPCModels;
    Ref<Transform> center;
    float envRange = 1000;
    Ref<Transform> NPCparent;
    float usualSpeed = 1;
    float usualSpeedVariation = 0.2f;
    int spawnAtStart = 0;  // characters spawned before the first frame

    static void describe(Schema<npcFactory>& s);
    void created() override;
    void start() override;

    /// A new character, or nullptr when there is no model to make it from.
    SceneObject* SpawnNPC();
    void Spawn() { SpawnNPC(); }
    /// Spawns `count` characters (a scene's start-up binding).
    void SpawnMany(int count);
    Vector3 RandomNavPoint(int attempt);
    void AddModelSlot();
    void RemoveModelSlot(int index);
    float SampleRadius() const { return sampleRadius; }

private:
    float sampleFactor = 0.05f;
    float sampleRadius = 0;
    int maxSampleAttempts = 10;
};

/// Marks a waypoint in the development view.
class npcWaypointScript : public Behaviour {
public:
    float gizmoRadius = 0.3f;

    static void describe(Schema<npcWaypointScript>& s);
    void drawGizmos(DebugDraw& d) override;
};
