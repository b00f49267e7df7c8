# A worn service pistol: slide, frame, grip with panels, trigger guard. 0.2 long, held by the
# grip (the origin at the grip's top, where the hand closes), the muzzle towards the front.
# Nodes: gun, slide (moves back 0.02 when fired), trigger. Action: fire (slide kicks back and
# returns, trigger pulled).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
steel = c.material("gun_steel", (0.08, 0.08, 0.09), roughness=0.4, metallic=0.9)
worn = c.material("gun_worn", (0.25, 0.25, 0.26), roughness=0.35, metallic=1.0)
panel = c.material("gun_grip", (0.12, 0.09, 0.07), roughness=0.8)
frame = [c.box("frame", (0.026, 0.15, 0.03), (0, -0.04, -0.005), steel, bevel=0.003),
         c.box("grip", (0.028, 0.045, 0.11), (0, 0.03, -0.06), steel, bevel=0.004, rot=(-15, 0, 0)),
         c.box("panelL", (0.004, 0.036, 0.08), (0.015, 0.032, -0.065), panel, bevel=0.002, rot=(-15, 0, 0)),
         c.box("panelR", (0.004, 0.036, 0.08), (-0.015, 0.032, -0.065), panel, bevel=0.002, rot=(-15, 0, 0)),
         c.torus("guard", 0.018, 0.003, (0, -0.025, -0.03), steel, rot=(0, 90, 0), seg=14, ring=4)]
g = c.node("gun", frame, uv=0.1)
slide = [c.box("slideBody", (0.028, 0.19, 0.03), (0, -0.05, 0.025), worn, bevel=0.003),
         c.cylinder("muzzle", 0.006, 0.01, (0, -0.146, 0.022), steel, 10, rot=(90, 0, 0)),
         c.box("sightFront", (0.004, 0.006, 0.006), (0, -0.135, 0.043), steel),
         c.box("sightRear", (0.018, 0.006, 0.006), (0, 0.035, 0.043), steel)]
for i in range(5):
    slide.append(c.box(f"serration{i}", (0.03, 0.002, 0.024), (0, 0.005 + i * 0.006, 0.025), steel))
s = c.node("slide", slide, parent=g, uv=0.1)
t = c.node("trigger", [c.box("blade", (0.006, 0.008, 0.022), (0, -0.022, -0.03), worn, bevel=0.002)],
           pivot=(0, -0.022, -0.02), parent=g, uv=0.1)
c.obj_action(s, "fire", {1: {}, 2: {"loc": (0, 0.02, 0)}, 5: {}})
c.obj_action(t, "fire", {1: {}, 2: {"rot": (20, 0, 0)}, 5: {}})
c.export("gun")
