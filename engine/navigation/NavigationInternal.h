#pragma once
// Shared by the navigation sources: conversions, limits and the crowd parameters of an agent.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <cmath>

#include "engine/math/Vector.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"

namespace tx {

// Half size of the box searched for the mesh under an agent, a destination or a path end:
// wide enough for a target standing on a step or held at chest height.
inline constexpr float kPlaceExtents[3] = {2, 4, 2};
// Longest path kept, in polygons; the crowd's corridor holds as many.
inline constexpr int kMaxPath = 256;

struct NavigationSystem::Scratch {
    dtPolyRef polys[kMaxPath];
    float straight[kMaxPath * 3];
    NavPath path;  // its corners keep their capacity between uses
    // A path has at most kMaxPath corners: room for the longest from the start, so a longer
    // path than any before does not allocate in the middle of play.
    Scratch() { path.corners.reserve(kMaxPath); }
};

inline Vector3 toVector(const float* p) {
    return {p[0], p[1], p[2]};
}
inline bool isFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline dtCrowdAgentParams agentParams(const NavAgent& a, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    // Ranges as the library's samples size them from the radius.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    return p;
}

}  // namespace tx
