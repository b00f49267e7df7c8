# A tall steel locker with a vented door hinged on its left (seen from the front), a latch
# handle and a name card. 0.5 wide, 0.5 deep, 1.85 high. Nodes: body, door (origin on the
# hinge). Action: open (the door swings 110 degrees), close.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
paint = c.material("locker_paint", (0.22, 0.28, 0.30), roughness=0.5, metallic=0.6)
dark = c.material("metal_dark", (0.05, 0.05, 0.05), roughness=0.6, metallic=0.4)
steel = c.material("handle_steel", (0.6, 0.6, 0.6), roughness=0.3, metallic=1.0)
card = c.material("paper", (0.6, 0.58, 0.5), roughness=0.9)

W, D, H, T = 0.5, 0.5, 1.85, 0.02
body = [
    c.box("back", (W, 0.02, H), (0, D / 2 - 0.01, H / 2), paint),
    c.box("sideL", (0.02, D, H), (-W / 2 + 0.01, 0, H / 2), paint, bevel=0.003),
    c.box("sideR", (0.02, D, H), (W / 2 - 0.01, 0, H / 2), paint, bevel=0.003),
    c.box("top", (W, D, 0.02), (0, 0, H - 0.01), paint, bevel=0.003),
    c.box("bottom", (W, D, 0.08), (0, 0, 0.04), dark),
    c.box("shelf", (W - 0.04, D - 0.04, 0.015), (0, 0.01, 1.55), paint),
    c.cylinder("rail", 0.008, W - 0.04, (0, 0.05, 1.45), steel, 8, rot=(0, 90, 0)),
    c.box("inside", (W - 0.04, 0.005, H - 0.12), (0, D / 2 - 0.025, H / 2 + 0.02), dark),
]
c.node("body", body)
y = -D / 2 - T / 2
leaf = [c.box("leaf", (W - 0.01, T, H - 0.1), (0, y, H / 2 + 0.04), paint, bevel=0.004)]
for i in range(5):  # vent louvres, top and bottom
    for z0 in (1.62, 0.22):
        leaf.append(c.box(f"vent{z0}{i}", (0.3, 0.012, 0.012), (0, y - T / 2 - 0.004, z0 + i * 0.03), dark,
                          rot=(35, 0, 0)))
leaf += [c.box("latch", (0.03, 0.03, 0.14), (W / 2 - 0.06, y - T / 2 - 0.015, 1.0), steel, bevel=0.006),
         c.box("card", (0.12, 0.004, 0.05), (0, y - T / 2 - 0.002, 1.35), card)]
door = c.node("door", leaf, pivot=(-W / 2 + 0.005, y, 0))
c.obj_action(door, "open", {1: {}, 18: {"rot": (0, 0, -110)}})
c.obj_action(door, "close", {1: {"rot": (0, 0, -110)}, 14: {}})
c.export("locker")
