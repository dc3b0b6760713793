"""Meshes for the figures, made here rather than from the engine's primitives: lofts of rings
stacked along y (lathed when the rings are round, bevelled when their corners are rounded
squares), written to content/meshes/NAME.json with coarser levels for when they are drawn small.

A ring is (y, a, b) or (y, a, b, cx, cz): a half-width along x, a half-depth along z, and the
ring's centre moved by cx and cz. A ring of size 0 closes the mesh in a round point; an end ring
with a size is closed by a flat cap. `power` shapes the rings: 2 is an ellipse, larger values
square the corners off (4: a box with well-rounded edges, 8: a bevelled one).

Triangles wind so that cross(b - a, c - a) points out of the surface, as the engine's meshes do.
"""
import math

from contentlib.writing import write_json

# The meshes made so far, by their content path; write_meshes() writes them all.
MESHES = {}


def _catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3)


def smooth(rings, steps=3):
    """A smooth run of rings through the given ones (a Catmull-Rom curve in every number), with
    `steps` rings for each span between two of them. A ring of size 0 stays a point."""
    full = [tuple(r) + (0.0,) * (5 - len(r)) for r in rings]
    out = []
    for i in range(len(full) - 1):
        p0, p1, p2 = full[max(i - 1, 0)], full[i], full[i + 1]
        p3 = full[min(i + 2, len(full) - 1)]
        for s in range(steps):
            t = s / steps
            r = [_catmull(p0[k], p1[k], p2[k], p3[k], t) for k in range(5)]
            if s == 0:
                r = list(p1)
            r[1], r[2] = max(r[1], 0.0), max(r[2], 0.0)
            out.append(tuple(r))
    out.append(full[-1])
    return out


def _section(slices, power):
    """Unit points around a superellipse, starting on +x and turning towards +z."""
    pts = []
    e = 2.0 / power
    for i in range(slices + 1):
        t = 2 * math.pi * i / slices
        c, s = math.cos(t), math.sin(t)
        pts.append((math.copysign(abs(c) ** e, c), math.copysign(abs(s) ** e, s)))
    return pts


def _outline_error(rings, slices, power):
    """How far, at most, the rings' outline drawn with `slices` sides strays inside the true
    outline, in the mesh's units: each side against the curve between its two ends."""
    e = 2.0 / power
    worst = 0.0
    for r in rings:
        a, b = r[1], r[2]
        if a <= 0 and b <= 0:
            continue

        def at(t):
            c, s = math.cos(t), math.sin(t)
            return a * math.copysign(abs(c) ** e, c), b * math.copysign(abs(s) ** e, s)
        for i in range(slices):
            t0, t1 = 2 * math.pi * i / slices, 2 * math.pi * (i + 1) / slices
            (x0, z0), (x1, z1) = at(t0), at(t1)
            dx, dz = x1 - x0, z1 - z0
            ln = math.sqrt(dx * dx + dz * dz)
            if ln == 0:
                continue
            for j in range(1, 8):
                px, pz = at(t0 + (t1 - t0) * j / 8)
                worst = max(worst, abs((px - x0) * dz - (pz - z0) * dx) / ln)
    return worst


def _turn(v, rot):
    """Rotates v by Euler degrees (x first, then y, then z)."""
    x, y, z = v
    ax, ay, az = (math.radians(d) for d in rot)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    return x, y, z


def _sub(p, q):
    return p[0] - q[0], p[1] - q[1], p[2] - q[2]


def _cross(u, v):
    return u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]


def _add(acc, i, n):
    a = acc[i]
    acc[i] = (a[0] + n[0], a[1] + n[1], a[2] + n[2])


def _norm(n):
    ln = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2)
    return (n[0] / ln, n[1] / ln, n[2] / ln) if ln > 1e-12 else (0.0, 1.0, 0.0)


class _Builder:
    def __init__(self):
        self.pos, self.nrm, self.uv, self.idx = [], [], [], []

    def triangle(self, a, b, c):
        face = _cross(_sub(self.pos[b], self.pos[a]), _sub(self.pos[c], self.pos[a]))
        if face[0] ** 2 + face[1] ** 2 + face[2] ** 2 < 1e-16:
            return None  # at a point of the mesh
        self.idx += [a, b, c]
        return face


def _loft_into(m, rings, slices, power, tile, rot, offset):
    sec = _section(slices, power)
    first = len(m.pos)
    cols = slices + 1
    # The texture repeats a whole number of times around and once every `tile` along.
    def perimeter(r):
        return 2 * math.pi * math.sqrt((r[1] ** 2 + r[2] ** 2) / 2)
    around = max(1, round(max(perimeter(r) for r in rings) / tile))
    along = [0.0]
    for r0, r1 in zip(rings, rings[1:]):
        along.append(along[-1] + math.sqrt((r1[0] - r0[0]) ** 2 + (r1[1] - r0[1]) ** 2 + (r1[3] - r0[3]) ** 2 + (r1[4] - r0[4]) ** 2))
    for k, (y, a, b, cx, cz) in enumerate(rings):
        for i, (x, z) in enumerate(sec):
            m.pos.append((cx + a * x, y, cz + b * z))
            m.uv.append((around * i / slices, along[k] / tile))
    acc = [(0.0, 0.0, 0.0)] * (len(rings) * cols)
    for k in range(len(rings) - 1):
        for i in range(slices):
            v00 = first + k * cols + i
            v10, v01, v11 = v00 + cols, v00 + 1, v00 + cols + 1
            # Rings may run up or down: a span running down is turned over; a flat step (two
            # rings at one height) faces away from the axis.
            dy = rings[k + 1][0] - rings[k][0]
            ax = (rings[k][3] + rings[k + 1][3]) / 2, (rings[k][4] + rings[k + 1][4]) / 2
            for tri in ((v00, v10, v01), (v01, v10, v11)):
                if dy == 0:
                    face = _cross(_sub(m.pos[tri[1]], m.pos[tri[0]]), _sub(m.pos[tri[2]], m.pos[tri[0]]))
                    cx = sum(m.pos[v][0] for v in tri) / 3 - ax[0]
                    cz = sum(m.pos[v][2] for v in tri) / 3 - ax[1]
                    flip = face[0] * cx + face[2] * cz < 0
                else:
                    flip = dy < 0
                if flip:
                    tri = (tri[0], tri[2], tri[1])
                face = m.triangle(*tri)
                if face:
                    for v in tri:
                        _add(acc, v - first, face)
    # A seam's two columns and a point's whole ring are one place: they share their normal.
    for k, r in enumerate(rings):
        row = k * cols
        if r[1] <= 0 and r[2] <= 0:
            total = (0.0, 0.0, 0.0)
            for i in range(cols):
                total = tuple(t + n for t, n in zip(total, acc[row + i]))
            for i in range(cols):
                acc[row + i] = total
        else:
            s = tuple(p + q for p, q in zip(acc[row], acc[row + slices]))
            acc[row] = acc[row + slices] = s
    m.nrm += [_norm(n) for n in acc]
    # Flat caps on ends that are not points.
    last = len(rings) - 1
    for k, up in ((0, -1.0 if rings[0][0] <= rings[1][0] else 1.0), (last, 1.0 if rings[last][0] >= rings[last - 1][0] else -1.0)):
        y, a, b, cx, cz = rings[k]
        if a <= 0 and b <= 0:
            continue
        centre = len(m.pos)
        m.pos.append((cx, y, cz))
        m.nrm.append((0.0, up, 0.0))
        m.uv.append((0.5, 0.5))
        for x, z in sec:
            m.pos.append((cx + a * x, y, cz + b * z))
            m.nrm.append((0.0, up, 0.0))
            m.uv.append((0.5 + 0.5 * x, 0.5 + 0.5 * z))
        for i in range(slices):
            p, q = centre + 1 + i, centre + 2 + i
            m.triangle(centre, p, q) if up < 0 else m.triangle(centre, q, p)
    # Turned and moved into place.
    for i in range(first, len(m.pos)):
        p = _turn(m.pos[i], rot) if rot else m.pos[i]
        m.pos[i] = (p[0] + offset[0], p[1] + offset[1], p[2] + offset[2])
        if rot:
            m.nrm[i] = _turn(m.nrm[i], rot)


def _r(x):
    return round(x, 4) + 0.0


def part(rings, power=2.0, tile=0.5, rot=None, offset=(0, 0, 0), detail=1.0):
    """One loft of a mesh: its rings, their shape, how often the texture repeats (every `tile`
    units), and how it is turned (Euler degrees, x then y then z) and moved within the mesh. A
    small part takes `detail` times the mesh's sides (4 at least)."""
    return {"rings": [tuple(r) + (0.0,) * (5 - len(r)) for r in rings], "power": power, "tile": tile, "rot": rot,
            "offset": offset, "detail": detail}


def blob(rx, ry, rz, offset=(0, 0, 0), rot=None, detail=0.5):
    """A small rounded lump (an ear, a nose, a knot): near enough an ellipsoid of these radii."""
    rings = [(-ry, 0, 0), (-0.7 * ry, 0.71 * rx, 0.71 * rz), (0, rx, rz), (0.7 * ry, 0.71 * rx, 0.71 * rz), (ry, 0, 0)]
    return part(rings, offset=offset, rot=rot, detail=detail)


def mesh(name, parts, slices=(12, 8, 6)):
    """The mesh content/meshes/`name`.json made of the lofts `parts` (one part alone may be
    passed as it is), one level of detail for each count of `slices` around. Its content path."""
    if isinstance(parts, dict):
        parts = [parts]
    levels = []
    error = 0.0
    for n in slices:
        m = _Builder()
        sides = [max(4, round(n * p["detail"])) for p in parts]
        for p, k in zip(parts, sides):
            _loft_into(m, p["rings"], k, p["power"], p["tile"], p["rot"], p["offset"])
        # A coarser level never claims to stray less than a finer one.
        error = max([error] + [_outline_error(p["rings"], k, p["power"]) for p, k in zip(parts, sides)])
        levels.append({
            "outlineError": round(error, 5),
            "positions": [_r(c) for v in m.pos for c in v],
            "normals": [_r(c) for v in m.nrm for c in v],
            "uvs": [_r(c) for v in m.uv for c in v],
            "indices": m.idx,
        })
    path = "meshes/%s.json" % name
    MESHES[path] = {"levels": levels}
    return path


def write_meshes():
    for path, data in sorted(MESHES.items()):
        write_json(path, data, number_rows=True)
