#!/usr/bin/env python3
"""Writes the "doors and keys" level into content/scenes/doors_keys.json.

One straight corridor of nine rooms (+z forward), each closed by a different door: one that
snaps open, one that swings, one that swings in the physics step, a lab door that opens for
anything, a door opened by looking at it and pressing the door button, a locked door opened
with E once the key is taken, a keycard door, and a keypad door whose code is written on a wall.
Coins along the way count on screen; the last room holds a gem, a key and the crate it opens.
Rerun `python3 tools/levelgen/doorsgen.py` after changing it; the JSON it writes is committed.
"""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelgen import ROOT, WHITE, block, bulb, canvas, light, player_rig, ui, volume, write  # noqa: E402,F401

WIDTH = 4.0  # corridor x -2..2
HEIGHT = 3.0
WALLS = [5, 11, 17, 23, 29, 35, 41, 47]  # z of each door's wall
END = 55
GAP = 1.3  # door opening
CODE = "470285"


def shell():
    half = WIDTH / 2
    length = END + 3
    mid = (END - 3) / 2
    out = [block("Floor", (0, -0.1, mid), (WIDTH, 0.2, length), "concrete", "Concrete"),
           block("Ceiling", (0, HEIGHT + 0.1, mid), (WIDTH, 0.2, length), "concrete"),
           block("WallW", (-half - 0.1, HEIGHT / 2, mid), (0.2, HEIGHT, length), "concrete"),
           block("WallE", (half + 0.1, HEIGHT / 2, mid), (0.2, HEIGHT, length), "concrete"),
           block("WallS", (0, HEIGHT / 2, -3.1), (WIDTH, HEIGHT, 0.2), "concrete"),
           block("WallN", (0, HEIGHT / 2, END + 0.1), (WIDTH, HEIGHT, 0.2), "concrete")]
    side = (WIDTH - GAP) / 2
    for i, z in enumerate(WALLS):
        mat = "rust" if i % 2 else "concrete"
        out.append(block("Wall%dW" % i, (-(GAP / 2 + side / 2), HEIGHT / 2, z), (side, HEIGHT, 0.2), mat))
        out.append(block("Wall%dE" % i, (GAP / 2 + side / 2, HEIGHT / 2, z), (side, HEIGHT, 0.2), mat))
        out.append(block("Lintel%d" % i, (0, 2.3 + (HEIGHT - 2.3) / 2, z), (GAP, HEIGHT - 2.3, 0.2), mat))
        out.append(block("Frame%dW" % i, (-GAP / 2 - 0.04, 1.15, z), (0.08, 2.3, 0.3), "wood", collider=False))
        out.append(block("Frame%dE" % i, (GAP / 2 + 0.04, 1.15, z), (0.08, 2.3, 0.3), "wood", collider=False))
    rooms = [-3] + WALLS + [END]
    for i in range(len(rooms) - 1):
        zc = (rooms[i] + rooms[i + 1]) / 2
        warm = i % 3 != 2
        colour = (1.0, 0.62, 0.32) if warm else (0.35, 0.9, 0.6)
        out.append(bulb("Bulb%d" % i, (0.0, 2.6, zc), color=colour, intensity=2.2, rng=7.5))
    return out


def creak(hinge_id):
    return {"type": "DoorCreak", "hinge": "#" + hinge_id, "creakSound": "audio/door_open.wav",
            "restSound": "audio/door_close.wav", "volume": 0.9}


def turning_door(prefix, z, extra_components=(), tag="Untagged", trigger_radius=None):
    """A hinge on the west side of the opening with its panel: turned by code, swings -90 (into +z)."""
    hinge = {"id": prefix + "Hinge", "name": prefix + "Hinge", "tag": tag,
             "transform": {"position": [-GAP / 2, 0, z]},
             "components": list(extra_components),
             "children": [{"name": prefix + "Panel",
                           "transform": {"position": [0.6, 1.1, 0], "scale": [1.2, 2.2, 0.08]},
                           "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                          {"type": "MeshRenderer", "materials": ["materials/wood.mat.json"]},
                                          {"type": "BoxCollider"}]}]}
    if trigger_radius:
        hinge["components"].insert(0, {"type": "SphereCollider", "radius": trigger_radius, "trigger": True})
    hinge["components"].append(creak(prefix + "Hinge"))
    return hinge


def animated_door(prefix, z, extra_components=(), tag="Untagged", speed=1.0, children=()):
    """A door root in the opening with its "Hinge" on the east side, played by the door graph;
    the hinge turns +90, so the panel swings into the next room."""
    comps = [{"type": "AnimationController", "graph": "graphs/door.graph.json", "speed": speed}]
    comps += list(extra_components)
    comps.append(creak(prefix + "AnimHinge"))
    return {"id": prefix + "Door", "name": prefix + "Door", "tag": tag,
            "transform": {"position": [0, 0, z]},
            "components": comps,
            "children": [{"id": prefix + "AnimHinge", "name": "Hinge", "transform": {"position": [GAP / 2, 0, 0]},
                          "children": [{"name": prefix + "Panel",
                                        "transform": {"position": [-0.6, 1.1, 0], "scale": [1.2, 2.2, 0.08]},
                                        "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                       {"type": "MeshRenderer",
                                                        "materials": ["materials/rust.mat.json"]},
                                                       {"type": "BoxCollider"}]}]}] + list(children)}


def coin(i, pos, value=10):
    """A spinning-looking gold disc: Coins on the volume, its XP on a child volume."""
    return {"id": "coin%d" % i, "name": "Coin%d" % i, "transform": {"position": list(pos)},
            "components": [{"type": "SphereCollider", "radius": 0.45, "trigger": True},
                           {"type": "Coins", "objetoActivo": "#coin%dGlow" % i, "objetoInactivo": "#coin%dDisc" % i,
                            "sonido": "audio/pickup_chime.wav"}],
            "children": [
                {"id": "coin%dDisc" % i, "name": "Disc", "transform": {"scale": [0.35, 0.04, 0.35],
                                                                       "euler": [90, 0, 0]},
                 "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                {"type": "MeshRenderer", "materials": ["materials/gold.mat.json"],
                                 "castShadows": "None"}]},
                {"id": "coin%dGlow" % i, "name": "Glow", "active": False,
                 "components": [{"type": "Light", "color": [1, 0.8, 0.35, 1], "intensity": 1.2, "range": 2.5}]},
                {"name": "Points", "components": [{"type": "SphereCollider", "radius": 0.45, "trigger": True},
                                                  {"type": "XPObject", "xpValue": value}]}]}


def text_mesh(name, pos, text, size=0.08, color=(0.9, 0.88, 0.8, 1)):
    return {"name": name, "transform": {"position": list(pos)},
            "components": [{"type": "TextMesh", "text": text, "unitsPerLine": size, "fontSize": 40,
                            "color": list(color)}]}


def button(id, name, anchor, pos, size, label, on_click, color=(0.12, 0.13, 0.15, 0.85), active=True, font=30,
           sprite=None):
    o = ui(id, name, anchor, pos, size, color, [{"type": "Button", "onClick": on_click}], sprite=sprite)
    if label:
        o["children"] = [label_text(id + "Label", label, size, font)]
    if not active:
        o["active"] = False
    return o


def label_text(id, text, size, font=30, anchor=(0.5, 0.5), pos=(0, 0), align="Center",
               color=(0.92, 0.9, 0.86, 1), active=True):
    o = {"id": id, "name": id, "layer": "UI",
         "components": [{"type": "RectTransform", "lowerAnchor": list(anchor), "upperAnchor": list(anchor),
                         "anchoredPosition": list(pos), "extraSize": list(size)},
                        {"type": "Text", "text": text, "fontSize": font, "alignment": align, "color": list(color),
                         "takesPointers": False}]}
    if not active:
        o["active"] = False
    return o


def keypad_panel():
    """Digits 1-9, C, 0, OK on a dark panel; AddDigit, ClearCode and CheckCode on #keypad."""
    screen = ui("keypadScreen", "Screen", [0.5, 0.5], (0, 200), (340, 70), (0.02, 0.05, 0.03, 1))
    screen["components"][1]["takesPointers"] = False
    kids = [screen, label_text("keypadDisplay", "", (340, 70), 40, pos=(0, 200), color=(0.5, 1.0, 0.6, 1))]
    keys = [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], ["C", "0", "OK"]]
    for r, row in enumerate(keys):
        for c, k in enumerate(row):
            pos = (-120 + 120 * c, 110 - 100 * r)
            if k == "C":
                click = [{"target": "#keypad/Keypad", "op": "ClearCode"}]
            elif k == "OK":
                click = [{"target": "#keypad/Keypad", "op": "CheckCode"}]
            else:
                click = [{"target": "#keypad/Keypad", "op": "AddDigit", "arg": int(k)}]
            kids.append(button("key" + k, "Key" + k, [0.5, 0.5], pos, (100, 80), k, click, font=36))
    panel = ui("keypadPanel", "KeypadPanel", [1, 0.5], (-420, 40), (400, 520), (0.05, 0.055, 0.065, 0.88),
               children=kids)
    panel["components"][1]["takesPointers"] = False
    panel["active"] = False
    return panel


def hud():
    centre_low = [0.5, 0.5]
    door_button = button("doorButton", "DoorButton", centre_low, (0, -200), (170, 170), None,
                         [{"target": "#camera/DoorRaycast", "op": "Door"}], color=WHITE, sprite="textures/ui/door.png")
    door_button["active"] = False
    take_key = button("takeKey", "TakeKeyButton", centre_low, (0, -200), (300, 90), "Take the key",
                      [{"target": "#keyPickup/PickKey", "op": "PickUpKey"},
                       {"target": "#lockedHinge/DoorScript", "op": "GiveKey"}], active=False)
    key_hint = label_text("keyHint", "A key. Take it?", (500, 50), 30, pos=(0, -120), active=False)
    key_icon = ui("keyIcon", "KeyIcon", [1, 1], (-90, -90), (110, 110), (0.95, 0.72, 0.2, 1),
                  children=[label_text("keyIconLabel", "KEY", (110, 110), 30, color=(0.1, 0.08, 0.02, 1))])
    key_icon["components"][1]["takesPointers"] = False
    card_hud = {"id": "cardHud", "name": "CardHud", "layer": "UI", "active": False,
                "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1],
                                "extraSize": [0, 0]}],
                "children": [
                    ui("cardIcon", "CardIcon", [1, 1], (-220, -90), (150, 100), (0.3, 0.65, 0.95, 1),
                       children=[label_text("cardIconLabel", "CARD", (150, 100), 30, color=(0.02, 0.05, 0.1, 1))]),
                    button("swipeCard", "SwipeCardButton", centre_low, (0, -320), (300, 90), "Swipe card",
                           [{"target": "#cardDoor/Door1", "op": "ToggleDoor"}])]}
    card_hud["children"][0]["components"][1]["takesPointers"] = False
    counter = label_text("xpText", "XP: 0", (300, 60), 40, anchor=(0.5, 1), pos=(0, -50),
                         color=(1.0, 0.82, 0.35, 1))
    message = label_text("message", "", (900, 60), 32, anchor=(0.5, 0.5), pos=(0, 120))
    use_hint = label_text("useHint", "E: use", (200, 50), 28, pos=(0, -60), color=(1, 1, 1, 0.85))
    return canvas("levelCanvas", "LevelHud", [counter, message, use_hint, door_button, take_key, key_hint, key_icon,
                                               card_hud, keypad_panel()], order=1)


def rig():
    """The player rig of the first level, with a reach volume, the look ray for doors, the
    item ray, the XP counter, and no quick turn (E is the use key here)."""
    r = copy.deepcopy(player_rig())
    body, touch = r["children"][:2]
    body["components"] = [c for c in body["components"] if c["type"] != "FP_FastTurn"]
    body["components"].append({"type": "PlayerXP", "xpText": "#xpText"})
    body["children"].append({"name": "Reach", "tag": "Reach", "layer": "Player",
                             "transform": {"position": [0, 0.3, 0]},
                             "components": [{"type": "SphereCollider", "radius": 1.2, "trigger": True}]})
    camera = body["children"][0]["children"][0]
    camera["components"] += [
        {"type": "DoorRaycast", "layerMaskInteract": ["Default"], "doorButton": "#doorButton",
         "Crosshair": "#crosshair"},
        {"type": "Interaction", "indicator": "#useHint", "messageText": "#message"}]
    touch["children"] = [c for c in touch["children"] if c.get("id") not in ("turnLeft", "turnRight")]
    return r


def rooms():
    objs = []
    # Room 0: the start. Coins on the way and a note beside the path.
    objs += [coin(0, (0, 1.0, 1.5)), coin(1, (0, 1.0, 3.2))]
    objs.append(block("NoteStand", (1.5, 0.55, 0.5), (0.5, 1.1, 0.5), "wood"))
    objs.append({"name": "Note", "tag": "Item", "transform": {"position": [1.5, 1.2, 0.5],
                                                             "scale": [0.35, 0.02, 0.25]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/tile.mat.json"]},
                                {"type": "BoxCollider"},
                                {"type": "Item", "itemType": "Message", "message": "#message",
                                 "messageText": "Every door here opens a different way. Mind the numbers."}]})
    objs.append(text_mesh("Sign0", (0, 2.55, WALLS[0] - 0.12), "1  WALK IN"))
    # Door 0: snaps open when the player steps up to it.
    objs.append(turning_door("snap", WALLS[0]))
    objs.append(volume("SnapVolume", (0, 1.2, WALLS[0] - 1.3), (3, 2.4, 2),
                       [{"type": "Doorbeta", "door": "#snapHinge", "rotationAngle": -90}]))
    # Door 1: swings open smoothly and stays open.
    objs.append(coin(2, (0, 1.0, 8)))
    objs.append(text_mesh("Sign1", (0, 2.55, WALLS[1] - 0.12), "2  IT SWINGS"))
    objs.append(turning_door("swing", WALLS[1]))
    objs.append(volume("SwingVolume", (0, 1.2, WALLS[1] - 1.5), (3, 2.4, 2.2),
                       [{"type": "AbrirPuerta", "puerta": "#swingHinge", "anguloAbierto": -90,
                         "velocidadApertura": 5}]))
    # Door 2: swings in the physics step.
    objs.append(coin(3, (0, 1.0, 14)))
    objs.append(text_mesh("Sign2", (0, 2.55, WALLS[2] - 0.12), "3  HEAVY DOOR"))
    objs.append(turning_door("heavy", WALLS[2]))
    objs.append(volume("HeavyVolume", (0, 1.2, WALLS[2] - 1.5), (3, 2.4, 2.2),
                       [{"type": "OpenDoorOnCollision", "door": "#heavyHinge", "openAngle": -90, "openSpeed": 2}]))
    # Door 3: the lab door, open while anything stands in its volume.
    objs.append(coin(4, (0, 1.0, 20)))
    objs.append(text_mesh("Sign3", (0, 2.55, WALLS[3] - 0.12), "4  LAB"))
    lab_volume = volume("LabVolume", (0, 1.2, 0), (3, 2.4, 5), [{"type": "ballisticsLabDoorScript_qvt"}])
    objs.append(animated_door("lab", WALLS[3], children=[lab_volume]))
    # Door 4: look at it and press the door button. The keypad code is written beside it.
    objs.append(text_mesh("KeypadCode", (-1.35, 1.7, WALLS[4] - 0.12), "KEYPAD\n" + CODE, size=0.07,
                          color=(0.9, 0.3, 0.25, 1)))
    objs.append(text_mesh("Sign4", (0, 2.55, WALLS[4] - 0.12), "5  LOOK AND PRESS"))
    look_door = animated_door("look", WALLS[4], extra_components=[
        {"type": "BoxCollider", "center": [0, 1.1, 0], "size": [GAP, 2.2, 0.3], "trigger": True},
        {"type": "Door"}], tag="Door")
    look_door["id"] = "lookDoor"
    objs.append(look_door)
    # Room 5: the key on a table; door 5 is locked until it is taken, then E opens it.
    objs.append(block("KeyTable", (1.5, 0.45, 33.8), (0.8, 0.9, 0.8), "wood"))
    objs.append({"id": "keyPickup", "name": "Key", "transform": {"position": [1.5, 1.0, 33.8]},
                 "components": [{"type": "BoxCollider", "size": [1, 1, 1], "trigger": True},
                                {"type": "PickKey", "keyObject": "#keyPickup", "keyInventory": "#keyIcon",
                                 "keyButton": "#takeKey", "keyText": "#keyHint"}],
                 "children": [{"name": "KeyBow", "transform": {"scale": [0.12, 0.12, 0.03]},
                               "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                              {"type": "MeshRenderer", "materials": ["materials/gold.mat.json"]}]},
                              {"name": "KeyShaft", "transform": {"position": [0.14, 0, 0],
                                                                 "scale": [0.22, 0.03, 0.03]},
                               "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                              {"type": "MeshRenderer", "materials": ["materials/gold.mat.json"]}]},
                              {"name": "KeyGlow", "transform": {"position": [0, 0.3, 0]},
                               "components": [{"type": "Light", "color": [1, 0.85, 0.4, 1], "intensity": 0.8,
                                               "range": 2}]}]})
    objs.append(text_mesh("Sign5", (0, 2.55, WALLS[5] - 0.12), "6  LOCKED"))
    locked = turning_door("locked", WALLS[5], trigger_radius=2.0)
    locked["components"].insert(1, {"type": "DoorScript"})
    objs.append(locked)
    # Room 6: the keycard on a table; taking it shows the swipe button of the card door.
    objs.append(block("CardTable", (1.5, 0.45, 38), (0.8, 0.9, 0.8), "wood"))
    objs.append({"id": "cardOnTable", "name": "CardOnTable", "transform": {"position": [1.5, 0.93, 38],
                                                                           "scale": [0.3, 0.02, 0.2]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/emergency.mat.json"]}]})
    objs.append(volume("CardVolume", (1.2, 1.0, 38), (2.6, 2, 1.2),
                       [{"type": "GetCard", "card": "#cardHud", "prize": "#cardOnTable"}]))
    objs.append(block("CardReader", (1.0, 1.3, WALLS[6] - 0.14), (0.18, 0.26, 0.06), "warning", collider=False))
    objs.append(text_mesh("Sign6", (0, 2.55, WALLS[6] - 0.12), "7  STAFF ONLY"))
    card_door = animated_door("card", WALLS[6], extra_components=[{"type": "Door1"}])
    card_door["id"] = "cardDoor"
    objs.append(card_door)
    # Room 7: the keypad; its panel shows within reach of the keypad on the wall.
    objs.append(block("KeypadBox", (1.2, 1.4, WALLS[7] - 0.16), (0.35, 0.45, 0.1), "rust", collider=False))
    objs.append(light("KeypadLight", (1.2, 1.5, WALLS[7] - 0.5), (0.35, 1.0, 0.5), 0.8, 2))
    objs.append(text_mesh("Sign7", (0, 2.55, WALLS[7] - 0.12), "8  CODE"))
    objs.append(volume("KeypadReach", (0, 1.2, WALLS[7] - 1.2), (4, 2.4, 2.4),
                       [{"type": "PickKey", "keyObject": "#keypadPanel", "keyInventory": "#keypadPanel",
                         "keyButton": "#keypadPanel", "keyText": "#keypadDisplay"}]))
    objs.append({"id": "keypad", "name": "Keypad",
                 "components": [{"type": "AudioSource", "playOnStart": False, "volume": 0.8},
                                {"type": "Keypad", "Ans": "#keypadDisplay", "Door": "#vaultDoor/AnimationController",
                                 "keypadCode": CODE, "digitSound": "audio/keypad_beep.wav",
                                 "correctSound": "audio/keypad_accept.wav",
                                 "invalidSound": "audio/keypad_deny.wav"}]})
    # Opens fast enough to be wide open when the keypad freezes it half a second later.
    vault = animated_door("vault", WALLS[7], speed=2.2)
    vault["id"] = "vaultDoor"
    objs.append(vault)
    # Room 8: a gem, the crate's key hanging at eye height, and the crate on its shelf.
    objs.append(block("GemStand", (1.2, 0.35, 49.3), (0.3, 0.7, 0.3), "rust"))
    objs.append({"id": "gem", "name": "Gem", "transform": {"position": [1.2, 1.0, 49.3]},
                 "components": [{"type": "BoxCollider", "size": [2, 2, 2], "trigger": True},
                                {"type": "Collectable", "collectedEffect": "prefabs/sparkle.json",
                                 "collectedSound": "audio/pickup_chime.wav", "newModel": "#gemGone",
                                 "playerLayer": ["Player"]}],
                 "children": [{"name": "GemMesh", "transform": {"euler": [45, 45, 0], "scale": [0.25, 0.25, 0.25]},
                               "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                              {"type": "MeshRenderer",
                                               "materials": ["materials/emergency.mat.json"]}]}]})
    objs.append({"id": "gemGone", "name": "EmptyStandGlow", "active": False,
                 "transform": {"position": [1.2, 0.9, 49.3]},
                 "components": [{"type": "Light", "color": [0.3, 1, 0.5, 1], "intensity": 0.6, "range": 1.5}]})
    objs.append({"id": "crateKey", "name": "CrateKey", "tag": "Item", "transform": {"position": [0, 1.6, 51.5]},
                 "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.1]},
                                {"type": "Item", "itemType": "Key", "obj": "#crateBody"}],
                 "children": [{"name": "CrateKeyBow", "transform": {"scale": [0.1, 0.1, 0.03]},
                               "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                              {"type": "MeshRenderer", "materials": ["materials/gold.mat.json"]}]}]})
    objs.append(block("CrateShelf", (0, 0.6, END - 0.45), (1.6, 1.2, 0.7), "rust"))
    objs.append({"id": "crate", "name": "Crate", "transform": {"position": [0, 1.2, END - 0.45]},
                 "components": [{"type": "AnimationController", "graph": "graphs/crate.graph.json"}],
                 "children": [
                     {"id": "crateBody", "name": "CrateBody", "tag": "Item", "transform": {"position": [0, 0.25, 0]},
                      "components": [{"type": "BoxCollider", "size": [0.9, 0.5, 0.6]},
                                     {"type": "Item", "itemType": "Message", "message": "#message",
                                      "messageText": "Locked. The key hangs somewhere near."}],
                      "children": [{"name": "CrateMesh", "transform": {"scale": [0.9, 0.5, 0.6]},
                                    "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                   {"type": "MeshRenderer",
                                                    "materials": ["materials/wood.mat.json"]}]}]},
                     {"name": "Lid", "transform": {"position": [0, 0.52, 0.3]},
                      "children": [{"name": "LidMesh", "transform": {"position": [0, 0, -0.3],
                                                                     "scale": [0.92, 0.05, 0.62]},
                                    "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                   {"type": "MeshRenderer",
                                                    "materials": ["materials/wood.mat.json"]}]}]}]})
    objs.append(text_mesh("Sign8", (0, 2.55, END - 0.12), "THE END"))
    return objs


def level():
    objs = shell() + rooms()
    player = rig()
    player["transform"] = {"position": [0, 0, -1.5]}
    objs.append(player)
    objs.append(hud())
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.45, "playOnStart": True}]})
    return {"settings": {"ambient": [0.07, 0.075, 0.095], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.07,
                         "sky": [0.02, 0.025, 0.032]},
            "objects": objs}


if __name__ == "__main__":
    write("scenes/doors_keys.json", level())
