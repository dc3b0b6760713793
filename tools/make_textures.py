#!/usr/bin/env python3
"""Makes the street's textures as PNG files in content/textures (fixed seed, same files each run):
  python3 tools/make_textures.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentlib import png  # noqa: E402
from contentlib.writing import CONTENT  # noqa: E402

rng = random.Random(734)


def write_png(name, w, h, pixel):
    # Channels are cut to the byte below, as these textures have always been made.
    png.write_png("textures/" + name, w, h, pixel, truncate=True)


def value_noise(size, cells):
    grid = [[rng.random() for _ in range(cells + 1)] for _ in range(cells + 1)]
    for i in range(cells + 1):  # wrap so the texture tiles
        grid[i][cells] = grid[i][0]
        grid[cells][i] = grid[0][i]

    def at(x, y):
        fx, fy = x / size * cells, y / size * cells
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[iy][ix] + (grid[iy][ix + 1] - grid[iy][ix]) * tx
        b = grid[iy + 1][ix] + (grid[iy + 1][ix + 1] - grid[iy + 1][ix]) * tx
        return a + (b - a) * ty

    return at


S = 128
n1, n2 = value_noise(S, 8), value_noise(S, 32)

# Sand road with faint cart ruts.
def sand(x, y):
    v = 0.6 * n1(x, y) + 0.4 * n2(x, y)
    rut = 0.12 if abs((x % 64) - 32) < 3 else 0.0
    return 214 - 40 * v - 60 * rut, 178 - 40 * v - 50 * rut, 120 - 35 * v - 30 * rut, 255
write_png("sand.png", S, S, sand)

# Whitewashed mud-brick wall.
def wall(x, y):
    row = y // 16
    off = 16 if row % 2 else 0
    mortar = (y % 16) < 2 or ((x + off) % 32) < 2
    v = n2(x, y)
    if mortar:
        return 170 - 20 * v, 150 - 20 * v, 120 - 20 * v, 255
    return 236 - 30 * v, 222 - 30 * v, 196 - 30 * v, 255
write_png("wall.png", S, S, wall)

# Sandstone blocks, warmer.
def stone(x, y):
    mortar = (y % 32) < 2 or ((x + (16 if (y // 32) % 2 else 0)) % 48) < 2
    v = 0.5 * n1(x, y) + 0.5 * n2(x, y)
    if mortar:
        return 140, 100, 70, 255
    return 205 - 40 * v, 150 - 35 * v, 95 - 25 * v, 255
write_png("stone.png", S, S, stone)

# Wooden planks.
def wood(x, y):
    plank = x // 21
    grain = math.sin((y + plank * 37) * 0.35 + 6 * n1(x, y)) * 0.5 + 0.5
    edge = (x % 21) < 1
    base = 0.8 + 0.2 * ((plank * 7) % 3) / 2
    if edge:
        return 70, 45, 25, 255
    return (150 + 40 * grain) * base, (95 + 30 * grain) * base, (55 + 15 * grain) * base, 255
write_png("wood.png", S, S, wood)

# A hanging carpet: red field, gold border, blue medallions.
def carpet(x, y):
    bx, by = min(x, S - 1 - x), min(y, S - 1 - y)
    if min(bx, by) < 8:
        stripe = (bx + by) % 6 < 3
        return (230, 180, 50, 255) if stripe else (120, 30, 40, 255)
    cx, cy = (x % 40) - 20, (y % 40) - 20
    d = abs(cx) + abs(cy)
    if d < 8:
        return 40, 70, 160, 255
    if d < 11:
        return 235, 200, 90, 255
    v = n2(x, y)
    return 170 - 30 * v, 30, 45, 255
write_png("carpet.png", S, S, carpet)

# Striped awning cloth for the stalls.
def awning(x, y):
    s = (x // 16) % 2
    v = n2(x, y) * 20
    return ((200 - v, 60, 50, 255) if s else (240 - v, 230 - v, 210 - v, 255))
write_png("awning.png", S, S, awning)

# Gold for coins and lamps: a soft radial shine.
def gold(x, y):
    d = math.hypot(x - 40, y - 40) / 90
    return 255 - 60 * d, 210 - 80 * d, 60 - 40 * d, 255
write_png("gold.png", 64, 64, lambda x, y: gold(x * 2, y * 2))

# A white round sparkle with soft edges for coin bursts and HUD icons.
def sparkle(x, y):
    d = math.hypot(x - 31.5, y - 31.5) / 32
    a = max(0.0, 1 - d) ** 1.5
    return 255, 240, 180, 255 * a
write_png("sparkle.png", 64, 64, sparkle)

# The soft round shade things cast on the road: black, densest at the centre, fading to nothing
# at the edge.
def shade(x, y):
    d = min(1.0, math.hypot(x - 31.5, y - 31.5) / 32)
    return 0, 0, 0, 255 * (1 - d * d) ** 2
write_png("shade.png", 64, 64, shade)

# The hero's flying carpets, one for each carpet upgrade tier: the field and medallion colours
# differ, the weave is the same.
def flying_carpet(field, border, medallion):
    def px(x, y):
        bx, by = min(x, S - 1 - x), min(y, S - 1 - y)
        if min(bx, by) < 10:
            return (*border, 255) if (bx + by) % 8 < 4 else (*[c // 2 for c in field], 255)
        cx, cy = (x % 32) - 16, (y % 32) - 16
        d = abs(cx) + abs(cy)
        if d < 6:
            return (*medallion, 255)
        if d < 9:
            return (*border, 255)
        v = n2(x, y)
        return field[0] - 25 * v, field[1] - 25 * v, field[2] - 25 * v, 255
    return px


write_png("kover1.png", S, S, flying_carpet((110, 40, 150), (245, 205, 80), (250, 240, 200)))  # royal purple
write_png("kover2.png", S, S, flying_carpet((175, 40, 45), (230, 180, 50), (40, 70, 160)))    # plain red
write_png("kover3.png", S, S, flying_carpet((30, 90, 160), (235, 235, 240), (230, 170, 40)))  # sky blue
print("textures written to", os.path.join(CONTENT, "textures"))
# The desktop icon comes from tools/make_icons.py.
