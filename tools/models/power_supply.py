# The power supply: a squat industrial cabinet with a glowing green core behind a grille, heavy
# cables out of its side and a hazard plate. 0.6 wide, 0.9 high, 0.4 deep, standing on the
# floor. Nodes: cabinet, core (the glowing part: the scene can dim it when the power is off).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
paint = c.material("metal_rust", (0.22, 0.25, 0.22), roughness=0.6, metallic=0.6)
dark = c.material("metal_dark", (0.07, 0.07, 0.08), roughness=0.5, metallic=0.8)
glow = c.material("power_glow", (0.2, 0.6, 0.3), roughness=0.3, emission=(0.2, 0.9, 0.35), strength=4)
cable = c.material("rubber", (0.03, 0.03, 0.03), roughness=0.8)
hazard = c.material("warning_paint", (0.55, 0.42, 0.05), roughness=0.6)
W, H, D = 0.6, 0.9, 0.4
parts = [
    c.box("cabinet", (W, D, H), (0, 0, H / 2 + 0.05), paint, bevel=0.02, segments=2),
    c.box("plinth", (W - 0.04, D - 0.04, 0.05), (0, 0, 0.025), dark),
    c.box("window", (0.36, 0.02, 0.4), (0, -D / 2 - 0.005, 0.6), dark, bevel=0.01),
    c.box("plate", (0.18, 0.006, 0.1), (0, -D / 2 - 0.003, 0.2), hazard, bevel=0.003),
    c.cylinder("gland", 0.05, 0.06, (W / 2 + 0.02, 0.05, 0.3), dark, 12, rot=(0, 90, 0)),
]
for i in range(7):  # the grille over the window
    parts.append(c.box(f"bar{i}", (0.36, 0.012, 0.012), (0, -D / 2 - 0.018, 0.43 + i * 0.057), dark))
for i, z in enumerate((0.25, 0.33)):
    pts = [(W / 2 + 0.04, 0.05 + i * 0.04, z), (W / 2 + 0.22, 0.05 + i * 0.04, z - 0.1), (W / 2 + 0.3, 0.1 + i * 0.05, 0.03)]
    for k in range(len(pts) - 1):
        a, b = pts[k], pts[k + 1]
        mid = tuple((a[j] + b[j]) / 2 for j in range(3))
        import math
        dx, dy, dz = (b[j] - a[j] for j in range(3))
        ln = math.sqrt(dx * dx + dy * dy + dz * dz)
        tilt = math.degrees(math.atan2(math.hypot(dx, dy), dz))
        yaw = math.degrees(math.atan2(dy, dx))
        cyl = c.cylinder(f"cable{i}{k}", 0.02, ln + 0.03, mid, cable, 8)
        cyl.rotation_euler = (0, math.radians(tilt), math.radians(yaw))
        parts.append(cyl)
cab = c.node("cabinet", parts)
core = [c.cylinder("core", 0.1, 0.32, (0, -D / 2 + 0.06, 0.6), glow, 16),
        c.torus("coreRingTop", 0.11, 0.012, (0, -D / 2 + 0.06, 0.75), dark, seg=16, ring=6),
        c.torus("coreRingBottom", 0.11, 0.012, (0, -D / 2 + 0.06, 0.45), dark, seg=16, ring=6)]
c.node("core", core, parent=cab)
c.export("power_supply", animated=False)
