// Built when the engine has no physics module: no colliders, so nothing to gather. Geometry
// can still be baked through NavigationSystem::bake(const NavGeometry&).
#include "engine/navigation/NavMeshBake.h"

namespace tx {

NavGeometry gatherSceneGeometry(World&, LayerMask) {
    return {};
}

}  // namespace tx
