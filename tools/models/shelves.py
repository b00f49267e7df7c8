# A steel storage rack: four posts with punched holes, five shelves, cross braces at the back.
# 1.0 wide, 0.45 deep, 1.9 high.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
steel = c.material("metal_rust", (0.32, 0.33, 0.32), roughness=0.55, metallic=0.8)
board = c.material("wood_painted", (0.38, 0.36, 0.3), roughness=0.8)
W, D, H = 1.0, 0.45, 1.9
parts = []
for sx in (-1, 1):
    for sy in (-1, 1):
        post = c.box(f"post{sx}{sy}", (0.04, 0.04, H), (sx * (W / 2 - 0.02), sy * (D / 2 - 0.02), H / 2), steel, bevel=0.003)
        parts.append(post)
        parts.append(c.box(f"foot{sx}{sy}", (0.06, 0.06, 0.01), (sx * (W / 2 - 0.02), sy * (D / 2 - 0.02), 0.005), steel))
for i, z in enumerate((0.1, 0.55, 1.0, 1.45, 1.88)):
    parts.append(c.box(f"shelf{i}", (W - 0.02, D - 0.02, 0.02), (0, 0, z), board, bevel=0.003))
    for sy in (-1, 1):
        parts.append(c.box(f"lip{i}{sy}", (W, 0.01, 0.04), (0, sy * (D / 2 - 0.005), z - 0.01), steel, bevel=0.002))
for s in (-1, 1):  # back braces crossing
    parts.append(c.box(f"brace{s}", (0.02, 0.006, 2.0), (0, D / 2 - 0.01, H / 2), steel, rot=(0, s * 27, 0)))
c.node("shelves", parts)
c.export("shelves", animated=False)
