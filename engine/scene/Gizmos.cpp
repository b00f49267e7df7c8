/*
 * Holds the registered gizmo callbacks in a function-local static, so registration during static
 * initialisation finds it built.
 */
#include "engine/scene/Gizmos.h"

namespace tx {
namespace {
std::vector<GizmoSource>& sources() {
    static std::vector<GizmoSource> s;
    return s;
}
}  // namespace

bool addGizmoSource(GizmoSource source) {
    sources().push_back(std::move(source));
    return true;
}
const std::vector<GizmoSource>& gizmoSources() {
    return sources();
}

}  // namespace tx
