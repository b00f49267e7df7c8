# The stalker: a gaunt man-shaped thing in a long torn coat, head cocked, long fingers; it
# follows the player. 1.95 m. Actions: idle, walk, run, attack.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
import figure_common as fc  # noqa: E402

c.reset()
skin = c.material("stalker_skin", (0.28, 0.26, 0.25), roughness=0.5)
coat = c.material("stalker_coat", (0.09, 0.085, 0.08), roughness=0.95)
eye = c.material("stalker_eye", (0.9, 0.3, 0.2), roughness=0.2, emission=(0.9, 0.2, 0.1), strength=2.0)

F = {
    "height": 1.95, "hip": 1.0, "shoulderZ": 1.58, "neckZ": 1.70, "head": 0.13, "hunch": 0.08,
    "shoulder": 0.19, "hipWidth": 0.09, "arm": 0.86, "foot": 0.13,
    "rPelvis": (0.13, 0.09), "rWaist": (0.09, 0.07), "rChest": (0.14, 0.09), "rNeck": 0.04,
    "rArm": 0.032, "rLeg": 0.045, "blend": 0.05,
}


def clothes(f):
    # A long coat open at the front, hanging in strips below the waist.
    upper = c.cylinder("coatTop", 0.16, 0.62, (0, -0.05, 1.28), coat, 16, radius2=0.115)
    c.subdivide(upper, 1)
    out = [(upper, ["spine", "chest", "hips"])]
    for i, a in enumerate(range(-150, 180, 60)):
        import math
        x, y = 0.16 * math.sin(math.radians(a)), 0.12 * math.cos(math.radians(a))
        strip = c.box(f"tail{i}", (0.13, 0.02, 0.62), (x, y, 0.72), coat, bevel=0.005, rot=(0, 0, -a))
        side = "L" if x > 0 else "R"
        out.append((strip, ["hips", f"thigh.{side}"]))
    for s, tag in ((1, "L"), (-1, "R")):
        sl = c.cylinder(f"sleeve{s}", 0.05, 0.40, (0.20 * s, -0.06, 1.38), coat, 10, radius2=0.045)
        out.append((sl, [f"upperArm.{tag}"]))
    return out


arm, bones = fc.build("stalker", F, skin, [clothes])
e = fc.eyes(eye, 0.04, F["height"] - F["head"] + 0.01, -F["hunch"] * 1.4 - F["head"] * 0.93, 0.016)
c.bind(e, arm, rigid="head")

base = c.posed(fc.rest(bones), {"spine": (6, 0, 0), "chest": (8, 0, 0), "neck": (-6, 0, 0), "head": (-4, 18, 0)},
               c.sym({"upperArm.L": (-6, -5, 0), "foreArm.L": (-14, 0, 0), "hand.L": (-10, 0, 0)}))
c.action(arm, "idle", c.cycle(72, [
    base,
    c.posed(base, {"chest": (-3, 0, 0), "head": (0, 6, 0)}),
    c.posed(base, {"head": (6, -8, 14)}, c.sym({"hand.L": (-15, 0, 0)})),
    c.posed(base, {"chest": (-2, 0, 0), "head": (0, 0, -6)}),
]), loop=True, moves=c.cycle(72, [{"hips": (0, 0, 0)}, {"hips": (0, 0, 0.012)}, {"hips": (0, 0, 0)},
                                  {"hips": (0, 0, 0.01)}]))
keys, moves = fc.walk_cycle(base, frames=36, swing=22, knee=45, arm_swing=12, bob=0.03)
c.action(arm, "walk", keys, loop=True, moves=moves)
run_base = c.posed(base, {"spine": (12, 0, 0), "chest": (10, 0, 0), "neck": (-12, 0, 0), "head": (-8, -14, 0)})
keys, moves = fc.walk_cycle(run_base, frames=20, swing=40, knee=95, arm_swing=40, bob=0.06, twist=8)
for fr in moves:
    moves[fr]["hips"] = (0, 0, moves[fr]["hips"][2] - 0.10)
c.action(arm, "run", keys, loop=True, moves=moves)
# attack: both arms thrown forward to grab, the body lunging after them.
reach = c.sym({"upperArm.L": (-85, 10, 0), "foreArm.L": (-15, 0, 0), "hand.L": (10, 0, 0)})
c.action(arm, "attack", {
    1: base,
    8: c.posed(base, c.sym({"upperArm.L": (-40, -30, 0), "foreArm.L": (-60, 0, 0)}),
               {"spine": (-10, 0, 0), "chest": (-8, 0, 0), "head": (-10, -18, 0)}),
    14: c.posed(base, reach, {"spine": (20, 0, 0), "chest": (10, 0, 0), "head": (-15, -18, 0)},
                {"thigh.L": (-30, 0, 0), "shin.L": (30, 0, 0), "thigh.R": (15, 0, 0)}),
    20: c.posed(base, reach, c.sym({"hand.L": (50, 0, 0), "foreArm.L": (-30, 0, 0)}),
                {"spine": (22, 0, 0), "chest": (10, 0, 0), "head": (-15, -18, 0)},
                {"thigh.L": (-30, 0, 0), "shin.L": (30, 0, 0), "thigh.R": (15, 0, 0)}),
    34: base,
}, moves={1: {"hips": (0, 0, 0)}, 14: {"hips": (0, -0.25, -0.08)}, 20: {"hips": (0, -0.3, -0.1)},
          34: {"hips": (0, 0, 0)}})
c.export("stalker")
