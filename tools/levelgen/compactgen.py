#!/usr/bin/env python3
"""Writes two small scenes into content/scenes/:

- compact_level.json ("CompactLevel"): a dark storage corridor walked with the compact
  keyboard-and-mouse controller (WASD, Shift to run, Ctrl to crouch, Space to jump, wheel to
  zoom), a flashlight on F and a gun with five cartridges on the left mouse button.
- daycare.json ("Daycare"): a low, dim playroom where a factory spawns twelve small figures
  that wander between the room's waypoints on the walk clips' root motion.

Rerun `python3 tools/levelgen/compactgen.py` after changing it; the JSON it writes is committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelgen import block, bulb, light, room, write  # noqa: E402

SETTINGS = {"ambient": [0.06, 0.065, 0.085], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.08,
            "skybox": [0.02, 0.025, 0.032]}


def emitter(name, clip=None, loop=False, id=None):
    c = {"type": "AudioSource", "spatialBlend": 1, "playOnAwake": False, "loop": loop}
    if clip:
        c["clip"] = clip
    o = {"name": name, "components": [c]}
    if id:
        o["id"] = id
    return o


def compact_player(pos):
    """The body with movement, jump and crouch; the feet probe; the camera with look, zoom,
    the flashlight and the gun; the audio child with its emitters."""
    steps = ["audio/step_concrete_%d.wav" % i for i in range(1, 5)]
    gun = {"id": "gun", "name": "Gun", "transform": {"position": [0.2, -0.17, 0.5]},
           "components": [{"type": "Gun", "myClip": "audio/device_fire.wav", "myClip1": "audio/keypad_deny.wav",
                           "patronCounter": "#ammoText/Text"},
                          {"type": "WeaponSway"}],
           "children": [{"name": "Barrel", "transform": {"position": [0, 0, 0.06], "scale": [0.035, 0.045, 0.2]},
                         "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                        {"type": "MeshRenderer", "materials": ["materials/rust.mat.json"]}]},
                        {"name": "Grip", "transform": {"position": [0, -0.05, -0.02], "euler": [15, 0, 0],
                                                       "scale": [0.03, 0.07, 0.04]},
                         "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                        {"type": "MeshRenderer", "materials": ["materials/wood.mat.json"]}]}]}
    lamp = {"id": "lamp", "name": "Flashlight", "transform": {"position": [-0.2, -0.15, 0.2]},
            "components": [{"type": "Light", "lightType": "Spot", "color": [0.95, 0.93, 0.85, 1], "intensity": 2.2,
                            "range": 16, "spotAngle": 45}]}
    camera = {"id": "camera", "name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
              "components": [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 60},
                             {"type": "AudioListener"},
                             {"type": "AudioSource", "playOnAwake": False},
                             {"type": "FirstPersonLook", "character": "#player"},
                             {"type": "Zoom"},
                             {"type": "Flashlight", "flashlight": "#lamp/Light"}],
              "children": [lamp, gun]}
    audio = {"id": "audio", "name": "Audio",
             "components": [{"type": "FirstPersonAudio", "character": "#player/FirstPersonMovement",
                             "groundCheck": "#feet/GroundCheck",
                             "stepAudio": "#stepAudio/AudioSource", "runningAudio": "#runAudio/AudioSource",
                             "landingAudio": "#landAudio/AudioSource", "landingSFX": ["audio/land.wav"],
                             "jump": "#player/Jump", "jumpAudio": "#jumpAudio/AudioSource",
                             "jumpSFX": ["audio/jump.wav"],
                             "crouch": "#player/Crouch", "crouchStartAudio": "#crouchStart/AudioSource",
                             "crouchedAudio": "#crouchedAudio/AudioSource",
                             "crouchEndAudio": "#crouchEnd/AudioSource",
                             "crouchStartSFX": ["audio/step_carpet_1.wav", "audio/step_carpet_2.wav"],
                             "crouchEndSFX": ["audio/step_carpet_3.wav", "audio/step_carpet_4.wav"]}],
             "children": [emitter("Step Audio", steps[0], True, "stepAudio"),
                          emitter("Running Audio", steps[1], True, "runAudio"),
                          emitter("Landing Audio", id="landAudio"),
                          emitter("Jump audio", id="jumpAudio"),
                          emitter("Crouch Start Audio", id="crouchStart"),
                          emitter("Crouched Audio", "audio/step_carpet_1.wav", True, "crouchedAudio"),
                          emitter("Crouch End Audio", id="crouchEnd")]}
    # The probe sits a hair above the soles: resting contact sinks the body a few thousandths.
    feet = {"id": "feet", "name": "Ground Check", "transform": {"position": [0, 0.05, 0]},
            "components": [{"type": "GroundCheck"}]}
    return {"id": "player", "name": "Player", "tag": "Player", "layer": "Player",
            "transform": {"position": list(pos)},
            "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                           {"type": "RigidBody", "mass": 70, "constraints": 112},
                           {"type": "FirstPersonMovement"},
                           {"type": "Jump", "jumpStrength": 60, "groundCheck": "#feet/GroundCheck"},
                           {"type": "Crouch", "movement": "#player/FirstPersonMovement",
                            "headToLower": "#camera", "colliderToLower": "#player/CapsuleCollider"}],
            "children": [feet, camera, audio]}


def monster(pos):
    """A tall, thin ragdoll `Enemy` standing at the corridor's end: its limbs are kinematic
    bodies until the gun fells it."""
    def limb(name, p, size, mat="concrete"):
        return {"name": name, "transform": {"position": p},
                "components": [{"type": "BoxCollider", "size": size}, {"type": "RigidBody", "mass": 8},
                               {"type": "MeshFilter", "primitive": "Cube"},
                               {"type": "MeshRenderer", "materials": ["materials/%s.mat.json" % mat]}]}
    parts = [limb("Chest", [0, 1.55, 0], [0.45, 0.75, 0.25]), limb("Head", [0, 2.15, 0.05], [0.3, 0.35, 0.3], "rust"),
             limb("LegL", [-0.13, 0.6, 0], [0.14, 1.15, 0.14]), limb("LegR", [0.13, 0.6, 0], [0.14, 1.15, 0.14]),
             limb("ArmL", [-0.36, 1.3, 0.05], [0.1, 1.0, 0.1]), limb("ArmR", [0.36, 1.3, 0.05], [0.1, 1.0, 0.1])]
    for p in parts:  # the collider's size is in the box's own units: unit cube scaled by the transform
        p["transform"]["scale"] = p["components"][0].pop("size")
    # A stoop: balanced boxes would stay standing once they are handed to physics.
    for p, tilt in zip(parts, (10, 18, 4, -4, 6, 6)):
        p["transform"]["euler"] = [tilt, 0, 3]
    return {"name": "Monster", "tag": "Enemy", "transform": {"position": list(pos), "euler": [0, 180, 0]},
            "components": [{"type": "NavAgent", "radius": 0.35, "height": 2.3},
                           {"type": "Enemy", "target": "#player"}], "children": parts}


def hud():
    return {"id": "hud", "name": "Hud", "layer": "UI",
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "referenceSize": [1920, 1080], "matchHeight": 0.5}],
            "children": [{"id": "ammoText", "name": "Cartridges", "layer": "UI",
                          "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                                          "pivot": [1, 0], "anchoredPosition": [-60, 50], "sizeDelta": [200, 80]},
                                         {"type": "Text", "text": "5", "fontSize": 56, "alignment": "MiddleRight",
                                          "color": [0.9, 0.88, 0.8, 0.9]}]}]}


def figure(name, body_mat, pos, height=1.8):
    """A rigged primitive figure: Hips > Torso > Head, ArmL, ArmR and Hips > LegL, LegR; the
    shipped walk clips move those transforms."""
    s = height / 1.8

    def part(n, p, scale, prim="Capsule", mat=body_mat, children=()):
        o = {"name": n, "transform": {"position": p}, "children": [
            # A capsule is twice its scale long; limbs hang from their joint.
            {"name": n + "Shape", "transform": {"position": [0, -scale[1] if n.startswith(("Arm", "Leg")) else 0, 0],
                                                "scale": scale},
             "components": [{"type": "MeshFilter", "primitive": prim},
                            {"type": "MeshRenderer", "materials": ["materials/%s.mat.json" % mat]}]}]}
        o["children"] += list(children)
        return o

    eyes = [{"name": "Eye" + side, "transform": {"position": [x * s, 0.05 * s, 0.17 * s], "scale": [0.05 * s] * 3},
             "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                            {"type": "MeshRenderer", "materials": ["materials/bulb.mat.json"], "shadowCastingMode": "Off"}]}
            for side, x in (("L", -0.07), ("R", 0.07))]
    head = part("Head", [0, 0.7 * s, 0], [0.34 * s, 0.36 * s, 0.34 * s], "Sphere", "concrete", eyes)
    torso = part("Torso", [0, 0.5 * s, 0], [0.42 * s, 0.42 * s, 0.26 * s], "Capsule", body_mat,
                 [head, part("ArmL", [-0.3 * s, 0.4 * s, 0], [0.1 * s, 0.3 * s, 0.1 * s]),
                  part("ArmR", [0.3 * s, 0.4 * s, 0], [0.1 * s, 0.3 * s, 0.1 * s])])
    hips = part("Hips", [0, 1 * s, 0], [0.34 * s, 0.2 * s, 0.22 * s], "Cube", body_mat,
                [torso, part("LegL", [-0.12 * s, 0, 0], [0.13 * s, 0.5 * s, 0.13 * s], "Capsule", "carpet"),
                 part("LegR", [0.12 * s, 0, 0], [0.13 * s, 0.5 * s, 0.13 * s], "Capsule", "carpet")])
    return {"name": name, "transform": {"position": list(pos)},
            "components": [{"type": "NavAgent", "radius": 0.3, "height": 1.2 * s, "angularSpeed": 240},
                           {"type": "AnimationController"}],
            "children": [hips]}


def compact_level():
    objs = room("Store", -2, 2, -2, 26, 0, 3, "concrete", "Concrete", "concrete")
    objs += [block("ShelfL%d" % i, (-1.6, 0.9, 3 + i * 5), (0.6, 1.8, 2.2), "wood") for i in range(5)]
    objs += [block("CrateR%d" % i, (1.4, 0.5, 5.5 + i * 6), (1, 1, 1), "wood") for i in range(4)]
    objs += [block("Pipe", (1.7, 2.6, 12), (0.2, 0.2, 28), "rust", collider=False),
             block("Step", (0, 0.25, 20), (4, 0.5, 1.2), "rust", "Metal")]
    objs += [bulb("Bulb0", (0, 2.7, 2)), bulb("Bulb1", (0, 2.7, 14), intensity=1.2, rng=6),
             light("Emergency", (0, 2.7, 25), (0.3, 0.9, 0.5), 1.5, 7)]
    targets = []
    for i, z in enumerate((9, 17, 23)):
        t = block("Target%d" % i, (-1.1 if i % 2 else 1.1, 1.3, z), (0.5, 0.7, 0.1), "warning")
        t["static"] = False
        targets.append(t)
    objs += targets
    objs.append(monster((0, 0, 21.5)))
    objs += [compact_player((0, 0, 0)), hud()]
    return {"settings": SETTINGS, "objects": objs}


MODELS = [("npc_child_a", "rust", 1.1), ("npc_child_b", "wood", 1.0), ("npc_caretaker", "concrete", 1.9)]


def daycare():
    objs = room("Play", -9, 9, -9, 9, 0, 2.6, "carpet", "Carpet", "concrete")
    objs += [block("Table", (0, 0.35, 0), (2.4, 0.7, 1.2), "wood"),
             block("Cubby", (-8.4, 0.6, 0), (0.8, 1.2, 6), "wood"),
             block("ToyBox", (6.5, 0.4, -6.5), (1.2, 0.8, 1.2), "rust"),
             block("Mat", (4, 0.02, 4), (3, 0.04, 3), "tile", collider=False)]
    objs += [bulb("Lamp0", (-4, 2.3, -4), intensity=1.6), bulb("Lamp1", (4, 2.3, 4), intensity=1.3, rng=7),
             light("Nightlight", (8, 0.6, -2), (0.35, 0.5, 1.0), 1.2, 6)]
    points = [(-6, -6), (-2, -7), (3, -6), (7, -2), (6, 3), (2, 7), (-3, 6), (-7, 3), (-5, -1), (4, -2)]
    objs.append({"name": "Waypoints", "children": [
        {"name": "Waypoint%d" % i, "transform": {"position": [x, 0, z]}, "components": [{"type": "npcWaypointScript"}]}
        for i, (x, z) in enumerate(points)]})
    objs.append({"id": "crowd", "name": "Crowd"})
    objs.append({"id": "factory", "name": "Factory", "components": [
        {"type": "npcFactory", "NPCModels": ["prefabs/%s.json" % n for n, _, _ in MODELS], "center": "#factory",
         "envRange": 8, "NPCparent": "#crowd", "usualSpeed": 1, "usualSpeedVariation": 0.2, "spawnAtStart": 12}]})
    objs.append({"id": "camera", "name": "Watcher", "tag": "MainCamera",
                 "transform": {"position": [0, 2.3, -8.6], "euler": [22, 0, 0]},
                 "components": [{"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.05, "farClipPlane": 40},
                                {"type": "AudioListener"}]})
    return {"settings": SETTINGS, "objects": objs}


if __name__ == "__main__":
    write("scenes/compact_level.json", compact_level())
    for name, mat, height in MODELS:
        write("prefabs/%s.json" % name, figure(name, mat, (0, 0, 0), height))
    write("scenes/daycare.json", daycare())
