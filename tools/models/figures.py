# Shared by the three daycare figure scripts: proportions of a small child-like figure and
# its two actions, walk (carries the figure forward: the crowd is moved by its clip) and
# turn (90 degrees to its left on the spot).
import common as c
import figure_common as fc

CHILD = {
    "height": 1.0, "hip": 0.46, "shoulderZ": 0.68, "neckZ": 0.72, "head": 0.15,
    "shoulder": 0.12, "hipWidth": 0.06, "arm": 0.36, "foot": 0.09,
    "rPelvis": (0.10, 0.08), "rWaist": (0.085, 0.07), "rChest": (0.10, 0.075), "rNeck": 0.035,
    "rArm": 0.03, "rLeg": 0.04, "blend": 0.04,
}


def make(name, skin, extras, eye_mat, stance=None, walk=None):
    """Builds and exports one figure into the current scene (reset it before making the
    materials)."""
    arm, bones = fc.build(name, CHILD, skin, extras)
    e = fc.eyes(eye_mat, 0.045, CHILD["height"] - CHILD["head"] + 0.01, -CHILD["head"] * 0.93, 0.018)
    c.bind(e, arm, rigid="head")
    base = c.posed(fc.rest(bones), c.sym({"upperArm.L": (0, -6, 0)}), stance or {})
    w = {"frames": 30, "swing": 20, "knee": 40, "arm_swing": 14, "bob": 0.012, "stride_len": 0.5}
    w.update(walk or {})
    keys, moves = fc.walk_cycle(base, **w)
    c.action(arm, "walk", keys, loop=True, moves=moves, steady=("root",))
    keys, moves = fc.turn(base, 30, 90)
    c.action(arm, "turn", keys, moves=moves, steady=("root",))
    c.export(name)
