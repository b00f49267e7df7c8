/*
 * Turns the fields of the box, sphere, capsule and mesh colliders into ShapeDesc values, and
 * enters a collider in the world's PhysicsWorld while it is turned on. Each shapeDesc here starts
 * from baseDesc and adds its own unscaled sizes; the gizmo code reads the same descriptor and
 * applies the world scale itself. m_proxy links a collider to its Bullet object: bounds answers
 * from that object, while the gizmos follow the current fields and transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Gizmos.h"
#include "engine/scene/SceneObject.h"

namespace tx {

// Base fields come first in every collider's list, as the designers see them.
void Collider::describe(Schema<Collider>& s) {
    // CapsuleMover does not inherit this list: it registers center itself and leaves trigger out,
    // as its shapeDesc sets trigger to false whatever the field holds.
    s.field("trigger", &Collider::trigger, "a volume that notices who enters instead of a solid")
        .field("center", &Collider::center, "offset in the object's local space");
    s.help("What every 3D collider has (trigger, center); use BoxCollider, SphereCollider ... in scenes.");
}

void Collider::turnedOn() {
    world().service<PhysicsWorld>().addCollider(*this);
}

void Collider::turnedOff() {
    // The world may be tearing down its services already.
    if (auto* physics = world().findService<PhysicsWorld>())
        physics->removeCollider(*this);
}

void Collider::drawGizmos(DebugDraw& d) {
    const Transform& t = transform();
    const ShapeDesc s = shapeDesc();
    const bool mover = dynamic_cast<const CapsuleMover*>(this) != nullptr;
    // The mover is tested first because its descriptor is a plain capsule with trigger false,
    // which would otherwise get the solid colour.
    const gizmo::Kind& k = mover ? gizmo::kMover : s.trigger ? gizmo::kTrigger : gizmo::kSolid;
    d.color = {k.r, k.g, k.b, 1};
    const Vector3 scale = t.worldScale(), c = t.toWorld(s.center);
    const Quaternion r = t.rotation();
    // Spheres and capsule radii take the largest axis scale, so they stay round under uneven
    // scaling: radius 0.5 at scale (1, -3, 2) is drawn as 1.5.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    switch (s.kind) {
        case ShapeDesc::Box:
            d.wireBox(c, {s.size.x * std::fabs(scale.x), s.size.y * std::fabs(scale.y), s.size.z * std::fabs(scale.z)},
                      r);
            break;
        case ShapeDesc::Sphere:
            d.wireSphere(c, s.radius * largest);
            break;
        case ShapeDesc::Capsule: {
            Vector3 axis = s.direction == 0 ? Vector3::right : s.direction == 2 ? Vector3::forward : Vector3::up;
            float along = std::fabs(s.direction == 0 ? scale.x : s.direction == 2 ? scale.z : scale.y);
            // half is the distance from the centre to the centre of each end cap: height 2 and
            // radius 0.5 at scale 1 give 1 - 0.5 = 0.5. The clamp to 0 draws a capsule shorter
            // than its diameter as a sphere.
            float radius = s.radius * largest, half = std::max(0.0f, s.height * along * 0.5f - radius);
            Vector3 a = r * axis * half;
            d.wireCapsule(c - a, c + a, radius, r);
            break;
        }
        case ShapeDesc::Mesh:
            if (auto* mesh = dynamic_cast<const MeshCollider*>(this))
                for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
                    const int n = static_cast<int>(mesh->vertices.size());
                    int ia = mesh->triangles[i], ib = mesh->triangles[i + 1], ic = mesh->triangles[i + 2];
                    // The index list is an editable field, so a triangle that refers outside
                    // vertices is skipped whole. The loop bound likewise drops one or two leftover
                    // indices at the end.
                    if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n)
                        continue;
                    Vector3 p0 = t.toWorld(mesh->vertices[ia]), p1 = t.toWorld(mesh->vertices[ib]),
                            p2 = t.toWorld(mesh->vertices[ic]);
                    d.line(p0, p1);
                    d.line(p1, p2);
                    d.line(p2, p0);
                }
            break;
    }
}

// Fields that a kind does not set afterwards keep their ShapeDesc defaults, so they cannot make
// two descriptors of that kind compare unequal.
ShapeDesc Collider::baseDesc(ShapeDesc::Kind kind) const {
    ShapeDesc d;
    d.kind = kind;
    d.center = center;
    d.trigger = trigger;
    return d;
}

void BoxCollider::describe(Schema<BoxCollider>& s) {
    s.inherit<Collider>().field("size", &BoxCollider::size, "edge lengths before scaling");
    s.help("A box that blocks or, as a trigger, reports what enters it (size, center).");
}
ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d = baseDesc(ShapeDesc::Box);
    // Negative edges count as positive: size (-2, 1, 1) gives the same descriptor as (2, 1, 1).
    d.size = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    return d;
}

void SphereCollider::describe(Schema<SphereCollider>& s) {
    s.inherit<Collider>().field("radius", &SphereCollider::radius);
    s.help("A sphere that blocks or, as a trigger, reports what enters it (radius, center).");
}
ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d = baseDesc(ShapeDesc::Sphere);
    d.radius = std::fabs(radius);
    return d;
}

void CapsuleCollider::describe(Schema<CapsuleCollider>& s) {
    s.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height, "total, end caps included")
        .field("direction", &CapsuleCollider::direction, "axis: 0 X, 1 Y, 2 Z");
    s.help("A capsule that blocks or, as a trigger, reports what enters it (radius, height, direction).");
}
ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d = baseDesc(ShapeDesc::Capsule);
    d.radius = std::fabs(radius);
    d.height = std::fabs(height);
    d.direction = direction;
    return d;
}

void MeshCollider::describe(Schema<MeshCollider>& s) {
    s.inherit<Collider>()
        .field("vertices", &MeshCollider::vertices, "local positions")
        .field("triangles", &MeshCollider::triangles, "three vertex indices per triangle");
    s.help("Collides with the triangles of its object's mesh (static geometry).");
}
ShapeDesc MeshCollider::shapeDesc() const {
    ShapeDesc d = baseDesc(ShapeDesc::Mesh);
    // Mixes the setMesh counter with both list lengths, vertices from bit 40 and indices from bit
    // 20, so one number stands for the mesh when descriptors are compared. Version 1 with 4
    // vertices and 6 indices gives 1 ^ (4 << 40) ^ (6 << 20). Swapping in lists of the same
    // lengths through setMesh still changes it, by way of the counter.
    d.meshVersion = m_meshVersion ^ (static_cast<uint64_t>(vertices.size()) << 40) ^
                    (static_cast<uint64_t>(triangles.size()) << 20);
    return d;
}
void MeshCollider::setMesh(std::vector<Vector3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    ++m_meshVersion;
}

// Climbs from the collider's own object towards the root, so the nearest RigidBody that takes part
// wins. One that does not take part is passed over and the search goes on above it; nullptr means
// no such body was found.
RigidBody* Collider::body() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        SceneObject& o = t->sceneObject();
        if (o.component<CapsuleMover>() && m_proxy)
            return nullptr;
        if (auto* rb = o.component<RigidBody>(); rb && rb->takesPart())
            return rb;
    }
    return nullptr;
}

// Collider has no line here: its shapeDesc is pure virtual, so it cannot be created by itself.
TX_REGISTER(BoxCollider);
TX_REGISTER(SphereCollider);
TX_REGISTER(CapsuleCollider);
TX_REGISTER(MeshCollider);

}  // namespace tx
// Without a proxy the box shrinks to a point at the object's position, leaving center out, so
// callers still get valid corners with mn equal to mx.
void tx::Collider::bounds(Vector3& mn, Vector3& mx) const {
    if (!m_proxy) {
        mn = mx = transform().position();
        return;
    }
    btVector3 a, b;
    m_proxy->shape->getAabb(m_proxy->object.getWorldTransform(), a, b);
    mn = tx(a);
    mx = tx(b);
}
