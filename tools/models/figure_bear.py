# Daycare figure, third kind: a child in a worn teddy-bear suit, round ears and belly, a
# stitched muzzle. 1.0 m to the ear tips. Actions: walk, turn.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
import figures  # noqa: E402

c.reset()
fur = c.material("bear_fur", (0.30, 0.21, 0.14), roughness=1.0)
muzzle = c.material("bear_muzzle", (0.52, 0.42, 0.32), roughness=0.95)
button = c.material("bear_button", (0.03, 0.03, 0.03), roughness=0.2)
eye = c.material("bear_eye", (0.8, 0.4, 0.3), roughness=0.2, emission=(0.8, 0.3, 0.15), strength=1.5)


def suit(f):
    H, hr = f["height"], f["head"]
    belly = c.sphere("belly", 0.12, (0, -0.02, 0.55), fur, 16, 10, scale=(1.0, 0.9, 1.1))
    ears = [c.sphere(f"ear{s}", 0.045, (0.1 * s, 0.0, H - 0.04), fur, 10, 6, scale=(1, 0.5, 1)) for s in (1, -1)]
    snout = c.sphere("muzzle", 0.06, (0, -hr * 0.95, H - hr - 0.03), muzzle, 12, 8, scale=(1.1, 0.8, 0.8))
    nose = c.sphere("nose", 0.018, (0, -hr * 1.3, H - hr - 0.01), button, 8, 5)
    return [(belly, ["hips", "spine", "chest"]), (snout, "head"), (nose, "head")] + [(e, "head") for e in ears]


figures.CHILD.update({"rArm": 0.04, "rLeg": 0.05, "rChest": (0.12, 0.10), "rPelvis": (0.12, 0.10), "head": 0.14})
figures.make("figure_bear", fur, [suit], eye, walk={"swing": 16, "arm_swing": 10, "bob": 0.02})
