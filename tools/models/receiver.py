# The receiver: a wall-mounted socket plate the device's hand plugs into, a ring of green
# lights round a recessed cup, conduit running up from it. 0.4 x 0.4, 0.12 deep; its back on
# the wall. Nodes: receiver, ring (the lights: lit when a hand is held).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
plate = c.material("metal_rust", (0.25, 0.27, 0.26), roughness=0.55, metallic=0.7)
dark = c.material("metal_dark", (0.05, 0.05, 0.06), roughness=0.5, metallic=0.8)
glow = c.material("receiver_glow", (0.15, 0.35, 0.2), roughness=0.3, emission=(0.1, 0.8, 0.3), strength=2.5)
parts = [
    c.box("plate", (0.4, 0.03, 0.4), (0, -0.015, 0), plate, bevel=0.012, segments=2),
    c.cylinder("housing", 0.13, 0.08, (0, -0.07, 0), plate, 24, rot=(90, 0, 0), bevel=0.01),
    c.cylinder("cup", 0.09, 0.04, (0, -0.1, 0), dark, 24, rot=(90, 0, 0)),
    c.box("conduitBox", (0.08, 0.05, 0.06), (0, -0.04, 0.17), dark, bevel=0.005),
    c.cylinder("conduit", 0.018, 0.6, (0, -0.04, 0.5), dark, 10),
]
for sx in (-1, 1):
    for sz in (-1, 1):
        parts.append(c.cylinder(f"bolt{sx}{sz}", 0.012, 0.01, (sx * 0.16, -0.033, sz * 0.16), dark, 6, rot=(90, 0, 0)))
r = c.node("receiver", parts)
c.node("ring", [c.torus("lights", 0.11, 0.009, (0, -0.112, 0), glow, rot=(90, 0, 0), seg=24, ring=6)], parent=r)
c.export("receiver", animated=False)
