# The green device hand (the player's right): grabs and pulls.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hand_common  # noqa: E402

hand_common.build("hand_green", (0.16, 0.26, 0.17), glow=(0.15, 1.0, 0.3))
