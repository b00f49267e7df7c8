# The flashlight: a ribbed aluminium torch with a rubber grip, a switch and a lens that
# glows when lit. 0.24 long, pointing along the model's front. Nodes: flashlight, lens (the
# glowing glass: the scene turns it on with the spot light). The light leaves the lens centre,
# 0.12 in front of the origin (which is at the grip).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
alu = c.material("torch_metal", (0.2, 0.2, 0.22), roughness=0.35, metallic=0.9)
rubber = c.material("rubber", (0.03, 0.03, 0.03), roughness=0.85)
lens = c.material("torch_lens", (0.9, 0.88, 0.8), roughness=0.05, emission=(1.0, 0.95, 0.8), strength=3)
parts = [c.cylinder("body", 0.016, 0.16, (0, 0.02, 0), alu, 16, rot=(90, 0, 0), bevel=0.002),
         c.cylinder("head", 0.026, 0.05, (0, -0.09, 0), alu, 20, rot=(90, 0, 0), radius2=0.018, bevel=0.003),
         c.cylinder("grip", 0.0175, 0.08, (0, 0.03, 0), rubber, 16, rot=(90, 0, 0)),
         c.box("switch", (0.01, 0.02, 0.008), (0, -0.03, 0.017), rubber, bevel=0.002),
         c.cylinder("tail", 0.017, 0.01, (0, 0.105, 0), rubber, 16, rot=(90, 0, 0))]
for y in (-0.005, 0.015, 0.035, 0.055):
    parts.append(c.torus(f"rib{y}", 0.0178, 0.0015, (0, y, 0), rubber, rot=(90, 0, 0), seg=16, ring=4))
f = c.node("flashlight", parts, uv=0.1)
c.node("lens", [c.cylinder("glass", 0.023, 0.004, (0, -0.116, 0), lens, 20, rot=(90, 0, 0))], parent=f)
c.export("flashlight", animated=False)
