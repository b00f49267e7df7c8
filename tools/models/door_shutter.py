# A roll-up steel shutter: opening 1.2 x 2.2 between two guide rails, the roll housing above.
# Nodes: frame (rails and housing), shutter (the slatted curtain; its origin at its top edge,
# inside the housing). Actions: open (the curtain winds up into the housing), close.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
steel = c.material("metal_rust", (0.36, 0.36, 0.34), roughness=0.6, metallic=0.8)
dark = c.material("metal_dark", (0.12, 0.12, 0.13), roughness=0.5, metallic=0.9)
stripe = c.material("warning_paint", (0.55, 0.42, 0.05), roughness=0.6)

W, H = 1.2, 2.2
frame = [
    c.box("railL", (0.07, 0.12, H + 0.05), (-W / 2 - 0.035, 0, (H + 0.05) / 2), dark, bevel=0.004),
    c.box("railR", (0.07, 0.12, H + 0.05), (W / 2 + 0.035, 0, (H + 0.05) / 2), dark, bevel=0.004),
    c.cylinder("housing", 0.16, W + 0.2, (0, 0.02, H + 0.17), steel, 20, rot=(0, 90, 0), bevel=0.01),
    c.box("housingBack", (W + 0.2, 0.04, 0.32), (0, 0.16, H + 0.17), dark),
]
c.node("frame", frame)
slats = []
n = 22
for i in range(n):
    z = (i + 0.5) * H / n
    slats.append(c.box(f"slat{i}", (W + 0.04, 0.025, H / n * 0.92), (0, -0.005 if i % 2 else 0.005, z), steel,
                       bevel=0.004))
slats.append(c.box("bottomBar", (W + 0.04, 0.05, 0.06), (0, 0, 0.03), dark, bevel=0.006))
for i in range(6):  # hazard stripes on the bottom bar
    slats.append(c.box(f"hazard{i}", (0.08, 0.052, 0.055), (-W / 2 + 0.1 + i * 0.2, 0, 0.03), stripe,
                       rot=(0, 30, 0)))
shutter = c.node("shutter", slats, pivot=(0, 0, H))
# Winding up reads as the curtain shortening into the housing: it scales towards its top.
c.obj_action(shutter, "open", {1: {}, 60: {"scale": (1, 1, 0.04)}})
c.obj_action(shutter, "close", {1: {"scale": (1, 1, 0.04)}, 40: {}})
c.export("door_shutter")
