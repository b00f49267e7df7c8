#!/usr/bin/env python3
"""Writes the dark warehouse patrol level, the skulk enemy prefab and the bullet prefab.

Rerun `python3 tools/levelgen/warehouse.py` after changing it; the JSON it writes is
committed. Layout (+z forward from the start): a 20 x 22 warehouse with three rows of tall
shelves that break the monsters' line of sight, a loose metal grating across the far aisle
that creaks under the player's feet (the monsters hear that, not ordinary steps), two skulks
patrolling round the shelves and one standing guard by the exit.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import levelgen  # noqa: E402
from levelgen import block, bulb, light, canvas, write  # noqa: E402


# The model's clips for the enemy's locomotion states; the aim state stands as at rest.
SKULK_CLIPS = {"Idle": "idle", "Walk": "walk", "Run": "run", "Aim": "idle", "Shoot": "attack", "Death": "death"}


def skulk_graph():
    """The enemy locomotion graph with the skulk model's own clips in its states: the same
    parameters, transitions and cross-fades, so the AI drives it as before."""
    with open(os.path.join(levelgen.ROOT, "graphs", "enemy_locomotion.graph.json")) as f:
        graph = json.load(f)
    for state in graph["states"]:
        state["clip"] = "models/skulk.glb#" + SKULK_CLIPS[state["name"]]
    return graph


def skulk():
    """Tall, thin and stooped, long arms, two faint red eyes: the skulk model on the body, its
    joints moved by the locomotion graph. The capsule, agent and sounds are the body's own."""
    breath = {"name": "Breath", "transform": {"position": [0, 1.9, 0]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 0.7,
         "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 12, "playOnStart": True}]}
    body = {
        "id": "body", "name": "Body", "tag": "Enemy", "layer": "Enemy",
        "components": [
            {"type": "CapsuleCollider", "radius": 0.35, "height": 2.1, "center": [0, 1.05, 0]},
            {"type": "NavAgent", "radius": 0.4, "height": 2.1},
            {"type": "AudioSource", "spatialBlend": 1, "playOnStart": False, "minDistance": 2, "maxDistance": 30},
            {"type": "AnimationController", "graph": "graphs/skulk.graph.json"},
            {"type": "EnemyAI"},
            {"type": "EnemyHealthManager", "deathAudio": "audio/scare_stinger.wav"},
            {"type": "ModelRenderer", "model": "models/skulk.glb"},
        ],
        "children": [breath],
    }
    return {"name": "Skulk", "components": [
        {"type": "AIData", "gunfireSound": "audio/attack_hit.wav", "enemyAlertSound": "audio/alert_screech.wav",
         "enemyDeathSound": "audio/scare_stinger.wav", "aiVolume": 0.9},
        {"type": "SkulkIdentifier"}], "children": [body]}


def bullet():
    return {"name": "Bullet", "transform": {"scale": [0.06, 0.06, 0.06]}, "components": [
        {"type": "MeshFilter", "primitive": "Sphere"},
        {"type": "MeshRenderer", "materials": ["materials/bulb.mat.json"], "castShadows": "None"},
        {"type": "SphereCollider"},
        {"type": "RigidBody", "mass": 0.05, "affectedByGravity": False},
        {"type": "PlayerBullet", "enemyTag": "Enemy"}]}


def waypoint(pos, root):
    return {"name": "waypoint", "transform": {"position": [pos[0] - root[0], 0, pos[2] - root[2]]},
            "components": [{"type": "WaypointIdentifier"}]}


def enemy(name, root, route=(), standing=False, yaw=0, **data):
    overrides = {"AIData": dict({"audibilityThreshold": 1.0}, **data)}
    if standing:
        overrides["AIData"]["enemyBehavior"] = "Standing"
    return {"prefab": "prefabs/skulk.json", "name": name,
            "transform": {"position": list(root), "euler": [0, yaw, 0]},
            "overrides": overrides, "children": [waypoint(p, root) for p in route]}


def hud():
    """Top-left health bar and the full-screen red flash."""
    flash = {"id": "damageFlash", "name": "DamageFlash", "layer": "UI",
             "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "extraSize": [0, 0]},
                            {"type": "Image", "color": [1, 0, 0, 0], "takesPointers": False}]}
    fill = {"id": "healthFill", "name": "Fill", "layer": "UI",
            "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "pivot": [0, 0.5],
                            "extraSize": [0, 0]},
                           {"type": "Image", "color": [0.72, 0.1, 0.08, 0.9], "takesPointers": False}]}
    bar = {"id": "healthBar", "name": "HealthBar", "layer": "UI",
           "components": [{"type": "RectTransform", "lowerAnchor": [0, 1], "upperAnchor": [0, 1], "pivot": [0, 1],
                           "anchoredPosition": [40, -40], "extraSize": [420, 34]},
                          {"type": "Image", "color": [0.05, 0.05, 0.06, 0.7], "takesPointers": False},
                          {"type": "Slider", "lowValue": 0, "highValue": 100, "value": 100, "interactable": False,
                           "fillArea": "#healthFill/RectTransform"}],
           "children": [fill]}
    # Visible sound cues (off unless the stored preference VisibleSoundCues is 1).
    marker = {"id": "cueMarker", "name": "CueMarker", "layer": "UI", "active": False,
              "components": [{"type": "RectTransform", "lowerAnchor": [0.5, 0.5], "upperAnchor": [0.5, 0.5],
                              "extraSize": [90, 90]},
                             {"type": "Image", "color": [1, 0.85, 0.6, 0.85], "takesPointers": False,
                              "sprite": "textures/ui/jump.png"}]}
    caption = {"id": "cueCaption", "name": "CueCaption", "layer": "UI", "active": False,
               "components": [{"type": "RectTransform", "lowerAnchor": [0.5, 1], "upperAnchor": [0.5, 1], "pivot": [0.5, 1],
                               "anchoredPosition": [0, -150], "extraSize": [900, 60]},
                              {"type": "Text", "text": "", "fontSize": 38, "alignment": "Center",
                               "color": "#f0e6d2", "takesPointers": False}]}
    hud = canvas("hud", "HUD", [flash, bar, marker, caption], order=2)
    hud["components"].append({"type": "SoundCues", "marker": "#cueMarker/RectTransform",
                              "caption": "#cueCaption/Text"})
    return hud


def level_rig():
    """The shared rig as this level was laid out and recorded with: without what came to the
    rig later (the device and its buttons, the footsteps' own emitter, the film grain, the
    safe-area fit), so the level and its recorded run stay as they are."""
    rig = copy.deepcopy(levelgen.player_rig())
    body, touch = rig["children"][0], rig["children"][1]
    rig["children"] = [body, touch]
    body["components"] = [c for c in body["components"] if c not in ({"type": "AudioSource"},)
                          and c["type"] != "DeviceCarrier"]
    body["children"] = [c for c in body["children"] if c.get("id") != "tethrix"]
    cam = body["children"][0]["children"][0]
    cam["components"] = [c for c in cam["components"] if c["type"] != "PostProcessing"]
    buttons = {b["id"] for b in levelgen.device_buttons()}
    touch["children"] = [c for c in touch["children"] if c.get("id") not in buttons]
    del touch["components"][1]["fitSafeArea"]
    return rig


def player():
    """The level's rig, with what this level needs on the player: health and a gun."""
    rig = level_rig()
    body = rig["children"][0]
    body["components"].insert(1, {"type": "AudioSource", "playOnStart": False, "volume": 0.9})
    body["components"].append({"type": "PlayerHealthManager", "healthSlider": "#healthBar",
                               "damageImage": "#damageFlash", "deathAudio": "audio/scare_stinger.wav"})
    cam = body["children"][0]["children"][0]
    cam["components"].append({"type": "PlayerAttack", "shootKey": "f", "bulletPrefab": "prefabs/bullet.json",
                              "enemyTag": "Enemy", "bulletRange": 30})
    cam["children"] = [{"name": "BulletSpawnPos", "transform": {"position": [0.15, -0.15, 0.7]}}]
    rig["transform"] = {"position": [-8, 0, -8]}
    return rig


def warehouse():
    objs = []
    x0, x1, z0, z1, h = -10, 10, -9, 13, 5
    objs += levelgen.room("Store", x0, x1, z0, z1, 0, h, "concrete", "Concrete", wall_mat="concrete")
    # Three rows of tall shelves, each with gaps to slip through.
    for i, x in enumerate((-5, 0, 5)):
        for j, (za, zb) in enumerate(((-5, 0.5), (2.5, 8))):
            cz, length = (za + zb) / 2, zb - za
            objs.append(block("Shelf%d%d" % (i, j), (x, 1.4, cz), (1.1, 2.8, length), "rust", "Metal"))
            for k in range(int(length) + 1):  # boxes on the shelves: the silhouette of stock
                if (i + j + k) % 3:
                    objs.append(block("Stock%d%d%d" % (i, j, k), (x + (0.15 if k % 2 else -0.1), 3.05, za + 0.5 + k * 0.9),
                                      (0.7, 0.5, 0.6), "wood", collider=False))
    for n, (x, z, yaw) in enumerate(((-8.3, 3, 10), (8.2, -6.8, -20), (-2.5, 11.6, 35), (7.9, 5.5, 0))):
        objs.append(block("Crate%d" % n, (x, 0.5, z), (1, 1, 1), "wood", euler=(0, yaw, 0)))
    # The loose grating across the far aisle: it creaks under the player.
    objs.append(block("Grating", (0, 0.01, 10), (18, 0.04, 2.4), "rust", "Metal", collider=False))
    objs.append({"name": "GratingNoise", "transform": {"position": [0, 0.6, 10]}, "components": [
        {"type": "BoxCollider", "trigger": True, "size": [18, 1.2, 2.4]},
        {"type": "NoisyFloor", "creak": "audio/step_metal_3.wav", "volume": 1.3}]})
    # Few, warm, local lights; a green exit light and a red warning lamp.
    objs.append(bulb("BulbNear", (-7.5, 4.2, -6), intensity=1.6, rng=7))
    objs.append(bulb("BulbMid", (2.5, 4.4, 1.5), intensity=1.4, rng=8))
    objs.append(light("ExitGreen", (0, 3.8, 12.6), (0.25, 1.0, 0.45), 1.6, 7))
    objs.append(block("ExitSign", (0, 3.4, 12.9), (1.2, 0.35, 0.1), "emergency", collider=False))
    objs.append(light("Warning", (9.5, 3, -8.5), (1.0, 0.12, 0.08), 1.2, 5))
    # The monsters.
    objs.append(enemy("SkulkWest", (-2.5, 0, 9), [(-2.5, 0, 9), (-2.5, 0, -4), (-7.5, 0, -4), (-7.5, 0, 9)],
                      maxPatrolWaitTime=4))
    objs.append(enemy("SkulkEast", (7.5, 0, 9), [(7.5, 0, 9), (7.5, 0, -4), (2.5, 0, -4), (2.5, 0, 9)],
                      maxPatrolWaitTime=3, randomPatroler=False))
    objs.append(enemy("SkulkGuard", (-6, 0, 11.5), standing=True, yaw=120, sightDistance=10))
    objs.append(player())
    warehouse_hud = hud()
    del warehouse_hud["components"][1]["fitSafeArea"]  # laid out before the canvases fitted the safe area
    objs.append(warehouse_hud)
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.45, "playOnStart": True}]})
    return {"settings": {"ambient": [0.05, 0.055, 0.075], "fogColor": [0.015, 0.02, 0.028], "fogDensity": 0.07,
                         "sky": [0.015, 0.02, 0.028]},
            "objects": objs}


if __name__ == "__main__":
    write("graphs/skulk.graph.json", skulk_graph())
    write("prefabs/skulk.json", skulk())
    write("prefabs/bullet.json", bullet())
    write("scenes/warehouse.json", warehouse())
