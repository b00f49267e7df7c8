# A wall card reader: a slim box with a card slot across its top and two lights (red until
# a card is read, then green). 0.08 wide, 0.13 high, 0.035 deep; its back on the wall.
# Nodes: reader, lightRed, lightGreen.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
case = c.material("reader_case", (0.10, 0.10, 0.11), roughness=0.4, metallic=0.5)
slot = c.material("metal_dark", (0.02, 0.02, 0.02), roughness=0.7)
red = c.material("signal_red", (0.6, 0.05, 0.04), roughness=0.3, emission=(1.0, 0.1, 0.05), strength=3)
green = c.material("signal_green", (0.05, 0.5, 0.15), roughness=0.3, emission=(0.1, 1.0, 0.3), strength=3)
D = 0.035
body = [c.box("case", (0.08, D, 0.13), (0, -D / 2, 0), case, bevel=0.008, segments=3),
        c.box("slotLip", (0.07, 0.02, 0.012), (0, -D - 0.006, 0.045), case, bevel=0.003),
        c.box("slot", (0.058, 0.018, 0.004), (0, -D - 0.006, 0.052), slot),
        c.box("stripe", (0.05, 0.002, 0.05), (0, -D - 0.001, -0.025), slot, bevel=0.001)]
r = c.node("reader", body)
c.node("lightRed", [c.sphere("ledRed", 0.005, (-0.015, -D - 0.001, 0.02), red, 8, 5)], parent=r)
c.node("lightGreen", [c.sphere("ledGreen", 0.005, (0.015, -D - 0.001, 0.02), green, 8, 5)], parent=r)
c.export("card_reader", animated=False)
