# The purple device hand: the second hand the player swaps to.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hand_common  # noqa: E402

hand_common.build("hand_purple", (0.24, 0.15, 0.30), glow=(0.6, 0.15, 1.0))
