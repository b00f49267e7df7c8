# The ragdoll monster's limbs, one separate mesh node each so the physics can drive them as
# bodies: head, torso, upperArm, lowerArm, upperLeg, lowerLeg (one of each arm and leg piece;
# the scene uses them for both sides). Each node's origin is its upper joint (the torso's is
# its middle, the head's its neck) and the piece hangs down from it along -Y in the file
# (the head and torso stand up). Sizes for a 1.9 m creature: torso 0.6 high, upperArm 0.32,
# lowerArm 0.3, upperLeg 0.45, lowerLeg 0.45. Laid out side by side along X.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
skin = c.material("monster_skin", (0.25, 0.24, 0.22), roughness=0.55)
dark = c.material("monster_wound", (0.18, 0.05, 0.05), roughness=0.4)
eye = c.material("monster_eye", (0.9, 0.8, 0.5), roughness=0.2, emission=(0.9, 0.75, 0.4), strength=1.5)


def piece(name, x, pts, radii, joint, extras=()):
    """A limb from a short stick chain; joint is where the node's origin goes."""
    pts = [(x + p[0], p[1], p[2]) for p in pts]
    edges = [(i, i + 1) for i in range(len(pts) - 1)]
    body = c.skin_body(name + "Mesh", pts, edges, radii, skin)
    c.displace(body, 0.008, size=0.06, seed_name=name + "_bumps")
    c.apply_all(body)
    c._finish(body, None, True, 180)
    c.node(name, [body] + list(extras), pivot=(x + joint[0], joint[1], joint[2]), uv=0)


piece("torso", 0.0, [(0, 0, -0.3), (0, 0, -0.1), (0, -0.02, 0.12), (0, -0.03, 0.3)],
      [(0.14, 0.10), (0.11, 0.08), (0.16, 0.11), (0.17, 0.10)], (0, 0, 0))
eyes = [c.sphere(f"eye{s}", 0.016, (0.5 + 0.038 * s, -0.11, 0.1), eye, 8, 5, scale=(1.1, 0.6, 0.8)) for s in (1, -1)]
piece("head", 0.5, [(0, 0, 0), (0, -0.03, 0.1), (0, -0.04, 0.22)], [0.04, (0.09, 0.11), (0.07, 0.08)], (0, 0, 0), eyes)
piece("upperArm", 0.9, [(0, 0, 0), (0, 0, -0.16), (0, 0, -0.32)], [0.045, 0.04, 0.035], (0, 0, 0))
claws = [c.cylinder(f"claw{i}", 0.006, 0.08, (1.3 + dx, -0.02, -0.36), dark, 6, radius2=0.001, rot=(10, 0, 0))
         for i, dx in enumerate((-0.02, 0.0, 0.02))]
piece("lowerArm", 1.3, [(0, 0, 0), (0, 0, -0.18), (0, -0.01, -0.3)], [0.035, 0.03, 0.035], (0, 0, 0), claws)
piece("upperLeg", 1.7, [(0, 0, 0), (0, 0, -0.22), (0, 0, -0.45)], [0.065, 0.055, 0.045], (0, 0, 0))
piece("lowerLeg", 2.1, [(0, 0, 0), (0, 0, -0.25), (0, 0.0, -0.43), (0, -0.1, -0.45)], [0.045, 0.04, 0.035, 0.03], (0, 0, 0))
c.export("ragdoll", animated=False)
