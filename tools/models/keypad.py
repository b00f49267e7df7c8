# A wall keypad: a steel box with a twelve-key pad, a small lit display and a status light.
# 0.14 wide, 0.2 high, 0.04 deep; its back on the wall (origin at the back centre), the keys
# facing the front. Nodes: keypad, keys (one node per key, key0 ... key9, keyClear, keyEnter,
# so a press can sink one), screen, light.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
case = c.material("metal_dark", (0.14, 0.14, 0.15), roughness=0.45, metallic=0.8)
key = c.material("keypad_key", (0.45, 0.45, 0.43), roughness=0.4, metallic=0.7)
screen = c.material("keypad_screen", (0.05, 0.2, 0.12), roughness=0.2, emission=(0.1, 0.5, 0.25), strength=1.5)
light = c.material("signal_red", (0.6, 0.05, 0.04), roughness=0.3, emission=(1.0, 0.1, 0.05), strength=3)
D = 0.04
body = [c.box("case", (0.14, D, 0.2), (0, -D / 2, 0), case, bevel=0.006, segments=2),
        c.box("bezel", (0.1, 0.004, 0.035), (0, -D - 0.002, 0.065), case, bevel=0.002)]
pad = c.node("keypad", body)
c.node("screen", [c.box("screenGlass", (0.09, 0.003, 0.026), (0, -D - 0.004, 0.065), screen)], parent=pad)
c.node("light", [c.sphere("led", 0.005, (0.055, -D - 0.001, 0.065), light, 8, 5)], parent=pad)
labels = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "Clear", "0", "Enter"]
for i, lab in enumerate(labels):
    row, col = divmod(i, 3)
    x, z = (col - 1) * 0.035, 0.02 - row * 0.032
    c.node(f"key{lab}", [c.box(f"k{lab}", (0.026, 0.01, 0.024), (x, -D - 0.005, z), key, bevel=0.003)],
           pivot=(x, -D, z), parent=pad)
c.export("keypad", animated=False)
