# The device hands: a jointed metal glove with a glowing palm core, fired on a cable from the
# backpack. One builder, one script per hand. Actions: open, fly, grip, point.
# Fingers point along the model's front; the palm faces down.
import math

import common as c

FINGERS = [  # name, x of the knuckle, segment lengths
    ("index", 0.030, (0.030, 0.022, 0.018)),
    ("middle", 0.010, (0.033, 0.024, 0.019)),
    ("ring", -0.010, (0.030, 0.022, 0.018)),
    ("pinky", -0.029, (0.024, 0.018, 0.015)),
]
THUMB = ("thumb", (0.046, -0.040, -0.004), (0.026, 0.022))


def build(name, body_color, glow, glow_strength=3.0, mirror=False):
    c.reset()
    s = -1 if mirror else 1
    shell = c.material(f"{name}_shell", body_color, roughness=0.45, metallic=0.6)
    dark = c.material(f"{name}_joint", (0.05, 0.05, 0.055), roughness=0.5, metallic=0.8)
    core = c.material(f"{name}_core", tuple(min(1, g * 0.6) for g in glow), roughness=0.3,
                      emission=glow, strength=glow_strength)
    parts = []
    # Wrist cuff with the cable socket at the back.
    parts.append(c.cylinder("cuff", 0.038, 0.05, (0, 0.045, 0), shell, 16, rot=(90, 0, 0), bevel=0.004))
    parts.append(c.cylinder("socket", 0.016, 0.03, (0, 0.08, 0), dark, 12, rot=(90, 0, 0)))
    parts.append(c.torus("cuffRing", 0.038, 0.005, (0, 0.02, 0), dark, rot=(90, 0, 0), seg=16, ring=6))
    # Palm plate and the glowing core in its underside.
    parts.append(c.box("palm", (0.085, 0.09, 0.028), (0, -0.025, 0), shell, bevel=0.006))
    parts.append(c.cylinder("core", 0.018, 0.006, (0, -0.025, -0.014), core, 16))
    parts.append(c.box("backPlate", (0.06, 0.05, 0.01), (0, -0.02, 0.016), dark, bevel=0.003))
    bones = [("hand", (0, 0.07, 0), (0, -0.07, 0), None)]
    groups = {"hand": ["cuff", "socket", "cuffRing", "palm", "core", "backPlate"]}
    y0 = -0.07
    for fname, x, lens in FINGERS:
        y = y0
        prev = "hand"
        for i, ln in enumerate(lens):
            bn = f"{fname}{i + 1}"
            w = 0.017 - 0.002 * i
            seg = c.box(bn, (w, ln * 0.92, 0.016 - 0.002 * i), (x * s, y - ln / 2, 0), shell, bevel=0.003, segments=1)
            knuckle = c.cylinder(bn + "k", 0.0065 - 0.0008 * i, w + 0.002, (x * s, y, 0), dark, 8,
                                 rot=(0, 90, 0))
            parts += [seg, knuckle]
            groups[bn] = [bn, bn + "k"]
            bones.append((bn, (x * s, y, 0), (x * s, y - ln, 0), prev))
            prev = bn
            y -= ln
    tname, (tx, ty, tz), tl = THUMB
    # The thumb leaves the palm's side at an angle, forward and out.
    d = (math.sin(math.radians(40)), -math.cos(math.radians(40)))
    px, py = tx, ty
    prev = "hand"
    for i, ln in enumerate(tl):
        bn = f"{tname}{i + 1}"
        cx, cy = px + d[0] * ln / 2, py + d[1] * ln / 2
        seg = c.box(bn, (0.018, ln * 0.92, 0.017), (cx * s, cy, tz), shell, bevel=0.003, segments=1,
                    rot=(0, 0, 40 * s))
        knuckle = c.cylinder(bn + "k", 0.0068, 0.02, (px * s, py, tz), dark, 8, rot=(0, 90, 40 * s))
        parts += [seg, knuckle]
        groups[bn] = [bn, bn + "k"]
        nx, ny = px + d[0] * ln, py + d[1] * ln
        bones.append((bn, (px * s, py, tz), (nx * s, ny, tz), prev))
        prev = bn
        px, py = nx, ny
    arm = c.armature(name, bones)
    by_name = {p.name: p for p in parts}
    c.rigid_parts(arm, {b: [by_name[n] for n in ns] for b, ns in groups.items()}, "body")

    fingers = [f[0] for f in FINGERS]

    def curl(amount, who=fingers, thumb=0.0):
        out = {}
        for f in who:
            out[f"{f}1"] = (amount * 0.8, 0, 0)
            out[f"{f}2"] = (amount, 0, 0)
            out[f"{f}3"] = (amount * 0.7, 0, 0)
        if thumb:
            out["thumb1"] = (thumb * 0.3, 0, -thumb * 0.6 * s)
            out["thumb2"] = (thumb * 0.8, 0, -thumb * 0.3 * s)
        return out

    def spread(deg):
        return {f"{f}1": (0, 0, deg * k * s) for f, k in zip(fingers, (1, 0.3, -0.3, -1))}

    rest = {b[0]: (0, 0, 0) for b in bones}
    P = lambda *ch: c.posed(rest, *ch)  # noqa: E731
    relaxed = P(curl(18, thumb=10))
    # open: from relaxed to a flat, spread hand ready to grab.
    c.action(arm, "open", {1: relaxed, 7: P(curl(-8), spread(-12), {"thumb1": (0, 0, 15 * s)}),
                           12: P(curl(-5), spread(-10), {"thumb1": (0, 0, 12 * s)})})
    # fly: in flight the fingers stream back a little and flutter.
    c.action(arm, "fly", c.cycle(12, [P(curl(-15), spread(4)), P(curl(-5), spread(-6))]), loop=True)
    # grip: closes into a fist around what it caught.
    c.action(arm, "grip", {1: P(curl(-5), spread(-10)), 5: P(curl(70, thumb=40)),
                           8: P(curl(85, thumb=50))})
    # point: the index straight, the others curled.
    c.action(arm, "point", {1: relaxed, 6: P(curl(85, fingers[1:], thumb=45), curl(-3, fingers[:1])),
                            9: P(curl(80, fingers[1:], thumb=45), curl(0, fingers[:1]))})
    c.export(name)
