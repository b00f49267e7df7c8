# The backpack device the hands are fired from: a bevelled metal pack with two cable reels
# (green and purple), shoulder straps and a power gauge. Worn on the back; its front (the
# strap side) faces the way the player faces. 0.46 wide across the reels, 0.57 high, 0.26 deep.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
metal = c.material("pack_metal", (0.30, 0.31, 0.30), roughness=0.5, metallic=0.7)
dark = c.material("pack_dark", (0.06, 0.06, 0.065), roughness=0.6, metallic=0.5)
strap = c.material("pack_strap", (0.12, 0.10, 0.08), roughness=0.9)
green = c.material("pack_green", (0.1, 0.5, 0.15), roughness=0.3, emission=(0.15, 1.0, 0.3), strength=3)
purple = c.material("pack_purple", (0.35, 0.1, 0.5), roughness=0.3, emission=(0.6, 0.15, 1.0), strength=3)

parts = [
    c.box("shell", (0.32, 0.16, 0.44), (0, 0.02, 0.26), metal, bevel=0.025, segments=3),
    c.box("lid", (0.28, 0.14, 0.05), (0, 0.02, 0.505), dark, bevel=0.01),
    c.box("backPanel", (0.26, 0.02, 0.36), (0, 0.105, 0.25), dark, bevel=0.006),
]
# Vents on the back panel.
for i in range(5):
    parts.append(c.box(f"vent{i}", (0.2, 0.012, 0.012), (0, 0.118, 0.14 + i * 0.05), metal, bevel=0.003))
# The two reels, one each side, with their glowing rims.
for s, glow in ((1, green), (-1, purple)):
    parts.append(c.cylinder(f"reel{s}", 0.085, 0.05, (0.185 * s, 0.02, 0.3), dark, 24, rot=(0, 90, 0), bevel=0.006))
    parts.append(c.torus(f"rim{s}", 0.075, 0.008, (0.212 * s, 0.02, 0.3), glow, rot=(0, 90, 0), seg=24, ring=6))
    parts.append(c.cylinder(f"hub{s}", 0.025, 0.06, (0.2 * s, 0.02, 0.3), metal, 12, rot=(0, 90, 0)))
    # Cable guides: the tubes the hands' cables run through, over the shoulders.
    parts.append(c.cylinder(f"guide{s}", 0.014, 0.12, (0.12 * s, -0.02, 0.53), dark, 10, rot=(-60, 0, 0)))
    # Straps: a flat loop from the top over to the bottom on the front.
    parts.append(c.box(f"strapTop{s}", (0.05, 0.14, 0.012), (0.09 * s, -0.07, 0.47), strap, rot=(-20, 0, 0)))
    parts.append(c.box(f"strapFront{s}", (0.05, 0.012, 0.34), (0.09 * s, -0.125, 0.27), strap))
    parts.append(c.box(f"buckle{s}", (0.06, 0.02, 0.03), (0.09 * s, -0.13, 0.3), metal, bevel=0.004))
# Power gauge: a lit bar on top.
parts.append(c.box("gaugeFrame", (0.12, 0.04, 0.02), (0, -0.04, 0.535), dark, bevel=0.004))
parts.append(c.box("gauge", (0.1, 0.02, 0.012), (0, -0.04, 0.545), green))
for p in parts:
    c.uv_cube(p, 0.5)
c.join(parts, "backpack")
c.export("backpack", animated=False)
