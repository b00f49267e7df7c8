# A wooden shipping crate of nailed planks with corner battens and a loose lid. 0.8 x 0.8 x 0.8.
# Nodes: box, lid (its origin on the back top edge, so turning it about the model's X lifts
# it open). Actions: open (the lid swings back), close.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
plank = c.material("wood", (0.42, 0.31, 0.19), roughness=0.85)
batten = c.material("wood_dark", (0.28, 0.2, 0.12), roughness=0.85)
nail = c.material("metal_dark", (0.1, 0.1, 0.1), roughness=0.5, metallic=0.9)
S = 0.8
parts = []
# Each side is four planks with small gaps, so the box reads as built, not a cube.
for i in range(4):
    z = 0.02 + (i + 0.5) * (S - 0.06) / 4
    h = (S - 0.06) / 4 - 0.008
    for name, size, loc in (("front", (S - 0.04, 0.02, h), (0, -S / 2 + 0.01, z)),
                            ("back", (S - 0.04, 0.02, h), (0, S / 2 - 0.01, z)),
                            ("left", (0.02, S - 0.04, h), (-S / 2 + 0.01, 0, z)),
                            ("right", (0.02, S - 0.04, h), (S / 2 - 0.01, 0, z))):
        parts.append(c.box(f"{name}{i}", size, loc, plank, bevel=0.003, segments=1))
parts.append(c.box("floor", (S - 0.04, S - 0.04, 0.02), (0, 0, 0.01), plank))
for sx in (-1, 1):
    for sy in (-1, 1):
        parts.append(c.box(f"corner{sx}{sy}", (0.06, 0.06, S - 0.02), (sx * (S / 2 - 0.02), sy * (S / 2 - 0.02), S / 2 - 0.01),
                           batten, bevel=0.005))
for sy in (-1, 1):  # a diagonal brace on front and back
    parts.append(c.box(f"brace{sy}", (0.06, 0.02, S * 1.2), (0, sy * (S / 2 + 0.005), S / 2 - 0.02), batten, bevel=0.004,
                       rot=(0, 45, 0)))
c.node("box", parts, uv=0.5)
lid = [c.box(f"lid{i}", ((S - 0.01) / 4 - 0.006, S, 0.025), (-S / 2 + (i + 0.5) * S / 4, 0, S - 0.0125 + 0.01), plank,
             bevel=0.003, segments=1) for i in range(4)]
lid += [c.box(f"cleat{s}", (S - 0.06, 0.06, 0.02), (0, s * 0.28, S + 0.03), batten, bevel=0.004) for s in (-1, 1)]
lid += [c.cylinder(f"nail{i}{s}", 0.005, 0.004, (-S / 2 + (i + 0.5) * S / 4, s * 0.28, S + 0.041), nail, 6)
        for i in range(4) for s in (-1, 1)]
lid_obj = c.node("lid", lid, pivot=(0, S / 2, S + 0.01), uv=0.5)
c.obj_action(lid_obj, "open", {1: {}, 16: {"rot": (-105, 0, 0)}})
c.obj_action(lid_obj, "close", {1: {"rot": (-105, 0, 0)}, 12: {}})
c.export("crate")
