# The caretaker: a very tall, thin figure in a long grey uniform dress and apron, a pale
# mask-like face with faintly glowing eyes, arms to below the knees. 2.6 m. Actions: idle, walk.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
import figure_common as fc  # noqa: E402

c.reset()
skin = c.material("caretaker_skin", (0.55, 0.52, 0.48), roughness=0.4)
dress = c.material("caretaker_dress", (0.20, 0.21, 0.22), roughness=0.9)
apron = c.material("caretaker_apron", (0.45, 0.43, 0.38), roughness=0.85)
eye = c.material("caretaker_eye", (0.8, 0.85, 0.7), roughness=0.2, emission=(0.7, 0.8, 0.55), strength=1.5)

F = {
    "height": 2.6, "hip": 1.32, "shoulderZ": 2.06, "neckZ": 2.22, "head": 0.17, "hunch": 0.10,
    "shoulder": 0.22, "hipWidth": 0.10, "arm": 1.12, "foot": 0.16,
    "rPelvis": (0.15, 0.11), "rWaist": (0.10, 0.08), "rChest": (0.15, 0.10), "rNeck": 0.045,
    "rArm": 0.035, "rLeg": 0.05, "blend": 0.06,
}


def uniform(f):
    skirt = c.cylinder("skirt", 0.30, 1.05, (0, 0.02, 0.92), dress, 20, radius2=0.13)
    c.subdivide(skirt, 1)
    front = c.box("apron", (0.28, 0.02, 1.1), (0, -0.20, 1.2), apron, bevel=0.01, rot=(-8, 0, 0))
    bodice = c.cylinder("bodice", 0.13, 0.6, (0, -0.05, 1.75), dress, 16, radius2=0.16)
    cap = c.box("cap", (0.2, 0.14, 0.06), (0, -0.16, 2.56), apron, bevel=0.02, rot=(-20, 0, 0))
    sleeves = []
    for s, tag in ((1, "L"), (-1, "R")):
        sl = c.cylinder(f"sleeve{s}", 0.05, 0.48, (0.24 * s, -0.08, 1.82), dress, 10, radius2=0.045)
        sleeves.append((sl, [f"upperArm.{tag}"]))
    return [(skirt, ["hips", "spine", "thigh.L", "thigh.R"]), (front, ["hips", "spine", "chest"]),
            (bodice, ["spine", "chest"]), (cap, "head")] + sleeves


arm, bones = fc.build("caretaker", F, skin, [uniform])
e = fc.eyes(eye, 0.05, F["height"] - F["head"] + 0.01, -F["hunch"] * 1.4 - F["head"] * 0.93, 0.02)
c.bind(e, arm, rigid="head")

base = c.posed(fc.rest(bones), {"neck": (10, 0, 0), "head": (-4, 0, 6)},
               c.sym({"upperArm.L": (-4, -4, 0), "foreArm.L": (-10, 0, 0)}))
# idle: stands unnaturally still, then the head tilts slowly to one side and back.
c.action(arm, "idle", c.cycle(90, [
    base,
    c.posed(base, {"chest": (-2, 0, 0), "head": (0, -14, 0)}),
    c.posed(base, {"head": (4, -18, -10)}, c.sym({"hand.L": (-12, 0, 0)})),
    c.posed(base, {"chest": (-1, 0, 0), "head": (0, -4, 0)}),
]), loop=True, moves=c.cycle(90, [{"hips": (0, 0, 0)}, {"hips": (0, 0, 0.01)}, {"hips": (0, 0, 0)},
                                  {"hips": (0, 0, 0.01)}]))
keys, moves = fc.walk_cycle(base, frames=48, swing=22, knee=40, arm_swing=8, bob=0.04, twist=3)
c.action(arm, "walk", keys, loop=True, moves=moves)
c.export("caretaker")
