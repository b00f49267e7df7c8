# The skulk: a tall, thin, hunched creature with arms that hang to its knees and long claws.
# 2.4 m to the top of the head. Actions: idle, walk, run, lookAround, attack, hit, death.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
skin = c.material("skulk_skin", (0.30, 0.28, 0.26), roughness=0.6)
claw = c.material("skulk_claw", (0.07, 0.06, 0.05), roughness=0.35)
eye = c.material("skulk_eye", (0.9, 0.85, 0.55), roughness=0.3,
                 emission=(0.9, 0.8, 0.45), strength=2.0)


def side(p, s):
    return (p[0] * s, p[1], p[2])


# Stick figure the skin wraps: (point, radius) and which point each one hangs from.
TORSO = [
    ("pelvis", (0, 0.02, 1.30), (0.13, 0.09), None),
    ("waist", (0, 0.02, 1.50), (0.09, 0.07), "pelvis"),
    ("ribs", (0, -0.04, 1.72), (0.15, 0.11), "waist"),
    ("chestTop", (0, -0.12, 1.95), (0.17, 0.10), "ribs"),
    ("neckTop", (0, -0.22, 2.13), (0.045, 0.045), "chestTop"),
    ("headMid", (0, -0.28, 2.27), (0.095, 0.12), "neckTop"),
    ("headTop", (0, -0.31, 2.40), (0.06, 0.07), "headMid"),
    ("jawTip", (0, -0.40, 2.13), (0.05, 0.035), "neckTop"),
]
LIMB = [
    ("shoulder", (0.22, -0.09, 1.92), 0.06, "chestTop"),
    ("elbow", (0.30, -0.06, 1.34), 0.04, "shoulder"),
    ("wrist", (0.34, -0.12, 0.78), 0.033, "elbow"),
    ("knuckle", (0.35, -0.15, 0.60), 0.04, "wrist"),
    ("claw1", (0.32, -0.22, 0.36), 0.008, "knuckle"),
    ("claw2", (0.36, -0.17, 0.33), 0.008, "knuckle"),
    ("claw3", (0.40, -0.11, 0.37), 0.008, "knuckle"),
    ("hip", (0.12, 0.02, 1.25), 0.08, "pelvis"),
    ("knee", (0.14, -0.03, 0.70), 0.05, "hip"),
    ("ankle", (0.14, 0.06, 0.10), 0.04, "knee"),
    ("toe", (0.14, -0.18, 0.02), 0.03, "ankle"),
]
names, points, radii, edges = [], [], [], []
for n, p, r, parent in TORSO:
    names.append(n), points.append(p), radii.append(r)
    if parent:
        edges.append((names.index(parent), len(names) - 1))
for s, tag in ((1, "L"), (-1, "R")):
    for n, p, r, parent in LIMB:
        names.append(f"{n}.{tag}"), points.append(side(p, s)), radii.append(r)
        pn = parent if parent in [t[0] for t in TORSO] else f"{parent}.{tag}"
        edges.append((names.index(pn), len(names) - 1))
body = c.skin_body("skulk_body", points, edges, radii, skin)
c.displace(body, 0.012, size=0.08, seed_name="skulk_skin_bumps")
c.apply_all(body)
c._finish(body, None, True, 180)
# The claws are dark: the faces near each claw tip get the claw material.
body.data.materials.append(claw)
for poly in body.data.polygons:
    ctr = poly.center
    if ctr.z < 0.55 and abs(ctr.x) > 0.25:
        poly.material_index = 1

eyes = []
for s in (1, -1):
    eyes.append(c.sphere(f"eye{s}", 0.022, (0.045 * s, -0.385, 2.29), eye, 10, 6,
                         scale=(1.2, 0.7, 0.8)))
eyes = c.join(eyes, "skulk_eyes")

bones = [
    ("root", (0, 0, 0), (0, 0, 0.3), None),
    ("hips", (0, 0.02, 1.28), (0, 0.02, 1.45), "root"),
    ("spine", (0, 0.02, 1.45), (0, -0.03, 1.70), "hips"),
    ("chest", (0, -0.03, 1.70), (0, -0.12, 1.96), "spine"),
    ("neck", (0, -0.12, 1.96), (0, -0.22, 2.13), "chest"),
    ("head", (0, -0.22, 2.13), (0, -0.31, 2.40), "neck"),
    ("jaw", (0, -0.22, 2.15), (0, -0.40, 2.12), "head"),
]
for s, tag in ((1, "L"), (-1, "R")):
    bones += [
        (f"shoulder.{tag}", side((0.04, -0.11, 1.92), s), side((0.22, -0.09, 1.92), s), "chest"),
        (f"upperArm.{tag}", side((0.22, -0.09, 1.92), s), side((0.30, -0.06, 1.34), s), f"shoulder.{tag}"),
        (f"foreArm.{tag}", side((0.30, -0.06, 1.34), s), side((0.34, -0.12, 0.78), s), f"upperArm.{tag}"),
        (f"hand.{tag}", side((0.34, -0.12, 0.78), s), side((0.35, -0.15, 0.60), s), f"foreArm.{tag}"),
        (f"claws.{tag}", side((0.35, -0.15, 0.60), s), side((0.36, -0.17, 0.34), s), f"hand.{tag}"),
        (f"thigh.{tag}", side((0.12, 0.02, 1.28), s), side((0.14, -0.03, 0.70), s), "hips"),
        (f"shin.{tag}", side((0.14, -0.03, 0.70), s), side((0.14, 0.06, 0.10), s), f"thigh.{tag}"),
        (f"foot.{tag}", side((0.14, 0.06, 0.10), s), side((0.14, -0.18, 0.02), s), f"shin.{tag}"),
    ]
arm = c.armature("skulk", bones)
c.bind(body, arm, blend=0.07)
c.bind(eyes, arm, rigid="head")

# Rest stance: hunched forward, head pushed out and up, knees soft, arms hanging forward.
BASE = {
    "root": (0, 0, 0), "hips": (0, 0, 0), "spine": (8, 0, 0), "chest": (12, 0, 0), "neck": (-8, 0, 0),
    "head": (-14, 0, 0), "jaw": (0, 0, 0),
    "shoulder.L": (0, 0, 0), "upperArm.L": (-10, -6, 0), "foreArm.L": (-12, 0, 0),
    "hand.L": (-5, 0, 0), "claws.L": (-8, 0, 0),
    "thigh.L": (-10, 0, 0), "shin.L": (20, 0, 0), "foot.L": (-10, 0, 0),
}
BASE.update(c.mirror_pose({k: v for k, v in BASE.items() if k.endswith(".L")}))


def pose(*changes):
    """BASE with the given {bone: (dx, dy, dz)} added; .L entries are mirrored to .R when the
    change is passed through sym()."""
    out = dict(BASE)
    for ch in changes:
        for b, d in ch.items():
            v = out.get(b, (0, 0, 0))
            out[b] = (v[0] + d[0], v[1] + d[1], v[2] + d[2])
    return out


def sym(ch):
    out = dict(ch)
    out.update(c.mirror_pose({k: v for k, v in ch.items() if k.endswith(".L")}))
    return out


def stride(lead, back, knee, lean, arm_swing, twist):
    """One contact pose: the `lead` leg forward, `back` leg behind, arms opposite."""
    f, b = lead, back
    return {
        f"thigh.{f}": (-lean, 0, 0), f"shin.{f}": (knee * 0.3, 0, 0), f"foot.{f}": (5, 0, 0),
        f"thigh.{b}": (lean * 0.8, 0, 0), f"shin.{b}": (knee * 0.6, 0, 0), f"foot.{b}": (15, 0, 0),
        f"upperArm.{f}": (arm_swing, 0, 0), f"foreArm.{f}": (arm_swing * 0.4, 0, 0),
        f"upperArm.{b}": (-arm_swing, 0, 0), f"foreArm.{b}": (-arm_swing * 0.6, 0, 0),
        "hips": (0, 0, twist if f == "L" else -twist),
        "chest": (0, 0, -twist * 1.5 if f == "L" else twist * 1.5),
    }


def passing(up, down, knee, arm_lift):
    """Mid-stride: the `up` leg swings through with its knee bent high."""
    return {
        f"thigh.{up}": (-18, 0, 0), f"shin.{up}": (knee, 0, 0), f"foot.{up}": (-10, 0, 0),
        f"thigh.{down}": (4, 0, 0), f"shin.{down}": (2, 0, 0),
        f"upperArm.{up}": (0, 0, 0), f"upperArm.{down}": (-arm_lift, 0, 0),
    }


# idle: slow breathing, the head twitches, claws flex.
idle = c.cycle(60, [
    pose(),
    pose(sym({"upperArm.L": (-3, -2, 0), "claws.L": (-10, 0, 0)}),
         {"chest": (-4, 0, 0), "neck": (3, 0, 0), "head": (0, 6, 0)}),
    pose({"chest": (2, 0, 0), "head": (4, -4, 8), "jaw": (6, 0, 0)}),
    pose(sym({"claws.L": (6, 0, 0)}), {"chest": (-3, 0, 0), "head": (0, 0, -6)}),
])
c.action(arm, "idle", idle, loop=True, moves=c.cycle(60, [
    {"hips": (0, 0, 0)}, {"hips": (0, 0, 0.015)}, {"hips": (0, 0, 0)}, {"hips": (0, 0, 0.01)}]))

# walk: in place; the scene moves the creature. Long arms swing wide against the legs.
walk = c.cycle(32, [
    pose(stride("L", "R", 10, 28, 22, 6)), pose(passing("R", "L", 60, 6)),
    pose(stride("R", "L", 10, 28, 22, 6)), pose(passing("L", "R", 60, 6)),
])
bob = c.cycle(32, [{"hips": (0, 0, -0.05)}, {"hips": (0, 0, 0.03)},
                   {"hips": (0, 0, -0.05)}, {"hips": (0, 0, 0.03)}])
c.action(arm, "walk", walk, loop=True, moves=bob)

# run: leaning far forward, arms reaching.
lean = {"spine": (14, 0, 0), "chest": (14, 0, 0), "neck": (-12, 0, 0), "head": (-12, 0, 0)}
run = c.cycle(20, [
    pose(lean, stride("L", "R", 25, 45, 50, 10)), pose(lean, passing("R", "L", 100, 20)),
    pose(lean, stride("R", "L", 25, 45, 50, 10)), pose(lean, passing("L", "R", 100, 20)),
])
c.action(arm, "run", run, loop=True, moves=c.cycle(20, [
    {"hips": (0, 0, -0.26)}, {"hips": (0, 0, -0.13)}, {"hips": (0, 0, -0.26)}, {"hips": (0, 0, -0.13)}]))

# lookAround: the head sweeps left then right, the chest following, then a sharp tilt.
c.action(arm, "lookAround", {
    1: pose(),
    20: pose({"neck": (0, 0, 30), "head": (0, 0, 35), "chest": (0, 0, 20)}),
    34: pose({"neck": (0, 0, 32), "head": (-8, 10, 40), "chest": (0, 0, 20)}),
    56: pose({"neck": (0, 0, -30), "head": (0, 0, -35), "chest": (0, 0, -20)}),
    70: pose({"neck": (0, 0, -30), "head": (-6, -22, -38), "chest": (0, 0, -20)}),
    90: pose(),
}, loop=True)

# attack: both arms rise overhead, then slash down and forward with the jaw open.
c.action(arm, "attack", {
    1: pose(),
    10: pose(sym({"upperArm.L": (-150, -20, 0), "foreArm.L": (-30, 0, 0), "claws.L": (20, 0, 0)}),
             {"spine": (-12, 0, 0), "chest": (-12, 0, 0), "head": (-10, 0, 0), "jaw": (20, 0, 0)}),
    16: pose(sym({"upperArm.L": (-40, 10, 0), "foreArm.L": (-10, 0, 0), "claws.L": (-30, 0, 0)}),
             {"spine": (25, 0, 0), "chest": (15, 0, 0), "neck": (-10, 0, 0), "jaw": (35, 0, 0)},
             sym({"thigh.L": (-15, 0, 0), "shin.L": (20, 0, 0)})),
    22: pose(sym({"upperArm.L": (-30, 5, 0), "claws.L": (-20, 0, 0)}),
             {"spine": (20, 0, 0), "chest": (10, 0, 0), "jaw": (25, 0, 0)}),
    32: pose(),
})

# hit: a jolt backwards, arms thrown out, then recovering.
c.action(arm, "hit", {
    1: pose(),
    4: pose(sym({"upperArm.L": (-20, -35, 0), "foreArm.L": (-30, 0, 0)}),
            {"spine": (-15, 0, 0), "chest": (-15, 0, 0), "neck": (-10, 0, 0), "head": (-20, 8, 0),
             "jaw": (25, 0, 0)}),
    9: pose({"spine": (-5, 0, 0), "head": (-5, 0, 0), "jaw": (10, 0, 0)}),
    16: pose(),
})

# death: knees give, the body pitches forward and lies face down, arms loose.
c.action(arm, "death", {
    1: pose(),
    8: pose(sym({"upperArm.L": (-20, -30, 0)}),
            {"spine": (-18, 0, 0), "chest": (-12, 0, 0), "head": (-25, 0, 0), "jaw": (30, 0, 0)}),
    18: pose(sym({"thigh.L": (-35, 0, 0), "shin.L": (60, 0, 0), "foot.L": (-20, 0, 0),
                  "upperArm.L": (-40, -20, 0)}),
             {"root": (20, 0, 0), "spine": (15, 0, 0), "head": (10, 0, 0), "jaw": (20, 0, 0)}),
    30: pose(sym({"thigh.L": (-20, 0, 0), "shin.L": (30, 0, 0), "upperArm.L": (-150, -25, 0),
                  "foreArm.L": (-10, 0, 0)}),
             {"root": (70, 0, 0), "spine": (5, 0, 0), "head": (-20, 0, 15), "jaw": (15, 0, 0)}),
    40: pose(sym({"thigh.L": (-5, 0, 0), "shin.L": (5, 0, 0), "upperArm.L": (8, -25, 0),
                  "foreArm.L": (5, 0, 0)}),
             {"root": (86, 0, 0), "spine": (-8, 0, 0), "chest": (-10, 0, 0), "neck": (8, 0, 0),
              "head": (-30, 0, 30), "jaw": (10, 0, 0)}),
    46: pose(sym({"thigh.L": (-5, 0, 0), "shin.L": (5, 0, 0), "upperArm.L": (8, -25, 0),
                  "foreArm.L": (5, 0, 0)}),
             {"root": (88, 0, 0), "spine": (-8, 0, 0), "chest": (-10, 0, 0), "neck": (8, 0, 0),
              "head": (-30, 0, 30), "jaw": (10, 0, 0)}),
}, moves={1: {"root": (0, 0, 0)}, 30: {"root": (0, -0.2, 0.1)}, 40: {"root": (0, -0.3, 0.36)},
          46: {"root": (0, -0.3, 0.36)}})

c.export("skulk")
