"""The shop's signs beside a price or a state (content/textures/ui/signs/*.png): a tick for an
item in the chest, a gold seal with a tick for the one worn, a padlock for one still locked. Each
differs from the others in shape, not only in colour. The coin beside a price is the HUD's coin
(ui_content.COIN)."""
import math
import os

from contentlib.png import write_png
from contentlib.writing import content_path

OWNED = "textures/ui/signs/owned.png"
WORN = "textures/ui/signs/worn.png"
LOCKED = "textures/ui/signs/locked.png"
SIZE = 64


def _cover(d):
    """Anti-aliased coverage of a signed distance in pixels: 1 inside, 0 outside."""
    return max(0.0, min(1.0, 0.5 - d))


def _segment(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment a-b."""
    vx, vy, wx, wy = bx - ax, by - ay, px - ax, py - ay
    t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
    return math.hypot(wx - t * vx, wy - t * vy)


def _tick(x, y, scale=1.0, cx=32, cy=34):
    """Distance to a check mark of stroke 5 (times `scale`) around (cx, cy)."""
    s = scale
    a = _segment(x, y, cx - 14 * s, cy - 1 * s, cx - 4 * s, cy + 9 * s)
    b = _segment(x, y, cx - 4 * s, cy + 9 * s, cx + 15 * s, cy - 12 * s)
    return min(a, b) - 5 * s


def _box(x, y, x0, y0, x1, y1, r):
    qx = abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r)
    qy = abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def write_sign_textures():
    os.makedirs(content_path("textures/ui/signs"), exist_ok=True)

    # In the chest: a plain white tick, tinted by its image.
    write_png(OWNED, SIZE, SIZE, lambda x, y: (255, 255, 255, 255 * _cover(_tick(x + 0.5, y + 0.5))))

    # Worn: a gold seal with a scalloped rim and a dark tick cut into it.
    def worn(x, y):
        px, py = x + 0.5, y + 0.5
        a = math.atan2(py - 32, px - 32)
        rim = 29 + 2.2 * math.cos(10 * a)
        d = math.hypot(px - 32, py - 32) - rim
        cover = _cover(d)
        if cover <= 0:
            return (0, 0, 0, 0)
        t = _cover(_tick(px, py, 0.85, 32, 33))
        gold = (250, 200, 70)
        ink = (70, 35, 10)
        return tuple(g * (1 - t) + k * t for g, k in zip(gold, ink)) + (255 * cover,)
    write_png(WORN, SIZE, SIZE, worn)

    # Locked: a padlock, white, tinted by its image: a shackle over a body with a keyhole.
    def lock(x, y):
        px, py = x + 0.5, y + 0.5
        body = _box(px, py, 12, 28, 52, 58, 6)
        shackle = abs(math.hypot(px - 32, py - 26) - 13) - 4.5 if py <= 28 else abs(abs(px - 32) - 13) - 4.5
        if py > 34:
            shackle = 99
        hole = min(math.hypot(px - 32, py - 40) - 4.5, _box(px, py, 30, 40, 34, 50, 1))
        d = max(min(body, shackle), -hole)
        return (255, 255, 255, 255 * _cover(d))
    write_png(LOCKED, SIZE, SIZE, lock)
