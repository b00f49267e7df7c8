# The crawler: a low, wide thing on all fours with spider-high elbows and knees, four faintly
# glowing eyes. About 0.8 m high, 1.3 m long. Actions: idle, crawl, lunge.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
skin = c.material("crawler_skin", (0.20, 0.18, 0.17), roughness=0.55)
nail = c.material("crawler_nail", (0.06, 0.05, 0.05), roughness=0.3)
eye = c.material("crawler_eye", (0.85, 0.5, 0.35), roughness=0.3,
                 emission=(0.9, 0.35, 0.2), strength=2.0)

TORSO = [
    ("pelvis", (0, 0.45, 0.55), (0.13, 0.11), None),
    ("back", (0, 0.15, 0.58), (0.11, 0.10), "pelvis"),
    ("ribs", (0, -0.18, 0.60), (0.16, 0.12), "back"),
    ("neckEnd", (0, -0.38, 0.64), (0.06, 0.055), "ribs"),
    ("skull", (0, -0.54, 0.72), (0.13, 0.12), "neckEnd"),
    ("brow", (0, -0.68, 0.72), (0.09, 0.07), "skull"),
    ("chin", (0, -0.62, 0.58), (0.06, 0.035), "neckEnd"),
]
LIMB = [
    ("shoulder", (0.18, -0.18, 0.62), 0.06, "ribs"),
    ("elbow", (0.44, -0.30, 0.74), 0.04, "shoulder"),
    ("wrist", (0.42, -0.52, 0.08), 0.03, "elbow"),
    ("finger1", (0.38, -0.66, 0.01), 0.008, "wrist"),
    ("finger2", (0.45, -0.65, 0.01), 0.008, "wrist"),
    ("hip", (0.14, 0.45, 0.55), 0.08, "pelvis"),
    ("knee", (0.40, 0.28, 0.66), 0.05, "hip"),
    ("ankle", (0.36, 0.62, 0.08), 0.035, "knee"),
    ("toe", (0.36, 0.50, 0.01), 0.02, "ankle"),
]
body = c.skin_figure("crawler_body", TORSO, LIMB, skin)
c.displace(body, 0.01, size=0.06, seed_name="crawler_skin_bumps")
c.apply_all(body)
c._finish(body, None, True, 180)
body.data.materials.append(nail)
for poly in body.data.polygons:
    if poly.center.z < 0.05 and abs(poly.center.x) > 0.3:
        poly.material_index = 1

eyes = []
for s in (1, -1):
    for dx, dz, r in ((0.04, 0.73, 0.018), (0.075, 0.70, 0.012)):
        eyes.append(c.sphere(f"eye{s}{dx}", r * 1.3, (dx * s * 1.2, -0.745, dz + 0.02), eye, 8, 5))
eyes = c.join(eyes, "crawler_eyes")

bones = [
    ("root", (0, 0, 0), (0, 0, 0.2), None),
    ("hips", (0, 0.45, 0.55), (0, 0.15, 0.58), "root"),
    ("spine", (0, 0.15, 0.58), (0, -0.18, 0.60), "hips"),
    ("chest", (0, -0.18, 0.60), (0, -0.38, 0.64), "spine"),
    ("neck", (0, -0.38, 0.64), (0, -0.50, 0.68), "chest"),
    ("head", (0, -0.50, 0.68), (0, -0.68, 0.72), "neck"),
    ("jaw", (0, -0.48, 0.62), (0, -0.64, 0.56), "head"),
] + c.side_bones([
    ("upperArm", (0.18, -0.18, 0.62), (0.44, -0.30, 0.74), "chest"),
    ("foreArm", (0.44, -0.30, 0.74), (0.42, -0.52, 0.08), "upperArm"),
    ("hand", (0.42, -0.52, 0.08), (0.42, -0.66, 0.01), "foreArm"),
    ("thigh", (0.14, 0.45, 0.55), (0.40, 0.28, 0.66), "hips"),
    ("shin", (0.40, 0.28, 0.66), (0.36, 0.62, 0.08), "thigh"),
    ("foot", (0.36, 0.62, 0.08), (0.36, 0.50, 0.01), "shin"),
])
arm = c.armature("crawler", bones)
c.bind(body, arm, blend=0.06)
c.bind(eyes, arm, rigid="head")

BASE = {b[0]: (0, 0, 0) for b in bones}


def step(fwd, back):
    """Diagonal pair `fwd` (front .L + back .R, or the mirror) reaching forward, the other
    pair pushing back. About Z a left limb swings forward with a negative angle."""
    ch = {}
    for limb in ("upperArm", "thigh"):
        ch[f"{limb}.L"] = (0, 0, -22 if ("L" == fwd) == (limb == "upperArm") else 22)
        ch[f"{limb}.R"] = (0, 0, 22 if ("L" == fwd) == (limb == "upperArm") else -22)
    ch["spine"] = (0, 0, 6 if fwd == "L" else -6)
    ch["chest"] = (0, 0, -8 if fwd == "L" else 8)
    ch["head"] = (0, 0, 6 if fwd == "L" else -6)
    return ch


def lift(front, back):
    """The swinging limbs raised off the ground mid-step (a raised left limb is -Y)."""
    return {f"upperArm.{front}": (0, -25 if front == "L" else 25, 0),
            f"foreArm.{front}": (-20, 0, 0),
            f"thigh.{back}": (0, -20 if back == "L" else 20, 0),
            f"shin.{back}": (15, 0, 0)}


P = lambda *ch: c.posed(BASE, *ch)  # noqa: E731

crawl = c.cycle(24, [
    P(step("L", "R")), P(lift("R", "L")),
    P(step("R", "L")), P(lift("L", "R")),
])
c.action(arm, "crawl", crawl, loop=True, moves=c.cycle(24, [
    {"hips": (0, 0, -0.02)}, {"hips": (0, 0, 0.02)}, {"hips": (0, 0, -0.02)}, {"hips": (0, 0, 0.02)}]))

c.action(arm, "idle", c.cycle(60, [
    P(),
    P({"chest": (-4, 0, 0), "head": (-6, 0, 10), "jaw": (8, 0, 0)}),
    P({"head": (4, 12, -14)}, c.sym({"hand.L": (-10, 0, 0)})),
    P({"chest": (3, 0, 0), "head": (0, 0, 4)}),
]), loop=True, moves=c.cycle(60, [
    {"hips": (0, 0, 0)}, {"hips": (0, 0, 0.02)}, {"hips": (0, 0, 0)}, {"hips": (0, 0, 0.015)}]))

# lunge: gathers back and low, then springs forward with the front limbs up and the jaw open.
c.action(arm, "lunge", {
    1: P(),
    8: P(c.sym({"thigh.L": (0, -10, 10), "shin.L": (-10, 0, 0), "upperArm.L": (0, 10, 15)}),
         {"spine": (-8, 0, 0), "chest": (10, 0, 0), "head": (-15, 0, 0), "jaw": (10, 0, 0)}),
    13: P(c.sym({"upperArm.L": (0, -60, -45), "foreArm.L": (-60, 0, 0), "hand.L": (-30, 0, 0),
                 "thigh.L": (0, 0, 30), "shin.L": (20, 0, 0)}),
          {"spine": (8, 0, 0), "chest": (-15, 0, 0), "head": (-20, 0, 0), "jaw": (40, 0, 0)}),
    18: P(c.sym({"upperArm.L": (0, -20, -30), "foreArm.L": (-10, 0, 0), "thigh.L": (0, 0, 20)}),
          {"chest": (8, 0, 0), "head": (5, 0, 0), "jaw": (25, 0, 0)}),
    30: P(),
}, moves={1: {"hips": (0, 0, 0)}, 8: {"hips": (0, 0.18, -0.14)}, 13: {"hips": (0, -0.55, 0.18)},
          18: {"hips": (0, -0.7, 0.0)}, 30: {"hips": (0, 0, 0)}})

c.export("crawler")
