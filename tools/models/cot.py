# A child's wooden cot with barred sides, a thin mattress and a small blanket.
# 0.7 wide, 1.3 long (front-back), 0.95 high.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
wood = c.material("wood_painted", (0.55, 0.53, 0.47), roughness=0.6)
cloth = c.material("fabric", (0.48, 0.45, 0.42), roughness=0.95)
blanket = c.material("fabric_blanket", (0.38, 0.26, 0.28), roughness=1.0)
W, L, H = 0.7, 1.3, 0.95
parts = []
for x in (-W / 2, W / 2):
    for y in (-L / 2, L / 2):
        parts.append(c.box(f"post{x}{y}", (0.05, 0.05, H), (x, y, H / 2), wood, bevel=0.008))
for z in (0.3, H - 0.03):
    for x in (-W / 2, W / 2):
        parts.append(c.box(f"railS{x}{z}", (0.03, L, 0.04), (x, 0, z), wood, bevel=0.005))
    for y in (-L / 2, L / 2):
        parts.append(c.box(f"railE{y}{z}", (W, 0.03, 0.04), (0, y, z), wood, bevel=0.005))
for x in (-W / 2, W / 2):
    for i in range(11):
        y = -L / 2 + (i + 1) * L / 12
        parts.append(c.cylinder(f"barS{x}{i}", 0.011, H - 0.36, (x, y, 0.3 + (H - 0.36) / 2 + 0.01), wood, 6))
for y in (-L / 2, L / 2):
    for i in range(5):
        x = -W / 2 + (i + 1) * W / 6
        parts.append(c.cylinder(f"barE{y}{i}", 0.011, H - 0.36, (x, y, 0.3 + (H - 0.36) / 2 + 0.01), wood, 6))
parts.append(c.box("base", (W - 0.02, L - 0.02, 0.02), (0, 0, 0.3), wood))
cot = c.node("cot", parts)
mattress = c.box("mattress", (W - 0.06, L - 0.06, 0.08), (0, 0, 0.35), cloth, bevel=0.025, segments=3)
cover = c.box("blanket", (W - 0.04, 0.6, 0.02), (0, -0.25, 0.4), blanket, bevel=0.008)
c.subdivide(cover, 2)
c.displace(cover, 0.03, size=0.2, seed_name="cot_blanket")
c.node("bedding", [mattress, cover], parent=cot)
c.export("cot", animated=False)
