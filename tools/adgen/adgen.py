#!/usr/bin/env python3
"""Renders the house ads' pictures from the game's own levels: each is a view of a level,
without the player's rig and on-screen controls, at the size of the ad format. Titles and
buttons are drawn over them by the game, so the pictures carry no text.

Needs a build and a display: `xvfb-run -a python3 tools/adgen/adgen.py [BUILD_DIR]` writes
content/ads/*.png; the PNGs are committed."""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
OUT = os.path.join(ROOT, "content", "ads")

# picture, scene, camera position, camera euler [pitch, yaw, roll], size
SHOTS = [
    ("hall.png", "scenes/level.json", [1.0, 2.5, 13.4], [2, -12, 0], "768x432"),
    ("corridor.png", "scenes/level.json", [0, 1.6, -2.5], [0, 0, 0], "768x432"),
    ("banner.png", "scenes/level.json", [0, 1.8, -3.5], [-4, 0, 0], "640x100"),
    ("mrec.png", "scenes/exit.json", [0, 1.6, -2.2], [2, 0, 0], "600x500"),
]


def has_canvas(o):
    if any(c.get("type") == "Canvas" for c in o.get("components", [])):
        return True
    return any(has_canvas(c) for c in o.get("children", []))


def staged_scene(scene, position, euler):
    with open(os.path.join(ROOT, "content", scene)) as f:
        data = json.load(f)
    objects = [o for o in data["objects"]
               if o.get("prefab") != "prefabs/player.json" and not has_canvas(o)
               and o.get("tag") != "MainCamera"]
    ids = {o.get("id") for o in objects}
    # Children placed by "parent" under something removed go too.
    objects = [o for o in objects if "parent" not in o or o["parent"].lstrip("#") in ids]
    objects.append({"name": "Ad camera", "tag": "MainCamera",
                    "transform": {"position": position, "euler": euler},
                    # No image effects: their grain would make the pictures several times larger.
                    "components": [{"type": "Camera", "fieldOfView": 62, "farPlane": 60}]})
    data["objects"] = objects
    return data


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    exe = os.path.join(build, "tethrix")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, scene, position, euler, size in SHOTS:
            path = os.path.join(tmp, name + ".json")
            with open(path, "w") as f:
                json.dump(staged_scene(scene, position, euler), f)
            subprocess.run([exe, "run", path, "--screenshot", os.path.join(OUT, name), "--at", "1.5",
                            "--size", size, "--quiet"], check=True)
            print("wrote", os.path.join("content", "ads", name))


if __name__ == "__main__":
    main()
