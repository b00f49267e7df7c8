#!/usr/bin/env python3
"""Renders a top-down map of a generated level with its route marked, for the README:
`python3 tools/levelgen/levelmap.py [BUILD_DIR]` writes docs/levels/level_map.png (needs
xvfb-run). The map is the level itself, drawn by the engine from above with its ceilings,
the player and the level's own buttons left out, flat light and no fog."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

# The first level's route, (x, z) on the floor: start, corridor, stair, hall checkpoint, the
# sighting line, the duct's mouth, the duct, the exit room checkpoint, the green door.
LEVEL_ROUTE = [(0, -2.5), (0, 6), (0, 11), (0, 14), (0.8, 18), (3.5, 23), (3.5, 28), (3.5, 32.2), (3.5, 35.5)]


def map_scene(scene, route, centre, size):
    left_out = ("prefabs/player.json", "prefabs/level_flow.json")
    objs = [o for o in scene["objects"]
            if "Ceil" not in o.get("name", "") and o.get("prefab") not in left_out and o.get("name") != "LevelButtons"]
    for i, (x, z) in enumerate(route):
        objs.append({"name": "Route%d" % i, "transform": {"position": [x, 6.5, z], "scale": [0.5, 0.1, 0.5]},
                     "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                    {"type": "MeshRenderer", "materials": ["materials/emergency.mat.json"],
                                     "castShadows": "None"}]})
    objs.append({"name": "MapCamera", "tag": "MainCamera",
                 "transform": {"position": [centre[0], 30, centre[1]], "euler": [90, 0, 0]},
                 "components": [{"type": "Camera", "orthographic": True, "viewHalfHeight": size, "nearPlane": 1,
                                 "farPlane": 60, "clearWith": "Background",
                                 "backgroundColor": [0.05, 0.05, 0.06, 1]}]})
    objs.append({"name": "MapSun", "transform": {"euler": [70, 20, 0]},
                 "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.2}]})
    settings = dict(scene.get("settings", {}), fogDensity=0, ambient=[0.5, 0.5, 0.55])
    return {"settings": settings, "objects": objs}


def render(build, scene_file, out_png, route, centre, size, pixels):
    with open(os.path.join(REPO, "content", scene_file)) as f:
        scene = json.load(f)
    # Inside content/, where the engine reads scenes from; gone again afterwards.
    tmp = tempfile.mkdtemp(prefix="map-", dir=os.path.join(REPO, "content", "scenes"))
    prefs = os.path.join(tmp, "prefs.db")
    try:
        path = os.path.join(tmp, "map.json")
        with open(path, "w") as f:
            json.dump(map_scene(scene, route, centre, size), f)
        subprocess.run(["xvfb-run", "-a", os.path.join(build, "tethrix"), "run", path, "--screenshot", out_png,
                        "--at", "0.5", "--size", pixels, "--prefs", prefs, "--quiet"], check=True, cwd=REPO)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("wrote", os.path.relpath(out_png, REPO))


if __name__ == "__main__":
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build"))
    os.makedirs(os.path.join(REPO, "docs", "levels"), exist_ok=True)
    render(build, "scenes/level.json", os.path.join(REPO, "docs", "levels", "level_map.png"), LEVEL_ROUTE,
           (0, 16.5), 21, "720x1000")
