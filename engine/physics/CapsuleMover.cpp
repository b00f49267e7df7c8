#include "engine/physics/CapsuleMover.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace tx {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kBackOff = 1e-3f;  // stop this short of a hit so the next sweep starts clear
constexpr float kFlat = 1e-2f;     // |normal.y| below this touches the capsule's side
}  // namespace

struct CapsuleMover::Hit {
    PhysicsWorld::SweepHit s;
};

void CapsuleMover::describe(Schema<CapsuleMover>& s) {
    s.field("slopeLimit", &CapsuleMover::slopeLimit)
        .field("stepHeight", &CapsuleMover::stepHeight)
        .field("contactGap", &CapsuleMover::contactGap)
        .field("minMove", &CapsuleMover::minMove)
        .field("center", static_cast<Vector3 CapsuleMover::*>(&Collider::center))
        .field("radius", &CapsuleMover::radius)
        .field("height", &CapsuleMover::height);
    s.help("A capsule moved by code with collide-and-slide: slope limit, step height, grounded flag.");
}

ShapeDesc CapsuleMover::shapeDesc() const {
    ShapeDesc d = baseDesc(ShapeDesc::Capsule);
    d.trigger = false;  // the mover is always solid
    d.radius = std::fabs(radius);
    d.height = std::fabs(height);
    d.direction = 1;
    return d;
}

// The sweeps use the capsule grown by the skin width, so the mover rests that far from what it
// touches and starts each move clear of it.
namespace {
struct Capsule {
    float radius, height;
};
Capsule skinned(const CapsuleMover& c) {
    Vector3 s = c.transform().worldScale();
    float r = std::fabs(c.radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    float h = std::max(std::fabs(c.height) * std::fabs(s.y), 2 * r);
    float skin = std::max(0.0f, c.contactGap);
    return {r + skin, h + 2 * skin};
}
}  // namespace

bool CapsuleMover::sweep(Vector3 from, Vector3 delta, Hit& hit) {
    Capsule cap = skinned(*this);
    return world().service<PhysicsWorld>().sweepCapsule(*this, cap.radius, cap.height, from, delta, hit.s);
}

void CapsuleMover::depenetrate(Vector3& centre) {
    Capsule cap = skinned(*this);
    PhysicsWorld& physics = world().service<PhysicsWorld>();
    for (int i = 0; i < kSlideIterations; ++i) {
        Vector3 push = physics.penetration(*this, cap.radius, cap.height, centre);
        if (push.lengthSquared() < 1e-10f)
            break;
        centre += push;
    }
}

void CapsuleMover::classify(const Hit& hit, Vector3, int& flags) const {
    float ny = hit.s.normal.y;
    if (ny > kFlat)
        flags |= MoverContact::Ground;
    else if (ny < -kFlat)
        flags |= MoverContact::Ceiling;
    else
        flags |= MoverContact::Side;
}

void CapsuleMover::record(const Hit& hit, float travelled) {
    for (const MoverHit& h : m_hits)
        if (h.m_collider == hit.s.collider)
            return;  // one report per collider and move
    MoverHit h;
    h.m_mover = this;
    h.m_collider = hit.s.collider;
    h.point = hit.s.point;
    h.normal = hit.s.normal;
    h.direction = m_moveDirection;
    h.travelled = travelled;
    m_hits.push_back(h);
}

// Collide and slide: move until something is hit, then go on with what is left of the motion
// along the surface. With `steepAsWall`, too-steep surfaces act as vertical walls (no climbing).
Vector3 CapsuleMover::slide(Vector3 c, Vector3 motion, int& flags, float& travelled, bool steepAsWall) {
    float cosLimit = std::cos(slopeLimit * math::kDegToRad);
    Vector3 remaining = motion;
    for (int i = 0; i < kSlideIterations && remaining.lengthSquared() > 1e-12f; ++i) {
        Hit hit;
        float length = remaining.length();
        if (!sweep(c, remaining, hit)) {
            c += remaining;
            travelled += length;
            break;
        }
        float moved = std::max(0.0f, length * hit.s.fraction - kBackOff);
        c += remaining * (moved / length);
        travelled += moved;
        classify(hit, c, flags);
        record(hit, travelled);
        Vector3 n = hit.s.normal;
        if (steepAsWall && n.y < cosLimit) {
            Vector3 flat(n.x, 0, n.z);
            if (flat.lengthSquared() > 1e-8f)
                n = flat.normalized();
        }
        remaining = remaining * (1 - hit.s.fraction);
        remaining = remaining - n * Vector3::dot(remaining, n);
        if (!steepAsWall && hit.s.normal.y >= cosLimit)
            break;  // landed on walkable ground: no sliding down it
    }
    return c;
}

int CapsuleMover::move(Vector3 motion) {
    if (!m_proxy) {
        if (!m_warnedInactive)
            Log::warning("CapsuleMover.move called on a disabled or inactive controller; ignored",
                         sceneObject().path());
        m_warnedInactive = true;
        return MoverContact::None;
    }
    Transform& t = transform();
    const Vector3 start = t.position();
    const Vector3 offset = t.toWorld(center) - start;
    const Vector3 motionBefore = motion;
    m_hits.clear();
    m_moveDirection = motion.normalized();

    Vector3 c0 = start + offset;
    depenetrate(c0);
    int flags = MoverContact::None;
    Vector3 c = c0;
    if (motion.length() >= minMove) {
        float cosLimit = std::cos(slopeLimit * math::kDegToRad);
        Vector3 horizontal(motion.x, 0, motion.z);
        float vertical = motion.y;
        bool canStep = grounded() && horizontal.lengthSquared() > 0 && stepHeight > 0;
        auto progress = [&](Vector3 p) { return Vector3(p.x - c0.x, 0, p.z - c0.z).length(); };
        bool haveLifted = false;
        Vector3 liftedEnd;
        int liftedFlags = MoverContact::None;
        for (int attempt = canStep ? 0 : 1; attempt < 2; ++attempt) {
            float lift = attempt == 0 ? stepHeight : 0;
            c = c0;
            flags = MoverContact::None;
            m_hits.clear();
            float travelled = 0;
            // Up: the step lift and any upward motion, stopped by a ceiling.
            float up = lift + std::max(vertical, 0.0f);
            float raised = 0;
            if (up > 0) {
                Hit hit;
                if (sweep(c, Vector3::up * up, hit)) {
                    raised = std::max(0.0f, up * hit.s.fraction - kBackOff);
                    classify(hit, c, flags);
                    record(hit, raised);
                } else {
                    raised = up;
                }
                c.y += raised;
            }
            float stepRaise = std::min(raised, lift);
            c = slide(c, horizontal, flags, travelled, true);
            // Down: undo the lift and apply any downward motion.
            float down = stepRaise + std::max(-vertical, 0.0f);
            int downFlags = MoverContact::None;
            if (down > 0)
                c = slide(c, Vector3::down * down, downFlags, travelled, false);
            flags |= downFlags;
            // A lift that put the mover onto a too-steep surface, higher than it was, climbed
            // what the slope limit forbids: do the move again without it.
            bool steepLanding = false;
            for (const MoverHit& h : m_hits)
                if (h.normal.y > kFlat && h.normal.y < cosLimit)
                    steepLanding = true;
            if (attempt == 0 && steepLanding && c.y > c0.y + 1e-3f)
                continue;
            // A lift can also be what blocks the way (a low opening just ahead): when the lifted
            // move fell short, the move without it may go further; the better one is kept.
            if (attempt == 0 && progress(c) + 1e-4f < horizontal.length()) {
                haveLifted = true;
                liftedEnd = c;
                liftedFlags = flags;
                m_liftedHits = m_hits;
                continue;
            }
            break;
        }
        if (haveLifted && progress(liftedEnd) + 1e-5f >= progress(c)) {
            c = liftedEnd;
            flags = liftedFlags;
            m_hits = m_liftedHits;
        }
    } else {
        flags = m_flags;
    }
    (void)motionBefore;

    Vector3 end = c - offset;
    t.setPosition(end);
    world().service<PhysicsWorld>().moverMoved(*this);
    float dt = world().time().delta;
    m_velocity = dt > 0 ? (end - start) / dt : Vector3{};
    m_flags = flags;

    // Report after the move, so a behaviour that moves or queries in its callback sees the
    // mover where it ended.
    std::vector<MoverHit> hits;
    hits.swap(m_hits);
    for (MoverHit& h : hits) {
        if (!h.m_collider->alive() || !alive())
            continue;
        SceneObject& o = sceneObject();
        for (size_t i = 0; i < o.components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o.components()[i].get());
            if (b && b->alive() && b->takesPart())
                World::guard(b, "moverTouched", [&] { b->moverTouched(h); });
        }
    }
    hits.clear();
    if (m_hits.empty())
        m_hits.swap(hits);  // keep the capacity
    return flags;
}

bool CapsuleMover::walk(Vector3 speed) {
    float dt = world().time().delta;
    float g = -world().service<PhysicsWorld>().gravity().y;
    // Grounded, one step of gravity keeps the capsule pressed on the ground.
    m_fallSpeed = grounded() ? g * dt : m_fallSpeed + g * dt;
    move(Vector3(speed.x, -m_fallSpeed, speed.z) * dt);
    return grounded();
}

TX_REGISTER(CapsuleMover);

}  // namespace tx
