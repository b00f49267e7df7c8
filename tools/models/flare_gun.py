# The flare gun: a stubby orange signal pistol with a fat barrel that breaks open, a cartridge
# rim showing at the breech. 0.24 long, held by the grip (origin at the grip's top), muzzle to
# the front. Nodes: flareGun, barrel (hinged under the breech). Actions: fire (kicks up and
# back), reload (the barrel breaks down and closes).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
orange = c.material("flare_orange", (0.6, 0.2, 0.03), roughness=0.5)
dark = c.material("gun_steel", (0.08, 0.08, 0.09), roughness=0.4, metallic=0.9)
brass = c.material("handle_brass", (0.55, 0.42, 0.2), roughness=0.35, metallic=1.0)
body = [c.box("frame", (0.03, 0.07, 0.04), (0, 0.02, 0.0), orange, bevel=0.006),
        c.box("grip", (0.03, 0.045, 0.11), (0, 0.045, -0.06), orange, bevel=0.008, rot=(-18, 0, 0)),
        c.torus("guard", 0.02, 0.004, (0, 0.0, -0.03), orange, rot=(0, 90, 0), seg=14, ring=4),
        c.box("trigger", (0.006, 0.008, 0.02), (0, 0.002, -0.028), dark),
        c.box("hammer", (0.008, 0.015, 0.02), (0, 0.055, 0.025), dark, bevel=0.002, rot=(25, 0, 0))]
fg = c.node("flareGun", body, uv=0.1)
barrel = [c.cylinder("tube", 0.02, 0.15, (0, -0.085, 0.005), orange, 20, rot=(90, 0, 0), bevel=0.003),
          c.cylinder("bore", 0.014, 0.152, (0, -0.085, 0.005), dark, 16, rot=(90, 0, 0)),
          c.torus("muzzleRing", 0.02, 0.004, (0, -0.16, 0.005), dark, rot=(90, 0, 0), seg=20, ring=4),
          c.cylinder("rim", 0.016, 0.004, (0, -0.011, 0.005), brass, 16, rot=(90, 0, 0))]
b = c.node("barrel", barrel, pivot=(0, -0.015, -0.015), parent=fg, uv=0.1)
c.obj_action(fg, "fire", {1: {}, 3: {"rot": (-14, 0, 0), "loc": (0, 0.02, 0)}, 10: {}})
c.obj_action(b, "reload", {1: {}, 8: {"rot": (45, 0, 0)}, 20: {"rot": (45, 0, 0)}, 26: {}})
c.export("flare_gun")
