/*
 * Fills a world with a furnished room, a corridor behind its doorway, three lights and a camera,
 * all from fixed numbers. The render settings come first, through static calls that do not take
 * the world, then the shapes, the lights and the camera. The two helpers each create one object
 * and return it, so the caller can change what they leave alone, such as the shadow casting of the
 * bulb and the sign. Positions are centres, y points up and the floor's top is y = 0. Nothing
 * already in the world is removed.
 */
#include "app/DemoRoom.h"

#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Settings.h"

namespace tx::app {

namespace {

// `material` is a bare name: "tile" loads materials/tile.mat.json. If nothing loads, the shape
// keeps the material it was created with. `euler` is in degrees. A cube measures 1 unit a side
// before scaling, so its scale is its size.
GameObject& prop(World& w, PrimitiveType type, const char* name, Vector3 pos, Vector3 scale, const char* material,
                 Vector3 euler = {}) {
    GameObject& o = createPrimitive(type, &w);
    o.setName(name);
    o.setStatic(true);
    o.transform().setPosition(pos);
    o.transform().setEulerAngles(euler);
    o.transform().setLocalScale(scale);
    if (auto m = Assets::load<Material>(std::string("materials/") + material + ".mat.json"))
        o.getComponent<MeshRenderer>()->setSharedMaterial(m);
    return o;
}

// Unlike `prop`, this does not mark the object static, and the light's shadow setting stays at its
// default.
GameObject& lamp(World& w, const char* name, Vector3 pos, Color color, float intensity, float range) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(pos);
    auto* light = o.addComponent<Light>();
    light->type = LightType::Point;
    light->color = color;
    light->intensity = intensity;
    light->range = range;
    return o;
}

}  // namespace

void buildDemoRoom(World& w) {
    // Values match content/scenes/room.json's "settings".
    RenderSettings::setAmbientLight({0.07f, 0.075f, 0.095f, 1});
    RenderSettings::setFog(true);
    RenderSettings::setFogColor({0.02f, 0.025f, 0.032f, 1});
    RenderSettings::setFogDensity(0.09f);
    // The same colour as the fog, so distant surfaces fade into the background without an edge.
    RenderSettings::setSkyboxColor({0.02f, 0.025f, 0.032f, 1});

    // The room: 8 wide, 3 high, 12 deep; a doorway in the far wall opens on a dark corridor.
    prop(w, PrimitiveType::Cube, "Floor", {0, -0.05f, 0}, {8, 0.1f, 12}, "tile");
    // The slabs are 0.1 thick and centred 0.05 outside the room, so the inner faces land on round
    // numbers: here 3.05 - 0.05 = 3. A new thickness needs the centre moved by half the
    // difference.
    prop(w, PrimitiveType::Cube, "Ceiling", {0, 3.05f, 0}, {8, 0.1f, 12}, "concrete");
    prop(w, PrimitiveType::Cube, "WallLeft", {-4.05f, 1.5f, 0}, {0.1f, 3, 12}, "concrete");
    prop(w, PrimitiveType::Cube, "WallRight", {4.05f, 1.5f, 0}, {0.1f, 3, 12}, "concrete");
    prop(w, PrimitiveType::Cube, "WallBack", {0, 1.5f, -6.05f}, {8, 3, 0.1f}, "concrete");
    // Three pieces leave the doorway open: this one spans x -4 to -0.8, the right one 0.8 to 4,
    // and the top one fills y 2.2 to 3. The hole is 1.6 wide and 2.2 high.
    prop(w, PrimitiveType::Cube, "WallFarLeft", {-2.4f, 1.5f, 6.05f}, {3.2f, 3, 0.1f}, "concrete");
    prop(w, PrimitiveType::Cube, "WallFarRight", {2.4f, 1.5f, 6.05f}, {3.2f, 3, 0.1f}, "concrete");
    prop(w, PrimitiveType::Cube, "WallFarTop", {0, 2.6f, 6.05f}, {1.6f, 0.8f, 0.1f}, "concrete");
    // Each post covers 0.69 to 0.81 from the middle, 0.01 past the wall's edge, so no gap shows;
    // 1.38 stays free to walk through.
    prop(w, PrimitiveType::Cube, "DoorFrameL", {-0.75f, 1.1f, 6.0f}, {0.12f, 2.2f, 0.2f}, "rust");
    prop(w, PrimitiveType::Cube, "DoorFrameR", {0.75f, 1.1f, 6.0f}, {0.12f, 2.2f, 0.2f}, "rust");
    prop(w, PrimitiveType::Cube, "DoorFrameTop", {0, 2.2f, 6.0f}, {1.62f, 0.12f, 0.2f}, "rust");
    // The corridor beyond: 3 wide, fading into the fog.
    prop(w, PrimitiveType::Cube, "CorridorFloor", {0, -0.05f, 13}, {3, 0.1f, 14}, "tile");
    // 14 deep around z = 13 runs from 6, where the room's floor ends, to 20, the inner face of
    // CorridorEnd.
    prop(w, PrimitiveType::Cube, "CorridorLeft", {-1.55f, 1.5f, 13}, {0.1f, 3, 14}, "concrete");
    prop(w, PrimitiveType::Cube, "CorridorRight", {1.55f, 1.5f, 13}, {0.1f, 3, 14}, "concrete");
    prop(w, PrimitiveType::Cube, "CorridorCeiling", {0, 3.05f, 13}, {3, 0.1f, 14}, "concrete");
    prop(w, PrimitiveType::Cube, "CorridorEnd", {0, 1.5f, 20.05f}, {3, 3, 0.1f}, "concrete");

    // Props: crates, barrels, a shelf, a pipe along the ceiling.
    prop(w, PrimitiveType::Cube, "Crate1", {-2.9f, 0.5f, 2.5f}, {1, 1, 1}, "wood", {0, 12, 0});
    // Stands on Crate1, whose top is at y = 1: 1.35 - 0.35 = 1.
    prop(w, PrimitiveType::Cube, "Crate2", {-2.7f, 1.35f, 2.4f}, {0.7f, 0.7f, 0.7f}, "wood", {0, -20, 0});
    prop(w, PrimitiveType::Cube, "Crate3", {-3.0f, 0.5f, 3.7f}, {1, 1, 1}, "wood", {0, 4, 0});
    // A cylinder is 2 units tall before scaling: 0.45 makes it 0.9 tall, and a centre at 0.45 puts
    // its foot on the floor.
    prop(w, PrimitiveType::Cylinder, "Barrel1", {2.9f, 0.45f, 3.6f}, {0.6f, 0.45f, 0.6f}, "rust");
    prop(w, PrimitiveType::Cylinder, "Barrel2", {3.2f, 0.45f, 2.7f}, {0.6f, 0.45f, 0.6f}, "rust");
    // Lying down, it rests on its radius: 0.6 / 2 = 0.3.
    prop(w, PrimitiveType::Cylinder, "BarrelFallen", {1.9f, 0.3f, 4.4f}, {0.6f, 0.45f, 0.6f}, "rust", {90, 30, 0});
    prop(w, PrimitiveType::Cube, "ShelfTop", {3.7f, 1.6f, -2}, {0.5f, 0.05f, 2.4f}, "rust");
    prop(w, PrimitiveType::Cube, "ShelfMid", {3.7f, 0.9f, -2}, {0.5f, 0.05f, 2.4f}, "rust");
    prop(w, PrimitiveType::Cube, "ShelfPostA", {3.7f, 0.9f, -3.15f}, {0.5f, 1.8f, 0.06f}, "rust");
    prop(w, PrimitiveType::Cube, "ShelfPostB", {3.7f, 0.9f, -0.85f}, {0.5f, 1.8f, 0.06f}, "rust");
    // Its underside, 1.8 - 0.175 = 1.625, meets the top of ShelfTop, 1.6 + 0.025.
    prop(w, PrimitiveType::Cube, "Box", {3.7f, 1.8f, -1.6f}, {0.4f, 0.35f, 0.5f}, "wood", {0, 8, 0});
    // Turned about x so that its length, 2 * 6 = 12, runs along z through the whole room.
    prop(w, PrimitiveType::Cylinder, "Pipe", {-3.6f, 2.7f, 0}, {0.18f, 6, 0.18f}, "rust", {90, 0, 0});

    // A bare bulb over the crates (warm), a green emergency light at the doorway, a faint
    // warm spill further back so the near wall is not black.
    lamp(w, "BulbLight", {-1.6f, 2.55f, 2.0f}, {1.0f, 0.62f, 0.32f, 1}, 2.6f, 8);
    // The same bulb, as a wide downward cone, casts the crates' shadows.
    GameObject& spill = w.createObject("BulbShadow");
    spill.transform().setPosition({-1.6f, 2.5f, 2.0f});
    spill.transform().setEulerAngles({90, 0, 0});
    auto* spot = spill.addComponent<Light>();
    spot->type = LightType::Spot;
    spot->color = {1.0f, 0.62f, 0.32f, 1};
    spot->intensity = 1.6f;
    spot->range = 7;
    spot->spotAngle = 140;
    spot->shadows = LightShadows::Hard;
    GameObject& bulb = prop(w, PrimitiveType::Sphere, "Bulb", {-1.6f, 2.7f, 2.0f}, {0.14f, 0.14f, 0.14f}, "bulb");
    // The bulb stands for the light source itself and hangs right above both of its lights, so it
    // must not throw a shadow.
    bulb.getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    prop(w, PrimitiveType::Cylinder, "BulbCord", {-1.6f, 2.9f, 2.0f}, {0.015f, 0.15f, 0.015f}, "rust");
    lamp(w, "EmergencyLight", {0, 2.35f, 5.6f}, {0.25f, 1.0f, 0.45f, 1}, 1.4f, 6);
    GameObject& sign =
        prop(w, PrimitiveType::Cube, "EmergencySign", {0, 2.45f, 5.9f}, {0.5f, 0.16f, 0.06f}, "emergency");
    sign.getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

    GameObject& cam = w.createObject("Main Camera");
    // LiveReload looks the camera up by this tag, not by the object's name.
    cam.setTag("MainCamera");
    cam.transform().setPosition({0.6f, 1.6f, -4.8f});
    cam.transform().setEulerAngles({4, -6, 0});
    auto* camera = cam.addComponent<Camera>();
    camera->fieldOfView = 65;
    camera->farClipPlane = 60;
    cam.addComponent<PostProcessing>();
}

}  // namespace tx::app
