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
                                      "castShadows": "None"}]}]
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
         "components": [{"type": "RectTransform", "lowerAnchor": anchor, "upperAnchor": anchor, "pivot": [0.5, 0.5],
                         "anchoredPosition": list(pos), "extraSize": list(size)}, image] + list(extra_components)}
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
                           {"type": "Canvas", "drawOrder": order, "referenceSize": [1920, 1080],
                            "matchHeight": 0.5, "fitSafeArea": True}],
            "children": children}


def player_rig():
    """The player body with head and camera, and the touch canvas its FP_Input reads."""
    stick = ui("stick", "Stick", [0, 0], (260, 260), (260, 260), (1, 1, 1, 1),
               [{"type": "CanvasGroup"},
                {"type": "FP_Joystick", "stick": "#knob", "dragRadius": 100}],
               children=[ui("knob", "Knob", [0.5, 0.5], (0, 0), (120, 120), WHITE, sprite="textures/ui/knob.png")],
               sprite="textures/ui/stick_ring.png")
    stick["children"][0]["components"][1]["takesPointers"] = False
    look = {"id": "look", "name": "LookPad", "layer": "UI",
            "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "extraSize": [0, 0]},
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
    crosshair["components"][1]["takesPointers"] = False
    touch = canvas("touchCanvas", "TouchControls", [look, stick] + buttons + turns + [crosshair])

    body = {
        "id": "body", "name": "Player", "tag": "Player", "layer": "Player",
        "transform": {"position": [0, 0.98, 0]},
        "components": [
            {"type": "CapsuleMover", "height": 1.8, "radius": 0.4, "slopeLimit": 45, "stepHeight": 0.3},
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
                "components": [{"type": "Camera", "fieldOfView": 65, "minHorizontalFieldOfView": 75, "nearPlane": 0.05, "farPlane": 60},
                               {"type": "AudioListener"},
                               # The grain and vignette that make the dark feel close.
                               {"type": "PostProcessing"},
                               {"type": "Light", "lightType": "Spot", "color": [0.9, 0.92, 1.0, 1],
                                "intensity": 1.2, "range": 12, "spotAngle": 50}]}]}],
    }
    return {"name": "PlayerRig", "children": [body, touch] + add_device(body, touch)}


# ---- the Tethrix device on the rig ---------------------------------------------------------------

def part(name, pos, scale, material, primitive="Cube", euler=None, id=None):
    """A piece of a model: a mesh without a collider."""
    t = {"position": list(pos), "scale": list(scale)}
    if euler:
        t["euler"] = list(euler)
    o = {"name": name, "transform": t,
         "components": [{"type": "MeshFilter", "primitive": primitive},
                        {"type": "MeshRenderer", "materials": ["materials/%s.mat.json" % material],
                         "castShadows": "None"}]}
    if id:
        o["id"] = id
    return o


def hand_model(prefix, model, palm_id=None):
    """The device's hand, pointing along +z, drawn by its model; the hand's cuff sits where the
    old box claw's wrist was. Nothing here collides, so only what is drawn depends on it."""
    o = {"name": prefix + "Palm", "transform": {"position": [0, 0, 0.01], "scale": [0.8, 0.8, 0.8]},
         "components": [{"type": "ModelRenderer", "model": "models/%s.glb" % model, "castShadows": "None"}]}
    if palm_id:
        o["id"] = palm_id
    return [o]


# Rest poses in front of the eyes, turned in so both rays meet the crosshair 5 units ahead.
REST_LEFT = ((-0.22, -0.22, 0.55), (-2.3, 2.3, 0))
REST_RIGHT = ((0.22, -0.22, 0.55), (-2.3, -2.3, 0))


def cable(id, name, color):
    return {"id": id, "name": name,
            "components": [{"type": "LineStrip", "enabled": False, "widthAtStart": 0.018, "widthAtEnd": 0.03,
                            "colorAtStart": list(color), "colorAtEnd": [0.12, 0.12, 0.13, 1], "positions": [[0, 0, 0], [0, 0, 0]]}]}


def device_buttons():
    return [touch_button("leftHandButton", "LeftHandButton", (-360, 600), (150, 150), "hand_left"),
            touch_button("rightHandButton", "RightHandButton", (-160, 640), (150, 150), "hand_right"),
            touch_button("switchHandButton", "SwitchHandButton", (-520, 470), (120, 120), "hand_switch")]


def add_device(body, touch):
    """Puts the device on the player rig: the backpack with its Tethrixkit on the body, the hands,
    rest poses and cable ends under the camera, the touch buttons on the canvas. Returns the
    rig-level objects (the cables and the body the device pushes)."""
    camera = body["children"][0]["children"][0]
    hold = lambda id, name, pose: {"id": id, "name": name,
                                   "transform": {"position": list(pose[0]), "euler": list(pose[1])}}
    green = hold("greenHand", "GreenHand", REST_RIGHT)
    green["children"] = [{"id": "greenModel", "name": "GreenModel",
                          "children": hand_model("Green", "hand_green", palm_id="greenPalm")}] + [
        dict(part("PowerGlow", (0, 0.03, 0.02), (0.05, 0.05, 0.05), "hand_green_glow", "Sphere"),
             id="greenEffect", active=False),
        {"id": "greenLight", "name": "PowerLight", "active": False, "transform": {"position": [0, 0.05, 0.1]},
         "components": [{"type": "Light", "lightType": "Point", "color": [0.3, 1.0, 0.45, 1], "intensity": 1.8,
                         "range": 4}]},
        {"id": "rightSeat", "name": "RightBatterySeat", "transform": {"position": [0, 0, 0.2]}}]
    purple = hold("purpleHand", "PurpleHand", REST_RIGHT)
    purple["children"] = [{"id": "purpleModel", "name": "PurpleModel", "children": hand_model("Purple", "hand_purple")}]
    left = hold("leftHand", "LeftHand", REST_LEFT)
    left["children"] = hand_model("Left", "hand_left") + [
        {"id": "leftSeat", "name": "LeftBatterySeat", "transform": {"position": [0, 0, 0.2]}}]
    ammo = {"id": "ammoText", "name": "FlareCount", "transform": {"position": [0.34, -0.1, 0.62]},
            "components": [{"type": "TextMesh", "text": "5", "unitsPerLine": 0.045, "fontSize": 10,
                            "anchor": "Center", "color": [1.0, 0.55, 0.3, 0.9]}]}
    reloading = dict(part("Reloading", (0.34, -0.05, 0.62), (0.018, 0.018, 0.018), "signal_red", "Sphere"),
                     id="reloading", active=False)
    camera.setdefault("children", []).extend([
        hold("restLeft", "RestLeft", REST_LEFT), hold("restRight", "RestRight", REST_RIGHT),
        {"id": "leftHandParent", "name": "LeftHandParent", "children": [left]},
        {"id": "greenHandParent", "name": "GreenHandParent", "children": [green]},
        {"id": "purpleHandParent", "name": "PurpleHandParent", "children": [purple]},
        {"id": "leftCableHolder", "name": "LeftCableEnd", "transform": {"position": [-0.24, -0.42, 0.12]}},
        {"id": "rightCableHolder", "name": "RightCableEnd", "transform": {"position": [0.24, -0.42, 0.12]}},
        ammo, reloading,
        {"id": "flareModel", "name": "FlareLauncher", "active": False,
         "transform": {"position": list(REST_RIGHT[0]), "euler": list(REST_RIGHT[1])},
         "children": [part("Tube", (0, 0, 0.02), (0.07, 0.09, 0.07), "device_metal", "Cylinder", euler=(90, 0, 0)),
                      part("Muzzle", (0, 0, 0.11), (0.05, 0.02, 0.05), "signal_red", "Cylinder", euler=(90, 0, 0)),
                      part("Grip", (0, -0.05, -0.03), (0.04, 0.08, 0.05), "device_metal")]}])
    empty = {"id": "emptyHand", "name": "FlareHand",
             "children": [{"id": "barrel", "name": "Barrel", "transform": {"position": [0, 0, 0.15]}}]}
    kit = {"type": "Tethrixkit", "audioPlayer": "#tethrix/AudioSource",
           "handgrab": "audio/device_grab.wav", "handretract": "audio/device_retract.wav",
           "leftHand": "#leftHand", "rightHand": "#greenHand", "ogposleft": "#restLeft", "ogposright": "#restRight",
           "leftHandPlaceholder": "#restLeft", "rightHandPlaceholder": "#restRight",
           "leftRetractParent": "#leftHandParent", "rightRetractParent": "#greenHandParent",
           "leftCableRenderer": "#leftCable", "rightCableRenderer": "#greenCable",
           "leftCableHolder": "#leftCableHolder", "rightCableHolder": "#rightCableHolder",
           "rigidbodyObject": "#deviceBody",
           "grabbableLayer": ["Grabbable"], "purplehandscanner": ["PurpleHandScanner"], "battery": ["Battery"],
           "handle": ["Handle"], "greenSupply": ["GreenPowerSupply"], "greenReceiver": ["GreenPowerReciever"],
           "upwardForce": 5,
           "GreenHand": "#greenHand", "PurpleHand": "#purpleHand", "EMPTY": "#emptyHand",
           "GreenHandParent": "#greenHandParent", "PurpleHandParent": "#purpleHandParent",
           "GreenLineRenderer": "#greenCable", "PurpleLineRenderer": "#purpleCable", "EMPTYrenderer": "#emptyCable",
           "Greenpowereffect": "#greenEffect", "GreenPowerLight": "#greenLight", "greenhandmeshrenderer": "#greenPalm",
           "GreenGlow": "materials/hand_green_glow.mat.json", "normalgreen": "materials/hand_green.mat.json",
           "grabElectricity": "audio/power_take.wav", "electricbuzz": "audio/electric_buzz.wav",
           "FlareProjectile": "prefabs/flare.json", "Barrel": "#barrel", "flaresound": "audio/flare_shot.wav",
           "reloading": "#reloading", "textMesh": "#ammoText",
           "RightBatteryLocation": "#rightSeat", "LeftBatteryLocation": "#leftSeat",
           "leftHandButton": "#leftHandButton", "rightHandButton": "#rightHandButton",
           "switchHandButton": "#switchHandButton"}
    backpack = {"id": "tethrix", "name": "Tethrix", "transform": {"position": [0, 0.35, -0.28]},
                "components": [{"type": "AudioSource", "playOnStart": False}, kit,
                               {"type": "HandKindModels", "device": "#tethrix/Tethrixkit", "greenModel": "#greenModel",
                                "purpleModel": "#purpleModel", "flareModel": "#flareModel"}],
                "children": [part("Pack", (0, 0, 0), (0.42, 0.5, 0.22), "device_metal"),
                             part("Reel", (0, 0.12, 0.14), (0.12, 0.06, 0.12), "device_metal", "Cylinder",
                                  euler=(90, 0, 0)),
                             empty]}
    body.setdefault("children", []).append(backpack)
    body["components"].append({"type": "DeviceCarrier", "body": "#deviceBody", "mover": "#body",
                               "motor": "#body/FP_Controller"})
    touch["children"].extend(device_buttons())
    # Light, so the scanner's impulse throws the player a few units up.
    device_body = {"id": "deviceBody", "name": "DeviceBody",
                   "components": [{"type": "RigidBody", "mass": 0.4, "affectedByGravity": False, "constraints": 56}]}
    return [device_body, cable("leftCable", "LeftCable", (0.6, 0.55, 0.45, 1)),
            cable("greenCable", "GreenCable", (0.3, 0.8, 0.4, 1)),
            cable("purpleCable", "PurpleCable", (0.6, 0.35, 0.8, 1)),
            cable("emptyCable", "FlareCable", (0.9, 0.45, 0.3, 1))]


# What the player is told to do, in the order the level asks it.
LINES = {
    "start": "The power is out. Find a way north, past the stair.",
    "hall": "Water on the floor. The low duct in the far right corner leads on.",
    "exit": "A green light. The door under it is the way out.",
}


def objective_line(text):
    """The line of what to do now, at the top of the screen, on the level's canvas."""
    return {"id": "objective", "name": "ObjectiveLine", "layer": "UI",
            # Across the top, below the pause button, clear of the lamp switch at either side and
            # tall enough for a long line wrapped in two on a phone held upright.
            "components": [{"type": "RectTransform", "lowerAnchor": [0, 1], "upperAnchor": [1, 1],
                            "pivot": [0.5, 1], "anchoredPosition": [0, -160], "extraSize": [-440, 170]},
                           {"type": "Text", "text": text, "fontSize": 34, "alignment": "Top",
                            "color": [0.92, 0.88, 0.8, 0.92], "takesPointers": False},
                           {"type": "ObjectiveLine", "line": text}]}


def checkpoint(name, pos, size, feet, yaw, line):
    """A checkpoint volume across the way, its spawn point (the player's feet there), and the
    objective line it puts up when reached or when the level starts there."""
    spawn = (feet[0], feet[1] + 0.98, feet[2])  # the body's centre, as the rig places it
    set_line = [{"target": "#objective/ObjectiveLine", "op": "Show", "arg": LINES[line]}]
    o = volume(name, pos, size, [{"type": "Checkpoint", "spawnPoint": "#%sSpawn" % name,
                                  "objectiveLine": "#objective/ObjectiveLine", "objective": LINES[line],
                                  "onReached": set_line}])
    o["children"] = [{"id": name + "Spawn", "name": name + "Spawn",
                      "transform": {"position": [spawn[0] - pos[0], spawn[1] - pos[1], spawn[2] - pos[2]],
                                    "euler": [0, yaw, 0]}}]
    return o


def hall_figure(feet):
    """A tall thin shape with long arms and two pale eyes, under its own red light; shown for a
    moment by the hall's sighting volume."""
    x, y, z = feet
    body = [part("FigureTorso", (0, 1.25, 0), (0.42, 1.2, 0.26), "skulk_skin"),
            part("FigureLegs", (0, 0.35, 0), (0.32, 0.7, 0.2), "skulk_skin"),
            part("FigureHead", (0, 2.05, 0.02), (0.3, 0.36, 0.3), "skulk_skin", "Sphere"),
            part("FigureArmL", (-0.29, 0.95, 0.02), (0.08, 1.35, 0.08), "skulk_skin", euler=(0, 0, 4)),
            part("FigureArmR", (0.29, 0.95, 0.02), (0.08, 1.35, 0.08), "skulk_skin", euler=(0, 0, -4)),
            part("FigureEyeL", (-0.07, 2.1, -0.14), (0.05, 0.035, 0.02), "skulk_eye", "Sphere"),
            part("FigureEyeR", (0.07, 2.1, -0.14), (0.05, 0.035, 0.02), "skulk_eye", "Sphere"),
            light("FigureRed", (0.4, 2.6, -0.8), (1.0, 0.12, 0.08), 1.8, 4.5)]
    return {"id": "hallFigure", "name": "HallFigure", "transform": {"position": [x, y, z], "euler": [0, 0, 0]},
            "children": body}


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
                                  "atEnd": "Repeat"})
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
    # The light switch, on a canvas of its own with the line of what to do now.
    lamp = ui("lampButton", "LampButton", [0, 1], (110, -110), (120, 120), WHITE,
              [{"type": "CanvasGroup"}, {"type": "EventTrigger"}, {"type": "FP_AND", "activeObject": "#lampB"}],
              sprite="textures/ui/bulb.png")
    objs.append(canvas("levelCanvas", "LevelButtons", [lamp, objective_line(LINES["start"])], order=1))
    # The way out is the green door at the far wall of the exit room: walking into its frame
    # opens the ducts and goes on to them.
    objs.append(block("ExitDoor", (3.5, 2.05, 36.88), (1.3, 2.1, 0.08), "wood", collider=False))
    objs.append(block("ExitDoorHandle", (4.0, 2.0, 36.82), (0.08, 0.08, 0.08), "rust", collider=False))
    objs.append(volume("ExitDoorway", (3.5, 2.0, 36.1), (2.4, 2.0, 1.6), [
        {"type": "TriggerEvents", "once": True, "onEnter": [
            # Level 0 of the campaign opens level 1, the ducts, and goes on to it.
            {"target": "#flow/LevelComplete", "op": "UnlockNextLevel", "arg": 0},
            {"target": "#restart/LevelRestart", "op": "ForgetCheckpoint"},
            {"target": "#exitDoorway/FP_Button2", "op": "ChangeScene"}]},
        {"type": "FP_Button2", "sceneName": "duct"}], id="exitDoorway"))
    # Two scares, heard before they are seen. Up the stair, a door slams somewhere in the
    # water hall ahead; halfway across the hall, something stands in its far corner under a red
    # light, a sting with it, and two seconds later it is gone.
    objs.append({"id": "hallSlam", "name": "HallSlam", "transform": {"position": [-4.2, 2.5, 24.2]},
                 "components": [{"type": "AudioSource", "clip": "audio/door_close.wav", "playOnStart": False,
                                 "spatialBlend": 1, "volume": 1.4, "minDistance": 3, "maxDistance": 30}]})
    objs.append(volume("StairSound", (0, 1.5, 10.5), (3, 3, 1), [
        {"type": "TriggerEvents", "once": True, "onEnter": [{"target": "#hallSlam/AudioSource", "op": "Play"}]}]))
    objs.append(hall_figure((-1.8, 1.0, 24.3)))
    objs.append(volume("HallSighting", (0, 2.0, 18.0), (10, 2, 1), [
        {"type": "AudioSource", "clip": "audio/scare_stinger.wav", "playOnStart": False, "spatialBlend": 0,
         "volume": 0.9},
        {"type": "Casset1", "videoPlayer": "#hallFigure", "timeToStop": 2},
        {"type": "TriggerEvents", "once": True, "onEnter": [{"target": "#hallSighting/AudioSource", "op": "Play"}]}],
        id="hallSighting"))
    # Where the level starts again, and the line that changes as the player gets on.
    objs.append({"id": "restart", "name": "LevelRestart", "components": [{"type": "LevelRestart"}]})
    objs.append(checkpoint("HallCheckpoint", (0, 2.0, 14.0), (3, 2, 1.6), (0, 1.0, 14.0), 0, "hall"))
    objs.append(checkpoint("ExitRoomCheckpoint", (3.5, 2.0, 31.9), (2.4, 2, 1.4), (3.5, 1.0, 32.2), 0, "exit"))
    # Something breathes behind the duct: heard in the hall, never seen.
    objs.append({"name": "Breathing", "transform": {"position": [3.5, 1.6, 30]}, "components": [
        {"type": "AudioSource", "clip": "audio/creature_breath.wav", "loop": True, "volume": 1.2,
         "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 14, "playOnStart": True}]})
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.5, "playOnStart": True}]})
    # Pause button and window, and the unlock store (tools/levelgen/menugen.py writes the prefab).
    objs.append({"prefab": "prefabs/level_flow.json", "id": "flow"})
    return {"settings": {"ambient": [0.06, 0.065, 0.085], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.08,
                         "sky": [0.02, 0.025, 0.032]},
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
                         "sky": [0.03, 0.015, 0.015]},
            "objects": objs}


# ---- the device course ------------------------------------------------------------------------------

def course_prop(name, pos, size, material, layer, extra=(), euler=None, id=None, children=()):
    """A solid prop on one of the device's layers (a collider of its own size, so hands that
    hold on to it are not stretched by a scale)."""
    t = {"position": list(pos)}
    if euler:
        t["euler"] = list(euler)
    o = {"name": name, "layer": layer, "transform": t,
         "components": [{"type": "BoxCollider", "size": list(size)}] + list(extra),
         "children": [part(name + "Mesh", (0, 0, 0), size, material)] + list(children)}
    if id:
        o["id"] = id
    return o


def device_course():
    """One hall with every action of the device, and a dark corridor behind a powered gate.
    The player starts at the south, facing north (+z): crates ahead, the power supply on the
    west wall, the batteries on a table and their sockets on the east wall, the handle above the
    west ledge, the hand scanner under the east ledge, the receiver beside the gate."""
    objs = room("Hall", -4, 4, -4, 10, 0, 4.5, "concrete", "Concrete", openings=[("n", 0, 3, 3)])
    objs.append(bulb("HallBulbSouth", (0, 4.1, -1), intensity=2.2, rng=9))
    objs.append(bulb("HallBulbNorth", (0, 4.1, 6), color=(1.0, 0.7, 0.42), intensity=1.8, rng=8))
    # Loose crates to pull.
    for i, (x, z, yaw) in enumerate(((-1.8, 2.5, 0), (-2.9, 3.6, 14), (1.9, 2.2, -9))):
        objs.append(course_prop("Crate%d" % (i + 1), (x, 0.45, z), (0.9, 0.9, 0.9), "wood", "Grabbable",
                                [{"type": "RigidBody", "mass": 2}], euler=(0, yaw, 0)))
    # The power supply on the west wall, and its green glow.
    objs.append(course_prop("PowerSupply", (-3.85, 1.5, -1), (0.3, 0.9, 0.7), "supply", "GreenPowerSupply"))
    objs.append(light("SupplyGlow", (-3.3, 1.6, -1), (0.3, 1.0, 0.45), 1.2, 3))
    # The west ledge and the handle above it, on a bracket from the wall.
    objs.append(block("WestLedge", (-3, 0.9, 8), (2, 1.8, 4), "concrete", "Concrete"))
    objs.append(block("HandleBracket", (-3.75, 3.25, 7.5), (0.5, 0.12, 0.12), "rust", "Metal", collider=False))
    objs.append(course_prop("Handle", (-3.3, 3.25, 7.5), (0.5, 0.5, 0.5), "handle", "Handle",
                            children=[]))
    objs[-1]["children"] = [part("HandleBar", (0, 0, 0), (0.12, 0.12, 0.6), "handle")]
    objs.append(light("LedgeLamp", (-3, 3.6, 9), (1.0, 0.7, 0.42), 1.2, 4))
    # The east ledge and the hand scanner on its face.
    objs.append(block("EastLedge", (3, 1.2, 6), (2, 2.4, 4), "concrete", "Concrete"))
    objs.append(course_prop("HandScanner", (3, 1.3, 3.92), (0.8, 0.8, 0.16), "scanner", "PurpleHandScanner"))
    objs.append(light("ScannerGlow", (3, 1.4, 3.4), (0.6, 0.2, 1.0), 1.4, 3))
    # Batteries on a table, their sockets on the east wall, each with a lamp that lights.
    objs.append(block("Table", (3.2, 0.4, -2.6), (1.2, 0.8, 0.7), "wood"))
    for i, x in enumerate((2.9, 3.5)):
        objs.append({"prefab": "prefabs/battery.json", "name": "Battery%d" % (i + 1),
                     "transform": {"position": [x, 0.88, -2.6], "euler": [0, 90, 0]}})
    for i, z in enumerate((0.0, 1.4)):
        sid = "socket%d" % i
        objs.append({"id": sid, "name": "BatterySocket%d" % (i + 1), "transform": {"position": [3.6, 1.5, z]},
                     "components": [{"type": "BoxCollider", "size": [0.8, 0.8, 0.8], "trigger": True},
                                    {"type": "AudioSource", "playOnStart": False, "spatialBlend": 1},
                                    {"type": "BatterySocket", "batteryLayer": ["Battery"], "seat": "#%sSeat" % sid,
                                     "lamp": "#%sLamp" % sid, "audioSource": "#%s/AudioSource" % sid,
                                     "clunk": "audio/socket_clunk.wav"}],
                     "children": [part("Frame", (0.3, 0, 0), (0.12, 0.6, 0.6), "rust"),
                                  {"id": sid + "Seat", "name": "Seat", "transform": {"position": [0.1, 0, 0]}},
                                  dict(light("Lamp", (0.2, 0.5, 0), (0.3, 1.0, 0.45), 1.5, 3), id=sid + "Lamp",
                                       active=False)]})
        objs[-1]["children"][2]["children"] = [part("LampGlass", (0, 0, 0), (0.1, 0.1, 0.1), "supply", "Sphere")]
    # The gate to the corridor and its receiver.
    objs.append({"id": "gate", "name": "Gate", "static": False, "transform": {"position": [0, 1.5, 10.05]},
                 "components": [{"type": "BoxCollider", "size": [3, 3, 0.25]}],
                 "children": [part("GateMesh", (0, 0, 0), (3, 3, 0.25), "rust")]})
    objs.append(course_prop("PowerReceiver", (2.4, 1.5, 9.85), (0.7, 0.7, 0.3), "receiver", "GreenPowerReciever",
                            [{"type": "AudioSource", "playOnStart": False, "spatialBlend": 1},
                             {"type": "ReceiverGate", "gate": "#gate", "audioSource": "#receiver/AudioSource",
                              "openSound": "audio/door_open.wav", "lamp": "#gateLamp"}], id="receiver"))
    objs.append(dict(light("GateLamp", (0, 3.3, 9.6), (0.3, 1.0, 0.45), 1.6, 5), id="gateLamp", active=False))
    objs.append(light("GateRed", (-2.2, 3.2, 9.6), (1.0, 0.12, 0.08), 0.9, 3))
    # The dark corridor with its flare targets.
    objs += [block("CorrFloor", (0, -0.1, 17.2), (3, 0.2, 14), "concrete", "Concrete"),
             block("CorrCeil", (0, 3.1, 17.2), (3, 0.2, 14), "concrete"),
             block("CorrWallW", (-1.6, 1.5, 17.2), (0.2, 3, 14), "concrete"),
             block("CorrWallE", (1.6, 1.5, 17.2), (0.2, 3, 14), "concrete"),
             block("CorrEnd", (0, 1.5, 24.3), (3, 3, 0.2), "concrete")]
    for i, (x, z, yaw) in enumerate(((-1.45, 15, 90), (1.45, 18.5, -90), (0, 24.15, 0))):
        objs.append(block("FlareTarget%d" % (i + 1), (x, 1.5, z), (0.9, 0.9, 0.06), "target", euler=(0, yaw, 0)))
        objs.append(block("FlareBull%d" % (i + 1), (x, 1.5, z), (0.3, 0.3, 0.08), "signal_red", euler=(0, yaw, 0),
                          collider=False))
    objs.append({"prefab": "prefabs/player.json", "id": "rig", "transform": {"position": [0, 0, -2.5]}})
    objs.append({"name": "Ambience", "components": [
        {"type": "AudioSource", "clip": "audio/ambient_drone.wav", "loop": True, "volume": 0.45, "playOnStart": True}]})
    return {"settings": {"ambient": [0.05, 0.055, 0.075], "fogColor": [0.02, 0.025, 0.032], "fogDensity": 0.07,
                         "sky": [0.02, 0.025, 0.032]},
            "objects": objs}


def volume(name, pos, size, components, id=None):
    """A trigger box with the given components."""
    o = {"name": name, "transform": {"position": list(pos)},
         "components": [{"type": "BoxCollider", "size": list(size), "trigger": True}] + components}
    if id:
        o["id"] = id
    return o


def pit_platform(near, far, width, x=0, floor=0, fall_y=-5, extra_components=()):
    """A platform that rides over a pit from its near edge (z `near`) to its far one, with a
    lamp on its deck, and the volume under it that sends a fallen player back to the near edge."""
    mid = (near + far) / 2
    return [
        {"id": "platformEnd", "name": "PlatformEnd", "transform": {"position": [x, floor, far - 1.5]}},
        {"id": "platform", "name": "Platform", "transform": {"position": [x, floor, mid]},
         "components": [{"type": "BoxCollider", "size": [2.8, 0.2, 2.8], "center": [0, -0.1, 0]},
                        {"type": "BoxCollider", "size": [2.6, 1.6, 2.6], "center": [0, 0.9, 0], "trigger": True},
                        {"type": "PlataformaMovil", "puntoDeControl": "#platformEnd", "velocidad": 1.5,
                         "tiempoEnZona": 2.5, "tiempoEsperaEnDestino": 2}] + list(extra_components),
         "children": [{"name": "PlatformDeck", "transform": {"position": [0, -0.1, 0], "scale": [2.8, 0.2, 2.8]},
                       "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                      {"type": "MeshRenderer", "materials": ["materials/rust.mat.json"]}]},
                      {"name": "PlatformLamp", "transform": {"position": [0, 0.2, 0]},
                       "components": [{"type": "Light", "color": [1, 0.3, 0.2, 1], "intensity": 0.8, "range": 3}]}]},
        {"id": "pitReturn", "name": "PitReturn", "transform": {"position": [x, floor + 0.1, near - 1.5]}},
        volume("PitFall", (x, fall_y, mid), (width, 1.5, far - near),
               [{"type": "Chipichipi", "teleportDestination": "#pitReturn"}]),
    ]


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
    write("scenes/device_course.json", device_course())
