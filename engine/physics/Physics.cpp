#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace tx {

RigidBody* RayHit::rigidbody() const {
    return collider ? collider->attachedRigidBody() : nullptr;
}
Transform& RayHit::transform() const {
    return collider->transform();
}

RigidBody* Collision::rigidbody() const {
    return m_collider->attachedRigidBody();
}
SceneObject& Collision::sceneObject() const {
    return m_collider->sceneObject();
}
Transform& Collision::transform() const {
    return m_collider->transform();
}

SceneObject& MoverHit::sceneObject() const {
    return m_collider->sceneObject();
}
Transform& MoverHit::transform() const {
    return m_collider->transform();
}
RigidBody* MoverHit::rigidbody() const {
    return m_collider->attachedRigidBody();
}

namespace Physics {
namespace {
PhysicsWorld& physics() {
    return World::current()->service<PhysicsWorld>();
}
}  // namespace

std::optional<RayHit> raycast(Vector3 o, Vector3 d, float maxDistance, LayerMask mask, TriggerQuery q) {
    return physics().raycast(o, d, maxDistance, mask, q);
}
int raycastAll(Vector3 o, Vector3 d, std::vector<RayHit>& hits, float maxDistance, LayerMask mask,
               TriggerQuery q) {
    return physics().raycastAll(o, d, hits, maxDistance, mask, q);
}
std::optional<RayHit> sphereCast(Vector3 o, float radius, Vector3 d, float maxDistance, LayerMask mask,
                                     TriggerQuery q) {
    return physics().sphereCast(o, radius, d, maxDistance, mask, q);
}
std::optional<RayHit> linecast(Vector3 start, Vector3 end, LayerMask mask, TriggerQuery q) {
    Vector3 d = end - start;
    return physics().raycast(start, d, d.magnitude(), mask, q);
}
int overlapSphere(Vector3 c, float r, std::vector<Collider*>& results, LayerMask mask, TriggerQuery q) {
    return physics().overlapSphere(c, r, results, mask, q);
}
int overlapBox(Vector3 c, Vector3 h, std::vector<Collider*>& results, Quaternion rot, LayerMask mask,
               TriggerQuery q) {
    return physics().overlapBox(c, h, rot, results, mask, q);
}
bool checkSphere(Vector3 c, float r, LayerMask mask, TriggerQuery q) {
    // A reused buffer: checking allocates nothing once warm.
    static thread_local std::vector<Collider*> scratch;
    return physics().overlapSphere(c, r, scratch, mask, q) > 0;
}
void ignoreCollision(Collider& a, Collider& b, bool ignore) {
    physics().ignoreCollision(a, b, ignore);
}
void ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    Project::ignoreLayerCollision(a, b, ignore);
    physics().refilterPairs();
}
bool getIgnoreLayerCollision(int a, int b) {
    return !Project::layersCollide(a, b);
}
int nameToLayer(std::string_view name) {
    return Project::nameToLayer(name);
}
Vector3 gravity() {
    return physics().gravity();
}
void setGravity(Vector3 g) {
    physics().setGravity(g);
}
bool queriesHitTriggers() {
    return physics().queriesHitTriggers;
}
void setQueriesHitTriggers(bool hit) {
    physics().queriesHitTriggers = hit;
}
void syncTransforms() {
    physics().syncTransforms();
}
std::vector<Segment> debugSegments(World& world) {
    return world.service<PhysicsWorld>().debugSegments();
}
}  // namespace Physics

}  // namespace tx
