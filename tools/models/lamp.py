# A hanging work lamp: a cord from the ceiling, an enamelled conical shade and a bare bulb under
# it. 1.0 from the ceiling mount (the origin, at the top) to the bulb. Nodes: lamp (mount, cord,
# shade), bulb (the glowing glass: the scene flickers it with the light).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
enamel = c.material("lamp_shade", (0.2, 0.24, 0.2), roughness=0.4, metallic=0.3)
inner = c.material("lamp_inner", (0.8, 0.78, 0.7), roughness=0.5)
dark = c.material("metal_dark", (0.05, 0.05, 0.05), roughness=0.6)
bulb = c.material("bulb", (1.0, 0.9, 0.7), roughness=0.1, emission=(1.0, 0.66, 0.34), strength=6)
parts = [c.cylinder("mount", 0.05, 0.025, (0, 0, -0.0125), dark, 12),
         c.cylinder("cord", 0.005, 0.78, (0, 0, -0.41), dark, 6),
         c.cylinder("holder", 0.02, 0.06, (0, 0, -0.82), dark, 10)]
shade = c.cylinder("shade", 0.2, 0.14, (0, 0, -0.88), enamel, 24, radius2=0.04, cap=False)
c.solidify(shade, 0.004)
parts.append(shade)
lining = c.cylinder("lining", 0.196, 0.135, (0, 0, -0.88), inner, 24, radius2=0.037, cap=False)
c.bpy.context.view_layer.objects.active = lining
for p in lining.data.polygons:  # inside face of the shade: pale so the bulb lights it
    p.use_smooth = True
lining.data.flip_normals()
parts.append(lining)
parts.append(c.torus("rim", 0.2, 0.006, (0, 0, -0.95), enamel, seg=24, ring=6))
lamp = c.node("lamp", parts)
glass = [c.sphere("bulbGlass", 0.035, (0, 0, -0.89), bulb, 14, 8, scale=(1, 1, 1.25))]
c.node("bulb", glass, parent=lamp)
c.export("lamp", animated=False)
