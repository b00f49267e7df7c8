# A heavy battery cell the player carries to a power supply: a ribbed cylinder with a carry
# handle, terminals on top and a glowing charge band. 0.16 across, 0.38 high with the handle.
# Nodes: battery, band (the glowing band: the scene can show the charge with it).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
shell = c.material("battery_shell", (0.45, 0.26, 0.08), roughness=0.5, metallic=0.4)
dark = c.material("metal_dark", (0.06, 0.06, 0.06), roughness=0.5, metallic=0.8)
glow = c.material("battery_glow", (0.9, 0.5, 0.12), roughness=0.3, emission=(1.0, 0.55, 0.1), strength=2.5)
R, H = 0.08, 0.32
parts = [c.cylinder("cell", R, H - 0.04, (0, 0, H / 2), shell, 20, bevel=0.006),
         c.cylinder("capTop", R * 0.9, 0.03, (0, 0, H - 0.01), dark, 20, bevel=0.005),
         c.cylinder("capBottom", R * 0.95, 0.02, (0, 0, 0.01), dark, 20, bevel=0.004)]
for z in (0.07, 0.26):
    parts.append(c.torus(f"rib{z}", R + 0.002, 0.006, (0, 0, z), dark, seg=20, ring=6))
for x in (-0.035, 0.035):
    parts.append(c.cylinder(f"terminal{x}", 0.012, 0.025, (x, 0, H + 0.012), dark, 8))
parts.append(c.torus("handle", 0.05, 0.008, (0, 0, H + 0.005), dark, rot=(90, 0, 0), seg=16, ring=6))
b = c.node("battery", parts)
c.node("band", [c.torus("charge", R + 0.002, 0.012, (0, 0, 0.165), glow, seg=20, ring=6)], parent=b)
c.export("battery", animated=False)
