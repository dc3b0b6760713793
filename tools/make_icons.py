#!/usr/bin/env python3
"""Makes the desktop icon in every hicolor size a desktop asks for, from the game's coin icon
(drawn at each size from its shape, averaged over several samples a pixel, not scaled from one
picture), into packaging/icons/hicolor/NxN/apps (same files each run):
  python3 tools/make_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentlib import png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons", "hicolor")
NAME = "io.github.bazaardash.BazaarDash.png"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
DESIGN = 256  # the icon's shape is laid out on a 256 px square


# The desktop icon: a gold coin with a red-and-gold carpet stripe and a crescent.
def icon(x, y):
    cx, cy = x - 127.5, y - 127.5
    d = math.hypot(cx, cy)
    if d > 124:
        return 0, 0, 0, 0
    if d > 112:
        return 170, 110, 20, 255  # rim
    if abs(cy - 40) < 18:
        stripe = (int(x) // 12) % 2
        return (200, 40, 50, 255) if stripe else (240, 200, 80, 255)
    # a crescent moon above the stripe
    if math.hypot(cx - 0, cy + 35) < 48 and math.hypot(cx - 18, cy + 47) > 44:
        return 255, 250, 230, 255
    shine = 1 - d / 160
    return 230 * shine + 25, 180 * shine + 20, 40 * shine + 10, 255


def averaged(size):
    """The icon at `size` px: each pixel the average of n x n samples of the shape, the colour
    weighted by coverage so that the edges do not darken."""
    # Enough samples for smooth edges at the small sizes, fewer where pixels are small.
    n = 4 if size <= DESIGN else 2
    scale = DESIGN / size

    def pixel(px, py):
        r = g = b = a = 0.0
        for sy in range(n):
            for sx in range(n):
                sr, sg, sb, sa = icon((px + (sx + 0.5) / n) * scale - 0.5, (py + (sy + 0.5) / n) * scale - 0.5)
                r += sr * sa
                g += sg * sa
                b += sb * sa
                a += sa
        if a == 0:
            return 0, 0, 0, 0
        return r / a, g / a, b / a, a / (n * n)

    return pixel


for size in SIZES:
    path = os.path.join(ROOT, f"{size}x{size}", "apps", NAME)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png.encode_png(size, size, averaged(size)))
print("icons written to", os.path.normpath(ROOT))
