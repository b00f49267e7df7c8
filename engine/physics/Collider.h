#pragma once
// Colliders: the shapes objects have for the physics world. A collider on an object (or on a
// child of an object) with a RigidBody or a CapsuleMover belongs to that body; one
// without a body is static, and may still be moved by code.
//
// Sizes are scaled by the transform's world scale. Shape fields changed at run time take effect
// at the next physics step (the mover's own ones at its next move).
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace tx {

class RigidBody;
struct PhysicsProxy;

/// What the physics world builds a shape from; compared to notice edits.
struct ShapeDesc {
    enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
    Vector3 center;
    Vector3 size;
    float radius = 0, height = 0;
    int direction = 1;
    uint64_t meshVersion = 0;
    bool trigger = false;
    bool operator==(const ShapeDesc&) const = default;
};

/// A shape other objects bump into, or, as a trigger, a volume that notices who enters it.
class Collider : public Behaviour {
public:
    bool trigger = false;
    Vector3 center;  // offset in the object's local space [units]

    static void describe(Schema<Collider>& s);

    /// The body this collider moves with, if it is a RigidBody (not a mover).
    RigidBody* body() const;
    /// World-space bounding box, as of the last synchronisation.
    void bounds(Vector3& min, Vector3& max) const;
    virtual ShapeDesc shapeDesc() const = 0;
    /// Its shape, in the colour of its kind (solid, trigger, capsule mover).
    void drawGizmos(DebugDraw& d) override;

    void turnedOn() override;
    void turnedOff() override;

protected:
    ShapeDesc baseDesc(ShapeDesc::Kind kind) const;

private:
    friend class PhysicsWorld;
    friend class CapsuleMover;
    PhysicsProxy* m_proxy = nullptr;  // owned by the PhysicsWorld while enabled
};

/// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one;  // [Limit: >= 0]

    static void describe(Schema<BoxCollider>& s);
    ShapeDesc shapeDesc() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // [Limit: >= 0]

    static void describe(Schema<SphereCollider>& s);
    ShapeDesc shapeDesc() const override;
};

/// A capsule along one local axis; `height` includes both end caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0: X, 1: Y, 2: Z

    static void describe(Schema<CapsuleCollider>& s);
    ShapeDesc shapeDesc() const override;
};

/// A static triangle mesh: inline `vertices` and `triangles` (three indices each), or a model's
/// mesh given through `setMesh`. On a body it only makes sense kinematic; a dynamic body treats it
/// as static geometry moving with it.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    static void describe(Schema<MeshCollider>& s);
    ShapeDesc shapeDesc() const override;
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

private:
    uint64_t m_meshVersion = 1;
};

}  // namespace tx
