# Wall pipework: two parallel runs 2.0 long along the model's X with bolted flanges, wall
# brackets, an elbow turning down on one and a valve wheel on the other. The wall is behind
# (the pipes stand off it towards the front). Tiles end to end along X.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
pipe = c.material("metal_rust", (0.30, 0.24, 0.18), roughness=0.7, metallic=0.6)
dark = c.material("metal_dark", (0.12, 0.12, 0.12), roughness=0.5, metallic=0.9)
red = c.material("valve_red", (0.45, 0.08, 0.06), roughness=0.5, metallic=0.3)
L = 2.0
parts = []
for y, z, r in ((-0.12, 0.0, 0.06), (-0.1, 0.22, 0.04)):
    parts.append(c.cylinder(f"run{z}", r, L, (0, y, z), pipe, 16, rot=(0, 90, 0)))
    for x in (-L / 2 + 0.03, 0.0, L / 2 - 0.03):
        parts.append(c.cylinder(f"flange{z}{x}", r * 1.6, 0.03, (x, y, z), dark, 16, rot=(0, 90, 0), bevel=0.004))
    for x in (-0.55, 0.55):
        parts.append(c.torus(f"clamp{z}{x}", r + 0.008, 0.008, (x, y, z), dark, rot=(0, 90, 0), seg=16, ring=6))
        parts.append(c.box(f"bracket{z}{x}", (0.03, -y, 0.02), (x, y / 2, z - r * 0.3), dark))
# An elbow taking the big run down: a quarter torus and a short drop.
R = 0.14
faces, seg, ring, r = [], 8, 12, 0.06
verts = []
for i in range(seg + 1):
    a = math.pi / 2 * i / seg
    centre = (L / 2 + R * math.sin(a), -0.12, -R + R * math.cos(a))
    normal = (math.cos(a), 0, -math.sin(a))  # radial direction of the bend at this angle
    for j in range(ring):
        b = 2 * math.pi * j / ring
        verts.append((centre[0] + r * math.cos(b) * math.sin(a), centre[1] + r * math.sin(b),
                      centre[2] + r * math.cos(b) * math.cos(a)))
for i in range(seg):
    for j in range(ring):
        j2 = (j + 1) % ring
        faces.append((i * ring + j, i * ring + j2, (i + 1) * ring + j2, (i + 1) * ring + j))
parts.append(c.from_data("elbow", verts, faces, pipe, angle=60))
parts.append(c.cylinder("drop", 0.06, 0.5, (L / 2 + R, -0.12, -R - 0.25), pipe, 16))
# Valve on the small run: stem and hand wheel facing the front.
parts.append(c.cylinder("valveBody", 0.055, 0.12, (0.4, -0.1, 0.22), dark, 12, rot=(0, 90, 0)))
parts.append(c.cylinder("stem", 0.01, 0.12, (0.4, -0.16, 0.22), dark, 8, rot=(90, 0, 0)))
wheel = [c.torus("wheel", 0.07, 0.009, (0.4, -0.22, 0.22), red, rot=(90, 0, 0), seg=20, ring=6)]
for k in range(3):
    wheel.append(c.box(f"spoke{k}", (0.14, 0.008, 0.01), (0.4, -0.22, 0.22), red, rot=(0, k * 60, 0)))
c.node("pipes", parts, uv=0.5)
c.node("valve", wheel, pivot=(0.4, -0.22, 0.22), uv=0.5)
c.export("pipes", animated=False)
