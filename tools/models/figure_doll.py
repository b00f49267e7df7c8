# Daycare figure, first kind: a doll-like girl with a bob of hair and a pinafore dress.
# 1.0 m. Actions: walk, turn.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
import figures  # noqa: E402

c.reset()
skin = c.material("doll_skin", (0.62, 0.55, 0.50), roughness=0.35)  # glazed porcelain
dress = c.material("doll_dress", (0.28, 0.16, 0.17), roughness=0.9)
hair = c.material("doll_hair", (0.10, 0.07, 0.05), roughness=0.7)
eye = c.material("doll_eye", (0.75, 0.8, 0.85), roughness=0.2, emission=(0.6, 0.7, 0.8), strength=0.8)


def clothes(f):
    H, hr = f["height"], f["head"]
    skirt = c.cylinder("dress", 0.15, 0.30, (0, 0, 0.46), dress, 16, radius2=0.09)
    c.subdivide(skirt, 1)
    top = c.cylinder("bodice", 0.095, 0.2, (0, 0, 0.62), dress, 16, radius2=0.10)
    bob = c.sphere("hair", hr * 1.05, (0, 0.05, H - hr + 0.02), hair, 16, 10, scale=(1.0, 0.85, 0.98))
    fringe = c.box("fringe", (0.22, 0.08, 0.05), (0, -hr * 0.55, H - hr * 0.3), hair, bevel=0.02)
    return [(skirt, ["hips", "spine"]), (top, ["spine", "chest"]), (bob, "head"), (fringe, "head")]


figures.make("figure_doll", skin, [clothes], eye)
