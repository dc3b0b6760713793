"""The power-ups' icons (content/textures/ui/icons/<tag>.png): each power-up's own art from the
street (run_pickups.POWERUP_ART), in its materials' colours, seen from a little above and to the
side and drawn flat with a dark rim, so the HUD's timer rings and the shop's upgrade rows show
the very thing the hero picks up.

The shapes are traced one ray a sample through the primitives the game draws (tools/contentlib/
objects.shape says their sizes): a box and a sphere span their scale, a cylinder and a capsule
are twice their y scale tall, a cone as tall as its y scale with the tip up. Rotations are Euler
degrees applied z first, then x, then y, as the game reads them.
"""
import math
import os
import struct
import zlib

from contentlib.png import write_png
from contentlib.writing import content_path
from power_ups import in_order

SIZE = 96          # pixels each way
SAMPLES = 2        # per pixel each way
FILL = 0.86        # of the icon's width the art spans along its longer side
# Where the eye stands for each power-up, (degrees it looks down, degrees it stands to the left
# of the front): the boots are seen from their side, toes to the right; the carpet from above.
VIEWS = {"mag": (20, -25), "x2": (18, -22), "bote": (18, -70), "jetPuck": (62, -20)}
DEFAULT_VIEW = (24, -28)
TO_LIGHT = (-0.45, 0.8, -0.4)
RIM = (0.12, 0.07, 0.04)


def icon_path(tag):
    return "textures/ui/icons/%s.png" % tag


# ---------------------------------------------------------------- small vector algebra

def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _norm(a):
    n = math.sqrt(_dot(a, a)) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


def _rot_x(v, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (v[0], c * v[1] - s * v[2], s * v[1] + c * v[2])


def _rot_y(v, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (c * v[0] + s * v[2], v[1], -s * v[0] + c * v[2])


def _rot_z(v, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (c * v[0] - s * v[1], s * v[0] + c * v[1], v[2])


def _rotate(v, euler):
    return _rot_y(_rot_x(_rot_z(v, euler[2]), euler[0]), euler[1])


def _unrotate(v, euler):
    return _rot_z(_rot_x(_rot_y(v, -euler[1]), -euler[0]), -euler[2])


# ---------------------------------------------------------------- the primitives, in their own space

def _hit_box(o, d):
    t0, t1, axis = -1e9, 1e9, 0
    for i in range(3):
        if abs(d[i]) < 1e-12:
            if abs(o[i]) > 0.5:
                return None
            continue
        a, b = (-0.5 - o[i]) / d[i], (0.5 - o[i]) / d[i]
        if a > b:
            a, b = b, a
        if a > t0:
            t0, axis = a, i
        t1 = min(t1, b)
    if t0 > t1 or t1 < 0:
        return None
    n = [0.0, 0.0, 0.0]
    n[axis] = -1.0 if d[axis] > 0 else 1.0
    return t0, tuple(n)


def _hit_sphere(o, d, centre=(0, 0, 0), r=0.5):
    oc = _sub(o, centre)
    a, b, c = _dot(d, d), 2 * _dot(oc, d), _dot(oc, oc) - r * r
    disc = b * b - 4 * a * c
    if disc < 0:
        return None
    t = (-b - math.sqrt(disc)) / (2 * a)
    if t < 0:
        return None
    return t, _sub(_add(o, _mul(d, t)), centre)


def _hit_side(o, d, y_lo, y_hi, radius_at):
    """The lathe side of a cylinder or cone: radius_at(y) = r0 + k y along y in [y_lo, y_hi]."""
    r0, k = radius_at
    # (ox + t dx)^2 + (oz + t dz)^2 = (r0 + k (oy + t dy))^2
    ry, rd = r0 + k * o[1], k * d[1]
    a = d[0] * d[0] + d[2] * d[2] - rd * rd
    b = 2 * (o[0] * d[0] + o[2] * d[2] - ry * rd)
    c = o[0] * o[0] + o[2] * o[2] - ry * ry
    best = None
    if abs(a) > 1e-12:
        disc = b * b - 4 * a * c
        if disc >= 0:
            for t in sorted(((-b - math.sqrt(disc)) / (2 * a), (-b + math.sqrt(disc)) / (2 * a))):
                y = o[1] + t * d[1]
                if t >= 0 and y_lo <= y <= y_hi and r0 + k * y >= 0:
                    p = _add(o, _mul(d, t))
                    best = (t, (p[0], -k * (r0 + k * y), p[2]))
                    break
    return best


def _hit_disc(o, d, y, r, up):
    if abs(d[1]) < 1e-12:
        return None
    t = (y - o[1]) / d[1]
    if t < 0:
        return None
    p = _add(o, _mul(d, t))
    if p[0] * p[0] + p[2] * p[2] > r * r:
        return None
    return t, (0.0, up, 0.0)


def _nearest(*hits):
    hits = [h for h in hits if h]
    return min(hits, key=lambda h: h[0]) if hits else None


def _hit_cylinder(o, d):
    return _nearest(_hit_side(o, d, -1, 1, (0.5, 0)), _hit_disc(o, d, 1, 0.5, 1.0), _hit_disc(o, d, -1, 0.5, -1.0))


def _hit_cone(o, d):
    return _nearest(_hit_side(o, d, -0.5, 0.5, (0.25, -0.5)), _hit_disc(o, d, -0.5, 0.5, -1.0))


def _hit_capsule(o, d):
    return _nearest(_hit_side(o, d, -0.5, 0.5, (0.5, 0)), _hit_sphere(o, d, (0, 0.5, 0)), _hit_sphere(o, d, (0, -0.5, 0)))


HITS = {"box": _hit_box, "sphere": _hit_sphere, "cylinder": _hit_cylinder, "cone": _hit_cone, "capsule": _hit_capsule}
HALF_HEIGHT = {"box": 0.5, "sphere": 0.5, "cylinder": 1.0, "cone": 0.5, "capsule": 1.0}


# ---------------------------------------------------------------- the art's parts

def _read_png_mean(rel):
    """The mean colour (0 to 1) of one of the content's own PNGs (8-bit RGBA, no filter)."""
    data = open(content_path(rel), "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I", data[pos:pos + 4])[0], data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * 4 + 1
    total = [0, 0, 0]
    for y in range(h):
        for x in range(w):
            for c in range(3):
                total[c] += raw[y * stride + 1 + x * 4 + c]
    return tuple(t / (w * h * 255.0) for t in total)


def _colour(material_file, materials):
    name = os.path.splitext(os.path.basename(material_file))[0]
    data = materials.get(name[:-len("_street")] if name.endswith("_street") else name)
    rgb = tuple(data["color"][:3])
    if "mainTexture" in data:
        mean = _read_png_mean(data["mainTexture"])
        rgb = tuple(a * b for a, b in zip(rgb, mean))
    return rgb


class Part:
    def __init__(self, o, materials):
        renderer = next(c for c in o["components"] if c["type"] == "MeshRenderer")
        self.hit = HITS[renderer["mesh"]]
        self.half_height = HALF_HEIGHT[renderer["mesh"]]
        self.pos = tuple(o.get("position", (0, 0, 0)))
        self.rot = tuple(o.get("rotation", (0, 0, 0)))
        self.scale = tuple(o.get("scale", (1, 1, 1)))
        self.rgb = _colour(renderer["material"], materials)
        self.radius = math.sqrt((0.5 * self.scale[0]) ** 2 + (self.half_height * self.scale[1]) ** 2 + (0.5 * self.scale[2]) ** 2)

    def corners(self):
        for sx in (-0.5, 0.5):
            for sy in (-self.half_height, self.half_height):
                for sz in (-0.5, 0.5):
                    local = (sx * self.scale[0], sy * self.scale[1], sz * self.scale[2])
                    yield _add(_rotate(local, self.rot), self.pos)

    def trace(self, o, d):
        """(distance, world normal) of the ray o + t d on this part, or None."""
        # A ray that passes wide of the part's bounding sphere misses it.
        oc = _sub(o, self.pos)
        along = _dot(oc, d)
        if _dot(oc, oc) - along * along > self.radius * self.radius:
            return None
        lo = _unrotate(oc, self.rot)
        ld = _unrotate(d, self.rot)
        lo = (lo[0] / self.scale[0], lo[1] / self.scale[1], lo[2] / self.scale[2])
        ld = (ld[0] / self.scale[0], ld[1] / self.scale[1], ld[2] / self.scale[2])
        hit = self.hit(lo, ld)
        if not hit:
            return None
        t, n = hit
        n = (n[0] / self.scale[0], n[1] / self.scale[1], n[2] / self.scale[2])
        return t, _norm(_rotate(n, self.rot))


# ---------------------------------------------------------------- the picture

def _view(pitch, yaw):
    """The eye's forward, right and up directions (it looks towards +z, as the street's camera)."""
    fwd = _rot_y(_rot_x((0, 0, 1), pitch), yaw)
    right = _rot_y(_rot_x((1, 0, 0), pitch), yaw)
    up = _rot_y(_rot_x((0, 1, 0), pitch), yaw)
    return fwd, right, up


def render(art, materials, view=DEFAULT_VIEW, size=SIZE):
    """The icon's pixels: a function (x, y) -> (r, g, b, a) in 0..255, y down."""
    parts = [Part(o, materials) for o in art]
    fwd, right, up = _view(*view)
    pts = [c for p in parts for c in p.corners()]
    xs, ys = [_dot(c, right) for c in pts], [_dot(c, up) for c in pts]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    span = max(max(xs) - min(xs), max(ys) - min(ys)) / FILL
    back = _mul(fwd, -10.0)
    light = _norm(TO_LIGHT)

    def sample(u, v):
        """The colour and coverage at view-plane offsets u, v (-0.5 to 0.5 of the icon)."""
        o = _add(back, _add(_mul(right, cx + u * span), _mul(up, cy + v * span)))
        best = None
        for p in parts:
            hit = p.trace(o, fwd)
            if hit and (best is None or hit[0] < best[0]):
                best = (hit[0], hit[1], p.rgb)
        if best is None:
            return None
        _, n, rgb = best
        if _dot(n, fwd) > 0:
            n = _mul(n, -1)
        lit = 0.45 + 0.65 * max(0.0, _dot(n, light))
        # The rim darkens where the surface turns away from the eye, so the outline reads on
        # any ring colour.
        edge = max(0.0, min(1.0, (-_dot(n, fwd) - 0.1) / 0.35))
        return tuple(min(1.0, c * lit) * edge + r * (1 - edge) for c, r in zip(rgb, RIM))

    pixels = {}
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        for px in range(size):
            acc, hits = [0.0, 0.0, 0.0], 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (px * SAMPLES + sx + 0.5) * step - 0.5
                    v = 0.5 - (py * SAMPLES + sy + 0.5) * step
                    c = sample(u, v)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                pixels[(px, py)] = tuple(255 * a / hits for a in acc) + (255 * hits / SAMPLES ** 2,)
    return lambda x, y: pixels.get((x, y), (0, 0, 0, 0))


def write_icons(art, materials):
    """One icon for every power-up with a timer ring (power_ups.py), named by its tag."""
    os.makedirs(content_path("textures/ui/icons"), exist_ok=True)
    for p in in_order("hud"):
        write_png(icon_path(p["tag"]), SIZE, SIZE, render(art[p["tag"]], materials, VIEWS.get(p["tag"], DEFAULT_VIEW)))
