#!/usr/bin/env python3
"""Draws the on-screen control icons: simple white shapes on transparency, 128 x 128 PNG,
anti-aliased from signed distances. Rerun `python3 tools/icongen/icongen.py` to regenerate
content/textures/ui/; the PNGs are committed."""
import math
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "textures", "ui")


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    width, height = len(pixels[0]) // 4, len(pixels)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# Shapes in a [-1, 1] square, y up; each returns a signed distance (negative inside).
def circle(r):
    return lambda x, y: math.hypot(x, y) - r


def ring(r, w):
    return lambda x, y: abs(math.hypot(x, y) - r) - w


def segment(ax, ay, bx, by, w):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - w
    return d


def box(cx, cy, hx, hy):
    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def chevron(cx, cy, size, w, direction):
    """An arrow head pointing along `direction` (degrees, 0 = right, 90 = up)."""
    a = math.radians(direction)
    tipx, tipy = cx + math.cos(a) * size, cy + math.sin(a) * size
    left = (cx + math.cos(a + 2.4) * size, cy + math.sin(a + 2.4) * size)
    right = (cx + math.cos(a - 2.4) * size, cy + math.sin(a - 2.4) * size)
    return union(segment(left[0], left[1], tipx, tipy, w), segment(right[0], right[1], tipx, tipy, w))


def arc(r, w, start, end):
    """Part of a ring from angle `start` to `end` (degrees, counter-clockwise)."""
    def d(x, y):
        ang = math.degrees(math.atan2(y, x)) % 360
        s, e = start % 360, end % 360
        inside = (s <= ang <= e) if s <= e else (ang >= s or ang <= e)
        if inside:
            return abs(math.hypot(x, y) - r) - w
        ends = [(math.cos(math.radians(t)) * r, math.sin(math.radians(t)) * r) for t in (start, end)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w
    return d


def draw(shape, alpha=1.0):
    px = 2.0 / SIZE
    rows = []
    for j in range(SIZE):
        row = []
        y = 1 - (j + 0.5) * px
        for i in range(SIZE):
            x = (i + 0.5) * px - 1
            cover = max(0.0, min(1.0, 0.5 - shape(x, y) / px))
            row += [255, 255, 255, int(round(255 * cover * alpha))]
        rows.append(row)
    return rows


W = 0.07


def hand(thumb_side):
    """An open hand seen from behind: palm, three fingers and the thumb on `thumb_side` (+1 right)."""
    return union(ring(0.85, 0.04), box(0, -0.2, 0.2, 0.17),
                 segment(-0.13, 0, -0.2, 0.42, 0.055), segment(0, 0, 0, 0.48, 0.055),
                 segment(0.13, 0, 0.2, 0.42, 0.055), segment(thumb_side * 0.18, -0.22, thumb_side * 0.45, 0.02, 0.055))


ICONS = {
    "stick_ring": (union(ring(0.88, 0.05), ring(0.55, 0.015)), 0.8),
    "knob": (union(circle(0.62), ring(0.8, 0.04)), 0.9),
    "jump": (union(ring(0.85, 0.04), chevron(0, 0.05, 0.42, W, 90), segment(0, -0.45, 0, 0.38, W)), 1),
    "run": (union(ring(0.85, 0.04), chevron(-0.1, -0.12, 0.38, W, 90), chevron(-0.1, 0.22, 0.38, W, 90)), 1),
    "crouch": (union(ring(0.85, 0.04), chevron(0, -0.1, 0.42, W, -90), segment(-0.45, -0.5, 0.45, -0.5, W)), 1),
    "shoot": (union(ring(0.85, 0.04), ring(0.36, 0.05), segment(0, 0.15, 0, 0.62, 0.05),
                    segment(0, -0.15, 0, -0.62, 0.05), segment(0.15, 0, 0.62, 0, 0.05),
                    segment(-0.15, 0, -0.62, 0, 0.05)), 1),
    "reload": (union(ring(0.85, 0.04), arc(0.42, W, 40, 320), chevron(0.32, 0.27, 0.22, W, 100)), 1),
    "turn_left": (union(arc(0.5, W, 20, 200), chevron(-0.5, -0.05, 0.3, W, -90)), 1),
    "turn_right": (union(arc(0.5, W, -20, 160), chevron(0.5, -0.05, 0.3, W, -90)), 1),
    "bulb": (union(ring(0.85, 0.04), ring(0.3, 0.06), box(0, -0.42, 0.16, 0.1), segment(-0.14, -0.6, 0.14, -0.6, 0.04)), 1),
    "door": (union(ring(0.85, 0.04), minus(box(0, -0.05, 0.32, 0.5), box(0, -0.02, 0.22, 0.43)),
                   circle(0.05) if False else (lambda x, y: math.hypot(x - 0.12, y + 0.05) - 0.05)), 1),
    "pause": (union(ring(0.85, 0.04), box(-0.2, 0, 0.09, 0.38), box(0.2, 0, 0.09, 0.38)), 1),
    "lock": (union(minus(box(0, -0.28, 0.42, 0.32), circle(0.08)), arc(0.26, 0.06, 0, 180),
                   segment(-0.26, 0.04, -0.26, 0.2, 0.06), segment(0.26, 0.04, 0.26, 0.2, 0.06)), 0.9),
    "hand_left": (hand(1), 1),
    "hand_right": (hand(-1), 1),
    "hand_switch": (union(ring(0.85, 0.04), arc(0.42, W, 20, 160), chevron(-0.42, 0.1, 0.2, W, -90),
                          arc(0.42, W, 200, 340), chevron(0.42, -0.1, 0.2, W, 90)), 1),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, (shape, alpha) in ICONS.items():
        png(os.path.join(OUT, name + ".png"), draw(shape, alpha))
        print("wrote", os.path.normpath(os.path.join(OUT, name + ".png")))
    # The lock drawn over a locked menu button, which fits it to the button: as wide as a
    # button, the lock at its right end, clear of the centred caption.
    lock = draw(*ICONS["lock"])
    png(os.path.join(OUT, "lock_badge.png"), [[0, 0, 0, 0] * (SIZE * 6) + row for row in lock])
    print("wrote", os.path.normpath(os.path.join(OUT, "lock_badge.png")))
