#!/usr/bin/env python3
"""Writes two small scenes into content/scenes/:

- compact_level.json ("CompactLevel"): a dark storage corridor walked with the compact
  keyboard-and-mouse controller (WASD, Shift to run, Ctrl to crouch, Space to jump, wheel to
  zoom), a flashlight on F and a gun with five cartridges on the left mouse button.
- daycare.json ("Daycare", campaign level 3): a dark daycare. A cloakroom corridor, a low
  playroom where a factory spawns twelve small figures that wander between the room's
  waypoints on the walk clips' root motion (its lights die as the player walks in), a scare by
  the nap-room door, whose keypad takes the code chalked on the playroom's board, and the exit
  corridor: its volume shows the exit button, which opens level 4 and leaves a card while
  `res` counts down to SampleScene.

Rerun `python3 tools/levelgen/compactgen.py` after changing it; the JSON it writes is committed.
"""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from doorsgen import GAP, animated_door, keypad_panel, label_text, text_mesh, volume  # noqa: E402
from levelgen import WHITE, block, bulb, canvas, light, player_rig, room, ui, write  # noqa: E402

SETTINGS = {"ambient": [0.06, 0.065, 0.085], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.08,
            "sky": [0.02, 0.025, 0.032]}
DAYCARE_SETTINGS = {"ambient": [0.04, 0.043, 0.06], "fogColor": [0.015, 0.017, 0.025], "fogDensity": 0.09,
                    "sky": [0.015, 0.017, 0.025]}


def emitter(name, clip=None, loop=False, id=None):
    c = {"type": "AudioSource", "spatialBlend": 1, "playOnStart": False, "loop": loop}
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
              "components": [{"type": "Camera", "fieldOfView": 65, "nearPlane": 0.05, "farPlane": 60},
                             {"type": "AudioListener"},
                             {"type": "AudioSource", "playOnStart": False},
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
                           {"type": "RigidBody", "mass": 70, "constraints": 56},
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
                          "components": [{"type": "RectTransform", "lowerAnchor": [1, 0], "upperAnchor": [1, 0],
                                          "pivot": [1, 0], "anchoredPosition": [-60, 50], "extraSize": [200, 80]},
                                         {"type": "Text", "text": "5", "fontSize": 56, "alignment": "Right",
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
                            {"type": "MeshRenderer", "materials": ["materials/bulb.mat.json"], "castShadows": "None"}]}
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


DAYCARE_CODE = "7312"  # chalked on the playroom's board; the keypad of the nap-room door takes it


def daycare_rig():
    """The shipped rig with a reach sphere (the keypad's volume shows its panel to it)."""
    rig = copy.deepcopy(player_rig())
    body = rig["children"][0]
    body["children"].append({"name": "Reach", "tag": "Reach", "layer": "Player",
                             "transform": {"position": [0, 0.3, 0]},
                             "components": [{"type": "SphereCollider", "radius": 1.2, "trigger": True}]})
    rig["transform"] = {"position": [0, 0, -15.5]}
    return rig


def caretaker():
    """The scare: a tall, thin figure beside the nap-room door, shown for three seconds."""
    def piece(name, pos, scale, prim, mat):
        return {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
                "components": [{"type": "MeshFilter", "primitive": prim},
                               {"type": "MeshRenderer", "materials": ["materials/%s.mat.json" % mat],
                                "castShadows": "None" if mat == "warning" else "Cast"}]}
    return {"id": "caretaker", "name": "Caretaker", "active": False,
            "transform": {"position": [-2.6, 0, 8.1], "euler": [0, 120, 0]},
            "children": [piece("Body", (0, 1.15, 0), (0.42, 1.15, 0.28), "Cylinder", "monster"),
                         piece("Head", (0, 2.45, 0.04), (0.3, 0.4, 0.3), "Sphere", "monster"),
                         piece("ArmL", (-0.32, 1.1, 0.1), (0.08, 0.9, 0.08), "Cylinder", "monster"),
                         piece("ArmR", (0.32, 1.1, 0.1), (0.08, 0.9, 0.08), "Cylinder", "monster"),
                         piece("EyeL", (-0.07, 2.5, 0.17), (0.05, 0.035, 0.03), "Sphere", "warning"),
                         piece("EyeR", (0.07, 2.5, 0.17), (0.05, 0.035, 0.03), "Sphere", "warning"),
                         light("CaretakerGlow", (0, 2.3, 0.6), (1.0, 0.15, 0.1), 0.9, 3)]}


def daycare_hud():
    """The keypad panel, the exit button the exit volume shows, and the card the exit leaves
    on screen while `res` counts down to the next level."""
    exit_button = ui("exitButton", "ExitButton", [0.5, 0.5], (0, -150), (200, 200), WHITE,
                     [{"type": "Button", "onClick": [
                         {"target": "#flow/LevelComplete", "op": "UnlockNextLevel", "arg": 3},
                         {"target": "#leaveSwap/ObjectCustomization", "op": "ApplyCustomization"}]}],
                     sprite="textures/ui/door.png")
    exit_button["components"][1]["enabled"] = False  # the exit volume shows it
    black = (0.0, 0.0, 0.0, 1)
    leaving = {"id": "leaving", "name": "Leaving", "layer": "UI", "active": False,
               "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "extraSize": [0, 0]},
                              {"type": "Image", "color": [0.0, 0.0, 0.0, 0.82], "takesPointers": False},
                              {"type": "AudioSource", "clip": "audio/door_close.wav", "playOnStart": True},
                              {"type": "res"}],
               "children": [label_text("leavingText", "THE DAYCARE LETS YOU GO", (1200, 80), 52, pos=(0, 120),
                                       color=(0.85, 0.82, 0.76, 1))]}
    # The count under the card: each number sits on an opaque tile over the next, and hides
    # after its second (tvnB shows each for its own time from the click).
    counts = []
    for n in (1, 2, 3):
        tile = ui("count%d" % n, "Count%d" % n, [0.5, 0.5], (0, -40), (220, 160), black,
                  children=[label_text("count%dText" % n, str(n), (220, 160), 110, color=(0.9, 0.2, 0.15, 1))])
        tile["components"][1]["takesPointers"] = False
        counts.append(tile)
    timers = [{"name": "CountTimer%d" % n, "components": [
        {"type": "tvnB", "objeto": "#count%d" % n, "tiempoEspera": 4 - n, "botonActivacion": "#exitButton/Button"}]}
        for n in (1, 2, 3)]
    swap = {"id": "leaveSwap", "name": "LeaveSwap", "components": [
        {"type": "ObjectCustomization", "objectToActivate": "#leaving", "objectToDeactivate": "#exitButton"}]}
    # The card and its count over the pause button: the level is over.
    return [canvas("daycareCanvas", "DaycareHud", [keypad_panel(), exit_button], order=1),
            canvas("leavingCanvas", "LeavingCanvas", [leaving] + counts, order=6),
            swap] + timers


def daycare():
    """A dark daycare: the cloakroom corridor, the playroom with its wandering crowd (the lights
    die as you come in), the nap-room door with its keypad (the code is chalked on the board),
    a scare by that door, and the exit corridor whose door takes you on to SampleScene."""
    objs = [block("CloakFloor", (0, -0.1, -13), (3, 0.2, 8), "tile", "Concrete"),
            block("CloakCeiling", (0, 2.7, -13), (3, 0.2, 8), "concrete"),
            block("CloakWallW", (-1.6, 1.3, -13), (0.2, 2.6, 8), "wood"),
            block("CloakWallE", (1.6, 1.3, -13), (0.2, 2.6, 8), "wood"),
            block("CloakWallS", (0, 1.3, -17.1), (3, 2.6, 0.2), "wood")]
    for i, z in enumerate((-15.5, -14.3, -13.1, -11.9)):  # coat pegs with a few small coats
        objs.append(block("Peg%d" % i, (-1.42, 1.35, z), (0.16, 0.05, 0.05), "rust", collider=False))
        if i % 2 == 0:
            objs.append(block("Coat%d" % i, (-1.38, 1.05, z), (0.12, 0.55, 0.4), "carpet", collider=False))
    objs.append(block("Bench", (1.25, 0.22, -13.5), (0.4, 0.44, 2.4), "wood"))
    objs.append(text_mesh("CloakSign", (0, 2.1, -17.0), "HAPPY HOURS DAYCARE", size=0.06, color=(0.8, 0.65, 0.4, 1)))
    flicker = bulb("CloakBulb", (0, 2.35, -14), color=(1.0, 0.7, 0.42), intensity=1.6, rng=6)
    flicker["components"].append({"type": "AnimationPlayer", "clip": "animations/bulb_flicker.clip.json",
                                  "atEnd": "Repeat"})
    objs.append(flicker)
    # The playroom, doors in its south and north walls.
    objs += room("Play", -9, 9, -9, 9, 0, 2.6, "carpet", "Carpet", "concrete",
                 openings=[("s", 0, 1.6, 2.3), ("n", 0, GAP, 2.3)])
    objs += [block("Table", (-3, 0.35, 0), (2.4, 0.7, 1.2), "wood"),
             block("Cubby", (-8.4, 0.6, 0), (0.8, 1.2, 6), "wood"),
             block("ToyBox", (6.5, 0.4, -6.5), (1.2, 0.8, 1.2), "rust"),
             block("Mat", (4, 0.02, 4), (3, 0.04, 3), "tile", collider=False),
             block("Board", (8.93, 1.4, -2), (0.05, 1.1, 2.2), "rust", collider=False),
             block("Cot0", (-6, 0.2, 6.5), (1.4, 0.4, 0.7), "wood"),
             block("Cot1", (-6, 0.2, 4.6), (1.4, 0.4, 0.7), "wood")]
    for i, (x, z, c) in enumerate(((-2.5, -0.2, "warning"), (-3.4, 0.3, "gold"), (-3, -0.3, "hand_green"))):
        objs.append(block("Block%d" % i, (x, 0.8, z), (0.18, 0.18, 0.18), c, collider=False, euler=(0, i * 25, 0)))
    objs.append({"name": "ChalkCode", "transform": {"position": [8.88, 1.45, -2], "euler": [0, 90, 0]},
                 "components": [{"type": "TextMesh", "text": "NAP ROOM\n" + " ".join(DAYCARE_CODE),
                                 "unitsPerLine": 0.08, "fontSize": 40, "color": [0.9, 0.9, 0.85, 1]}]})
    objs += [bulb("Lamp0", (-4, 2.3, -4), intensity=1.6, id="lamp0"),
             bulb("Lamp1", (4, 2.3, 4), intensity=1.3, rng=7, id="lamp1"),
             bulb("Lamp2", (0, 2.3, -6), intensity=1.4, rng=7, id="lamp2"),
             light("Nightlight", (8, 0.6, -2), (0.35, 0.5, 1.0), 1.2, 6)]
    # Walking in, the lights give one last flicker and die, with a stinger.
    objs.append(volume("LightsOut", (0, 1.2, -7.6), (3, 2.4, 1.2), [
        {"type": "TriggerLightController", "lights": ["#lamp0/Light", "#lamp1/Light", "#lamp2/Light"],
         "maxLightChanges": 1, "modelToActivate": "#body"},
        {"type": "AudioSource", "playOnStart": False},
        {"type": "FirstTriggerSound", "SoundToPlay": "audio/scare_stinger.wav", "Volume": 0.9}]))
    # Near the nap-room door something tall stands in the corner for three seconds.
    objs.append(caretaker())
    objs.append({"id": "screech", "name": "Screech", "components": [
        {"type": "AudioSource", "playOnStart": False, "volume": 0.8}]})
    objs.append(volume("CaretakerScare", (0, 1.2, 4.5), (3, 2.4, 1.2), [
        {"type": "Tiggeanim", "objectToActivate": "#caretaker", "playerModel": "#body",
         "activationAudioSource": "#screech/AudioSource", "activateClip": "audio/alert_screech.wav"}]))
    points = [(-6, -6), (-2, -7), (3, -6), (7, -2), (6, 3), (2, 7), (-3, 6), (-7, 3), (-5, -1), (4, -2)]
    objs.append({"name": "Waypoints", "children": [
        {"name": "Waypoint%d" % i, "transform": {"position": [x, 0, z]}, "components": [{"type": "npcWaypointScript"}]}
        for i, (x, z) in enumerate(points)]})
    objs.append({"id": "crowd", "name": "Crowd"})
    objs.append({"id": "factory", "name": "Factory", "components": [
        {"type": "npcFactory", "NPCModels": ["prefabs/%s.json" % n for n, _, _ in MODELS], "center": "#factory",
         "envRange": 8, "NPCparent": "#crowd", "usualSpeed": 1, "usualSpeedVariation": 0.2, "spawnAtStart": 12}]})
    # The nap-room door and its keypad; the keypad's volume shows the panel within reach.
    objs.append(block("KeypadBox", (1.1, 1.4, 8.84), (0.35, 0.45, 0.1), "rust", collider=False))
    objs.append(light("KeypadLight", (1.1, 1.5, 8.5), (0.35, 1.0, 0.5), 0.8, 2))
    objs.append(volume("KeypadReach", (0, 1.2, 7.8), (4, 2.4, 2.4),
                       [{"type": "PickKey", "keyObject": "#keypadPanel", "keyInventory": "#keypadPanel",
                         "keyButton": "#keypadPanel", "keyText": "#keypadDisplay"}]))
    objs.append({"id": "keypad", "name": "Keypad",
                 "components": [{"type": "AudioSource", "playOnStart": False, "volume": 0.8},
                                {"type": "Keypad", "Ans": "#keypadDisplay", "Door": "#napDoor/AnimationController",
                                 "keypadCode": DAYCARE_CODE, "digitSound": "audio/keypad_beep.wav",
                                 "correctSound": "audio/keypad_accept.wav",
                                 "invalidSound": "audio/keypad_deny.wav"}]})
    nap = animated_door("nap", 9.1, speed=2.2)
    nap["id"] = "napDoor"
    objs.append(nap)
    # The exit corridor beyond, and the way out.
    objs += [block("ExitFloor", (0, -0.1, 13.6), (3, 0.2, 8.8), "tile", "Concrete"),
             block("ExitCeiling", (0, 2.7, 13.6), (3, 0.2, 8.8), "concrete"),
             block("ExitWallW", (-1.6, 1.3, 13.6), (0.2, 2.6, 8.8), "concrete"),
             block("ExitWallE", (1.6, 1.3, 13.6), (0.2, 2.6, 8.8), "concrete"),
             block("ExitWallN", (0, 1.3, 18.1), (3, 2.6, 0.2), "concrete"),
             block("ExitDoor", (0, 1.1, 17.96), (1.2, 2.2, 0.08), "rust", collider=False),
             block("ExitSign", (0, 2.4, 17.95), (0.9, 0.25, 0.05), "emergency", collider=False),
             light("ExitGreen", (0, 2.2, 17.3), (0.25, 1.0, 0.45), 1.6, 6),
             light("ExitRed", (0, 2.4, 11), (1.0, 0.12, 0.08), 0.7, 4)]
    objs.append(volume("ExitVolume", (0, 1.2, 16.6), (3, 2.4, 2.2),
                       [{"type": "UniversalTrigger", "triggerType": "triggerButton", "button": "#exitButton/Image"}]))
    objs.append(daycare_rig())
    objs += daycare_hud()
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.5, "playOnStart": True}]})
    objs.append({"name": "MusicBox", "transform": {"position": [-8.2, 1.3, 0]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 0.7, "spatialBlend": 1,
         "minDistance": 1.5, "maxDistance": 10, "playOnStart": True}]})
    objs.append({"prefab": "prefabs/level_flow.json", "id": "flow"})
    return {"settings": DAYCARE_SETTINGS, "objects": objs}


if __name__ == "__main__":
    write("scenes/compact_level.json", compact_level())
    for name, mat, height in MODELS:
        write("prefabs/%s.json" % name, figure(name, mat, (0, 0, 0), height))
    write("scenes/daycare.json", daycare())
