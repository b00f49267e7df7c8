# A painted wooden door in its frame: opening 1.2 wide and 2.2 high, the leaf hinged on its
# left (seen from the front), a lever handle each side. Nodes: frame, door (its origin on the
# hinge line, so turning it about up swings it), handle under door. Actions: open, close.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
wood = c.material("wood_painted", (0.46, 0.48, 0.42), roughness=0.6)
trim = c.material("wood", (0.30, 0.21, 0.13), roughness=0.75)
brass = c.material("handle_brass", (0.55, 0.42, 0.2), roughness=0.35, metallic=1.0)

W, H, T = 1.2, 2.2, 0.045  # opening, leaf thickness
frame = [
    c.box("jambL", (0.08, 0.16, H + 0.08), (-W / 2 - 0.04, 0, (H + 0.08) / 2), trim, bevel=0.008),
    c.box("jambR", (0.08, 0.16, H + 0.08), (W / 2 + 0.04, 0, (H + 0.08) / 2), trim, bevel=0.008),
    c.box("head", (W + 0.16, 0.16, 0.08), (0, 0, H + 0.04), trim, bevel=0.008),
    c.box("stopL", (0.02, 0.03, H), (-W / 2 + 0.01, 0.04, H / 2), trim),
    c.box("stopR", (0.02, 0.03, H), (W / 2 - 0.01, 0.04, H / 2), trim),
    c.box("stopT", (W, 0.03, 0.02), (0, 0.04, H - 0.01), trim),
]
for s in (1, -1):  # hinge knuckles
    for z in (0.25, 1.1, 1.95):
        frame.append(c.cylinder(f"hinge{s}{z}", 0.012, 0.1, (-W / 2 + 0.005, 0.0, z), brass, 8))
frame_obj = c.node("frame", frame)

lw, lh = W - 0.01, H - 0.01
leaf = [c.box("leaf", (lw, T, lh), (0, 0, lh / 2 + 0.005), wood, bevel=0.006)]
# Four raised panels each face.
for face in (-1, 1):
    for px, pz, pw, ph in ((-0.27, 0.55, 0.42, 0.75), (0.27, 0.55, 0.42, 0.75),
                           (-0.27, 1.55, 0.42, 0.95), (0.27, 1.55, 0.42, 0.95)):
        leaf.append(c.box(f"panel{face}{px}{pz}", (pw, 0.012, ph), (px, face * (T / 2 + 0.004), pz), wood,
                          bevel=0.008, segments=2))
door = c.node("door", leaf, pivot=(-W / 2 + 0.005, 0, 0))

handle = []
for face in (-1, 1):
    y = face * (T / 2 + 0.012)
    handle += [c.box(f"rose{face}", (0.05, 0.01, 0.16), (W / 2 - 0.09, face * (T / 2 + 0.005), 1.0), brass, bevel=0.004),
               c.cylinder(f"spindle{face}", 0.008, 0.03, (W / 2 - 0.09, y, 1.04), brass, 8, rot=(90, 0, 0)),
               c.box(f"lever{face}", (0.12, 0.018, 0.018), (W / 2 - 0.14, face * (T / 2 + 0.03), 1.04), brass, bevel=0.006)]
c.node("handle", handle, pivot=(W / 2 - 0.09, 0, 1.04), parent=door)

c.obj_action(door, "open", {1: {}, 24: {"rot": (0, 0, -95)}})
c.obj_action(door, "close", {1: {"rot": (0, 0, -95)}, 20: {}})
c.export("door_wood")
