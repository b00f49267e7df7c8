/*
 * Gives game code free functions for physics queries and settings, and lets hit and contact
 * records look up the other side's objects. The query functions pass their arguments to the
 * PhysicsWorld service of the current world, while layer names and the layer collision matrix are
 * kept by Project. The records store a collider pointer and resolve body, transform and object
 * through it when asked, so a later change of parent can change the answer.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace tx {

// A default RayHit has no collider and gives nullptr here, whereas transform() needs a collider to
// be set.
RigidBody* RayHit::body() const {
    return collider ? collider->body() : nullptr;
}
Transform& RayHit::transform() const {
    return collider->transform();
}

RigidBody* Collision::body() const {
    return m_collider->body();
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
RigidBody* MoverHit::body() const {
    return m_collider->body();
}

namespace Physics {
namespace {
// Needs a current world: the pointer is used without a test, so these functions must not be called
// before one is set.
PhysicsWorld& physics() {
    return World::current()->service<PhysicsWorld>();
}
}  // namespace

std::optional<RayHit> castRay(Vector3 o, Vector3 d, float maxDistance, LayerMask mask, Triggers q) {
    return physics().castRay(o, d, maxDistance, mask, q);
}
int rayHits(Vector3 o, Vector3 d, std::vector<RayHit>& hits, float maxDistance, LayerMask mask,
               Triggers q) {
    return physics().rayHits(o, d, hits, maxDistance, mask, q);
}
std::optional<RayHit> castSphere(Vector3 o, float radius, Vector3 d, float maxDistance, LayerMask mask,
                                     Triggers q) {
    return physics().castSphere(o, radius, d, maxDistance, mask, q);
}
std::optional<RayHit> castLine(Vector3 start, Vector3 end, LayerMask mask, Triggers q) {
    Vector3 d = end - start;
    // The direction is not normalised; its length serves as the range instead. From (0, 0, 0) to
    // (0, 3, 4) the ray stops after 5 units.
    return physics().castRay(start, d, d.length(), mask, q);
}
int overlapSphere(Vector3 c, float r, std::vector<Collider*>& results, LayerMask mask, Triggers q) {
    return physics().overlapSphere(c, r, results, mask, q);
}
int overlapBox(Vector3 c, Vector3 h, std::vector<Collider*>& results, Quaternion rot, LayerMask mask,
               Triggers q) {
    return physics().overlapBox(c, h, rot, results, mask, q);
}
bool anyInSphere(Vector3 c, float r, LayerMask mask, Triggers q) {
    // A reused buffer: checking allocates nothing once warm.
    static thread_local std::vector<Collider*> scratch;
    // Only the count is used. The pointers left in scratch may outlive their colliders, so they
    // must not be read on a later call.
    return physics().overlapSphere(c, r, scratch, mask, q) > 0;
}
bool sphereTouches(const Collider& collider, Vector3 c, float r) {
    return physics().sphereTouches(collider, c, r);
}
void ignorePair(Collider& a, Collider& b, bool ignore) {
    physics().ignorePair(a, b, ignore);
}
void ignoreLayerPair(int a, int b, bool ignore) {
    // Layers run from 0 to 31. The -1 that layerNamed returns for an unknown name ends here
    // without effect.
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    Project::ignoreLayerPair(a, b, ignore);
    // Must follow the matrix change, so that pairs are filtered again under the new rule.
    physics().refilterPairs();
}
bool layersCollide(int a, int b) {
    return Project::layersCollide(a, b);
}
int layerNamed(std::string_view name) {
    return Project::layerNamed(name);
}
Vector3 gravity() {
    return physics().gravity();
}
void setGravity(Vector3 g) {
    physics().setGravity(g);
}
bool queriesMeetTriggers() {
    return physics().queriesMeetTriggers;
}
void setQueriesMeetTriggers(bool hit) {
    physics().queriesMeetTriggers = hit;
}
void syncTransforms() {
    physics().syncTransforms();
}
std::vector<Segment> debugSegments(World& world) {
    // Takes the world as an argument, so it also works for one that is not current.
    return world.service<PhysicsWorld>().debugSegments();
}
}  // namespace Physics

}  // namespace tx
