#include "engine/physics/Collider.h"

#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace tx {

// Base fields come first in every collider's list, as the designers see them.
void Collider::describe(Schema<Collider>& s) {
    s.field("isTrigger", &Collider::isTrigger, "a volume that notices who enters instead of a solid")
        .field("center", &Collider::center, "offset in the object's local space");
}

void Collider::onEnable() {
    world().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    // The world may be tearing down its services already.
    if (auto* physics = world().findService<PhysicsWorld>())
        physics->removeCollider(*this);
}

ShapeDesc Collider::baseDesc(ShapeDesc::Kind kind) const {
    ShapeDesc d;
    d.kind = kind;
    d.center = center;
    d.isTrigger = isTrigger;
    return d;
}

void BoxCollider::describe(Schema<BoxCollider>& s) {
    s.inherit<Collider>().field("size", &BoxCollider::size, "edge lengths before scaling");
}
ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d = baseDesc(ShapeDesc::Box);
    d.size = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    return d;
}

void SphereCollider::describe(Schema<SphereCollider>& s) {
    s.inherit<Collider>().field("radius", &SphereCollider::radius);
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
}
ShapeDesc MeshCollider::shapeDesc() const {
    ShapeDesc d = baseDesc(ShapeDesc::Mesh);
    d.meshVersion = m_meshVersion ^ (static_cast<uint64_t>(vertices.size()) << 40) ^
                    (static_cast<uint64_t>(triangles.size()) << 20);
    return d;
}
void MeshCollider::setMesh(std::vector<Vector3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    ++m_meshVersion;
}

RigidBody* Collider::attachedRigidBody() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        SceneObject& o = t->sceneObject();
        if (o.getComponent<CapsuleMover>() && m_proxy)
            return nullptr;
        if (auto* rb = o.getComponent<RigidBody>(); rb && rb->isActiveAndEnabled())
            return rb;
    }
    return nullptr;
}

TX_REGISTER(BoxCollider);
TX_REGISTER(SphereCollider);
TX_REGISTER(CapsuleCollider);
TX_REGISTER(MeshCollider);

}  // namespace tx
