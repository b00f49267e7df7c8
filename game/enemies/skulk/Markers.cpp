/*
 * Registers two marker components that hold no state, their presence on an object being the whole
 * message, and builds waypoint spheres that carry one of them.
 */
#include "game/enemies/skulk/Markers.h"

#include "engine/physics/Collider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

TX_REGISTER(WaypointIdentifier);
void WaypointIdentifier::describe(Schema<WaypointIdentifier>& s) {
    s.help("Marks a waypoint of the enemy root it is a direct child of (in child order).");
}

namespace Brackwater::Skulk::Enemy {
TX_REGISTER(SkulkIdentifier);
void SkulkIdentifier::describe(Schema<SkulkIdentifier>& s) {
    s.help("Marks an enemy root; nothing reads it.");
}
}  // namespace Brackwater::Skulk::Enemy

namespace Brackwater::Skulk::Waypoint {
TX_REGISTER(WaypointCreator);

void WaypointCreator::describe(Schema<WaypointCreator>& s) {
    s.op("CreateWaypoint", &WaypointCreator::createHere);
    s.help("Authoring: CreateWaypoint drops a waypoint sphere under this object.");
}

SceneObject& WaypointCreator::CreateWaypoint(Transform& parent) {
    SceneObject& w = createShape(BasicShape::Sphere, &parent.sceneObject().world());
    // Parented first, because the scale and position set next are local to that parent.
    w.transform().setParent(&parent, false);
    w.transform().setLocalScale({0.2f, 0.2f, 0.2f});
    // Sideways offsets are random on each axis; the height is a quarter of the parent's y scale,
    // so 0.5 for a scale of 2.
    w.transform().setLocalPosition(
        {Random::between(-5.0f, 5.0f), 0.25f * parent.localScale().y, Random::between(-5.0f, 5.0f)});
    w.setName("waypoint");
    if (auto* renderer = w.component<MeshRenderer>()) {
        // Each sphere gets a material of its own, so recolouring one leaves the others alone.
        auto material = std::make_shared<Material>("Lit");
        material->setColor(Color(1, 235 / 255.0f, 4 / 255.0f, 1));
        renderer->setMaterial(material);
    }
    Collider* collider = w.component<Collider>();
    if (!collider)
        collider = w.attach<SphereCollider>();
    // A trigger reports overlaps without blocking movement, so the marker is no obstacle on the
    // route.
    collider->trigger = true;
    w.attach<WaypointIdentifier>();
    return w;
}
}  // namespace Brackwater::Skulk::Waypoint
