#!/usr/bin/env python3
"""Writes content/scenes/controllers.json ("Controllers"): a lit test room with a floor, a few
boxes and a ramp, and the eight alternative controllers side by side. Keys 1 to 8 or the row of
buttons at the top switch between them; only the chosen one's body, camera and on-screen controls
are on, and the line above the buttons names it and how to drive it.

Rerun `python3 tools/levelgen/controllersgen.py` after changing it; the JSON it writes is committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelgen import block, bulb, light, room, ui, canvas, write  # noqa: E402

START = (0, 0, -2)  # every controller starts here, facing +z
WHITE = (1, 1, 1, 1)
STEPS = ["audio/step_concrete_%d.wav" % i for i in range(1, 5)]


def at(dy=0.0):
    return [START[0], START[1] + dy, START[2]]


def camera(id, name, pos, euler=(0, 0, 0), extra=()):
    return {"id": id, "name": name, "tag": "MainCamera", "transform": {"position": list(pos), "euler": list(euler)},
            "components": [{"type": "Camera", "fieldOfView": 65, "nearPlane": 0.05, "farPlane": 60},
                           {"type": "AudioListener"}] + list(extra)}


def body_mesh(material, scale=(0.8, 1.8, 0.8), primitive="Capsule"):
    """What the third-person views see of their body."""
    return {"name": "Body", "transform": {"scale": list(scale)},
            "components": [{"type": "MeshFilter", "primitive": primitive},
                           {"type": "MeshRenderer", "materials": ["materials/%s.mat.json" % material]}]}


def rig(id, name, pos, components, children):
    return {"id": id, "name": name, "tag": "Player", "layer": "Player", "active": False,
            "transform": {"position": list(pos)}, "components": components, "children": children}


def text(id, name, anchor, pos, size, words, font_size, align="Center", color=WHITE):
    return {"id": id, "name": name, "layer": "UI",
            "components": [{"type": "RectTransform", "lowerAnchor": anchor, "upperAnchor": anchor, "pivot": [0.5, 0.5],
                            "anchoredPosition": list(pos), "extraSize": list(size)},
                           {"type": "Text", "text": words, "fontSize": font_size, "alignment": align,
                            "color": list(color), "takesPointers": False}]}


def ui_stick(id, name):
    """The UI stick, bottom left, with its knob."""
    knob = ui(id + "Knob", "Knob", [0.5, 0.5], (0, 0), (110, 110), WHITE, sprite="textures/ui/knob.png")
    knob["components"][1]["takesPointers"] = False
    return ui(id, name, [0, 0], (260, 260), (260, 260), WHITE,
              [{"type": "Joystick", "handle": "#%sKnob/RectTransform" % id, "deadZone": 0.1}],
              children=[knob], sprite="textures/ui/stick_ring.png")


def group(id, name, children):
    """A full-screen holder for one controller's on-screen controls."""
    return {"id": id, "name": name, "layer": "UI", "active": False,
            "components": [{"type": "RectTransform", "lowerAnchor": [0, 0], "upperAnchor": [1, 1], "extraSize": [0, 0]}],
            "children": children}


CONTROLLERS = [
    # (id, component, hint, lockCursor)
    ("firstPerson", "FirstPersonController", "W A S D walk, the mouse looks", True),
    ("stickWalker", "PlayerController", "the stick walks (past half way), Left Shift runs, the button jumps", False),
    ("touchSet", "MyPlayer", "the stick (or W A S D) walks, drag on the right half turns", False),
    ("touchLook", "TouchLook", "hold the stick to walk, drag on the right half looks", False),
    ("worldSlider", "PlayerMotor", "W A S D slide along the room's axes, no gravity", False),
    ("sideRoller", "PlayerControl", "A and D roll sideways", False),
    ("easedWalker", "SimpleCharacterMotor", "W A S D walk (eased), Left Shift runs, the mouse looks", True),
    ("orbit", "MouseLook", "the mouse orbits the camera around the figure", False),
]


def rigs():
    out = []
    out.append(rig("firstPerson", "FirstPerson", at(1.1),
                   [{"type": "CapsuleCollider", "radius": 0.4, "height": 2},
                    {"type": "RigidBody", "mass": 70, "constraints": 56},
                    {"type": "FirstPersonController", "movementSpeed": 4, "footstepSounds": STEPS,
                     "footstepVolume": 0.3}],
                   [camera("fpCam", "Head", (0, 0.6, 0))]))
    out.append(rig("stickWalker", "StickWalker", at(1.0),
                   [{"type": "CapsuleCollider", "radius": 0.4, "height": 2},
                    {"type": "RigidBody", "mass": 1, "constraints": 56},
                    {"type": "PlayerController", "joystick": "#stickA/Joystick", "speed": 3, "runSpeed": 6,
                     "ground": True}],
                   [camera("swCam", "Head", (0, 0.6, 0))]))
    out.append(rig("touchSet", "TouchSet", at(1.0),
                   [{"type": "MyPlayer", "speed": 3, "joystick": "#myStick/MyJoystick"}],
                   [camera("tsCam", "Head", (0, 0.6, 0))]))
    out.append(rig("touchLook", "TouchWalker", at(1.0),
                   [{"type": "CapsuleMover", "height": 1.8, "radius": 0.4, "slopeLimit": 45, "stepHeight": 0.3},
                    {"type": "TouchLook", "joy": "#stickB/Joystick", "Velocidad": 4, "sensibility": 20}],
                   [camera("tlCam", "Head", (0, 0.6, 0))]))
    # The two world-axis motors are seen from behind and above, so their slide reads on screen.
    out.append(rig("worldSlider", "WorldSlider", at(1.0),
                   [{"type": "CapsuleMover", "height": 1.8, "radius": 0.4},
                    {"type": "PlayerMotor", "speed": 4}],
                   [body_mesh("hand_purple"), camera("wsCam", "Camera", (0, 3.2, -4), (30, 0, 0))]))
    out.append(rig("sideRoller", "SideRoller", at(1.0),
                   [{"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
                    {"type": "RigidBody", "mass": 10, "constraints": 56},
                    {"type": "PlayerControl", "speed": 4}],
                   [body_mesh("left_hand"), camera("srCam", "Camera", (0, 1.2, -5.5), (8, 0, 0))]))
    out.append(rig("easedWalker", "EasedWalker", at(1.0),
                   [{"type": "CapsuleMover", "height": 1.8, "radius": 0.4, "slopeLimit": 45, "stepHeight": 0.3},
                    {"type": "SimpleCharacterMotor", "cameraPivot": "#ewPivot", "movementAcceleration": 4,
                     "lookSpeed": 90}],
                   [{"id": "ewPivot", "name": "Pivot", "transform": {"position": [0, 0.6, 0]},
                     "children": [camera("ewCam", "Camera", (0, 0, 0))]}]))
    # The orbiting camera starts behind the figure; MouseLook hangs it under the figure.
    out.append(rig("orbit", "Orbit", at(0),
                   [],
                   [{"id": "figure", "name": "Figure", "transform": {"position": [0, 1, 0]},
                     "components": [{"type": "MeshFilter", "primitive": "Capsule"},
                                    {"type": "MeshRenderer", "materials": ["materials/gold.mat.json"]},
                                    {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
                    camera("orbitCam", "OrbitCamera", (0, 2.2, -4), (15, 0, 0),
                           [{"type": "MouseLook", "target": "#figure", "rotateSpeed": 5}])]))
    return out


def controls():
    """The touch canvas: every controller's own controls, the row of buttons and the label."""
    pad = {"id": "touchPad", "name": "TouchPad", "layer": "UI",
           "components": [{"type": "RectTransform", "lowerAnchor": [0.5, 0], "upperAnchor": [1, 1], "extraSize": [0, 0]},
                          {"type": "Image", "color": [0, 0, 0, 0.01]},
                          {"type": "MyRotationTouchpad", "RotatableH": "#touchSet", "RotatableV": "#tsCam",
                           "RotationSpeed": 0.2},
                          {"type": "EventTrigger", "triggers": [
                              {"event": "Press",
                               "callback": [{"target": "#touchPad/MyRotationTouchpad", "op": "ActivateTouchpad"}]},
                              {"event": "Release",
                               "callback": [{"target": "#touchPad/MyRotationTouchpad", "op": "DeactivateTouchpad"}]}]}]}
    # The image stick reads from its right-bottom corner: pivot there, the knob its first child.
    my_knob = ui("myKnob", "Knob", [0.5, 0.5], (0, 0), (110, 110), WHITE, sprite="textures/ui/knob.png")
    my_knob["components"][1]["takesPointers"] = False
    my_knob["components"][0]["lowerAnchor"] = my_knob["components"][0]["upperAnchor"] = [0.5, 0.5]
    my_stick = ui("myStick", "Stick", [0, 0], (390, 130), (260, 260), WHITE, [{"type": "MyJoystick"}],
                  children=[my_knob], sprite="textures/ui/stick_ring.png")
    my_stick["components"][0]["pivot"] = [1, 0]
    jump = ui("jumpButton", "Jump", [1, 0], (-170, 170), (190, 190), WHITE,
              [{"type": "Button", "onClick": [{"target": "#stickWalker/PlayerController", "op": "Jump"}]}],
              sprite="textures/ui/jump.png")
    groups = {
        "stickWalker": group("stickWalkerUi", "StickWalkerControls", [ui_stick("stickA", "Stick"), jump]),
        "touchSet": group("touchSetUi", "TouchSetControls", [pad, my_stick]),
        "touchLook": group("touchLookUi", "TouchLookControls", [ui_stick("stickB", "Stick")]),
    }
    buttons = []
    width, gap = 215, 8
    left = -(len(CONTROLLERS) * (width + gap) - gap) / 2 + width / 2
    for i, (cid, comp, _, _) in enumerate(CONTROLLERS):
        b = ui("pick%d" % i, "Pick%d" % (i + 1), [0.5, 1], (left + i * (width + gap), -125), (width, 56),
               (1, 1, 1, 0.55), [{"type": "Button", "onClick": [{"target": "#switcher/ControllerSwitcher",
                                                                 "op": "Select", "arg": i}]}],
               children=[text("pick%dText" % i, "Label", [0.5, 0.5], (0, 0), (width - 6, 50),
                              "%d %s" % (i + 1, comp), 18, color=(0.05, 0.05, 0.06, 1))])
        buttons.append(b)
    label = text("label", "Active", [0.5, 1], (0, -55), (1800, 60), "", 32)
    return canvas("controlsCanvas", "ControllerControls", list(groups.values()) + buttons + [label]), groups


def switcher(groups):
    choices = []
    for i, (cid, comp, hint, lock) in enumerate(CONTROLLERS):
        objects = ["#" + cid] + (["#" + groups[cid]["id"]] if cid in groups else [])
        choices.append({"name": comp, "hint": hint, "objects": objects, "lockCursor": lock})
    return {"id": "switcher", "name": "ControllerSwitcher",
            "components": [{"type": "ControllerSwitcher", "controllers": choices, "label": "#label/Text",
                            "buttons": ["#pick%d/Image" % i for i in range(len(CONTROLLERS))]}]}


def test_room():
    objs = room("Room", -8, 8, -8, 8, 0, 4, "tile", "Concrete")
    objs = [o for o in objs if o["name"] != "RoomCeiling"]  # open above: the lamps light it from there
    objs += [
        block("BoxA", (3, 0.5, 1), (1, 1, 1), "wood"),
        block("BoxB", (-3.5, 0.75, 2.5), (1.5, 1.5, 1.5), "rust"),
        block("BoxC", (4.5, 0.4, -3), (0.8, 0.8, 0.8), "wood", euler=(0, 25, 0)),
        # A gentle ramp up to a platform by the far wall.
        block("Ramp", (-4, 0.5, 5.2), (2.5, 0.2, 4.2), "concrete", euler=(-14, 0, 0)),
        block("Platform", (-4, 0.5, 7.5), (2.5, 1, 1), "concrete"),
        bulb("LampA", (-3, 3.4, -3), rng=10),
        bulb("LampB", (3, 3.4, 3), rng=10),
        bulb("LampC", (-3, 3.4, 4), rng=10),
        light("Fill", (0, 6, 0), (0.8, 0.85, 1.0), 0.7, 30, kind="Directional", extra={"shadows": "Smooth"}),
    ]
    objs[-1]["transform"]["euler"] = [55, 30, 0]
    return objs


def controllers_scene():
    ui_canvas, groups = controls()
    objs = test_room() + rigs() + [ui_canvas, switcher(groups)]
    return {"settings": {"ambient": [0.32, 0.32, 0.35]}, "objects": objs}


if __name__ == "__main__":
    write("scenes/controllers.json", controllers_scene())
