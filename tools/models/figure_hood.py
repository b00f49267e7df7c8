# Daycare figure, second kind: a child in a long hooded raincoat, face in shadow, only the
# eyes showing. 1.0 m. Actions: walk, turn.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
import figures  # noqa: E402

c.reset()
skin = c.material("hood_skin", (0.08, 0.07, 0.07), roughness=0.8)
coat = c.material("hood_coat", (0.32, 0.30, 0.12), roughness=0.55)  # faded yellow oilskin
eye = c.material("hood_eye", (0.9, 0.8, 0.5), roughness=0.2, emission=(0.9, 0.75, 0.4), strength=2.0)


def clothes(f):
    H, hr = f["height"], f["head"]
    body = c.cylinder("coat", 0.13, 0.42, (0, 0, 0.50), coat, 16, radius2=0.10)
    c.subdivide(body, 1)
    hood = c.sphere("hood", hr * 1.15, (0, 0.06, H - hr + 0.01), coat, 16, 10, scale=(1.0, 1.0, 1.05))
    # The hood's opening: a dark face just inside its rim, the eyes in front of it.
    face = c.cylinder("opening", hr * 0.72, 0.02, (0, -hr * 0.8, H - hr - 0.01), skin, 16, rot=(90, 0, 0))
    rim = c.torus("rim", hr * 0.78, 0.018, (0, -hr * 0.78, H - hr - 0.01), coat, rot=(90, 0, 0), seg=20, ring=6)
    sleeves = []
    for s, tag in ((1, "L"), (-1, "R")):
        sleeve = c.cylinder(f"sleeve{s}", 0.042, 0.30, (0.14 * s, 0, 0.53), coat, 10, radius2=0.036)
        sleeves.append((sleeve, [f"upperArm.{tag}", f"foreArm.{tag}"]))
    return [(body, ["hips", "spine", "thigh.L", "thigh.R"]), (hood, "head"), (face, "head"),
            (rim, "head")] + sleeves


figures.make("figure_hood", skin, [clothes], eye, walk={"swing": 16, "arm_swing": 6})
