#!/usr/bin/env python3
"""Writes the finale, content/scenes/sample_scene.json ("SampleScene", campaign level 4).

Rerun `python3 tools/levelgen/finalegen.py` after changing it; the JSON it writes is committed.
Layout (+z forward from the start):
- the ward: beds, a dripping pipe, a radio that crackles on after a while;
- the stacks: a tall hall with two rows of shelves down its middle. Two skulks patrol the side
  aisles and see through the gaps in the shelves; lockers in the middle aisle are the places
  to wait in while one walks past. A loose grating in the west aisle creaks under the player;
- the pit: a platform rides across it (falling in sends you back to its near edge);
- the antechamber: the last door, opened with a button; an ad counts down and plays first;
- the chapel: the way out. Its button opens level 4 (the end of the campaign), shows the end
  card ("The end" over black, with a stinger) and a few seconds later the main menu.
"""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import levelgen  # noqa: E402
from doorsgen import GAP, animated_door, label_text, text_mesh, volume  # noqa: E402
from levelgen import WHITE, block, bulb, canvas, light, pit_platform, ui, write  # noqa: E402
from warehouse import enemy  # noqa: E402

H = 3.0            # ward, pit and chapel height
HALL_H = 5.0
HALL = (-9.0, 9.0, 4.2, 24.0)   # x0, x1, z0, z1 of the stacks
SHELF_X = 2.0      # the middle aisle runs between the shelf rows at x = -2 and 2
GAP_Z = 14.0       # the gap in both shelf rows
PIT_NEAR, PIT_FAR = 27.0, 37.0
PIT_X = 0.0
ANTE = (37.0, 43.0)
CHAPEL = (43.0, 52.0)
AD_UNIT = "6f708192a3b4c5d6"  # a house-ad interstitial placement
SETTINGS = {"ambient": [0.035, 0.038, 0.055], "fogColor": [0.012, 0.014, 0.022], "fogDensity": 0.085,
            "sky": [0.012, 0.014, 0.022]}


def walls(prefix, x0, x1, z0, z1, h, mat, floor_mat, floor_tag, south=True, north=True):
    """Floor, ceiling, side walls and optionally the end walls of a box room (no openings)."""
    t = 0.2
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    out = [block(prefix + "Floor", (cx, -t / 2, cz), (w, t, d), floor_mat, floor_tag),
           block(prefix + "Ceiling", (cx, h + t / 2, cz), (w, t, d), "concrete"),
           block(prefix + "WallW", (x0 - t / 2, h / 2, cz), (t, h, d), mat),
           block(prefix + "WallE", (x1 + t / 2, h / 2, cz), (t, h, d), mat)]
    if south:
        out.append(block(prefix + "WallS", (cx, h / 2, z0 - t / 2), (w, h, t), mat))
    if north:
        out.append(block(prefix + "WallN", (cx, h / 2, z1 + t / 2), (w, h, t), mat))
    return out


def wall_with_door(prefix, z, x0, x1, h, door_x, door_w, door_h, mat):
    """A wall across the level at z from x0 to x1 with one opening."""
    t = 0.2
    out = []
    left, right = door_x - door_w / 2, door_x + door_w / 2
    if left > x0:
        out.append(block(prefix + "W", ((x0 + left) / 2, h / 2, z), (left - x0, h, t), mat))
    if right < x1:
        out.append(block(prefix + "E", ((right + x1) / 2, h / 2, z), (x1 - right, h, t), mat))
    out.append(block(prefix + "Lintel", (door_x, door_h + (h - door_h) / 2, z), (door_w, h - door_h, t), mat))
    return out


def ward():
    objs = walls("Ward", -3, 3, -4, 4.0, H, "tile", "tile", "Concrete", north=False)
    for i, x in enumerate((-2.1, 2.1)):
        for j, z in enumerate((-2.5, 0.5)):
            objs.append(block("Bed%d%d" % (i, j), (x, 0.3, z), (1.0, 0.6, 2.0), "rust", "Metal"))
            objs.append(block("Sheet%d%d" % (i, j), (x, 0.63, z + 0.15), (0.9, 0.06, 1.6), "tile", collider=False))
    objs.append(block("Pipe", (2.8, 2.7, 0), (0.15, 0.15, 8), "rust", collider=False))
    objs.append(bulb("WardBulb", (0, 2.6, -1.5), color=(1.0, 0.7, 0.45), intensity=1.1, rng=6))
    flicker = bulb("WardBulbDoor", (1.9, 2.6, 2.6), color=(1.0, 0.62, 0.32), intensity=1.0, rng=5)
    flicker["components"].append({"type": "AnimationPlayer", "clip": "animations/bulb_flicker.clip.json",
                                  "atEnd": "Repeat"})
    objs.append(flicker)
    objs.append(text_mesh("WardSign", (0, 2.62, HALL[2] - 0.22), "THEY HEAR THE GRATING\nTHEY SEE THROUGH THE GAPS",
                          size=0.05, color=(0.85, 0.3, 0.25, 1)))
    # A radio on the bedside table that crackles on by itself (once the game has run a while).
    objs.append(block("Nightstand", (-2.6, 0.35, -1), (0.5, 0.7, 0.5), "wood"))
    objs.append({"id": "radio", "name": "Radio", "transform": {"position": [-2.6, 0.82, -1]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/device_metal.mat.json"]},
                                {"type": "AudioSource", "clip": "audio/electric_buzz.wav", "loop": True,
                                 "playOnStart": False, "spatialBlend": 1, "volume": 0.8, "maxDistance": 10}],
                 "children": [light("RadioDial", (0, 0.1, 0.2), (1.0, 0.5, 0.2), 0.6, 1.5)]})
    objs[-1]["transform"]["scale"] = [0.3, 0.18, 0.15]
    objs.append({"name": "RadioOn", "components": [
        {"type": "ActivarObjetoYSonido", "objetoAActivar": "#radioGlow", "audioSource": "#radio/AudioSource",
         "tiempoParaActivar": 6}]})
    objs.append(dict(light("RadioGlow", (-2.6, 1.1, -0.8), (1.0, 0.45, 0.2), 0.8, 3), id="radioGlow"))
    return objs


def stacks():
    x0, x1, z0, z1 = HALL
    objs = walls("Stacks", x0, x1, z0, z1, HALL_H, "concrete", "concrete", "Concrete", south=False, north=False)
    objs += wall_with_door("StacksSouth", z0 - 0.1, x0, x1, HALL_H, 0, 1.6, 2.3, "concrete")
    objs += wall_with_door("StacksNorth", z1 + 0.1, x0, x1, HALL_H, 0, 1.6, 2.3, "concrete")
    # Two rows of tall shelves down the middle, each broken by a gap at GAP_Z.
    for side, x in (("W", -SHELF_X), ("E", SHELF_X)):
        for j, (za, zb) in enumerate(((6.5, GAP_Z - 0.9), (GAP_Z + 0.9, 21.5))):
            cz, length = (za + zb) / 2, zb - za
            objs.append(block("Shelf%s%d" % (side, j), (x, 1.6, cz), (1.0, 3.2, length), "rust", "Metal"))
            for k in range(int(length)):
                if (k + j) % 3:
                    objs.append(block("Stock%s%d%d" % (side, j, k), (x + (0.12 if k % 2 else -0.1), 3.45,
                                                                   za + 0.6 + k * 0.95),
                                      (0.6, 0.5, 0.6), "wood", collider=False))
    # Lockers against the shelves of the middle aisle, open to the aisle: stand inside one
    # (shelf behind, panels either side) while a monster walks past the gap.
    face = SHELF_X - 0.5
    for i, (sx, z) in enumerate(((-1, 9.5), (1, 18.5))):
        x = sx * (face - 0.5)
        objs.append(block("Locker%dS" % i, (x, 1.15, z - 0.66), (1.0, 2.3, 0.06), "device_metal"))
        objs.append(block("Locker%dN" % i, (x, 1.15, z + 0.66), (1.0, 2.3, 0.06), "device_metal"))
        objs.append(block("Locker%dTop" % i, (x, 2.33, z), (1.0, 0.06, 1.38), "device_metal", collider=False))
        objs.append(block("Locker%dVent" % i, (sx * (face - 0.03), 1.9, z), (0.04, 0.25, 0.9), "rust", collider=False))
    # The side aisles: crates, and the loose grating the west skulk would hear.
    for n, (x, z, yaw) in enumerate(((-8.2, 7.5, 10), (8.1, 12.2, -15), (-8.3, 19.5, 30), (8.2, 22.8, 0))):
        objs.append(block("Crate%d" % n, (x, 0.5, z), (1, 1, 1), "wood", euler=(0, yaw, 0)))
    objs.append(block("Grating", (-5.5, 0.01, 18), (3.5, 0.04, 2.4), "rust", "Metal", collider=False))
    objs.append({"name": "GratingNoise", "transform": {"position": [-5.5, 0.6, 18]}, "components": [
        {"type": "BoxCollider", "trigger": True, "size": [3.5, 1.2, 2.4]},
        {"type": "NoisyFloor", "creak": "audio/step_metal_3.wav", "volume": 1.3}]})
    objs.append(bulb("StacksBulbS", (-5.5, 4.4, 7), intensity=1.4, rng=8))
    objs.append(bulb("StacksBulbN", (5.5, 4.4, 20), intensity=1.2, rng=8))
    objs.append(light("GapRed", (0, 4.2, GAP_Z), (1.0, 0.12, 0.08), 1.0, 6))
    objs.append(light("StacksGreen", (0, 3.4, z1 - 0.5), (0.25, 1.0, 0.45), 1.2, 6))
    # A door slams somewhere behind as the player steps into the stacks.
    objs.append(volume("SlamBehind", (0, 1.2, z0 + 1.2), (3, 2.4, 1.2), [
        {"type": "AudioSource", "playOnStart": False},
        {"type": "FirstTriggerSound", "SoundToPlay": "audio/door_close.wav", "Volume": 1}]))
    # The monsters: one down each side aisle, turning at the ends.
    objs.append(enemy("SkulkWest", (-5.5, 0, 21), [(-5.5, 0, 21), (-5.5, 0, 6.5)], maxPatrolWaitTime=2,
                      sightDistance=11))
    objs.append(enemy("SkulkEast", (5.5, 0, 6.5), [(5.5, 0, 6.5), (5.5, 0, 21)], maxPatrolWaitTime=2,
                      sightDistance=11))
    return objs


def pit():
    z0, z1 = HALL[3] + 0.2, PIT_FAR
    w = 4.0
    mid = (PIT_NEAR + PIT_FAR) / 2
    objs = [block("PitLanding", (0, -0.1, (z0 + PIT_NEAR) / 2), (w, 0.2, PIT_NEAR - z0), "concrete", "Concrete"),
            block("PitBottom", (0, -6.1, mid), (w, 0.2, PIT_FAR - PIT_NEAR), "rust"),
            block("PitCeiling", (0, H + 0.1, (z0 + z1) / 2), (w, 0.2, z1 - z0), "concrete"),
            block("PitEndS", (0, -3, PIT_NEAR + 0.1), (w, 6, 0.2), "rust"),
            block("PitEndN", (0, -3, PIT_FAR - 0.1), (w, 6, 0.2), "rust")]
    for side, x in (("W", -w / 2 - 0.1), ("E", w / 2 + 0.1)):
        objs.append(block("PitWall" + side, (x, (H - 6) / 2, (z0 + z1) / 2), (0.2, H + 6, z1 - z0), "concrete"))
    objs += pit_platform(PIT_NEAR, PIT_FAR, w)
    objs.append(light("PitGlow", (0, -4, mid), (0.9, 0.2, 0.1), 1.5, 6))
    objs.append(bulb("PitBulb", (0, 2.6, PIT_NEAR - 1.5), intensity=1.2, rng=6))
    objs.append(text_mesh("PitSign", (0, 2.75, HALL[3] - 0.02), "WAIT FOR THE PLATFORM", size=0.06))
    return objs


def antechamber():
    z0, z1 = ANTE
    objs = [block("AnteFloor", (0, -0.1, (z0 + z1) / 2), (4, 0.2, z1 - z0), "tile", "Concrete"),
            block("AnteCeiling", (0, H + 0.1, (z0 + z1) / 2), (4, 0.2, z1 - z0), "concrete"),
            block("AnteWallW", (-2.1, H / 2, (z0 + z1) / 2), (0.2, H, z1 - z0), "concrete"),
            block("AnteWallE", (2.1, H / 2, (z0 + z1) / 2), (0.2, H, z1 - z0), "concrete")]
    objs += wall_with_door("AnteNorth", z1, -2, 2, H, 0, GAP, 2.3, "concrete")
    objs.append(light("AnteRed", (0, 2.6, z0 + 2), (1.0, 0.15, 0.1), 1.1, 5))
    objs.append(text_mesh("AnteSign", (0, 2.55, z1 - 0.12), "THE WAY OUT", size=0.07, color=(0.5, 1, 0.6, 1)))
    door = animated_door("last", z1, extra_components=[{"type": "Door1"}], speed=1.4)
    door["id"] = "lastDoor"
    objs.append(door)
    objs.append(volume("DoorReach", (0, 1.2, z1 - 1.3), (4, 2.4, 2.2),
                       [{"type": "UniversalTrigger", "triggerType": "triggerButton", "button": "#doorButton/Image"}]))
    return objs


def chapel():
    z0, z1 = CHAPEL
    objs = walls("Chapel", -3.5, 3.5, z0, z1, 4.0, "concrete", "carpet", "Carpet", south=False)
    objs += [block("ChapelSouthW", (-2.8, 2.0, z0 + 0.1), (1.4, 4.0, 0.2), "concrete"),
             block("ChapelSouthE", (2.8, 2.0, z0 + 0.1), (1.4, 4.0, 0.2), "concrete"),
             block("ChapelSouthTop", (0, 3.5, z0 + 0.1), (4.2, 1.0, 0.2), "concrete")]
    for i, z in enumerate((45.5, 47.2)):
        for x in (-2, 2):
            objs.append(block("Pew%d%s" % (i, "W" if x < 0 else "E"), (x, 0.25, z), (2.2, 0.5, 0.5), "wood"))
    objs.append(block("Altar", (0, 0.5, z1 - 1.6), (1.8, 1.0, 0.8), "concrete", "Concrete"))
    objs.append(block("Opening", (0, 1.4, z1 - 0.05), (1.3, 2.8, 0.05), "emergency", collider=False))
    objs.append(light("ChapelLight", (0, 3.2, z1 - 1.2), (0.8, 0.85, 1.0), 2.0, 8, active=False, id="chapelLight"))
    for i, x in enumerate((-1.1, 1.1)):
        objs.append(block("Candle%d" % i, (x, 1.15, z1 - 1.6), (0.06, 0.3, 0.06), "tile", collider=False))
        objs.append(light("CandleLight%d" % i, (x, 1.4, z1 - 1.6), (1.0, 0.6, 0.3), 0.9, 3))
    objs.append(volume("WayOut", (0, 1.2, z1 - 2.8), (7, 2.4, 2.0),
                       [{"type": "UniversalTrigger", "triggerType": "triggerButton", "button": "#endButton/Image"}]))
    return objs


def hud():
    """Health bar and red flash (the warehouse's), the door and way-out buttons, the ad's
    countdown and the end card."""
    from warehouse import hud as warehouse_hud
    objs = [warehouse_hud()]
    door_button = ui("doorButton", "DoorButton", [0.5, 0.5], (0, -150), (200, 200), WHITE,
                     [{"type": "Button", "onClick": [
                         # A timed interstitial before the finale: its countdown, then the ad.
                         {"target": "#timedAds/AdManager", "op": "ShowRotatedAd"},
                         {"target": "#lastDoor/Door1", "op": "ToggleDoor"},
                         {"target": "#doorSwap/ObjectCustomization", "op": "ApplyCustomization"}]}],
                     sprite="textures/ui/door.png")
    door_button["components"][1]["enabled"] = False
    end_button = ui("endButton", "EndButton", [0.5, 0.5], (0, -150), (200, 200), WHITE,
                    [{"type": "Button", "onClick": [
                        {"target": "#flow/LevelComplete", "op": "UnlockNextLevel", "arg": 4},
                        {"target": "#endSwap/ObjectCustomization", "op": "ApplyCustomization"}]}],
                    sprite="textures/ui/door.png")
    end_button["components"][1]["enabled"] = False
    countdown = label_text("countdown", "", (900, 80), 56, pos=(0, 200), color=(0.94, 0.9, 0.82, 1), active=False)
    end_card = {"id": "endCard", "name": "EndCard", "layer": "UI", "active": False,
                "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "extraSize": [0, 0]},
                               {"type": "Image", "color": [0, 0, 0, 1]},
                               {"type": "AudioSource", "clip": "audio/scare_stinger.wav", "playOnStart": True},
                               {"type": "cvna", "sceneToLoad": "MainMenu", "waitTime": 5}],
                "children": [label_text("endText", "The end", (1200, 160), 120, pos=(0, 40),
                                        color=(0.88, 0.85, 0.8, 1)),
                             label_text("endThanks", "you got out", (1200, 60), 36, pos=(0, -80),
                                        color=(0.55, 0.52, 0.5, 1))]}
    objs.append(canvas("finaleCanvas", "FinaleHud", [door_button, end_button, countdown], order=3))
    # Over the pause button too: the end card is the last thing the level shows.
    objs.append(canvas("endCanvas", "EndCardCanvas", [end_card], order=6))
    # Pressed once: the chapel's light comes on behind the opening door, the button goes.
    objs.append({"id": "doorSwap", "name": "DoorSwap", "components": [
        {"type": "ObjectCustomization", "objectToActivate": "#chapelLight", "objectToDeactivate": "#doorButton"}]})
    objs.append({"id": "endSwap", "name": "EndSwap", "components": [
        {"type": "ObjectCustomization", "objectToActivate": "#endCard", "objectToDeactivate": "#endButton"}]})
    return objs


def ads():
    return [{"id": "ads", "name": "AdController", "components": [{"type": "AdController"}]},
            {"id": "timedAds", "name": "Timed ads", "components": [
                {"type": "AdManager", "useTimedAds": False, "adCountdownText": "#countdown/Text"},
                # One placement in every slot (twice in the rotation, which wants two): the ad the
                # controller keeps loaded is then the one the countdown asks for. A rotation of
                # different units would ask for one that was never loaded, and show nothing.
                {"type": "AdDataRotator", "interRotatedData": [AD_UNIT, AD_UNIT], "levelStartInter": AD_UNIT,
                 "levelWinInter": AD_UNIT, "levelLooseInter": AD_UNIT}]}]


def player():
    """The shipped rig with health (the monsters hit it) and a quarter quick turn."""
    rig = copy.deepcopy(levelgen.player_rig())
    body = rig["children"][0]
    body["components"].insert(1, {"type": "AudioSource", "playOnStart": False, "volume": 0.9})
    body["components"].append({"type": "PlayerHealthManager", "healthSlider": "#healthBar",
                               "damageImage": "#damageFlash", "deathAudio": "audio/scare_stinger.wav"})
    rig["transform"] = {"position": [0, 0, -2.5]}
    return rig


def level():
    objs = ward() + stacks() + pit() + antechamber() + chapel()
    objs.append(player())
    objs += hud() + ads()
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.5, "playOnStart": True}]})
    objs.append({"name": "Breathing", "transform": {"position": [0, 1.5, 30]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 0.9,
         "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 10, "playOnStart": True}]})
    objs.append({"prefab": "prefabs/level_flow.json", "id": "flow"})
    return {"settings": SETTINGS, "objects": objs}


if __name__ == "__main__":
    write("scenes/sample_scene.json", level())
