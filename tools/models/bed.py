# An old iron hospital bed: tube head and foot rails, a sagging mattress, a pillow and a
# rumpled blanket. 0.95 wide, 2.0 long (along the model's front-back axis, head at the back),
# 0.95 high at the head rail.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
iron = c.material("bed_iron", (0.55, 0.56, 0.52), roughness=0.5, metallic=0.7)
cloth = c.material("fabric", (0.45, 0.45, 0.42), roughness=0.95)
blanket = c.material("fabric_blanket", (0.24, 0.26, 0.30), roughness=1.0)
W, L = 0.95, 2.0
parts = []
for y, h in ((L / 2, 0.95), (-L / 2, 0.7)):  # head at the back, foot at the front
    for x in (-W / 2, W / 2):
        parts.append(c.cylinder(f"post{x}{y}", 0.02, h, (x, y, h / 2), iron, 10))
        parts.append(c.sphere(f"knob{x}{y}", 0.028, (x, y, h), iron, 10, 6))
    for z in (h - 0.03, 0.42):
        parts.append(c.cylinder(f"rail{y}{z}", 0.015, W, (0, y, z), iron, 8, rot=(0, 90, 0)))
    for i in range(7):
        x = -W / 2 + (i + 1) * W / 8
        parts.append(c.cylinder(f"bar{y}{i}", 0.009, h - 0.45, (x, y, 0.42 + (h - 0.45) / 2), iron, 6))
for x in (-W / 2, W / 2):
    parts.append(c.box(f"side{x}", (0.03, L, 0.05), (x, 0, 0.4), iron))
frame = c.node("bed", parts)
mat = c.box("mattress", (W - 0.06, L - 0.06, 0.16), (0, 0, 0.5), cloth, bevel=0.04, segments=3)
c.subdivide(mat, 1)
c.displace(mat, 0.02, size=0.4, seed_name="mattress_sag")
pillow = c.box("pillow", (0.6, 0.35, 0.1), (0, L / 2 - 0.28, 0.62), cloth, bevel=0.04, segments=3)
c.subdivide(pillow, 2)
cover = c.box("blanket", (W + 0.02, 1.15, 0.03), (0, -0.35, 0.6), blanket, bevel=0.01)
c.subdivide(cover, 2)
c.displace(cover, 0.05, size=0.25, seed_name="blanket_folds")
c.node("bedding", [mat, pillow, cover], parent=frame)
c.export("bed", animated=False)
