#include "engine/render/Primitives.h"

#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace tx {

namespace {
std::function<void(SceneObject&, PrimitiveType)>& colliderHook() {
    static std::function<void(SceneObject&, PrimitiveType)> hook;
    return hook;
}
const char* const kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
}  // namespace

void setPrimitiveColliderHook(std::function<void(SceneObject&, PrimitiveType)> hook) {
    colliderHook() = std::move(hook);
}

SceneObject& createPrimitive(PrimitiveType type, World* world) {
    World& w = world ? *world : *World::current();
    SceneObject& o = w.createObject(kNames[static_cast<int>(type)]);
    auto* filter = o.addComponent<MeshFilter>();
    filter->primitive = static_cast<MeshFilter::Primitive>(static_cast<int>(type) + 1);
    auto* renderer = o.addComponent<MeshRenderer>();
    renderer->setSharedMaterial(Material::defaultMaterial());
    if (colliderHook())
        colliderHook()(o, type);
    return o;
}

}  // namespace tx
