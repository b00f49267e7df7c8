#!/usr/bin/env python3
"""Writes the backpack device's level, content/scenes/chasis.json.

The loading bay of a dead factory (+z forward from the start): crates to pull, a power supply
on the west wall, a receiver on the north wall wired to the shutter of a high opening, and a
handle above the west ledge. Take power with the green hand and touch the receiver: the
shutter rises. Hold the hand on the handle and the device lifts you onto the ledge, through
the opening, along the upper walkway to a pit crossed on a moving platform (falling in brings
you back to its near edge), and into the far room, whose way out opens the next level and
loads the daycare.
Rerun `python3 tools/levelgen/chasisgen.py` after changing it; the JSON it writes is committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from chasegen import creature_rig  # noqa: E402
from levelgen import block, bulb, course_prop, light, part, pit_platform, room, volume, write  # noqa: E402

UP = 1.8  # the ledge's top and the floor of everything past the high opening
OPEN_X0, OPEN_X1 = -4.0, -1.0  # the high opening in the bay's north wall, over the ledge
WALK_Z0, WALK_Z1 = 10.2, 16.0  # the upper walkway
PIT_ROOM_Z1 = 30.0
PIT_NEAR, PIT_FAR = 18.0, 28.0
EXIT_Z1 = 38.0
CX = -2.5  # the centre line past the opening


def flicker(b):
    b["components"].append({"type": "AnimationPlayer", "clip": "animations/bulb_flicker.clip.json",
                            "atEnd": "Repeat"})
    return b


def bay():
    """The device's hall: the same stations the device course has, dressed as a dead factory."""
    objs = room("Bay", -4, 4, -4, 10, 0, 4.5, "concrete", "Concrete", wall_mat="concrete",
                openings=[("n", (OPEN_X0 + OPEN_X1) / 2, OPEN_X1 - OPEN_X0, 4.0)])
    # The high opening: a sill up to the ledge's top.
    objs.append(block("OpeningSill", ((OPEN_X0 + OPEN_X1) / 2, UP / 2, 10.1), (OPEN_X1 - OPEN_X0, UP, 0.2), "concrete",
                      "Concrete"))
    objs.append(flicker(bulb("BayBulbSouth", (0, 4.1, -1), intensity=1.4, rng=8)))
    objs.append(bulb("BayBulbNorth", (1.5, 4.1, 6), color=(1.0, 0.55, 0.35), intensity=1.1, rng=6))
    for i, (x, z, yaw) in enumerate(((-1.8, 2.5, 0), (-2.9, 3.6, 14), (1.9, 2.2, -9))):
        objs.append(course_prop("Crate%d" % (i + 1), (x, 0.45, z), (0.9, 0.9, 0.9), "wood", "Grabbable",
                                [{"type": "RigidBody", "mass": 2}], euler=(0, yaw, 0)))
    objs.append(block("Pallet", (2.6, 0.08, -2.6), (1.4, 0.16, 1.2), "wood"))
    objs.append(block("Drum", (3.3, 0.6, 0.6), (0.7, 1.2, 0.7), "rust", "Metal"))
    objs.append(block("Chain", (1.2, 3.2, 3.0), (0.05, 2.6, 0.05), "rust", collider=False))
    # The power supply on the west wall.
    objs.append(course_prop("PowerSupply", (-3.85, 1.5, -1), (0.3, 0.9, 0.7), "supply", "GreenPowerSupply"))
    objs.append(light("SupplyGlow", (-3.3, 1.6, -1), (0.3, 1.0, 0.45), 1.2, 3))
    # The west ledge and the handle above it, on a bracket from the wall.
    objs.append(block("WestLedge", (-3, 0.9, 8), (2, UP, 4), "concrete", "Concrete"))
    objs.append(block("HandleBracket", (-3.75, 3.25, 7.5), (0.5, 0.12, 0.12), "rust", "Metal", collider=False))
    handle = course_prop("Handle", (-3.3, 3.25, 7.5), (0.5, 0.5, 0.5), "handle", "Handle")
    handle["children"] = [part("HandleBar", (0, 0, 0), (0.12, 0.12, 0.6), "handle")]
    objs.append(handle)
    objs.append(light("LedgeLamp", (-3, 3.6, 9), (1.0, 0.7, 0.42), 0.9, 4))
    # The east ledge and a dead hand scanner on its face.
    objs.append(block("EastLedge", (3, 1.2, 6), (2, 2.4, 4), "concrete", "Concrete"))
    objs.append(course_prop("HandScanner", (3, 1.3, 3.92), (0.8, 0.8, 0.16), "scanner", "PurpleHandScanner"))
    objs.append(light("ScannerGlow", (3, 1.4, 3.4), (0.6, 0.2, 1.0), 0.8, 2.5))
    # The shutter of the high opening and the receiver that raises it.
    objs.append({"id": "shutter", "name": "Shutter", "static": False,
                 "transform": {"position": [(OPEN_X0 + OPEN_X1) / 2, UP + 1.1, 10.1]},
                 "components": [{"type": "BoxCollider", "size": [OPEN_X1 - OPEN_X0, 2.2, 0.25]}],
                 "children": [part("ShutterMesh", (0, 0, 0), (OPEN_X1 - OPEN_X0, 2.2, 0.25), "rust")]})
    objs.append(course_prop("PowerReceiver", (2.4, 1.5, 9.85), (0.7, 0.7, 0.3), "receiver", "GreenPowerReciever",
                            [{"type": "AudioSource", "playOnStart": False, "spatialBlend": 1},
                             {"type": "ReceiverGate", "gate": "#shutter", "audioSource": "#receiver/AudioSource",
                              "openSound": "audio/door_open.wav", "lamp": "#shutterLamp", "openOffset": [0, 2.6, 0]}],
                            id="receiver"))
    objs.append(block("Cable", ((OPEN_X1 + 2.4) / 2, 4.2, 9.95), (2.4 - OPEN_X1, 0.06, 0.06), "device_metal",
                      collider=False))
    objs.append(dict(light("ShutterLamp", (-2.5, 4.2, 9.6), (0.3, 1.0, 0.45), 1.4, 5), id="shutterLamp",
                     active=False))
    objs.append(light("ReceiverRed", (2.4, 2.4, 9.5), (1.0, 0.12, 0.08), 0.9, 3))
    return objs


def upper():
    """The walkway past the shutter, the pit and its platform, and the far room with the way out."""
    w = 4.0
    x0, x1 = CX - w / 2, CX + w / 2
    objs = []
    # The walkway, then the pit room, then the far room: one hall at UP with the pit cut in it.
    for name, z0, z1 in (("Walk", WALK_Z0, WALK_Z1), ("PitNear", WALK_Z1, PIT_NEAR), ("PitFar", PIT_FAR, EXIT_Z1)):
        objs.append(block(name + "Floor", (CX, UP - 0.1, (z0 + z1) / 2), (w, 0.2, z1 - z0), "rust", "Metal"))
    objs.append(block("WalkFloorJoin", (CX, UP - 0.1, 10.1), (w, 0.2, 0.2), "rust", "Metal"))
    length = EXIT_Z1 - 10.0
    zc = 10.0 + length / 2
    objs += [block("UpperCeiling", (CX, UP + 3.6, zc), (w, 0.2, length), "concrete"),
             block("UpperWallW", (x0 - 0.1, UP + 1.5, zc), (0.2, 6.6, length), "concrete"),
             block("UpperWallE", (x1 + 0.1, UP + 1.5, zc), (0.2, 6.6, length), "concrete"),
             block("UpperWallN", (CX, UP + 1.5, EXIT_Z1 + 0.1), (w, 6.6, 0.2), "concrete")]
    # The pit: deep and dim, red at the bottom.
    objs.append(block("PitBottom", (CX, UP - 5.1, (PIT_NEAR + PIT_FAR) / 2), (w, 0.2, PIT_FAR - PIT_NEAR), "rust"))
    objs.append(block("PitWallS", (CX, UP - 2.6, PIT_NEAR - 0.1), (w, 5, 0.2), "concrete"))
    objs.append(block("PitWallN", (CX, UP - 2.6, PIT_FAR + 0.1), (w, 5, 0.2), "concrete"))
    mid = (PIT_NEAR + PIT_FAR) / 2
    objs += pit_platform(PIT_NEAR, PIT_FAR, w, x=CX, floor=UP, fall_y=UP - 4, extra_components=[
        {"type": "AudioSource", "clip": "audio/electric_buzz.wav", "loop": True, "spatialBlend": 1, "minDistance": 1,
         "maxDistance": 8, "volume": 0.5}])
    objs.append(light("PitGlow", (CX, UP - 4, mid), (0.9, 0.15, 0.08), 1.5, 6))
    objs.append(flicker(bulb("WalkBulb", (CX, UP + 3.2, 13), intensity=1.2, rng=6)))
    objs.append(bulb("PitBulb", (CX, UP + 3.2, PIT_NEAR - 0.5), color=(1.0, 0.55, 0.35), intensity=1.0, rng=6))
    # Across the pit, something stands watching; it is gone before the platform lands.
    figure = {"id": "watcher", "name": "Watcher", "active": False,
              "transform": {"position": [CX + 0.6, UP, PIT_FAR + 1.2], "euler": [0, 180, 0]},
              "components": [{"type": "AudioSource", "clip": "audio/scare_stinger.wav", "playOnStart": True},
                             {"type": "Light", "color": [1.0, 0.1, 0.06, 1], "intensity": 1.4, "range": 4}],
              "children": creature_rig(1.0)}
    objs.append(figure)
    objs.append(volume("WatcherLine", (CX, UP + 1, WALK_Z1 - 1), (w, 2, 0.6),
                       [{"type": "Activate1", "objectsToActivate": ["#watcher"]}]))
    objs.append(volume("WatcherGone", (CX, UP + 1, mid + 1), (2.6, 2, 1.0),
                       [{"type": "ScreamerDestroy", "monstr": "#watcher"}]))
    # The far room and the way out under the green lamp.
    objs.append(block("ExitSign", (CX, UP + 2.8, EXIT_Z1 - 0.02), (1.2, 0.35, 0.06), "emergency", collider=False))
    objs.append(bulb("ExitGreen", (CX, UP + 2.9, EXIT_Z1 - 1.2), color=(0.25, 1.0, 0.45), intensity=1.6, rng=7))
    objs.append(block("Shelf", (x0 + 0.3, UP + 1.0, 33), (0.5, 2.0, 2.4), "rust", "Metal"))
    objs.append(volume("WayOut", (CX, UP + 1.1, EXIT_Z1 - 1.2), (w, 2.2, 1.6),
                       [{"type": "PlayerEnterEvent", "onPlayerEnter": [
                           {"target": "#flow/LevelComplete", "op": "UnlockNextLevel", "arg": 2}]},
                        {"type": "NewBehaviourScript1", "nombreDeEscenaDestino": "Daycare"}]))
    return objs


def level():
    objs = bay() + upper()
    objs.append({"prefab": "prefabs/player.json", "id": "rig", "transform": {"position": [0, 0, -2.5]}})
    objs.append({"prefab": "prefabs/level_flow.json", "id": "flow"})
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.5, "playOnStart": True}]})
    objs.append({"name": "Breathing", "transform": {"position": [CX, UP - 3, 23]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 1.1, "spatialBlend": 1,
         "minDistance": 1.5, "maxDistance": 12, "playOnStart": True}]})
    return {"settings": {"ambient": [0.04, 0.045, 0.06], "fogColor": [0.02, 0.022, 0.03], "fogDensity": 0.1,
                         "sky": [0.02, 0.022, 0.03]},
            "objects": objs}


if __name__ == "__main__":
    write("scenes/chasis.json", level())
