#!/usr/bin/env python3
"""Writes the Models test room: every model of content/models on a turntable of its own under
a spot light, in rows, each playing its clips one after another (a prop without clips only
turns). The player walks among them. Rerun `python3 tools/levelgen/modelsroom.py` after adding
a model (then menugen.py, if the room is new to the build list); the scene is committed."""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from levelgen import ROOT, block, light, room, write  # noqa: E402

PER_ROW = 6
SPACING = 3.5  # metres between turntables
TURN = "animations/turntable.clip.json"
# Clips a model loops on first, when it has one: what it does most of the time in a level.
FIRST = ("idle", "walk", "crawl", "open", "fly")


def clips_of(path):
    """The animation names in a .glb's JSON chunk, in the file's order."""
    with open(path, "rb") as f:
        data = f.read()
    length, kind = struct.unpack("<II", data[12:20])
    if kind != 0x4E4F534A:  # "JSON"
        return []
    doc = json.loads(data[20:20 + length])
    return [a.get("name") or "clip%d" % i for i, a in enumerate(doc.get("animations", []))]


def turntable_clip():
    """A full turn every 12 s, in thirds so each key's turn goes the short way."""
    return {"name": "turntable", "loop": True, "curves": [
        {"path": "", "property": "rotation",
         "keys": [[0, [0, 0, 0]], [4, [0, 120, 0]], [8, [0, 240, 0]], [12, [0, 360, 0]]]}]}


def exhibit(i, name, clips):
    x = (i % PER_ROW - (PER_ROW - 1) / 2) * SPACING
    z = 3 + (i // PER_ROW) * SPACING
    model = {"id": "model_" + name, "name": name, "transform": {"position": [0, 0.1, 0]},
             "components": [{"type": "ModelRenderer", "model": "models/%s.glb" % name}]}
    if clips:
        ordered = sorted(clips, key=lambda c: (c not in FIRST, clips.index(c)))
        model["components"].append(
            {"type": "AnimationPlayer", "clip": "models/%s.glb#%s" % (name, ordered[0]),
             "clips": ["models/%s.glb#%s" % (name, c) for c in ordered], "atEnd": "Repeat"})
        model["components"].append({"type": "ClipCycle", "secondsEach": 4})
    table = {"name": name + "Turntable", "transform": {"position": [x, 0, z]},
             "components": [{"type": "AnimationPlayer", "clip": TURN, "atEnd": "Repeat"}],
             "children": [
                 {"name": "Disc", "transform": {"position": [0, 0.05, 0], "scale": [1.6, 0.05, 1.6]},
                  "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                 {"type": "MeshRenderer", "materials": ["materials/rust.mat.json"]}]},
                 model,
                 {"name": "Label", "transform": {"position": [0, 0.12, -0.95], "euler": [90, 0, 0]},
                  "components": [{"type": "TextMesh", "text": name, "unitsPerLine": 0.12,
                                 "color": [0.9, 0.85, 0.7, 1]}]}]}
    lamp = light(name + "Lamp", (x, 3.6, z - 1.2), (1.0, 0.9, 0.78), 2.2, 7, kind="Spot",
                 extra={"spotAngle": 55})
    lamp["transform"]["euler"] = [70, 0, 0]
    return [table, lamp]


def models_room():
    folder = os.path.join(ROOT, "models")
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".glb"))
    rows = (len(names) + PER_ROW - 1) // PER_ROW
    half_w = PER_ROW * SPACING / 2 + 1
    depth = 3 + rows * SPACING + 1
    objs = room("Hall", -half_w, half_w, -3, depth, 0, 4.2, "tile", "Concrete")
    for i, name in enumerate(names):
        objs += exhibit(i, name, clips_of(os.path.join(folder, name + ".glb")))
    objs.append(light("Fill", (0, 3.8, depth / 2), (0.55, 0.6, 0.7), 0.6, 30))
    objs.append({"prefab": "prefabs/player.json", "id": "rig", "transform": {"position": [0, 0, -1.5]}})
    return {"settings": {"ambient": [0.16, 0.16, 0.18], "fogColor": [0.02, 0.02, 0.03], "fogDensity": 0.02},
            "objects": objs}


if __name__ == "__main__":
    write(TURN, turntable_clip())
    write("scenes/models.json", models_room())
