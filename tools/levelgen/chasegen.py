#!/usr/bin/env python3
"""Writes the two chase levels: content/scenes/chase.json and content/scenes/duct.json.

Chase: a dark corridor. A shambler waits behind the player and gives chase on sight; when it
reaches the player a scare fills the screen and, two seconds later, the next level of the build
list (the duct) loads. A stalker in the side hall idles, patrols its points and runs at the player
by its animation states; a wisp in the far room drifts at the player but gives up once outrun.

Duct: a metal duct where something follows the player on the navigation mesh (if it reaches
the player, the duct starts again); it drops into a pump room whose door opens with the key
found there, then a duct too low to stand in, a scare at its end, and the way out, which
opens the next level and loads it.

Run from the repository root: python3 tools/levelgen/chasegen.py
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def box(id_, pos, scale, material, tag=None, static=True, collider=True):
    o = {"id": id_, "name": id_, "static": static, "transform": {"position": pos, "scale": scale},
         "components": [{"type": "MeshFilter", "primitive": "Cube"},
                        {"type": "MeshRenderer", "materials": [f"materials/{material}.mat.json"]}]}
    if collider:
        o["components"].append({"type": "BoxCollider"})
    if tag:
        o["tag"] = tag
    return o


def bulb(id_, pos, color=(1.0, 0.62, 0.32), intensity=2.2, range_=8):
    return {"id": id_, "name": id_, "transform": {"position": pos},
            "components": [{"type": "Light", "color": list(color) + [1], "intensity": intensity,
                            "range": range_, "lightType": "Point"}]}


def part(name, pos, scale, material, primitive="Cube", children=None):
    o = {"name": name + "Mesh", "transform": {"position": pos, "scale": scale},
         "components": [{"type": "MeshFilter", "primitive": primitive},
                        {"type": "MeshRenderer", "materials": [f"materials/{material}.mat.json"]}]}
    return o


def creature_rig(height=1.0):
    """Tall and thin: the rig the shipped enemy clips move (Hips > Torso > Head, ArmL, ArmR; LegL, LegR)."""
    skin, eye = "skulk_skin", "skulk_eye"
    return [{"name": "Hips", "transform": {"position": [0, height, 0]}, "children": [
        {"name": "Torso", "transform": {"position": [0, 0.1, 0]}, "children": [
            part("Chest", [0, 0.4, 0], [0.34, 0.8, 0.2], skin),
            {"name": "Head", "transform": {"position": [0, 0.85, 0]}, "children": [
                part("Skull", [0, 0.15, 0.02], [0.26, 0.36, 0.3], skin, "Sphere"),
                part("EyeL", [-0.065, 0.2, 0.15], [0.05, 0.035, 0.03], eye, "Sphere"),
                part("EyeR", [0.065, 0.2, 0.15], [0.05, 0.035, 0.03], eye, "Sphere")]},
            {"name": "ArmL", "transform": {"position": [-0.24, 0.72, 0]},
             "children": [part("ArmL", [0, -0.6, 0.03], [0.08, 1.2, 0.08], skin)]},
            {"name": "ArmR", "transform": {"position": [0.24, 0.72, 0]},
             "children": [part("ArmR", [0, -0.6, 0.03], [0.08, 1.2, 0.08], skin)]}]},
        {"name": "LegL", "transform": {"position": [-0.1, 0, 0]},
         "children": [part("LegL", [0, -0.5, 0], [0.1, 1.0, 0.1], skin)]},
        {"name": "LegR", "transform": {"position": [0.1, 0, 0]},
         "children": [part("LegR", [0, -0.5, 0], [0.1, 1.0, 0.1], skin)]}]}]


def player(position, yaw, extra_components=(), extra_children=()):
    """The player rig placed inline, so the catch components can sit on the body itself."""
    rig = json.load(open(os.path.join(ROOT, "prefabs", "player.json")))
    rig = copy.deepcopy(rig)
    rig["transform"] = {"position": position, "euler": [0, yaw, 0]}
    body = next(c for c in rig["children"] if c.get("id") == "body")
    body["components"].extend(extra_components)
    body.setdefault("children", []).extend(extra_children)
    return rig


def corridor_shell(prefix, length, width, height, floor_mat, wall_mat, z0=0.0, floor_tag="Concrete"):
    zc = z0 + length / 2
    return [
        box(prefix + "Floor", [0, -0.05, zc], [width, 0.1, length], floor_mat, floor_tag),
        box(prefix + "Ceiling", [0, height + 0.05, zc], [width, 0.1, length], wall_mat),
        box(prefix + "WallL", [-width / 2 - 0.05, height / 2, zc], [0.1, height, length], wall_mat),
        box(prefix + "WallR", [width / 2 + 0.05, height / 2, zc], [0.1, height, length], wall_mat),
    ]


def scare_overlay():
    """A full-screen red flash with the creature's stinger: shown when the creature catches you."""
    return {"id": "scare", "name": "Scare", "layer": "UI", "active": False,
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "drawOrder": 10, "referenceSize": [1920, 1080], "matchHeight": 0.5},
                           {"type": "AudioSource", "clip": "audio/scare_stinger.wav", "playOnStart": True}],
            "children": [
                {"name": "Flash", "layer": "UI",
                 "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "extraSize": [0, 0]},
                                {"type": "Image", "color": [0.55, 0.02, 0.02, 0.78]}]},
                {"name": "Face", "layer": "UI",
                 "components": [{"type": "RectTransform", "lowerAnchor": [0.5, 0.5], "upperAnchor": [0.5, 0.5],
                                 "extraSize": [520, 640]},
                                {"type": "Image", "color": [0.05, 0.02, 0.02, 0.95]}],
                 "children": [
                     {"name": "EyeL", "layer": "UI", "components": [
                         {"type": "RectTransform", "lowerAnchor": [0.5, 0.5], "upperAnchor": [0.5, 0.5],
                          "anchoredPosition": [-110, 90], "extraSize": [90, 40]},
                         {"type": "Image", "color": [1, 0.85, 0.4, 1]}]},
                     {"name": "EyeR", "layer": "UI", "components": [
                         {"type": "RectTransform", "lowerAnchor": [0.5, 0.5], "upperAnchor": [0.5, 0.5],
                          "anchoredPosition": [110, 90], "extraSize": [90, 40]},
                         {"type": "Image", "color": [1, 0.85, 0.4, 1]}]}]}]}


def chase_scene():
    objs = []
    # The corridor runs north (+z) from the start; a side hall opens east at z 14-20 and the far
    # room at the end holds the wisp.
    objs += corridor_shell("Hall", 36, 3, 3, "tile", "concrete", z0=-6)
    objs.append(box("HallEnd", [0, 1.5, -6.05], [3, 3, 0.1], "concrete"))
    objs.append(box("HallFar", [0, 1.5, 30.05], [3, 3, 0.1], "rust"))
    # Side hall (east), its opening cut into WallR by two wall pieces.
    objs = [o for o in objs if o["id"] != "HallWallR"]
    objs.append(box("HallWallR1", [1.55, 1.5, 4], [0.1, 3, 20], "concrete"))
    objs.append(box("HallWallR2", [1.55, 1.5, 25], [0.1, 3, 10], "concrete"))
    objs.append(box("SideFloor", [7.5, -0.05, 17], [12, 0.1, 6], "concrete", "Concrete"))
    objs.append(box("SideCeiling", [7.5, 3.05, 17], [12, 0.1, 6], "concrete"))
    objs.append(box("SideWallN", [7.5, 1.5, 20.05], [12, 3, 0.1], "concrete"))
    objs.append(box("SideWallS", [7.5, 1.5, 13.95], [12, 3, 0.1], "concrete"))
    objs.append(box("SideWallE", [13.55, 1.5, 17], [0.1, 3, 6], "rust"))
    for i, (x, z) in enumerate([(5, 15.2), (10, 18.8), (12.6, 15)]):
        objs.append(box(f"Crate{i}", [x, 0.5, z], [1, 1, 1], "wood"))
    objs.append(box("Pipe", [-1.3, 2.6, 12], [0.18, 0.18, 36], "rust", collider=False))

    objs += [bulb("Bulb0", [0, 2.6, 0]), bulb("Bulb1", [0, 2.6, 10], intensity=1.4),
             bulb("Bulb2", [0, 2.6, 24], color=(0.3, 1.0, 0.5), intensity=1.2, range_=6),
             bulb("SideBulb", [9, 2.6, 17], intensity=1.6, range_=7)]

    objs.append(player([0, 0, 2], 0))
    # The capsule mover keeps a skin's gap from whatever pushes it, so nothing ever strikes it.
    # The catch is felt by a kinematic box that keeps to the player (a Patrullador fast enough
    # to stay on its point), on a layer the player's own capsule passes through.
    objs.append({"id": "catchBox", "name": "CatchBox", "layer": "PlayerCatch",
                 "transform": {"position": [0, 0.98, 2]},
                 "components": [{"type": "RigidBody", "kinematic": True, "affectedByGravity": False},
                                {"type": "BoxCollider", "size": [0.9, 1.7, 0.9]},
                                {"type": "Patrullador", "puntoDePatrulla": "#body", "distanciaUmbral": 0.01,
                                 "velocidad": 1000},
                                {"type": "EnemyCollisionHandler", "objectToActivate": "#scare",
                                 "sceneChangeDelay": 2}]})
    objs.append(scare_overlay())

    # The shambler: a body steered at the player once it sees down the corridor.
    objs.append({"id": "shambler", "name": "Shambler", "tag": "Enemy", "layer": "Enemy",
                 "transform": {"position": [0, 0.05, -4]},
                 "components": [
                     # A box: it presses flat against the player's capsule, so the touch registers.
                     {"type": "BoxCollider", "size": [0.7, 1.9, 0.7], "center": [0, 0.95, 0]},
                     {"type": "RigidBody", "mass": 60, "constraints": 56},
                     {"type": "SimpleZombieAI", "player": "#body", "attractor": "#shambler",
                      "playerLayer": ["Player"], "wallLayer": [], "attractorSpeed": 2.6,
                      "detectionRange": 14, "patrolDistance": 2},
                     {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True,
                      "spatialBlend": 1, "minDistance": 2, "maxDistance": 20},
                     {"type": "SoundDetected", "obj1": "#shambler", "obj2": "#body"},
                     {"type": "AnimationController", "graph": "graphs/ragdoll_enemy.graph.json"}],
                 "children": creature_rig(1.0)})

    # The stalker of the side hall, moved by its animation states.
    objs.append({"id": "points", "name": "StalkerPoints", "tag": "Points", "children": [
        {"name": "P0", "transform": {"position": [5, 0, 17]}},
        {"name": "P1", "transform": {"position": [11, 0, 16]}},
        {"name": "P2", "transform": {"position": [8, 0, 19]}}]})
    objs.append({"id": "stalker", "name": "Stalker", "tag": "Enemy", "layer": "Enemy",
                 "transform": {"position": [11, 0, 17], "euler": [0, -90, 0]},
                 "components": [
                     {"type": "CapsuleCollider", "radius": 0.35, "height": 2.0, "center": [0, 1.0, 0]},
                     {"type": "RigidBody", "kinematic": True},
                     {"type": "NavAgent", "speed": 2, "radius": 0.4, "height": 2},
                     {"type": "AnimationController", "graph": "graphs/stalker.graph.json"}],
                 "children": creature_rig(1.0)})

    # The wisp of the far end: drifts at the player within 10, gives up once outrun.
    objs.append({"id": "wisp", "name": "Wisp", "transform": {"position": [0, 1.6, 28]},
                 "components": [{"type": "EN", "player": "#body", "movementSpeed": 2.2, "detectionRange": 10},
                                {"type": "Light", "color": [0.5, 0.7, 1.0, 1], "intensity": 1.5, "range": 4,
                                 "lightType": "Point"}],
                 "children": [part("Glow", [0, 0, 0], [0.35, 0.35, 0.35], "emergency", "Sphere")]})

    # A ragdoll walker slumped by the far wall: it waits until the player crosses the line at
    # z 20, which shows it where to go, and shuffles at the player once within 8. Shot, it falls.
    rig = creature_rig(1.0)
    objs.append({"id": "walker", "name": "Walker", "transform": {"position": [0.6, 0, 27], "euler": [0, 180, 0]},
                 "components": [{"type": "NavAgent", "radius": 0.35, "height": 2},
                                {"type": "AnimationController", "graph": "graphs/ragdoll_enemy.graph.json"},
                                {"type": "Enemy", "enemyType": "walking", "target": "#body"}],
                 "children": rig})
    torso = rig[0]["children"][0]
    torso.setdefault("components", []).extend([
        {"type": "RigidBody", "mass": 20}, {"type": "BoxCollider", "size": [0.4, 1.0, 0.3], "center": [0, 0.45, 0]}])
    for leg in rig[0]["children"][1:]:
        leg.setdefault("components", []).extend([
            {"type": "RigidBody", "mass": 8}, {"type": "BoxCollider", "size": [0.12, 1.0, 0.12], "center": [0, -0.5, 0]}])
    objs.append({"id": "walkerSpot", "name": "WalkerSpot", "transform": {"position": [0, 0, 23]}})
    objs.append({"id": "walkerLine", "name": "WalkerLine", "transform": {"position": [0, 1, 20]},
                 "components": [{"type": "BoxCollider", "trigger": True, "size": [3, 2, 0.5]},
                                {"type": "TargetTrigger", "enemy": "#walker", "target": "#walkerSpot"}]})

    objs.append({"id": "drone", "name": "Drone", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.5}]})
    return {"settings": {"ambient": [0.05, 0.055, 0.075], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.1,
                         "sky": [0.02, 0.025, 0.032]}, "objects": objs}


# The duct level, along +z at x = 0: duct A (floor 0) drops into the pump room (floor -1), whose
# locked door opens with the key from its table; the low duct B must be crawled through; the
# far room holds the way out.
DUCT_W, DUCT_H = 2.2, 2.3
LOW = -1.0  # floor of everything past duct A
PUMP_Z0, PUMP_Z1 = 14.0, 26.0
LOW_DUCT_Z0, LOW_DUCT_Z1 = 26.2, 36.0
EXIT_Z0, EXIT_Z1 = 36.0, 44.0
DOOR_GAP = 1.3


def duct_rig():
    """The player rig with the crawler's catch zone, a reach volume for the key and no quick
    turn (E is the use key of the locked door)."""
    catch_zone = {"id": "catchZone", "name": "CatchZone", "transform": {"position": [0, 0, 0]},
                  "components": [{"type": "SphereCollider", "trigger": True, "radius": 0.9},
                                 {"type": "Restartduct", "objetoDeseado": "#crawler"}]}
    reach = {"name": "Reach", "tag": "Reach", "layer": "Player", "transform": {"position": [0, 0.3, 0]},
             "components": [{"type": "SphereCollider", "radius": 1.2, "trigger": True}]}
    rig = player([0, 0, 4], 0, extra_children=[catch_zone, reach])
    body = next(c for c in rig["children"] if c.get("id") == "body")
    body["components"] = [c for c in body["components"] if c["type"] != "FP_FastTurn"]
    touch = next(c for c in rig["children"] if c.get("id") == "touchCanvas")
    touch["children"] = [c for c in touch["children"] if c.get("id") not in ("turnLeft", "turnRight")]
    return rig


def room_shell(prefix, z0, z1, width, height, floor_y, floor_mat, wall_mat, floor_tag, south_gap=None, north_gap=None):
    """Floor, ceiling, side walls, and end walls with an opening (width, height) at x = 0."""
    zc, half = (z0 + z1) / 2, width / 2
    out = [box(prefix + "Floor", [0, floor_y - 0.05, zc], [width, 0.1, z1 - z0], floor_mat, floor_tag),
           box(prefix + "Ceiling", [0, floor_y + height + 0.05, zc], [width, 0.1, z1 - z0], wall_mat),
           box(prefix + "WallL", [-half - 0.05, floor_y + height / 2, zc], [0.1, height, z1 - z0], wall_mat),
           box(prefix + "WallR", [half + 0.05, floor_y + height / 2, zc], [0.1, height, z1 - z0], wall_mat)]
    for side, z, gap in (("S", z0 - 0.05, south_gap), ("N", z1 + 0.05, north_gap)):
        if gap is None:
            out.append(box(prefix + "Wall" + side, [0, floor_y + height / 2, z], [width, height, 0.1], wall_mat))
            continue
        gw, gh, gy = gap  # opening width, height, bottom
        seg = (width - gw) / 2
        out.append(box(prefix + "Wall" + side + "W", [-(gw / 2 + seg / 2), floor_y + height / 2, z], [seg, height, 0.1],
                       wall_mat))
        out.append(box(prefix + "Wall" + side + "E", [gw / 2 + seg / 2, floor_y + height / 2, z], [seg, height, 0.1],
                       wall_mat))
        top = gy + gh
        if top < floor_y + height:
            out.append(box(prefix + "Lintel" + side, [0, (top + floor_y + height) / 2, z], [gw, floor_y + height - top, 0.1],
                           wall_mat))
        if gy > floor_y:
            out.append(box(prefix + "Sill" + side, [0, (floor_y + gy) / 2, z], [gw, gy - floor_y, 0.1], wall_mat))
    return out


def flicker_bulb(id_, pos, color=(1.0, 0.62, 0.32), intensity=1.8, range_=7):
    b = bulb(id_, pos, color, intensity, range_)
    b["components"].append({"type": "AnimationPlayer", "clip": "animations/bulb_flicker.clip.json", "atEnd": "Repeat"})
    return b


def duct_hud():
    """The pick-up prompt and button of the key, and the key once carried."""
    def rect(anchor, pos, size):
        return {"type": "RectTransform", "lowerAnchor": anchor, "upperAnchor": anchor, "anchoredPosition": pos,
                "extraSize": size}

    def label(id_, text, size, font, color=(0.92, 0.9, 0.86, 1)):
        return {"id": id_, "name": id_, "layer": "UI",
                "components": [rect([0.5, 0.5], [0, 0], size),
                               {"type": "Text", "text": text, "fontSize": font, "alignment": "Center",
                                "color": list(color), "takesPointers": False}]}
    take = {"id": "takeKey", "name": "TakeKeyButton", "layer": "UI", "active": False,
            "components": [rect([0.5, 0.5], [0, -200], [300, 90]),
                           {"type": "Image", "color": [0.12, 0.1, 0.09, 0.85]},
                           {"type": "Button", "onClick": [{"target": "#keyPickup/PickKey", "op": "PickUpKey"},
                                                          {"target": "#lockedHinge/DoorScript", "op": "GiveKey"}]}],
            "children": [label("takeKeyLabel", "Take the key", [300, 90], 30)]}
    hint = label("keyHint", "A key on the pump. Take it?", [600, 50], 30)
    hint["components"][0]["anchoredPosition"] = [0, -120]
    hint["active"] = False
    icon = {"id": "keyIcon", "name": "KeyIcon", "layer": "UI", "active": False,
            "components": [rect([1, 1], [-90, -90], [110, 110]),
                           {"type": "Image", "color": [0.95, 0.72, 0.2, 1], "takesPointers": False}],
            "children": [label("keyIconLabel", "KEY", [110, 110], 30, (0.1, 0.08, 0.02, 1))]}
    return {"id": "ductHud", "name": "DuctHud", "layer": "UI",
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "drawOrder": 1, "referenceSize": [1920, 1080], "matchHeight": 0.5,
                            "fitSafeArea": True}],
            "children": [take, hint, icon]}


def duct_scene():
    objs = []
    # Duct A: the crawler's duct. Its far end drops a metre into the pump room down a chute:
    # the crawler cannot follow down and waits at the lip.
    objs += corridor_shell("Duct", 18, DUCT_W, DUCT_H, "rust", "rust", z0=-4, floor_tag="Metal")
    objs.append(box("DuctEnd", [0, DUCT_H / 2, -4.05], [DUCT_W, DUCT_H, 0.1], "rust"))
    for i in range(5):
        objs.append(box(f"Rib{i}", [0, DUCT_H - 0.1, -1 + i * 3.5], [DUCT_W, 0.12, 0.15], "concrete", collider=False))
    # A chute too steep to stand on from the lip to the pump room's floor: walked over, the
    # player slides down; the crawler's navigation mesh ends at the lip.
    objs.append(box("Chute", [0, -0.5, 14.28], [DUCT_W, 0.1, 1.16], "rust", "Metal"))
    objs[-1]["transform"]["euler"] = [60, 0, 0]
    objs += [bulb("DuctBulb0", [0, DUCT_H - 0.3, 3], intensity=1.3, range_=6),
             flicker_bulb("DuctBulb1", [0, DUCT_H - 0.3, 11], color=(1.0, 0.2, 0.15), intensity=1.2, range_=6)]
    objs.append(duct_rig())
    # It comes out of the dark behind the player, following along the duct.
    objs.append({"id": "crawler", "name": "Crawler", "tag": "Enemy", "layer": "Enemy",
                 "transform": {"position": [0, 0, -2.5]},
                 "components": [
                     {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0]},
                     {"type": "RigidBody", "kinematic": True},
                     {"type": "NavAgent", "speed": 2.4, "radius": 0.35, "height": 1.6, "acceleration": 6},
                     {"type": "Playerfollow", "Playerpos": "#body"},
                     {"type": "AnimationController", "graph": "graphs/ragdoll_enemy.graph.json"},
                     {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True,
                      "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 16}],
                 "children": creature_rig(0.8)})

    # The pump room: a rusty tank, pipes, the key on the pump's table, the locked door north.
    objs += room_shell("Pump", PUMP_Z0, PUMP_Z1, 8, 3.8, LOW, "concrete", "concrete", "Concrete",
                       south_gap=(DUCT_W, DUCT_H, 0.0), north_gap=(DOOR_GAP, 2.3, LOW))
    objs.append(box("Tank", [-2.7, LOW + 1.2, 19], [2.2, 2.4, 3.4], "rust", "Metal"))
    objs.append(box("TankPipe", [-1.3, LOW + 2.9, 19], [0.25, 0.25, 11], "rust", collider=False))
    objs.append(box("Pipe2", [3.6, LOW + 3.2, 20], [0.2, 0.2, 12], "rust", collider=False))
    objs.append(box("PumpTable", [1.35, LOW + 0.45, 21], [0.8, 0.9, 1.0], "wood"))
    objs.append(box("Crate0", [3.2, LOW + 0.5, 16], [1, 1, 1], "wood"))
    objs.append(box("Crate1", [3.1, LOW + 1.5, 16.2], [0.9, 0.9, 0.9], "wood"))
    objs.append({"id": "keyPickup", "name": "Key", "transform": {"position": [1.35, LOW + 1.0, 21]},
                 "components": [{"type": "BoxCollider", "size": [1, 1, 1], "trigger": True},
                                {"type": "PickKey", "keyObject": "#keyPickup", "keyInventory": "#keyIcon",
                                 "keyButton": "#takeKey", "keyText": "#keyHint"}],
                 "children": [part("KeyBow", [0, 0, 0], [0.12, 0.12, 0.03], "gold", "Cylinder"),
                              part("KeyShaft", [0.14, 0, 0], [0.22, 0.03, 0.03], "gold"),
                              {"name": "KeyGlow", "transform": {"position": [0, 0.3, 0]},
                               "components": [{"type": "Light", "color": [1, 0.85, 0.4, 1], "intensity": 0.7,
                                               "range": 2}]}]})
    objs.append(flicker_bulb("PumpBulb", [0, LOW + 3.4, 19], intensity=2.0, range_=8))
    objs.append(bulb("PumpRed", [2.5, LOW + 2.4, PUMP_Z1 - 0.4], color=(1.0, 0.12, 0.08), intensity=1.1, range_=4))
    # The locked door: E inside its volume tries it; with the key, E opens it.
    objs.append({"id": "lockedHinge", "name": "LockedHinge", "transform": {"position": [-DOOR_GAP / 2, LOW, PUMP_Z1 + 0.05]},
                 "components": [{"type": "SphereCollider", "radius": 2.0, "trigger": True}, {"type": "DoorScript"},
                                {"type": "DoorCreak", "hinge": "#lockedHinge", "creakSound": "audio/door_open.wav",
                                 "restSound": "audio/door_close.wav", "volume": 0.9}],
                 "children": [{"name": "LockedPanel", "transform": {"position": [0.65, 1.15, 0], "scale": [1.3, 2.3, 0.08]},
                               "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                              {"type": "MeshRenderer", "materials": ["materials/rust.mat.json"]},
                                              {"type": "BoxCollider"}]}]})

    # Duct B: too low to stand in; crawl it. Halfway, something stands at its far end.
    zc = (LOW_DUCT_Z0 + LOW_DUCT_Z1) / 2
    length = LOW_DUCT_Z1 - LOW_DUCT_Z0
    objs += [box("LowFloor", [0, LOW - 0.05, zc], [1.6, 0.1, length], "rust", "Metal"),
             box("LowCeiling", [0, LOW + 1.35, zc], [1.6, 0.1, length], "rust"),
             box("LowWallL", [-0.85, LOW + 0.65, zc], [0.1, 1.3, length], "rust"),
             box("LowWallR", [0.85, LOW + 0.65, zc], [0.1, 1.3, length], "rust"),
             box("LowFill", [0, LOW + 1.85, LOW_DUCT_Z0 + 0.1], [DOOR_GAP, 0.9, 0.2], "concrete")]
    objs.append(bulb("LowGlow", [0, LOW + 1.1, zc - 2], color=(1.0, 0.45, 0.2), intensity=0.7, range_=3))
    figure = {"id": "figure", "name": "Figure", "active": False, "transform": {"position": [0, LOW, EXIT_Z0 + 0.9],
                                                                               "euler": [0, 180, 0]},
              "components": [{"type": "AudioSource", "clip": "audio/scare_stinger.wav", "playOnStart": True,
                              "volume": 1.2},
                             {"type": "Light", "color": [1.0, 0.1, 0.06, 1], "intensity": 1.6, "range": 3.5}],
              "children": creature_rig(1.0)}
    objs.append(figure)
    objs.append({"name": "ScareLine", "transform": {"position": [0, LOW + 0.6, zc - 1]},
                 "components": [{"type": "BoxCollider", "trigger": True, "size": [1.6, 1.2, 0.5]},
                                {"type": "Activate1", "objectsToActivate": ["#figure"]}]})
    # ... and is gone before the player reaches it.
    objs.append({"name": "ScareGone", "transform": {"position": [0, LOW + 0.6, LOW_DUCT_Z1 - 2.2]},
                 "components": [{"type": "BoxCollider", "trigger": True, "size": [1.6, 1.2, 0.5]},
                                {"type": "ScreamerDestroy", "monstr": "#figure"}]})

    # The far room and the way out: a ladder shaft under a green lamp.
    objs += room_shell("Exit", EXIT_Z0, EXIT_Z1, 6, 3.2, LOW, "tile", "concrete", "Concrete",
                       south_gap=(1.6, 1.3, LOW))
    objs.append(box("ExitSign", [-1.4, LOW + 2.6, EXIT_Z1 - 0.05], [1.0, 0.3, 0.06], "emergency", collider=False))
    for i, x in enumerate((-0.3, 0.3)):
        objs.append(box(f"LadderRail{i}", [x, LOW + 1.6, EXIT_Z1 - 0.15], [0.06, 3.2, 0.06], "rust", collider=False))
    for i in range(8):
        objs.append(box(f"LadderRung{i}", [0, LOW + 0.3 + i * 0.38, EXIT_Z1 - 0.15], [0.6, 0.04, 0.04], "rust",
                        collider=False))
    objs.append(box("Hatch", [0, LOW + 3.19, EXIT_Z1 - 0.5], [0.9, 0.02, 0.9], "device_metal", collider=False))
    objs.append(bulb("ExitGreen", [0, LOW + 2.8, EXIT_Z1 - 1], color=(0.25, 1.0, 0.45), intensity=1.6, range_=7))
    objs.append(box("Bench", [-2.2, LOW + 0.25, 39], [0.8, 0.5, 2.4], "wood"))
    objs.append({"name": "WayOut", "transform": {"position": [0, LOW + 1.1, EXIT_Z1 - 1.2]},
                 "components": [{"type": "BoxCollider", "trigger": True, "size": [2.4, 2.2, 1.6]},
                                {"type": "PlayerEnterEvent", "onPlayerEnter": [
                                    {"target": "#flow/LevelComplete", "op": "UnlockNextLevel", "arg": 1}]},
                                {"type": "SCRIPY", "objetoDeseado": "#body"}]})

    objs.append(duct_hud())
    objs.append({"prefab": "prefabs/level_flow.json", "id": "flow"})
    objs.append({"id": "drone", "name": "Drone", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.45}]})
    # Something else breathes beyond the pump room's wall.
    objs.append({"name": "Breathing", "transform": {"position": [3, LOW + 1.5, 31]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 1.0,
         "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 10}]})
    return {"settings": {"ambient": [0.04, 0.045, 0.06], "fogColor": [0.02, 0.022, 0.03], "fogDensity": 0.12,
                         "sky": [0.02, 0.022, 0.03]}, "objects": objs}


def write(name, scene):
    path = os.path.join(ROOT, "scenes", name)
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    write("chase.json", chase_scene())
    write("duct.json", duct_scene())
