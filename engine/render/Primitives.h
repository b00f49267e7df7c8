#pragma once
// Ready-made objects: a mesh, a renderer and (when physics is linked) the matching collider.
#include <functional>

#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

namespace tx {

/// A new active object named after the kind ("Cube" ...) with a MeshFilter, a MeshRenderer
/// with the default material and, if a collider hook is set, its collider.
SceneObject& createShape(BasicShape type, World* world = nullptr);

/// Adds the collider that matches a primitive. The physics module sets it; without physics,
/// primitives have no collider (scene data can add one).
void setShapeColliderHook(std::function<void(SceneObject&, BasicShape)> hook);

}  // namespace tx
