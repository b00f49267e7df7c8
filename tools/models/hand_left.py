# The player's own left hand in its worn glove: the same joints as the device hands, mirrored,
# with a dim amber status light instead of a core.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hand_common  # noqa: E402

hand_common.build("hand_left", (0.36, 0.32, 0.27), glow=(0.5, 0.3, 0.08), glow_strength=1.0, mirror=True)
