#pragma once
// The capsule character mover: moved by code with collide-and-slide, never by the simulation.
// It is its object's collider (queries hit it, triggers see it); colliders on its child objects
// belong to it for trigger notifications.
#include "engine/physics/Collider.h"

namespace tx {

/// What one move touched, as bits of `CapsuleMover::touching`.
namespace MoverContact {
inline constexpr int None = 0, Ground = 1, Side = 2, Ceiling = 4;
}

/// The player's body: walks, slides along walls, climbs steps and slopes within its limits.
class CapsuleMover : public Collider {
public:
    float slopeLimit = 45;    // steepest walkable slope [degrees]
    float stepHeight = 0.3f;  // highest step climbed while walking [units]
    float contactGap = 0.08f;  // gap kept to what the capsule touches [units]
    float minMove = 0.001f;
    float radius = 0.5f;
    float height = 2;

    static void describe(Schema<CapsuleMover>& s);
    ShapeDesc shapeDesc() const override;

    /// Moves by `motion` [units], stopping at and sliding along what it meets. Reports every
    /// touched collider to the object's behaviours (`moverTouched`) after the move.
    /// Returns the MoverContact bits of this move.
    int move(Vector3 motion);
    /// Moves at `speed` [units/s] over the current step time, ignoring its y and falling under
    /// gravity. Returns grounded().
    bool walk(Vector3 speed);

    bool grounded() const { return (m_flags & MoverContact::Ground) != 0; }
    int touching() const { return m_flags; }
    /// The displacement of the last move over the step time [units/s].
    Vector3 velocity() const { return m_velocity; }

private:
    struct Hit;
    bool sweep(Vector3 from, Vector3 delta, Hit& hit);
    void depenetrate(Vector3& position);
    Vector3 slide(Vector3 position, Vector3 motion, int& flags, float& travelled, bool steepAsWall);
    void record(const Hit& hit, float travelled);
    void classify(const Hit& hit, Vector3 position, int& flags) const;

    int m_flags = MoverContact::None;
    Vector3 m_velocity;
    float m_fallSpeed = 0;
    bool m_warnedInactive = false;
    std::vector<MoverHit> m_hits;  // of the current move, reused
    std::vector<MoverHit> m_liftedHits;  // of a lifted attempt kept aside, reused
    Vector3 m_moveDirection;
};

}  // namespace tx
