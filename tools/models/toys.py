# Daycare toys scattered on the floor, one node each so a scene can place them apart:
# blocks (three lettered wooden cubes, 0.08), ball (0.18 across), teddy (a small worn bear,
# 0.3 high, one button eye missing), train (a pull-along wooden engine, 0.3 long) and
# rockingHorse (0.7 long, 0.67 high). Each node's origin is on the floor under it.
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
red = c.material("toy_red", (0.45, 0.1, 0.08), roughness=0.6)
blue = c.material("toy_blue", (0.12, 0.2, 0.42), roughness=0.6)
yellow = c.material("toy_yellow", (0.55, 0.45, 0.12), roughness=0.6)
wood = c.material("wood", (0.45, 0.33, 0.2), roughness=0.7)
fur = c.material("bear_fur", (0.32, 0.22, 0.14), roughness=1.0)
black = c.material("toy_black", (0.02, 0.02, 0.02), roughness=0.3)

# Blocks, slightly turned, one stacked.
blocks = []
for i, (x, y, z, rz, m) in enumerate(((0, 0, 0.04, 10, red), (0.1, 0.02, 0.04, -20, blue), (0.04, 0.0, 0.12, 35, yellow))):
    blocks.append(c.box(f"block{i}", (0.08, 0.08, 0.08), (x, y, z), m, bevel=0.006, rot=(0, 0, rz)))
c.node("blocks", blocks, pivot=(0.05, 0, 0))
ball = [c.sphere("ballBody", 0.09, (0.6, 0, 0.09), red, 20, 12)]
ball.append(c.torus("ballStripe", 0.09, 0.004, (0.6, 0, 0.09), yellow, rot=(90, 0, 0), seg=24, ring=4))
c.node("ball", ball, pivot=(0.6, 0, 0))
# Teddy: round parts, arms out, sitting.
tx = 1.1
teddy = [c.sphere("tBody", 0.08, (tx, 0, 0.09), fur, 14, 8, scale=(1, 0.9, 1.1)),
         c.sphere("tHead", 0.065, (tx, -0.01, 0.22), fur, 14, 8),
         c.sphere("tSnout", 0.025, (tx, -0.065, 0.21), fur, 10, 6),
         c.sphere("tEye", 0.008, (tx + 0.025, -0.062, 0.24), black, 6, 4)]
for s in (1, -1):
    teddy.append(c.sphere(f"tEar{s}", 0.022, (tx + 0.045 * s, 0, 0.28), fur, 8, 5))
    teddy.append(c.sphere(f"tArm{s}", 0.028, (tx + 0.085 * s, -0.02, 0.12), fur, 8, 5, scale=(1.4, 1, 0.9)))
    teddy.append(c.sphere(f"tLeg{s}", 0.032, (tx + 0.045 * s, -0.07, 0.03), fur, 8, 5, scale=(1, 1.5, 0.9)))
c.node("teddy", teddy, pivot=(tx, 0, 0))
# Train: a boiler, a cab, four wheels and a string.
rx = 1.6
train = [c.box("cab", (0.1, 0.1, 0.12), (rx, 0.08, 0.1), red, bevel=0.008),
         c.cylinder("boiler", 0.045, 0.18, (rx, -0.05, 0.085), blue, 14, rot=(90, 0, 0), bevel=0.005),
         c.cylinder("funnel", 0.02, 0.06, (rx, -0.1, 0.15), black, 10),
         c.box("chassis", (0.11, 0.3, 0.03), (rx, 0, 0.045), wood, bevel=0.004)]
for sx in (1, -1):
    for y in (-0.09, 0.08):
        train.append(c.cylinder(f"wheel{sx}{y}", 0.035, 0.02, (rx + 0.065 * sx, y, 0.035), yellow, 12, rot=(0, 90, 0)))
c.node("train", train, pivot=(rx, 0, 0))
# Rocking horse: curved rockers, a body on legs, head and a mane.
hx = 2.4
horse = [c.box("hBody", (0.14, 0.4, 0.16), (hx, 0, 0.38), wood, bevel=0.04, segments=3),
         c.box("hNeck", (0.1, 0.12, 0.2), (hx, -0.2, 0.5), wood, bevel=0.03, rot=(-30, 0, 0)),
         c.box("hHead", (0.1, 0.2, 0.09), (hx, -0.29, 0.6), wood, bevel=0.03, rot=(20, 0, 0)),
         c.box("hMane", (0.03, 0.14, 0.16), (hx, -0.17, 0.57), black, bevel=0.01, rot=(-30, 0, 0)),
         c.box("hSeat", (0.16, 0.14, 0.03), (hx, 0.02, 0.47), red, bevel=0.01)]
for sx in (1, -1):
    for y in (-0.14, 0.14):
        horse.append(c.box(f"hLeg{sx}{y}", (0.03, 0.03, 0.26), (hx + 0.06 * sx, y, 0.2), wood, rot=(0, -12 * sx, 0)))
    rocker = c.torus(f"rocker{sx}", 0.9, 0.02, (hx + 0.08 * sx, 0, 0.96), wood, rot=(0, 90, 0), seg=96, ring=6)
    # Only the bottom arc of the big ring is the rocker (local +X points down once turned).
    bm = bmesh.new()
    bm.from_mesh(rocker.data)
    bmesh.ops.delete(bm, geom=[v for v in bm.verts if not (abs(v.co.y) < 0.36 and v.co.x > 0)], context='VERTS')
    bm.to_mesh(rocker.data)
    bm.free()
    horse.append(rocker)
c.node("rockingHorse", horse, pivot=(hx, 0, 0))
c.export("toys", animated=False)
