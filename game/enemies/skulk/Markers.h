#pragma once
// The enemy package's empty markers and the waypoint authoring helper.
#include "game/Game.h"

/// Marks a waypoint: a direct child of an enemy root carrying it is a stop on that enemy's route.
class WaypointIdentifier : public Behaviour {
public:
    static void describe(Schema<WaypointIdentifier>& s);
};

namespace Brackwater::Skulk::Enemy {
/// Marks an enemy root; nothing reads it.
class SkulkIdentifier : public tx::Behaviour {
public:
    static void describe(tx::Schema<SkulkIdentifier>& s);
};
}  // namespace Brackwater::Skulk::Enemy

namespace Brackwater::Skulk::Waypoint {
/// Authoring helper: drops a small yellow waypoint sphere near a parent (an enemy root).
class WaypointCreator : public tx::Behaviour {
public:
    static void describe(tx::Schema<WaypointCreator>& s);
    /// A sphere "waypoint" under `parent`, at a random spot within 5 units; it carries
    /// WaypointIdentifier, so under an enemy root it joins that enemy's route.
    static tx::SceneObject& CreateWaypoint(tx::Transform& parent);

private:
    void createHere() { CreateWaypoint(transform()); }
};
}  // namespace Brackwater::Skulk::Waypoint
