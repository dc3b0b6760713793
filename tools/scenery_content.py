"""The run scene's scenery effects, called by tools/make_run_content.py:

  bend_pickups(materials, pickups, art)  before the materials are written: what stands on a
                                         block bends with the street
  block_scenery(b, name)                 fence lights, turning stars and road traps of block b
  add_to_scene(objects, materials)       the sway of the level and the hero's footsteps

The fence, star and hatch materials are written here, in the run tool's material format.
"""
import copy
import os

from contentlib.materials import make_bend, material_data
from contentlib.materials import path as _path
from contentlib.objects import obj as _obj
from contentlib.objects import renderers as _renderers
from contentlib.objects import shape
from contentlib.writing import write_json
from run_layout import LANE, ROAD_HALF


def _bend_material(color, texture=None):
    return material_data(color, "textures/" + texture if texture else None)


MATERIALS = {
    # Fence lights: bright enough to read as lit lamps in the sun.
    "light_red": _bend_material((1.0, 0.12, 0.08)),
    "light_yellow": _bend_material((1.0, 0.82, 0.08)),
    "light_green": _bend_material((0.15, 1.0, 0.3)),
    "fence": _bend_material((0.35, 0.22, 0.12), "wood.png"),
    "star": _bend_material((1.0, 0.8, 0.25), "gold.png"),
    "star_blue": _bend_material((0.3, 0.55, 1.0)),
    # A cellar hatch in the road, and the dark opening it leaves when it drops away.
    "hatch": _bend_material((1.0, 0.78, 0.5), "wood.png"),
    "pit": _bend_material((0.03, 0.02, 0.02)),
}


def _write_materials():
    for name, data in MATERIALS.items():
        write_json(_path(name), data)


def _shape(name, mesh, mat, pos, size, rot=None, comps=None, tag=None):
    return shape(name, mesh, _path(mat), pos, size, rot=rot, tag=tag, extra=comps)


# ---------------------------------------------------------------- bending pick-ups


def _name(path):
    return os.path.splitext(os.path.basename(path))[0]


def bend_pickups(materials, pickups, art):
    """Pick-ups and power-ups stand on the blocks, so they are drawn with bending twins of their
    materials, "<name>_street". The lit originals stay as they are for the hero, the guard and
    the menu: bending only some parts of a figure near the eye would shift them apart."""
    trees = list(pickups.values()) + [o for parts in art.values() for o in parts]
    for c in (c for o in trees for c in _renderers(o)):
        name = _name(c["material"])
        data = materials.get(name)
        if not data or data["shader"] != "lit":
            continue
        twin = name + "_street"
        if twin not in materials:
            materials[twin] = dict(data)
            make_bend(materials[twin])
        c["material"] = _path(twin)


# ---------------------------------------------------------------- block scenery


def fence_light(name, pos, yellow, time_change):
    """A lamp on a fence post: its renderer starts red, the red light of the cycle."""
    light = {"type": "ChangeLightFence", "lightRed": _path("light_red"), "lightGreen": _path("light_green"),
             "lightYellow": _path("light_yellow") if yellow else None, "timeChange": list(time_change)}
    return _shape(name, "sphere", "light_red", pos, (0.34, 0.34, 0.34), comps=[light])


def fence(name, side, z, length, yellow, block):
    """A low wooden fence along the kerb with a light on each end post."""
    x = side * (ROAD_HALF + 0.45)
    ch = [
        _shape("RailTop", "box", "fence", (0, 0.85, 0), (0.08, 0.08, length)),
        _shape("RailLow", "box", "fence", (0, 0.45, 0), (0.08, 0.08, length)),
    ]
    for i, dz in enumerate((-length / 2, length / 2)):
        ch.append(_shape("Post%d" % i, "box", "fence", (0, 0.5, dz), (0.14, 1.0, 0.14)))
        # Each light has its own pace, so a row of them never changes all at once.
        pace = (2.0 + 0.5 * ((block + i) % 3), 5.0 + (block + 2 * i) % 3)
        ch.append(fence_light("Light%d" % i, (0, 1.17, dz), yellow, pace))
    return _obj(name, pos=(x, 0, z), children=ch)


def star(name, pos, speed, mat="star", size=1.2, rot=None):
    """Two square quads at 45 degrees to each other, turning about the star's own z axis."""
    # The second square sits a hair behind the first: two faces in one plane would leave which
    # one shows to the order they happen to be drawn in, and it would flicker from run to run.
    quads = [_shape("Quad%d" % i, "box", mat, (0, 0, 0.01 * i), (size, size, 0.04), rot=(0, 0, 45 * i)) for i in range(2)]
    return _obj(name, pos=pos, rot=rot, comps=[{"type": "RotateQuads", "speedRotate": speed}], children=quads)


def road_traps(name, block_name, z, chances):
    """A cellar hatch across each lane: stepped on, it dips and springs back, then drops away."""
    traps = []
    for i, (x, chance) in enumerate(zip((-LANE, 0.0, LANE), chances)):
        path = "%s/Geo/%s/Hatch%d" % (block_name, name, i)
        traps.append(_shape("Pit%d" % i, "box", "pit", (x, 0.01, z), (1.8, 0.02, 2.0)))
        traps.append(_shape("Hatch%d" % i, "box", "hatch", (x, 0.0, z), (1.8, 0.1, 2.0), tag="ground", comps=[
            {"type": "BoxCollider"},
            {"type": "BonusRoadDown", "parentTran": path, "percentPlay": chance}]))
    return _obj(name, children=traps)


def block_scenery(b, block_name):
    """The scenery effects of block b (0 to 5), children of the block's Geo (world units).
    Every block has fences with lights; even blocks carry a star on the arch (at z 14.2),
    odd ones stars on the carpet line (at z 5) and hatches in the road near the block's start,
    where no obstacle of any variant stands."""
    side = 1 if b % 2 else -1
    out = [
        fence("FenceA", side, -2.5, 2.4, yellow=True, block=b),
        fence("FenceB", -side, 7.0, 2.4, yellow=(b % 3 == 0), block=b + 1),
    ]
    if b % 2 == 0:
        out.append(star("ArchStar", (0, 7.4, 14.2 - 0.75), 100 if b % 4 == 0 else -100))
    else:
        out.append(star("LineStarL", (-1.3, 6.75, 5.0), 100, "star_blue", 0.8))
        out.append(star("LineStarR", (1.5, 6.75, 5.0), -130, "star", 0.8))
        out.append(road_traps("Traps", block_name, -13.0, (100, 70, 100)))
    return out


# ---------------------------------------------------------------- the run scene

STEP_SOUNDS = {
    "way": ["sounds/step_way%d.wav" % k for k in (1, 2, 3)],           # the sand road ("ground")
    "wood": ["sounds/step_wood%d.wav" % k for k in (1, 2, 3)],         # ramps ("jumper")
    "material": ["sounds/step_material%d.wav" % k for k in (1, 2, 3)],  # carts and crates ("blocks")
}


def add_to_scene(objects, materials):
    """Adds the level's sway over every bending material and the hero's footstep probe.
    `materials`: the run tool's materials by name (after bend_pickups)."""
    _write_materials()
    bending = sorted(_path(n) for n, d in materials.items() if d["shader"] in ("bend", "shadow"))
    bending += sorted(_path(n) for n in MATERIALS)
    objects.append(_obj("Sway", comps=[{"type": "sController", "blocksMaterialList": bending,
                                        "moveX": 10, "moveY": 4, "distance": 80}]))
    i = next(k for k, o in enumerate(objects) if o["name"] == "Hero")
    # The hero holds parts he shares with the power-ups' art (the magnet): he keeps them lit.
    hero = objects[i] = copy.deepcopy(objects[i])
    for c in _renderers(hero):
        if _name(c["material"]).endswith("_street"):
            c["material"] = _path(_name(c["material"])[: -len("_street")])
    # The probe rides just above the hero's feet, inside his own colliders, which its ray skips.
    hero.setdefault("children", []).append(_obj("StepProbe", pos=(0, 0.3, 0), comps=[
        dict({"type": "Footsteps", "AudioController": "Footsteps"}, **STEP_SOUNDS)]))
