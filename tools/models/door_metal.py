# A steel service door in a steel frame: opening 1.2 x 2.2, hinged on its left (seen from the
# front), a vision slot, a push plate and a pull handle. Nodes: frame, door (origin on the hinge
# line), handle under door. Actions: open, close.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
steel = c.material("metal_rust", (0.34, 0.35, 0.34), roughness=0.55, metallic=0.8)
frame_m = c.material("metal_dark", (0.12, 0.12, 0.13), roughness=0.5, metallic=0.9)
glass = c.material("glass_wired", (0.05, 0.06, 0.06), roughness=0.15)
grip = c.material("handle_steel", (0.6, 0.6, 0.6), roughness=0.3, metallic=1.0)

W, H, T = 1.2, 2.2, 0.05
frame = [
    c.box("jambL", (0.07, 0.2, H + 0.07), (-W / 2 - 0.035, 0, (H + 0.07) / 2), frame_m, bevel=0.004),
    c.box("jambR", (0.07, 0.2, H + 0.07), (W / 2 + 0.035, 0, (H + 0.07) / 2), frame_m, bevel=0.004),
    c.box("head", (W + 0.14, 0.2, 0.07), (0, 0, H + 0.035), frame_m, bevel=0.004),
    c.box("sill", (W, 0.2, 0.015), (0, 0, 0.0075), frame_m),
]
c.node("frame", frame)
leaf = [c.box("leaf", (W - 0.01, T, H - 0.02), (0, 0, H / 2 + 0.005), steel, bevel=0.004)]
for face in (-1, 1):
    # Stiffener ribs pressed into each face, and a kick plate.
    for z in (0.7, 1.5):
        leaf.append(c.box(f"rib{face}{z}", (W - 0.2, 0.01, 0.06), (0, face * (T / 2 + 0.004), z), steel, bevel=0.004))
    leaf.append(c.box(f"kick{face}", (W - 0.08, 0.006, 0.25), (0, face * (T / 2 + 0.003), 0.15), frame_m, bevel=0.002))
    leaf.append(c.box(f"slotFrame{face}", (0.26, 0.012, 0.36), (0.2, face * (T / 2 + 0.005), 1.75), frame_m, bevel=0.004))
leaf.append(c.box("slot", (0.22, T + 0.02, 0.32), (0.2, 0, 1.75), glass))
door = c.node("door", leaf, pivot=(-W / 2 + 0.005, 0, 0))
handle = [
    c.box("plate", (0.1, 0.01, 0.3), (W / 2 - 0.1, T / 2 + 0.006, 1.05), grip, bevel=0.003),
    c.cylinder("bar", 0.012, 0.28, (W / 2 - 0.1, -T / 2 - 0.06, 1.05), grip, 10),
    c.cylinder("postTop", 0.01, 0.06, (W / 2 - 0.1, -T / 2 - 0.03, 1.18), grip, 8, rot=(90, 0, 0)),
    c.cylinder("postBottom", 0.01, 0.06, (W / 2 - 0.1, -T / 2 - 0.03, 0.92), grip, 8, rot=(90, 0, 0)),
]
c.node("handle", handle, pivot=(W / 2 - 0.1, 0, 1.05), parent=door)
c.obj_action(door, "open", {1: {}, 20: {"rot": (0, 0, -95)}})
c.obj_action(door, "close", {1: {"rot": (0, 0, -95)}, 16: {}})
c.export("door_metal")
