#!/usr/bin/env python3
"""Writes the hands lab: a rope-hand player before a short gap, a wall to fire the hands at,
a hand receiver with a progress bar that opens a door, a door that scans the blue hand, a pillar
switch and a scare. Rerun `python3 tools/levelgen/handslab.py` after changing it."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelgen import block, bulb, ui, canvas, write  # noqa: E402


def hand(id, name, kind, x, material):
    return {"id": id, "name": name, "layer": "Player",
            "transform": {"position": [x, -0.25, 0.45], "scale": [0.16, 0.06, 0.22]},
            "components": [{"type": "MeshFilter", "primitive": "Cube"},
                           {"type": "MeshRenderer", "materials": ["materials/%s.mat.json" % material]},
                           {"type": "BoxCollider", "trigger": True},
                           {"type": "RigidBody", "kinematic": True, "affectedByGravity": False},
                           {"type": "GrabHands", "Cam": "#head/Camera", "hand": kind, "HandCollisionMask": ["Default"],
                            "ShootSpeed": 8, "RetractSpeed": 0.03}]}


def hold_control(id, name, x, hand_id):
    return ui(id, name, [1, 0], (x, 160), (200, 200), (1, 1, 1, 0.5),
              [{"type": "ControlMobileHand", "Hand": "#%s/GrabHands" % hand_id}])


def hands_lab():
    objs = [
        block("Floor", (0, -0.05, 1), (8, 0.1, 8), "tile", "Concrete"),
        block("PitFloor", (0, -3.05, 5.75), (8, 0.1, 1.5), "rust", "Metal"),
        block("FarFloor", (0, -0.05, 11.75), (8, 0.1, 10.5), "tile", "Concrete"),
        block("WallLeft", (-4.05, 1.5, 8), (0.1, 3, 24), "concrete"),
        block("WallRight", (4.05, 1.5, 8), (0.1, 3, 24), "concrete"),
        block("WallBack", (0, 1.5, -3.05), (8, 3, 0.1), "concrete"),
        block("AnchorWall", (0, 1.5, 17.05), (8, 3, 0.1), "wood"),
        bulb("LampNear", (0, 2.8, 1)),
        bulb("LampFar", (0, 2.8, 12)),
    ]
    # The receiver: hold a hand on the board for 2 s and the side door opens.
    objs.append({"id": "receiver", "name": "HandReceiver", "transform": {"position": [2.5, 1.5, 16.8]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/receiver.mat.json"]},
                                {"type": "BoxCollider", "trigger": True, "size": [1.2, 1.2, 1.2]},
                                {"type": "ActionerHand", "MaxProgress": 10, "IncreiseAmount": 5,
                                 "RequireHand": "Booth", "ProgressBar": "#progress/Image",
                                 "m_OnComplete": [{"target": "#sideDoor", "op": "Active", "arg": False}]},
                                {"type": "TestComplete"}]})
    objs.append(block("SideDoor", (3.9, 1.1, 14), (0.2, 2.2, 1.4), "rust"))
    objs[-1]["id"] = "sideDoor"
    # The coloured-hand door scans while the object named BlueHand is inside its volume.
    objs.append({"id": "scanDoor", "name": "ScanDoor", "transform": {"position": [-2.5, 0, 16.6]},
                 "components": [{"type": "BoxCollider", "trigger": True, "center": [0, 1.5, 0], "size": [1.6, 3, 1]},
                                {"type": "AnimationController", "graph": "graphs/scan_door.graph.json"},
                                {"type": "AudioSource", "playOnStart": False},
                                {"type": "DoorPP3Demo", "targetName": "BlueHand", "doorAnimator": "#scanDoor/AnimationController",
                                 "triggerZoneRadius": 1.5, "audioSource": "#scanDoor/AudioSource",
                                 "openDoorSound": "audio/door_open.wav"}],
                 "children": [{"id": "scanHinge", "name": "Hinge", "transform": {"position": [0.7, 0, 0]},
                               "children": [block("Leaf", (-0.7, 1.1, 0), (1.4, 2.2, 0.1), "scanner", collider=False)]}]})
    objs.append({"id": "pillar", "name": "Pillar", "transform": {"position": [-3, 1, 10], "scale": [0.5, 2, 0.5]},
                 "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                {"type": "MeshRenderer", "materials": ["materials/gold.mat.json"]},
                                {"type": "Pillar"}]})
    objs.append({"id": "pillarTap", "name": "PillarTap", "transform": {"position": [0, 1.6, 0]},
                 "components": [{"type": "BoxCollider2D", "size": [4, 4]},
                                {"type": "ObjectActivator", "targetPillar": "#pillar/Pillar"}]})
    objs.append({"id": "monster", "name": "Monster", "active": False, "transform": {"position": [0, 1, 15.5], "scale": [0.8, 2, 0.8]},
                 "components": [{"type": "MeshFilter", "primitive": "Capsule"},
                                {"type": "MeshRenderer", "materials": ["materials/signal_red.mat.json"]}]})
    objs.append({"id": "scare", "name": "ScareTrigger", "transform": {"position": [-2.5, 1, 12]},
                 "components": [{"type": "BoxCollider", "trigger": True, "size": [3, 2, 1]},
                                {"type": "Agarrable", "enemigo": "#monster", "sonido": "audio/scare_stinger.wav"}]})
    # The player: a frozen body the walker moves; the rope frees it to be pulled across.
    objs.append({"id": "player", "name": "Player", "tag": "Player", "layer": "Player",
                 "transform": {"position": [0, 1.1, 4.4]},
                 "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 2},
                                # Keeps the body in the simulation while the rope switches the capsule off.
                                {"type": "SphereCollider", "radius": 0.3, "center": [0, -0.6, 0]},
                                {"type": "RigidBody", "mass": 70, "constraints": 63},
                                {"type": "FirstPersonController", "movementSpeed": 4}],
                 "children": [{"id": "head", "name": "Head", "tag": "MainCamera", "transform": {"position": [0, 0.6, 0]},
                               "components": [{"type": "Camera", "fieldOfView": 65},
                                              {"type": "AudioListener"}],
                               "children": [hand("rightHand", "RightHand", "Right", 0.3, "hand_purple"),
                                            hand("blueHand", "BlueHand", "Left", -0.3, "left_hand")]}]})
    objs.append({"id": "hands", "name": "HandsManager",
                 "components": [{"type": "HandsManager", "MaxRopeMeMetters": 6.2, "Force": 25,
                                 "fillAmount": "#rope/Image", "fps": "#player/FirstPersonController",
                                 "playerBody": "#player/RigidBody", "Left": "#blueHand/GrabHands",
                                 "Right": "#rightHand/GrabHands"}]})
    bar = lambda id, name, y, color: ui(id, name, [0, 1], (260, y), (400, 28), color)
    rope = bar("rope", "RopeBar", -40, (0.3, 0.7, 1, 0.9))
    progress = bar("progress", "ProgressBar", -80, (0.4, 1, 0.4, 0.9))
    for b in (rope, progress):
        b["components"][1].update({"type": "Image", "drawAs": "Filled", "fillAmount": 0})
    objs.append(canvas("handsCanvas", "HandsCanvas", [
        rope, progress,
        hold_control("leftHold", "LeftHandHold", -380, "blueHand"),
        hold_control("rightHold", "RightHandHold", -150, "rightHand")]))
    return {"settings": {"ambient": [0.12, 0.12, 0.14]}, "objects": objs}


if __name__ == "__main__":
    write("scenes/hands_lab.json", hands_lab())
