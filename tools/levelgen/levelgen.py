#!/usr/bin/env python3
"""Writes the first playable level, its exit room and the player rig prefab into content/.

The level is built from boxes, so it is easier to keep in code than by hand: rerun
`python3 tools/levelgen/levelgen.py` after changing it; the JSON it writes is committed.
Layout (+z is forward from the start): the concrete start room, a metal corridor with a stair
up to a landing, the water hall with a balcony to jump from and a ramp too steep to climb, a
low carpeted duct to crawl through, and the exit room.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def block(name, pos, size, material, tag="Untagged", euler=None, collider=True):
    t = {"position": list(pos), "scale": list(size)}
    if euler:
        t["euler"] = list(euler)
    comps = [{"type": "MeshFilter", "primitive": "Cube"},
             {"type": "MeshRenderer", "materials": ["materials/%s.mat.json" % material]}]
    if collider:
        comps.append({"type": "BoxCollider"})
    return {"name": name, "tag": tag, "static": True, "transform": t, "components": comps}


def light(name, pos, color, intensity, rng, kind="Point", active=True, id=None, extra=None):
    o = {"name": name, "transform": {"position": list(pos)},
         "components": [{"type": "Light", "lightType": kind, "color": list(color) + [1],
                         "intensity": intensity, "range": rng}]}
    if extra:
        o["components"][0].update(extra)
    if not active:
        o["active"] = False
    if id:
        o["id"] = id
    return o


def bulb(name, pos, color=(1.0, 0.62, 0.32), intensity=2.4, rng=8, active=True, id=None):
    """A bare bulb: a small glowing sphere with its light."""
    o = light(name, pos, color, intensity, rng, active=active, id=id)
    o["children"] = [{"name": name + "Glass", "transform": {"scale": [0.18, 0.18, 0.18]},
                      "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                     {"type": "MeshRenderer", "materials": ["materials/bulb.mat.json"],
                                      "shadowCastingMode": "Off"}]}]
    return o


def room(prefix, x0, x1, z0, z1, floor_y, height, floor_mat, floor_tag, wall_mat="concrete", openings=()):
    """Floor, ceiling and four walls; `openings` are (side, centre, width, opening height)
    gaps cut in the walls ('n' at z1, 's' at z0)."""
    t = 0.2
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    out = [block(prefix + "Floor", (cx, floor_y - t / 2, cz), (w, t, d), floor_mat, floor_tag),
           block(prefix + "Ceiling", (cx, floor_y + height + t / 2, cz), (w, t, d), "concrete")]
    out.append(block(prefix + "WallW", (x0 - t / 2, floor_y + height / 2, cz), (t, height, d), wall_mat))
    out.append(block(prefix + "WallE", (x1 + t / 2, floor_y + height / 2, cz), (t, height, d), wall_mat))
    for side, z in (("s", z0 - t / 2), ("n", z1 + t / 2)):
        gaps = sorted([o for o in openings if o[0] == side], key=lambda o: o[1])
        x = x0
        for _, centre, gw, gh in gaps:
            if centre - gw / 2 > x:
                seg = centre - gw / 2 - x
                out.append(block("%sWall%s%d" % (prefix, side.upper(), len(out)), (x + seg / 2, floor_y + height / 2, z),
                                 (seg, height, t), wall_mat))
            if gh < height:  # lintel over the opening
                out.append(block("%sLintel%s%d" % (prefix, side.upper(), len(out)),
                                 (centre, floor_y + gh + (height - gh) / 2, z), (gw, height - gh, t), wall_mat))
            x = centre + gw / 2
        if x < x1:
            seg = x1 - x
            out.append(block("%sWall%s%d" % (prefix, side.upper(), len(out)), (x + seg / 2, floor_y + height / 2, z),
                             (seg, height, t), wall_mat))
    return out


def stairs(prefix, x, z_start, width, steps, rise, run, base_y, material, tag):
    out = []
    for i in range(steps):
        top = base_y + rise * (i + 1)
        out.append(block("%sStep%d" % (prefix, i), (x, base_y + (top - base_y) / 2, z_start + run * (i + 0.5)),
                         (width, top - base_y, run), material, tag))
    return out


STEP_SOUNDS = {
    "Untagged": "concrete", "Concrete": "concrete", "Metal": "metal", "Water": "water", "Carpet": "carpet",
}


def footsteps():
    return [{"SurfaceTag": tag, "stepSounds": ["audio/step_%s_%d.wav" % (kind, i) for i in range(1, 5)]}
            for tag, kind in STEP_SOUNDS.items()]


def ui(id, name, anchor, pos, size, color, extra_components=(), children=(), sprite=None):
    image = {"type": "Image", "color": list(color)}
    if sprite:
        image["sprite"] = sprite
    o = {"id": id, "name": name, "layer": "UI",
         "components": [{"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5],
                         "anchoredPosition": list(pos), "sizeDelta": list(size)}, image] + list(extra_components)}
    if children:
        o["children"] = list(children)
    return o


WHITE = (1, 1, 1, 1)


def touch_button(id, name, pos, size, icon):
    return ui(id, name, [1, 0], pos, size, WHITE,
              [{"type": "CanvasGroup"}, {"type": "EventTrigger"}, {"type": "FP_Button"}],
              sprite="textures/ui/%s.png" % icon)


def canvas(id, name, children, order=0):
    return {"id": id, "name": name, "layer": "UI",
            "components": [{"type": "RectTransform"},
                           # The whole layout stays on screen, in portrait and on wide screens alike.
                           {"type": "Canvas", "sortingOrder": order, "referenceSize": [1920, 1080],
                            "matchHeight": 0.5, "fitSafeArea": True}],
            "children": children}


def player_rig():
    """The player body with head and camera, and the touch canvas its FP_Input reads."""
    stick = ui("stick", "Stick", [0, 0], (260, 260), (260, 260), (1, 1, 1, 1),
               [{"type": "CanvasGroup"},
                {"type": "FP_Joystick", "stick": "#knob", "dragRadius": 100}],
               children=[ui("knob", "Knob", [0.5, 0.5], (0, 0), (120, 120), WHITE, sprite="textures/ui/knob.png")],
               sprite="textures/ui/stick_ring.png")
    stick["children"][0]["components"][1]["raycastTarget"] = False
    look = {"id": "look", "name": "LookPad", "layer": "UI",
            "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                           {"type": "Image", "color": [0, 0, 0, 0.01]},
                           {"type": "CanvasGroup"}, {"type": "EventTrigger"}, {"type": "FP_Lookpad"}]}
    buttons = [
        touch_button("jump", "Jump", (-170, 170), (190, 190), "jump"),
        touch_button("run", "Run", (-390, 130), (140, 140), "run"),
        touch_button("crouch", "Crouch", (-150, 390), (140, 140), "crouch"),
        touch_button("shot", "Shoot", (-360, 330), (130, 130), "shoot"),
        touch_button("reload", "Reload", (-560, 110), (110, 110), "reload"),
    ]
    turns = [ui("turnLeft", "TurnLeft", [0.5, 0], (-110, 80), (110, 90), WHITE, [{"type": "Button"}],
                sprite="textures/ui/turn_left.png"),
             ui("turnRight", "TurnRight", [0.5, 0], (110, 80), (110, 90), WHITE, [{"type": "Button"}],
                sprite="textures/ui/turn_right.png")]
    crosshair = ui("crosshair", "Crosshair", [0.5, 0.5], (0, 0), (10, 10), (1, 1, 1, 0.6))
    crosshair["components"][1]["raycastTarget"] = False
    touch = canvas("touchCanvas", "TouchControls", [look, stick] + buttons + turns + [crosshair])

    body = {
        "id": "body", "name": "Player", "tag": "Player", "layer": "Player",
        "transform": {"position": [0, 0.98, 0]},
        "components": [
            {"type": "CapsuleMover", "height": 1.8, "radius": 0.4, "slopeLimit": 45, "stepOffset": 0.3},
            {"type": "FP_Input", "UseMobileInput": True,
             "mobileInputs": {"moveJoystick": "#stick", "lookPad": "#look", "runButton": "#run",
                              "jumpButton": "#jump", "crouchButton": "#crouch", "shotButton": "#shot",
                              "reloadButton": "#reload"}},
            {"type": "FP_FootSteps", "jumpSound": "audio/jump.wav", "landSound": "audio/land.wav",
             "footsteps": footsteps()},
            # The footsteps' own emitter (FP_CameraLook takes the first one); FP_Controller adds
            # another for the jump and landing clips, so a first step never cuts off a landing.
            {"type": "AudioSource"},
            {"type": "FP_Controller"},
            {"type": "FP_CameraLook", "PlayerHead": "#head", "headBob": {"MainCamera": "#camera"}},
            {"type": "FP_FastTurn", "leftTurn": "#turnLeft", "rightTurn": "#turnRight"},
            {"type": "InputModeSwitch", "touchControls": "#touchCanvas"},
        ],
        "children": [{
            "id": "head", "name": "Head", "transform": {"position": [0, 0.65, 0]},
            "children": [{
                "id": "camera", "name": "Main Camera", "tag": "MainCamera",
                "components": [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 60},
                               {"type": "AudioListener"},
                               # The grain and vignette that make the dark feel close.
                               {"type": "PostProcessing"},
                               {"type": "Light", "lightType": "Spot", "color": [0.9, 0.92, 1.0, 1],
                                "intensity": 1.2, "range": 12, "spotAngle": 50}]}]}],
    }
    return {"name": "PlayerRig", "children": [body, touch]}


def level():
    objs = []
    # Start room: concrete, 8 x 8, opening north into the corridor.
    objs += room("Start", -4, 4, -4, 4, 0, 3, "concrete", "Concrete", openings=[("n", 0, 3, 3)])
    objs.append(bulb("StartBulb", (0, 2.6, 0)))
    objs.append(bulb("DarkBulb", (-3, 2.6, 3), color=(1.0, 0.75, 0.45), intensity=2.0, rng=7, active=False,
                     id="lampB"))
    objs.append(block("Crate1", (2.8, 0.5, -2.8), (1, 1, 1), "wood", "Untagged"))
    objs.append(block("Crate2", (2.8, 1.5, -2.9), (1, 1, 1), "wood", "Untagged", euler=(0, 18, 0)))
    objs.append(block("Crate3", (-2.9, 0.5, -2.7), (1, 1, 1), "wood", "Untagged", euler=(0, -8, 0)))
    objs.append(block("Shelf", (-3.6, 1.2, 0), (0.6, 2.4, 2.4), "rust", "Metal"))
    # Corridor: metal floor from z 4 to 14, a stair of 0.25 steps up to a landing at 1.0.
    objs += [block("CorrFloor", (0, -0.1, 6.5), (3, 0.2, 5), "rust", "Metal")]
    objs += stairs("Corr", 0, 9, 3, 4, 0.25, 0.5, 0, "rust", "Metal")
    objs += [block("Landing", (0, 0.5, 12), (3, 1, 2), "rust", "Metal")]
    objs += [block("CorrWallW", (-1.6, 2, 8.5), (0.2, 4, 9), "concrete"),
             block("CorrWallE", (1.6, 2, 8.5), (0.2, 4, 9), "concrete"),
             block("CorrCeil", (0, 4.1, 8.5), (3, 0.2, 9), "concrete")]
    objs.append(light("CorrEmergency", (0, 3.6, 8), (0.25, 1.0, 0.45), 1.4, 6))
    objs.append(block("CorrEmergencyGlass", (0, 3.9, 8), (0.5, 0.12, 0.2), "emergency", collider=False))
    # Water hall: floor at 1.0, 10 wide, z 13 to 25, ceiling at 6; a balcony at 4.0 on the west.
    objs += room("Hall", -5, 5, 13, 25, 1.0, 5, "water", "Water", openings=[("s", 0, 3, 3), ("n", 3.5, 1.6, 1.3)])
    objs += stairs("Balcony", -3.8, 14, 2, 12, 0.25, 0.5, 1.0, "concrete", "Concrete")
    objs += [block("Balcony", (-3.8, 1.0 + 1.5, 21.5), (2, 3, 3), "concrete", "Concrete")]
    objs += [block("Railing", (-2.75, 4.5, 21.5), (0.1, 1.0, 1.0), "rust", "Metal")]
    # A ramp too steep to walk up (55 degrees); who steps on it slides down.
    objs += [block("SteepRamp", (3.2, 2.6, 18.5), (3, 0.3, 4.2), "rust", "Metal", euler=(-55, 0, 0))]
    objs.append(bulb("HallBulbA", (0, 5.5, 16), intensity=2.6, rng=10))
    objs.append(light("HallRed", (3.5, 2.2, 24.4), (1.0, 0.1, 0.08), 1.6, 5))
    # A dying bulb over the duct: it stutters and, now and then, goes out.
    flicker = bulb("DuctBulb", (3.5, 4.6, 23.5), color=(1.0, 0.7, 0.4), intensity=2.0, rng=7)
    flicker["components"].append({"type": "AnimationPlayer", "clip": "animations/bulb_flicker.clip.json",
                                  "wrapMode": "Loop"})
    objs.append(flicker)
    # The low duct: 1.3 high, 1.6 wide, carpet, from the hall's north wall to the exit room.
    # Its walls and ceiling end inside the rooms' walls (z 25.1 and 30.9, the walls' middles):
    # ending in a wall's face would leave two faces in one plane, flickering at the mouth.
    objs += [block("DuctFloor", (3.5, 0.9, 28), (1.6, 0.2, 6), "carpet", "Carpet"),
             block("DuctCeil", (3.5, 1.0 + 1.3 + 0.1, 28), (1.6, 0.2, 5.8), "rust", "Metal"),
             block("DuctWallW", (2.6, 1.65, 28), (0.2, 1.5, 5.8), "rust", "Metal"),
             block("DuctWallE", (4.4, 1.65, 28), (0.2, 1.5, 5.8), "rust", "Metal")]
    objs.append(light("DuctGlow", (3.5, 1.9, 28), (1.0, 0.5, 0.25), 0.8, 3))
    # Exit room, floor at 1.0.
    objs += room("Exit", 0, 7, 31, 37, 1.0, 3, "tile", "Concrete", openings=[("s", 3.5, 1.6, 1.3)])
    objs.append(light("ExitGreen", (3.5, 3.6, 36.5), (0.25, 1.0, 0.45), 1.8, 7))
    objs.append(block("ExitSign", (3.5, 3.2, 36.85), (1.2, 0.35, 0.1), "emergency", collider=False))

    objs.append({"prefab": "prefabs/player.json", "id": "rig", "transform": {"position": [0, 0, -2.5]}})
    # Level buttons: a light switch and the way out, on a canvas of their own.
    lamp = ui("lampButton", "LampButton", [0, 1], (110, -110), (120, 120), WHITE,
              [{"type": "CanvasGroup"}, {"type": "EventTrigger"}, {"type": "FP_AND", "activeObject": "#lampB"}],
              sprite="textures/ui/bulb.png")
    exit_button = ui("exitButton", "ExitButton", [1, 1], (-110, -110), (120, 120), WHITE,
                     [{"type": "Button", "onClick": [
                         {"target": "#flow/LevelComplete", "op": "UnlockNextLevel", "arg": 0},  # opens the annex
                         {"target": "#exitButton/FP_Button2", "op": "ChangeScene"}]},
                      {"type": "FP_Button2", "sceneName": "Exit"}],
                     sprite="textures/ui/door.png")
    objs.append(canvas("levelCanvas", "LevelButtons", [lamp, exit_button], order=1))
    # Something breathes behind the duct: heard in the hall, never seen.
    objs.append({"name": "Breathing", "transform": {"position": [3.5, 1.6, 30]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 1.2,
         "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 14, "playOnAwake": True}]})
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.5, "playOnAwake": True}]})
    # Pause button and window, and the unlock store (tools/levelgen/menugen.py writes the prefab).
    objs.append({"prefab": "prefabs/level_flow.json", "id": "flow"})
    return {"settings": {"ambient": [0.06, 0.065, 0.085], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.08,
                         "skybox": [0.02, 0.025, 0.032]},
            "objects": objs}


def exit_room():
    objs = room("Cell", -3, 3, -3, 3, 0, 3, "tile", "Concrete")
    objs.append(light("CellRed", (0, 2.7, 0), (1.0, 0.18, 0.12), 2.2, 7))
    objs.append(block("Bench", (0, 0.25, 2.2), (2.5, 0.5, 0.8), "wood"))
    objs.append({"prefab": "prefabs/player.json", "transform": {"position": [0, 0, -1.5]}})
    back = ui("backButton", "BackButton", [1, 1], (-110, -110), (120, 120), WHITE,
              [{"type": "Button", "onClick": [{"target": "#backButton/FP_Button2", "op": "ChangeScene"}]},
               {"type": "FP_Button2", "sceneName": "Level"}],
              sprite="textures/ui/door.png")
    objs.append(canvas("exitCanvas", "ExitButtons", [back], order=1))
    objs.append({"prefab": "prefabs/level_flow.json"})
    return {"settings": {"ambient": [0.05, 0.04, 0.05], "fogColor": [0.03, 0.015, 0.015], "fogDensity": 0.1,
                         "skybox": [0.03, 0.015, 0.015]},
            "objects": objs}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    write("prefabs/player.json", player_rig())
    write("scenes/level.json", level())
    write("scenes/exit.json", exit_room())
