#!/usr/bin/env python3
"""Writes the "scripted house" level into content/scenes/scripted_house.json.

One straight run of rooms (+z forward), each scripted by trigger volumes and props:
the hall (Tab shows the watch), a corridor whose trigger releases a monster that walks at the
player, a room whose lights flicker with a scare sound (the monster is gone when they come
back), a TV room where the video plays, a pit crossed on a moving platform (falling in sends
you back to its near edge), a tall room with a jump pad up to a ledge, a teleport from the
ledge to a hidden room beside the house, and in that room the teleport to the next scene.
Rerun `python3 tools/levelgen/housegen.py` after changing it; the JSON it writes is committed.
"""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from doorsgen import label_text, text_mesh, volume  # noqa: E402
from levelgen import block, bulb, canvas, light, pit_platform, player_rig, ui, write  # noqa: E402

W = 4.0  # rooms x -2..2
H = 3.0
# z of the walls between rooms, with a door-sized gap in each.
HALL, CORRIDOR, FLICKER, TV, PIT, PAD = -3, 6, 18, 28, 36, 52
END = 62
PIT_NEAR, PIT_FAR = 38.0, 48.0
LEDGE_Z, LEDGE_TOP = 57.0, 2.5
TALL = 7.0  # the jump-pad room's height
SECRET_X = 30.0  # the hidden room beside the house
GAP = 1.4


def shell():
    half = W / 2
    out = []
    # Floors: solid up to the pit, the pit's bottom, and on from its far edge.
    out.append(block("FloorA", (0, -0.1, (HALL + PIT_NEAR) / 2), (W, 0.2, PIT_NEAR - HALL), "concrete", "Concrete"))
    out.append(block("PitBottom", (0, -6.1, (PIT_NEAR + PIT_FAR) / 2), (W, 0.2, PIT_FAR - PIT_NEAR), "rust"))
    out.append(block("FloorB", (0, -0.1, (PIT_FAR + END) / 2), (W, 0.2, END - PIT_FAR), "tile"))
    for side, x in (("W", -half - 0.1), ("E", half + 0.1)):
        out.append(block("Wall" + side, (x, H / 2, (HALL + PAD) / 2), (0.2, H, PAD - HALL), "concrete"))
        out.append(block("PitWall" + side, (x, -3, (PIT_NEAR + PIT_FAR) / 2), (0.2, 6, PIT_FAR - PIT_NEAR), "rust"))
        out.append(block("TallWall" + side, (x, TALL / 2, (PAD + END) / 2), (0.2, TALL, END - PAD), "concrete"))
    for name, z0, z1 in (("PitEndS", PIT_NEAR, PIT_NEAR), ("PitEndN", PIT_FAR, PIT_FAR)):
        out.append(block(name, (0, -3, z0 + (0.1 if name.endswith("S") else -0.1)), (W, 6, 0.2), "rust"))
    out.append(block("Ceiling", (0, H + 0.1, (HALL + PAD) / 2), (W, 0.2, PAD - HALL), "concrete"))
    out.append(block("TallCeiling", (0, TALL + 0.1, (PAD + END) / 2), (W, 0.2, END - PAD), "concrete"))
    out.append(block("WallS", (0, H / 2, HALL - 0.1), (W, H, 0.2), "concrete"))
    out.append(block("WallN", (0, TALL / 2, END + 0.1), (W, TALL, 0.2), "concrete"))
    side = (W - GAP) / 2
    for i, z in enumerate((CORRIDOR, FLICKER, TV, PIT, PAD)):
        mat = "rust" if i % 2 else "concrete"
        out.append(block("Door%dW" % i, (-(GAP / 2 + side / 2), H / 2, z), (side, H, 0.2), mat))
        out.append(block("Door%dE" % i, (GAP / 2 + side / 2, H / 2, z), (side, H, 0.2), mat))
        out.append(block("Lintel%d" % i, (0, 2.3 + (H - 2.3) / 2, z), (GAP, H - 2.3, 0.2), mat))
    out.append(block("PadWallTop", (0, (H + TALL) / 2, PAD), (W, TALL - H, 0.2), "concrete"))
    # The ledge the jump pad reaches, with its front wall.
    out.append(block("Ledge", (0, LEDGE_TOP / 2, (LEDGE_Z + END) / 2), (W, LEDGE_TOP, END - LEDGE_Z), "wood"))
    return out


def secret_room():
    """A small room beside the house, reached only by the ledge's teleport."""
    x, z0, z1 = SECRET_X, 0.0, 8.0
    zc = (z0 + z1) / 2
    return [block("SecretFloor", (x, -0.1, zc), (W, 0.2, z1 - z0), "carpet", "Carpet"),
            block("SecretCeiling", (x, H + 0.1, zc), (W, 0.2, z1 - z0), "concrete"),
            block("SecretWallW", (x - W / 2 - 0.1, H / 2, zc), (0.2, H, z1 - z0), "wood"),
            block("SecretWallE", (x + W / 2 + 0.1, H / 2, zc), (0.2, H, z1 - z0), "wood"),
            block("SecretWallS", (x, H / 2, z0 - 0.1), (W, H, 0.2), "wood"),
            block("SecretWallN", (x, H / 2, z1 + 0.1), (W, H, 0.2), "wood"),
            bulb("SecretBulb", (x, 2.6, zc), color=(0.35, 0.9, 0.6), intensity=2.0, rng=7),
            {"id": "secretArrival", "name": "SecretArrival", "transform": {"position": [x, 0.1, z0 + 1.5]}},
            text_mesh("SecretSign", (x, 2.3, z1 - 0.02), "THE WAY OUT", size=0.09, color=(0.5, 1, 0.6, 1)),
            # The glowing way out: the next scene.
            block("ExitGlow", (x, 1.1, z1 - 0.6), (1.2, 2.2, 0.1), "emergency", collider=False),
            volume("ExitTeleport", (x, 1.1, z1 - 1.0), (1.6, 2.2, 1.0),
                   [{"type": "Teleport", "sceneIndex": 0}])]


def monster():
    """Tall and thin, with faintly glowing eyes; hidden until the corridor releases it."""
    return {"id": "monster", "name": "Monster", "tag": "Enemy", "active": False,
            "transform": {"position": [0, 0, CORRIDOR + 10.5]},
            "components": [{"type": "PRO", "target": "#body", "movementSpeed": 1.6, "minDistance": 1.6},
                           {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True,
                            "spatialBlend": 1, "volume": 0.8, "minDistance": 2, "maxDistance": 14}],
            "children": [
                {"name": "MonsterBody", "transform": {"position": [0, 1.2, 0], "scale": [0.45, 1.2, 0.3]},
                 "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                {"type": "MeshRenderer", "materials": ["materials/monster.mat.json"]}]},
                {"name": "MonsterHead", "transform": {"position": [0, 2.55, 0], "scale": [0.34, 0.42, 0.34]},
                 "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["materials/monster.mat.json"]}]},
                {"name": "EyeL", "transform": {"position": [-0.08, 2.6, 0.15], "scale": [0.05, 0.04, 0.04]},
                 "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["materials/warning.mat.json"],
                                 "castShadows": "None"}]},
                {"name": "EyeR", "transform": {"position": [0.08, 2.6, 0.15], "scale": [0.05, 0.04, 0.04]},
                 "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["materials/warning.mat.json"],
                                 "castShadows": "None"}]}]}


def rooms():
    objs = []
    # The hall: a bulb and a hint.
    objs.append(bulb("HallBulb", (0, 2.6, 1.5), intensity=2.2, rng=7.5))
    objs.append(text_mesh("HallSign", (0, 2.2, CORRIDOR - 0.12), "TAB: YOUR WATCH", size=0.07))
    # The corridor: its trigger releases the monster at the far end, with a screech and a sign.
    objs.append(light("CorridorLight", (0, 2.7, CORRIDOR + 6), (0.35, 0.9, 0.6), 1.6, 8))
    objs.append(monster())
    objs.append({"id": "runSign", "name": "RunSign", "active": False,
                 "transform": {"position": [0, 2.3, CORRIDOR + 2.2]},
                 "components": [{"type": "TextMesh", "text": "RUN", "unitsPerLine": 0.12, "fontSize": 40,
                                 "color": [0.95, 0.2, 0.15, 1]}]})
    objs.append({"id": "screech", "name": "Screech", "transform": {"position": [0, 1.5, CORRIDOR + 10]},
                 "components": [{"type": "AudioSource", "clip": "audio/alert_screech.wav", "playOnStart": True,
                                 "volume": 0.9, "enabled": False}]})
    objs.append(volume("ReleaseTrigger", (0, 1.2, CORRIDOR + 3), (W, 2.4, 1.5),
                       [{"type": "ColliderDetection", "audioSource": "#screech/AudioSource", "enemy": "#monster",
                         "signObject": "#runSign"}], id="releaseTrigger"))
    # The flicker room: three bulbs, a stinger, and the monster gone when they come back.
    zc = (FLICKER + TV) / 2
    for i, x in enumerate((-1.2, 0, 1.2)):
        objs.append(bulb("FlickerBulb%d" % i, (x, 2.6, zc + (i - 1) * 2.5), intensity=2.0, rng=6, id="fb%d" % i))
    objs.append(volume("FlickerTrigger", (0, 1.2, FLICKER + 1.5), (W, 2.4, 1.5), [
        {"type": "TriggerLightController", "lights": ["#fb0/Light", "#fb1/Light", "#fb2/Light"],
         "modelToActivate": "#body"},
        {"type": "AudioSource", "playOnStart": False},
        {"type": "FirstTriggerSound", "SoundToPlay": "audio/scare_stinger.wav", "Volume": 1}],
        id="flickerTrigger"))
    objs.append(volume("MonsterGone", (0, 1.2, zc + 2), (W, 2.4, 1.5),
                       [{"type": "ScreamerDestroy", "monstr": "#monster"},
                        {"type": "Activate1", "objectsToActivate": ["#afterLight"]}]))
    objs.append(light("AfterLight", (0, 2.6, zc + 3), (1.0, 0.62, 0.32), 1.4, 7, active=False, id="afterLight"))
    # The TV room: walking in starts the video on the screen, with its sound.
    tvz = TV + 6
    objs.append(block("TvStand", (1.3, 0.35, tvz), (1.0, 0.7, 0.6), "wood"))
    objs.append(block("TvBox", (1.3, 1.15, tvz), (1.1, 0.85, 0.5), "rust"))
    objs.append({"id": "tvScreen", "name": "TvScreen",
                 "transform": {"position": [1.3, 1.15, tvz - 0.26], "scale": [0.96, 0.72, 0.02]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/tv_screen.mat.json"],
                                 "castShadows": "None"},
                                {"type": "AudioSource", "playOnStart": False, "spatialBlend": 1, "minDistance": 2,
                                 "maxDistance": 15},
                                {"type": "VideoPlayer", "file": "streaming/video.mp4", "playOnStart": False,
                                 "loop": True, "screenRenderer": "#tvScreen",
                                 "soundSource": "#tvScreen/AudioSource"}],
                 "children": [{"name": "TvGlow", "transform": {"position": [0, 0, -20]},
                               "components": [{"type": "Light", "color": [0.6, 0.7, 1.0, 1], "intensity": 1.2,
                                               "range": 5}]}]})
    objs.append(volume("TvTrigger", (0, 1.2, TV + 1.2), (W, 2.4, 1.2),
                       [{"type": "VideoTrigger", "videoPlayer": "#tvScreen/VideoPlayer"}], id="tvTrigger"))
    objs.append(bulb("TvBulb", (-1.2, 2.6, TV + 3), intensity=1.0, rng=5))
    # The pit: a platform rides from its near edge to its far edge; falling in sends you back.
    mid = (PIT_NEAR + PIT_FAR) / 2
    objs += pit_platform(PIT_NEAR, PIT_FAR, W)
    objs.append(light("PitLight", (0, 2.6, mid), (0.9, 0.3, 0.2), 1.5, 9))
    objs.append(light("PitGlow", (0, -4, mid), (0.9, 0.2, 0.1), 1.5, 6))
    objs.append(text_mesh("PitSign", (0, 2.4, PIT + 0.12), "WAIT FOR THE PLATFORM", size=0.06))
    # The tall room: the jump pad lifts you to the ledge; the ledge's teleport leads away.
    objs.append(block("JumpPad", (0, 0.05, LEDGE_Z - 1.2), (1.6, 0.1, 1.6), "emergency", collider=False))
    objs.append(volume("JumpPadVolume", (0, 0.6, LEDGE_Z - 1.2), (1.6, 1.2, 1.6),
                       [{"type": "JumpPadController", "jumpForce": 4}], id="jumpPad"))
    objs.append(light("PadLight", (0, 1, LEDGE_Z - 1.2), (0.35, 1.0, 0.5), 1.2, 4))
    objs.append(bulb("TallBulb", (0, 6, (PAD + END) / 2), intensity=2.4, rng=10))
    objs.append(text_mesh("PadSign", (0, 4.2, LEDGE_Z - 0.02), "UP", size=0.12))
    objs.append(block("GateGlow", (0, LEDGE_TOP + 1.1, END - 0.6), (1.2, 2.2, 0.1), "bulb", collider=False))
    objs.append(volume("LedgeTeleport", (0, LEDGE_TOP + 1.1, END - 1.2), (2, 2.2, 1.2),
                       [{"type": "Chipichipi", "teleportDestination": "#secretArrival"}], id="ledgeTeleport"))
    return objs


def hud():
    """The watch, shown and hidden with Tab."""
    face = ui("watchFace", "WatchFace", [0, 0], (330, 520), (300, 140), (0.04, 0.05, 0.06, 0.85),
              children=[label_text("watchTime", "03:17", (300, 90), 64, pos=(0, 10), color=(0.55, 1.0, 0.65, 1)),
                        label_text("watchDate", "NIGHT 1", (300, 40), 28, pos=(0, -45), color=(0.7, 0.8, 0.75, 1))])
    face["components"][1]["takesPointers"] = False
    face["active"] = False
    return canvas("houseCanvas", "HouseHud", [face], order=1)


def rig():
    r = copy.deepcopy(player_rig())
    body = r["children"][0]
    body["components"].append({"type": "ZembWatch", "watch": "#watchFace"})
    return r


def level():
    objs = shell() + secret_room() + rooms()
    player = rig()
    player["transform"] = {"position": [0, 0, -1.5]}
    objs.append(player)
    objs.append(hud())
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.45, "playOnStart": True}]})
    return {"settings": {"ambient": [0.06, 0.065, 0.085], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.07,
                         "sky": [0.02, 0.025, 0.032]},
            "objects": objs}


if __name__ == "__main__":
    write("scenes/scripted_house.json", level())
