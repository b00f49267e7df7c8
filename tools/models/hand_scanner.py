# The hand scanner: a sloped pedestal console with a glass plate showing a glowing purple hand
# outline. The plate is 0.3 x 0.36; the console stands 1.1 high on the floor. Nodes: console,
# plate (the lit glass: the scene brightens it while a hand is read).
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
body = c.material("metal_dark", (0.12, 0.12, 0.13), roughness=0.5, metallic=0.7)
edge = c.material("metal_rust", (0.28, 0.28, 0.28), roughness=0.5, metallic=0.8)
glass = c.material("scanner_glass", (0.3, 0.12, 0.45), roughness=0.15, emission=(0.5, 0.15, 0.8), strength=2.5)
outline = c.material("scanner_outline", (0.6, 0.3, 0.8), roughness=0.2, emission=(0.8, 0.35, 1.0), strength=5)
parts = [
    c.box("post", (0.2, 0.2, 0.9), (0, 0.05, 0.45), body, bevel=0.01),
    c.box("base", (0.4, 0.4, 0.05), (0, 0.05, 0.025), edge, bevel=0.01),
]
head = c.box("head", (0.42, 0.46, 0.08), (0, 0, 0), edge, bevel=0.015, segments=2)
head.location = (0, 0, 0.98)
head.rotation_euler = (math.radians(25), 0, 0)
parts.append(head)
con = c.node("console", parts)
# The plate and its hand: built flat, then tilted with the head.
plate = [c.box("glass", (0.3, 0.36, 0.01), (0, 0, 0.045), glass, bevel=0.003)]
for i, (x, ln) in enumerate(((-0.075, 0.09), (-0.035, 0.12), (0.005, 0.13), (0.045, 0.115))):
    plate.append(c.box(f"finger{i}", (0.022, ln, 0.004), (x, 0.03 + ln / 2, 0.052), outline, bevel=0.008))
plate.append(c.box("palm", (0.16, 0.13, 0.004), (-0.015, -0.04, 0.052), outline, bevel=0.02))
plate.append(c.box("thumb", (0.024, 0.09, 0.004), (0.09, -0.03, 0.052), outline, bevel=0.008, rot=(0, 0, -35)))
p = c.join(plate, "plate")
p.location = (0, 0, 0.98)
p.rotation_euler = (math.radians(25), 0, 0)
bpy = c.bpy
bpy.ops.object.select_all(action='DESELECT')
p.select_set(True)
bpy.context.view_layer.objects.active = p
bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
c.node("plate", [p], parent=con)
c.export("hand_scanner", animated=False)
