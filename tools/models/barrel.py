# A steel drum (200 litre): rolled hoops, a rim top and bottom, a bung on the lid, paint worn
# to rust. 0.58 across, 0.88 high.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
paint = c.material("metal_rust", (0.18, 0.22, 0.28), roughness=0.6, metallic=0.6)
steel = c.material("metal_dark", (0.2, 0.2, 0.2), roughness=0.5, metallic=0.9)
R, H = 0.29, 0.88
parts = [c.cylinder("drum", R, H - 0.02, (0, 0, H / 2), paint, 28, bevel=0.01)]
for z in (0.01, H - 0.01):
    parts.append(c.torus(f"chime{z}", R - 0.005, 0.012, (0, 0, z), steel, seg=28, ring=6))
for z in (H / 3, 2 * H / 3):
    parts.append(c.torus(f"hoop{z}", R + 0.002, 0.01, (0, 0, z), paint, seg=28, ring=6))
parts.append(c.cylinder("bung", 0.03, 0.015, (0.17, 0, H - 0.005), steel, 10))
parts.append(c.cylinder("vent", 0.018, 0.012, (-0.17, 0, H - 0.006), steel, 8))
c.node("barrel", parts, uv=0.6)
c.export("barrel", animated=False)
