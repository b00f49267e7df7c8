/*
 * Builds a ready-to-draw primitive object, then lets an optional hook add its collider, so this
 * code needs no physics.
 */
#include "engine/render/Primitives.h"

#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace tx {

namespace {
// A function-local static is built on first use, so the hook can be set even during another file's
// static initialisation.
std::function<void(SceneObject&, BasicShape)>& colliderHook() {
    static std::function<void(SceneObject&, BasicShape)> hook;
    return hook;
}
const char* const kNames[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
}  // namespace

void setShapeColliderHook(std::function<void(SceneObject&, BasicShape)> hook) {
    colliderHook() = std::move(hook);
}

SceneObject& createShape(BasicShape type, World* world) {
    World& w = world ? *world : *World::current();
    SceneObject& o = w.createObject(kNames[static_cast<int>(type)]);
    auto* filter = o.attach<MeshFilter>();
    // Shape runs one ahead of BasicShape: index 0, "Cube", becomes 1.
    filter->primitive = static_cast<MeshFilter::Shape>(static_cast<int>(type) + 1);
    auto* renderer = o.attach<MeshRenderer>();
    renderer->setSharedMaterial(Material::defaultMaterial());
    if (colliderHook())
        colliderHook()(o, type);
    return o;
}

}  // namespace tx
