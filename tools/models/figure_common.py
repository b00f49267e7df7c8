# Humanoid figures built one way: a skinned stick figure with the standard joints (root, hips,
# spine, chest, neck, head, shoulder/upperArm/foreArm/hand, thigh/shin/foot, .L and .R) and
# clothing pieces bound to the same bones. The daycare figures, the caretaker and the stalker
# differ in proportions, clothes and motion.
import math

import common as c


def build(name, f, skin, extras=()):
    """f: proportions in metres. extras: functions (f) -> [(object, binding)] for clothes and
    features; binding is a bone name (moves with it alone), a list of bones (blended among
    those, e.g. a skirt that must not follow one leg) or None (by distance, like the body)."""
    H = f["height"]
    sx, hx = f["shoulder"], f["hipWidth"]
    hip, sh, nk = f["hip"], f["shoulderZ"], f["neckZ"]
    hunch = f.get("hunch", 0.0)  # forward offset of shoulders and head
    hr = f["head"]
    head_c = (0, -hunch * 1.4, H - hr)
    arm_len = f["arm"]
    leg = hip - 0.02
    TORSO = [
        ("pelvis", (0, 0, hip), f["rPelvis"], None),
        ("waist", (0, -hunch * 0.2, hip + (sh - hip) * 0.4), f["rWaist"], "pelvis"),
        ("ribs", (0, -hunch * 0.6, hip + (sh - hip) * 0.8), f["rChest"], "waist"),
        ("neckBase", (0, -hunch, sh + 0.01), (f["rNeck"] * 1.4, f["rNeck"] * 1.2), "ribs"),
        ("neckTop", (0, -hunch * 1.2, nk), f["rNeck"], "neckBase"),
        ("skull", head_c, (hr * 0.9, hr), "neckTop"),
        ("crown", (0, -hunch * 1.4, H - hr * 0.25), (hr * 0.7, hr * 0.75), "skull"),
    ]
    ua, fa, hd = arm_len * 0.44, arm_len * 0.40, arm_len * 0.16
    ax = sx + 0.02
    LIMB = [
        ("shoulder", (sx, -hunch, sh), f["rArm"] * 1.3, "neckBase"),
        ("elbow", (ax, -hunch + 0.02, sh - ua), f["rArm"], "shoulder"),
        ("wrist", (ax + 0.01, -hunch - 0.01, sh - ua - fa), f["rArm"] * 0.8, "elbow"),
        ("knuckle", (ax + 0.01, -hunch - 0.02, sh - ua - fa - hd), f["rArm"] * 0.7, "wrist"),
        ("hip", (hx, 0, hip - 0.03), f["rLeg"] * 1.2, "pelvis"),
        ("knee", (hx, -0.01, leg * 0.52), f["rLeg"] * 0.8, "hip"),
        ("ankle", (hx, 0.01, f["rLeg"] * 0.6), f["rLeg"] * 0.6, "knee"),
        ("toe", (hx, -f["foot"], f["rLeg"] * 0.3), f["rLeg"] * 0.45, "ankle"),
    ]
    body = c.skin_figure(name + "_body", TORSO, LIMB, skin)
    bones = [
        ("root", (0, 0, 0), (0, 0, 0.25 * H), None),
        ("hips", (0, 0, hip - 0.02), (0, -hunch * 0.2, hip + (sh - hip) * 0.4), "root"),
        ("spine", (0, -hunch * 0.2, hip + (sh - hip) * 0.4), (0, -hunch * 0.6, hip + (sh - hip) * 0.8), "hips"),
        ("chest", (0, -hunch * 0.6, hip + (sh - hip) * 0.8), (0, -hunch, sh + 0.01), "spine"),
        ("neck", (0, -hunch, sh + 0.01), (0, -hunch * 1.2, nk), "chest"),
        ("head", (0, -hunch * 1.2, nk), (0, -hunch * 1.4, H), "neck"),
    ] + c.side_bones([
        ("shoulder", (0.03, -hunch, sh), (sx, -hunch, sh), "chest"),
        ("upperArm", (sx, -hunch, sh), (ax, -hunch + 0.02, sh - ua), "shoulder"),
        ("foreArm", (ax, -hunch + 0.02, sh - ua), (ax + 0.01, -hunch - 0.01, sh - ua - fa), "upperArm"),
        ("hand", (ax + 0.01, -hunch - 0.01, sh - ua - fa), (ax + 0.01, -hunch - 0.02, sh - ua - fa - hd), "foreArm"),
        ("thigh", (hx, 0, hip - 0.03), (hx, -0.01, leg * 0.52), "hips"),
        ("shin", (hx, -0.01, leg * 0.52), (hx, 0.01, f["rLeg"] * 0.6), "thigh"),
        ("foot", (hx, 0.01, f["rLeg"] * 0.6), (hx, -f["foot"], f["rLeg"] * 0.3), "shin"),
    ])
    arm = c.armature(name, bones)
    c.bind(body, arm, blend=f.get("blend", 0.05))
    for make in extras:
        for obj, rigid in make(f):
            if isinstance(rigid, (list, tuple)):
                c.bind(obj, arm, blend=0.15, only=rigid)
            elif rigid:
                c.bind(obj, arm, rigid=rigid)
            else:
                c.bind(obj, arm, blend=f.get("blend", 0.05))
    return arm, bones


def eyes(mat, spread, z, y, r, name="eyes"):
    parts = [c.sphere(f"{name}{s}", r, (spread * s, y, z), mat, 10, 6, scale=(1.1, 0.6, 0.9)) for s in (1, -1)]
    return c.join(parts, name)


def rest(bones):
    return {b[0]: (0, 0, 0) for b in bones}


def walk_cycle(base, frames, swing, knee, arm_swing, bob, stride_len=0.0, lean=0.0, twist=4):
    """A looping in-place walk (or, with stride_len, one that carries the root forward that
    far per cycle: the clip moves the figure). Returns (keys, moves)."""
    def contact(f, b):
        return c.posed(base, {
            f"thigh.{f}": (-swing, 0, 0), f"shin.{f}": (knee * 0.15, 0, 0), f"foot.{f}": (swing * 0.3, 0, 0),
            f"thigh.{b}": (swing * 0.8, 0, 0), f"shin.{b}": (knee * 0.35, 0, 0), f"foot.{b}": (swing * 0.4, 0, 0),
            f"upperArm.{f}": (arm_swing, 0, 0), f"foreArm.{f}": (-arm_swing * 0.2, 0, 0),
            f"upperArm.{b}": (-arm_swing, 0, 0), f"foreArm.{b}": (-arm_swing * 0.6, 0, 0),
            "hips": (0, 0, twist if f == "L" else -twist),
            "chest": (lean, 0, -twist * 1.5 if f == "L" else twist * 1.5),
        })

    def passing(up, down):
        return c.posed(base, {
            f"thigh.{up}": (-swing * 0.6, 0, 0), f"shin.{up}": (knee, 0, 0), f"foot.{up}": (-5, 0, 0),
            f"thigh.{down}": (swing * 0.1, 0, 0), f"shin.{down}": (3, 0, 0),
            f"upperArm.{up}": (0, 0, 0), f"upperArm.{down}": (0, 0, 0), "chest": (lean, 0, 0),
        })

    keys = c.cycle(frames, [contact("L", "R"), passing("R", "L"), contact("R", "L"), passing("L", "R")])
    moves = c.cycle(frames, [{"hips": (0, 0, -bob)}, {"hips": (0, 0, bob * 0.5)},
                             {"hips": (0, 0, -bob)}, {"hips": (0, 0, bob * 0.5)}])
    if stride_len:
        last = max(moves)
        for fr in moves:
            moves[fr]["root"] = (0, -stride_len * fr / last, 0)
    return keys, moves


def turn(base, frames, degrees, step=14):
    """Turning on the spot by `degrees` (positive: to the figure's left) with small steps;
    the root turns, so a figure ends the clip facing the new way."""
    keys, moves = {}, {}
    n = 4
    for i in range(n + 1):
        fr = round(frames * i / n)
        lift = "L" if i % 2 else "R"
        ch = {f"thigh.{lift}": (-step, 0, 0), f"shin.{lift}": (step * 2, 0, 0)} if 0 < i < n else {}
        ch["root"] = (0, 0, degrees * i / n)
        ch["head"] = (0, 0, 8 if 0 < i < n else 0)
        keys[fr] = c.posed(base, ch)
        moves[fr] = {"hips": (0, 0, -0.01 if 0 < i < n else 0)}
    return keys, moves
