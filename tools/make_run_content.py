#!/usr/bin/env python3
"""Builds the run scene "game" and its templates from primitive shapes:

  content/materials/*.json      the street's materials
  content/clips/*.json          the hero's, the guard's and the props' clips
  content/templates/...         track blocks, pick-ups and effects
  content/scenes/game.json      the run scene

Run it again after changing the street: python3 tools/make_run_content.py
The layout is drawn from a fixed seed, so the output only changes when this file does.
"""
import json
import math
import os
import random
import re

import hud_content
import outfit_content
import scenery_content  # fence lights, turning stars, road traps, the sway and the footsteps

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
rng = random.Random(2211)

LANE = 2.2             # DistSwipe: the side lanes lie at x = -LANE and +LANE
BLOCK_LEN = 30.0       # every block is this long (its root's z scale)
ROAD_HALF = 3.7        # the road spans x = -ROAD_HALF .. +ROAD_HALF, its top at y = 0
LANES = [-LANE, 0.0, LANE]


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1)
    # Keep number lists (positions, colours, keys) on one line.
    text = re.sub(r"\[\s*([-\d.e,\s]+?)\s*\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


def r3(v):
    return [round(float(x), 4) for x in v]


# ---------------------------------------------------------------- materials

MATERIALS = {}


def material(name, color, texture=None, shader="bend"):
    """The street bends (shader "bend"); the hero, the guard and the pick-ups are drawn lit."""
    data = {"shader": shader, "color": list(color) + ([1.0] if len(color) == 3 else [])}
    if texture:
        data["mainTexture"] = "textures/" + texture
    if shader == "bend":
        data["floats"] = {"_Dist": 100.0}
        data["vectors"] = {"_QOffset": [0.0, 0.0, 0.0, 0.0]}
    MATERIALS[name] = data
    return "materials/" + name + ".json"


M = {
    "sand": material("sand", (1, 1, 1), "sand.png"),
    "wall": material("wall", (1, 1, 1), "wall.png"),
    "wall_ochre": material("wall_ochre", (1.0, 0.82, 0.6), "wall.png"),
    "wall_rose": material("wall_rose", (1.0, 0.75, 0.7), "wall.png"),
    "stone": material("stone", (1, 1, 1), "stone.png"),
    "wood": material("wood", (1, 1, 1), "wood.png"),
    "carpet": material("carpet", (1, 1, 1), "carpet.png"),
    "awning": material("awning", (1, 1, 1), "awning.png"),
    "dark": material("dark", (0.22, 0.16, 0.12)),
    "window": material("window", (0.12, 0.18, 0.3)),
    "dome": material("dome", (0.2, 0.55, 0.6)),
    "gold_roof": material("gold_roof", (0.85, 0.65, 0.2)),
    "pot": material("pot", (0.75, 0.4, 0.2)),
    "cloth_blue": material("cloth_blue", (0.2, 0.35, 0.75)),
    "cloth_green": material("cloth_green", (0.25, 0.55, 0.3)),
    "fruit": material("fruit", (0.95, 0.55, 0.1)),
    "sack": material("sack", (0.78, 0.68, 0.48)),
    "jumper": material("jumper", (0.85, 0.6, 0.35), "wood.png"),
    "palm": material("palm", (0.2, 0.5, 0.2)),
    "trunk": material("trunk", (0.45, 0.3, 0.18)),
    # the hero
    "skin": material("skin", (0.85, 0.62, 0.45), shader="lit"),
    "vest": material("vest", (0.75, 0.12, 0.15), shader="lit"),
    "shirt": material("shirt", (0.95, 0.92, 0.85), shader="lit"),
    "trousers": material("trousers", (0.3, 0.25, 0.55), shader="lit"),
    "sash": material("sash", (0.95, 0.75, 0.2), shader="lit"),
    "turban": material("turban", (0.95, 0.95, 0.9), shader="lit"),
    "shoes": material("shoes", (0.35, 0.2, 0.1), shader="lit"),
    "hero_carpet": material("hero_carpet", (1, 1, 1), "carpet.png", shader="lit"),
    "boots": material("boots", (0.2, 0.7, 0.9), shader="lit"),
    "magnet": material("magnet", (0.8, 0.1, 0.1), shader="lit"),
    # the guard
    "guard_coat": material("guard_coat", (0.15, 0.3, 0.2), shader="lit"),
    "guard_trousers": material("guard_trousers", (0.9, 0.85, 0.7), shader="lit"),
    "guard_helmet": material("guard_helmet", (0.7, 0.7, 0.75), shader="lit"),
    "guard_beard": material("guard_beard", (0.1, 0.08, 0.06), shader="lit"),
    "scimitar": material("scimitar", (0.85, 0.85, 0.9), shader="lit"),
    # pick-ups
    "gold": material("gold", (1, 1, 1), "gold.png", shader="lit"),
    "book": material("book", (0.45, 0.15, 0.55), shader="lit"),
    "vase": material("vase", (0.2, 0.45, 0.85), shader="lit"),
    "snake": material("snake", (0.2, 0.7, 0.25), shader="lit"),
    "medal": material("medal", (0.95, 0.8, 0.2), shader="lit"),
    "flute": material("flute", (0.6, 0.4, 0.2), shader="lit"),
    "lamp": material("lamp", (1.0, 0.7, 0.15), shader="lit"),
    "x2": material("x2", (0.95, 0.3, 0.6), shader="lit"),
    "hookah": material("hookah", (0.5, 0.2, 0.7), shader="lit"),
    "sparkle": material("sparkle", (1, 0.95, 0.6), "sparkle.png", shader="unlit"),
}

# ---------------------------------------------------------------- object helpers


def obj(name, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(mesh, mat):
    return {"type": "MeshRenderer", "mesh": mesh, "material": mat}


def box_collider(trigger=False, size=None, center=None):
    c = {"type": "BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    if size is not None:
        c["size"] = r3(size)
    if center is not None:
        c["center"] = r3(center)
    return c


def shape(name, mesh, mat, pos, size, rot=None, tag=None, collider=None, active=None, extra=None):
    """A primitive shape scaled to `size` (world units). `collider`: None, "solid" or "trigger"."""
    comps = [renderer(mesh, mat)]
    if collider == "solid":
        comps.append(box_collider())
    elif collider == "trigger":
        comps.append(box_collider(trigger=True))
    if extra:
        comps.extend(extra)
    return obj(name, pos=pos, rot=rot, scale=size, tag=tag, comps=comps, active=active)


# ---------------------------------------------------------------- clips
#
# Clip files (the animation player's format): {"name", "length", "wrapMode": "once" | "loop" |
# "clampForever", "tracks": [{"path": "Model/Hips/LegL", "rotation": [[t, x, y, z], ...],
# "position": [...], "scale": [...]}]}; rotations are Euler degrees.

CLIPS = {}


def clip(name, length, wrap, curves):
    tracks = {}
    for path, prop, keys in curves:
        track = tracks.setdefault(path, {"path": path})
        track[prop] = [[round(t, 4)] + r3(v) for t, v in keys]
    CLIPS[name] = {"name": name, "length": length, "wrapMode": wrap, "tracks": list(tracks.values())}
    return "clips/" + name + ".json"


def swing(length, amp, phase=0.0, axis=0, base=(0, 0, 0), steps=8):
    keys = []
    for i in range(steps + 1):
        t = length * i / steps
        a = amp * math.sin(2 * math.pi * (i / steps) + phase)
        v = list(base)
        v[axis] += a
        keys.append((t, v))
    return keys


def lin(*pairs):
    return list(pairs)


HIPS_Y = 0.95
H = "Model/Hips"


def run_curves(length, stride=42, bob=0.06, lean=8):
    return [
        (H + "/LegL", "rotation", swing(length, stride, 0)),
        (H + "/LegR", "rotation", swing(length, stride, math.pi)),
        (H + "/Torso/ArmL", "rotation", swing(length, stride * 0.8, math.pi)),
        (H + "/Torso/ArmR", "rotation", swing(length, stride * 0.8, 0)),
        (H, "position", [(length * i / 8, (0, HIPS_Y + bob * abs(math.sin(2 * math.pi * i / 8)), 0)) for i in range(9)]),
        (H + "/Torso", "rotation", lin((0, (lean, 0, 0)), (length, (lean, 0, 0)))),
    ]


HERO_CLIPS = {
    "run": clip("run", 0.6, "loop", run_curves(0.6)),
    "turnLeft": clip("turnLeft", 0.4, "once", run_curves(0.4) + [
        ("Model", "rotation", lin((0, (0, 0, 0)), (0.15, (0, -25, 8)), (0.4, (0, 0, 0))))]),
    "turnRight": clip("turnRight", 0.4, "once", run_curves(0.4) + [
        ("Model", "rotation", lin((0, (0, 0, 0)), (0.15, (0, 25, -8)), (0.4, (0, 0, 0))))]),
    "jumpUp": clip("jumpUp", 0.45, "once", [
        (H + "/LegL", "rotation", lin((0, (0, 0, 0)), (0.2, (-70, 0, 0)), (0.45, (-40, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (0, 0, 0)), (0.2, (20, 0, 0)), (0.45, (-30, 0, 0)))),
        (H + "/Torso/ArmL", "rotation", lin((0, (0, 0, 0)), (0.2, (-150, 0, -10)), (0.45, (-120, 0, -10)))),
        (H + "/Torso/ArmR", "rotation", lin((0, (0, 0, 0)), (0.2, (-150, 0, 10)), (0.45, (-120, 0, 10)))),
        (H, "position", lin((0, (0, HIPS_Y - 0.12, 0)), (0.15, (0, HIPS_Y, 0)), (0.45, (0, HIPS_Y, 0)))),
    ]),
    "jumpLoop": clip("jumpLoop", 0.8, "loop", [
        (H + "/LegL", "rotation", swing(0.8, 12, 0, base=(-45, 0, 0))),
        (H + "/LegR", "rotation", swing(0.8, 12, math.pi, base=(-25, 0, 0))),
        (H + "/Torso/ArmL", "rotation", swing(0.8, 15, 0, base=(-110, 0, -15))),
        (H + "/Torso/ArmR", "rotation", swing(0.8, 15, math.pi, base=(-110, 0, 15))),
    ]),
    "jumpDown": clip("jumpDown", 0.35, "once", [
        (H + "/LegL", "rotation", lin((0, (-40, 0, 0)), (0.2, (-60, 0, 0)), (0.35, (0, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (-30, 0, 0)), (0.2, (-50, 0, 0)), (0.35, (0, 0, 0)))),
        (H, "position", lin((0, (0, HIPS_Y, 0)), (0.2, (0, HIPS_Y - 0.2, 0)), (0.35, (0, HIPS_Y, 0)))),
        (H + "/Torso/ArmL", "rotation", lin((0, (-80, 0, -20)), (0.35, (0, 0, 0)))),
        (H + "/Torso/ArmR", "rotation", lin((0, (-80, 0, 20)), (0.35, (0, 0, 0)))),
    ]),
    # A forward roll: the whole body tucks and turns once about x.
    "roll": clip("roll", 0.55, "once", [
        ("Model", "position", lin((0, (0, 0, 0)), (0.1, (0, -0.35, 0)), (0.45, (0, -0.35, 0)), (0.55, (0, 0, 0)))),
        (H, "rotation", lin((0, (0, 0, 0)), (0.14, (90, 0, 0)), (0.28, (180, 0, 0)), (0.42, (270, 0, 0)), (0.55, (360, 0, 0)))),
        (H + "/LegL", "rotation", lin((0, (0, 0, 0)), (0.1, (-110, 0, 0)), (0.45, (-110, 0, 0)), (0.55, (0, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (0, 0, 0)), (0.1, (-110, 0, 0)), (0.45, (-110, 0, 0)), (0.55, (0, 0, 0)))),
    ]),
    # A slide on the back, legs first.
    "slide": clip("slide", 0.6, "once", [
        ("Model", "position", lin((0, (0, 0, 0)), (0.1, (0, -0.45, 0)), (0.5, (0, -0.45, 0)), (0.6, (0, 0, 0)))),
        (H, "rotation", lin((0, (0, 0, 0)), (0.1, (-65, 0, 0)), (0.5, (-65, 0, 0)), (0.6, (0, 0, 0)))),
        (H + "/LegL", "rotation", lin((0, (0, 0, 0)), (0.1, (-60, 0, 0)), (0.5, (-60, 0, 0)), (0.6, (0, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (0, 0, 0)), (0.1, (-50, 0, 0)), (0.5, (-50, 0, 0)), (0.6, (0, 0, 0)))),
        (H + "/Torso/ArmL", "rotation", lin((0, (0, 0, 0)), (0.1, (-160, 0, -30)), (0.6, (0, 0, 0)))),
        (H + "/Torso/ArmR", "rotation", lin((0, (0, 0, 0)), (0.1, (-160, 0, 30)), (0.6, (0, 0, 0)))),
    ]),
    # The stumble: a stagger with flailing arms.
    "needles": clip("needles", 0.5, "once", run_curves(0.5, stride=30) + [
        ("Model", "rotation", lin((0, (0, 0, 0)), (0.12, (18, 0, 10)), (0.3, (8, 0, -8)), (0.5, (0, 0, 0)))),
        (H + "/Torso/ArmL", "rotation", swing(0.5, 60, 0, axis=2, base=(-60, 0, -30), steps=6)),
        (H + "/Torso/ArmR", "rotation", swing(0.5, 60, math.pi, axis=2, base=(-60, 0, 30), steps=6)),
    ]),
    "dead": clip("dead", 0.8, "clampForever", [
        ("Model", "rotation", lin((0, (0, 0, 0)), (0.5, (-80, 0, 0)), (0.8, (-88, 0, 0)))),
        ("Model", "position", lin((0, (0, 0, 0)), (0.5, (0, 0.2, -0.4)), (0.8, (0, 0.25, -0.6)))),
        (H + "/Torso/ArmL", "rotation", lin((0, (0, 0, 0)), (0.5, (-170, 0, -40)))),
        (H + "/Torso/ArmR", "rotation", lin((0, (0, 0, 0)), (0.5, (-170, 0, 40)))),
    ]),
    # Flying: kneeling on the carpet.
    "fly": clip("fly", 1.2, "loop", [
        (H + "/LegL", "rotation", lin((0, (-90, 0, 0)), (1.2, (-90, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (-90, 0, 0)), (1.2, (-90, 0, 0)))),
        (H, "position", swing(1.2, 0.05, 0, axis=1, base=(0, HIPS_Y - 0.35, 0))),
        (H + "/Torso/ArmL", "rotation", swing(1.2, 10, 0, axis=2, base=(0, 0, -60))),
        (H + "/Torso/ArmR", "rotation", swing(1.2, 10, math.pi, axis=2, base=(0, 0, 60))),
    ]),
    "flyLeft": clip("flyLeft", 0.5, "once", [
        ("Model", "rotation", lin((0, (0, 0, 0)), (0.2, (0, 0, 20)), (0.5, (0, 0, 0)))),
        (H + "/LegL", "rotation", lin((0, (-90, 0, 0)), (0.5, (-90, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (-90, 0, 0)), (0.5, (-90, 0, 0)))),
        (H, "position", lin((0, (0, HIPS_Y - 0.35, 0)), (0.5, (0, HIPS_Y - 0.35, 0)))),
    ]),
    "flyRight": clip("flyRight", 0.5, "once", [
        ("Model", "rotation", lin((0, (0, 0, 0)), (0.2, (0, 0, -20)), (0.5, (0, 0, 0)))),
        (H + "/LegL", "rotation", lin((0, (-90, 0, 0)), (0.5, (-90, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (-90, 0, 0)), (0.5, (-90, 0, 0)))),
        (H, "position", lin((0, (0, HIPS_Y - 0.35, 0)), (0.5, (0, HIPS_Y - 0.35, 0)))),
    ]),
    "flyUp": clip("flyUp", 0.7, "once", [
        (H + "/LegL", "rotation", lin((0, (0, 0, 0)), (0.7, (-90, 0, 0)))),
        (H + "/LegR", "rotation", lin((0, (0, 0, 0)), (0.7, (-90, 0, 0)))),
        (H, "position", lin((0, (0, HIPS_Y, 0)), (0.7, (0, HIPS_Y - 0.35, 0)))),
        (H + "/Torso/ArmL", "rotation", lin((0, (0, 0, 0)), (0.35, (-170, 0, -20)), (0.7, (0, 0, -60)))),
        (H + "/Torso/ArmR", "rotation", lin((0, (0, 0, 0)), (0.35, (-170, 0, 20)), (0.7, (0, 0, 60)))),
    ]),
}

G = "Model/Hips"
GUARD_CLIPS = {
    "guardRun": clip("guardRun", 0.7, "loop", [
        (G + "/LegL", "rotation", swing(0.7, 40, 0)),
        (G + "/LegR", "rotation", swing(0.7, 40, math.pi)),
        (G + "/Torso/ArmL", "rotation", swing(0.7, 30, math.pi)),
        (G + "/Torso/ArmR", "rotation", lin((0, (-100, 0, 10)), (0.35, (-80, 0, 10)), (0.7, (-100, 0, 10)))),
        (G, "position", [(0.7 * i / 8, (0, 1.0 + 0.07 * abs(math.sin(2 * math.pi * i / 8)), 0)) for i in range(9)]),
    ]),
    # The catch: the guard lunges and raises his scimitar.
    "killTarvikGuard": clip("killTarvikGuard", 1.0, "clampForever", [
        ("Model", "position", lin((0, (0, 0, 0)), (0.5, (0, 0, 1.2)), (1.0, (0, 0, 1.4)))),
        (G + "/Torso/ArmR", "rotation", lin((0, (-100, 0, 10)), (0.5, (-190, 0, 10)), (1.0, (-60, 0, 10)))),
        (G + "/Torso/ArmL", "rotation", lin((0, (0, 0, 0)), (0.5, (-90, 0, -20)), (1.0, (-90, 0, -20)))),
    ]),
    # The catch at the end of a chase: he grabs the hero at once.
    "killTarvikGuard2": clip("killTarvikGuard2", 0.8, "clampForever", [
        ("Model", "position", lin((0, (0, 0, 0)), (0.3, (0, 0, 1.0)), (0.8, (0, 0, 1.1)))),
        (G + "/Torso/ArmL", "rotation", lin((0, (0, 0, 0)), (0.3, (-95, 0, -10)), (0.8, (-95, 0, -10)))),
        (G + "/Torso/ArmR", "rotation", lin((0, (-100, 0, 10)), (0.3, (-95, 0, 10)), (0.8, (-95, 0, 10)))),
    ]),
}

SPIN = clip("coinSpin", 1.0, "loop", [("", "rotation", [(i * 0.25, (0, i * 90, 0)) for i in range(5)])])
# The barrels on a cart tumble off into the street as the hero passes.
BOCHKI = clip("bochki", 1.2, "clampForever", [
    ("Barrel1", "position", lin((0, (0, 1.6, 0)), (0.4, (1.2, 1.0, 0.2)), (0.8, (2.0, 0.45, 0.6)), (1.2, (2.6, 0.45, 1.0)))),
    ("Barrel1", "rotation", lin((0, (0, 0, 0)), (0.6, (0, 0, -90)), (0.9, (0, 0, -180)), (1.2, (0, 0, -270)))),
    ("Barrel2", "position", lin((0, (0.6, 1.6, 0.7)), (0.5, (1.6, 0.9, 0.9)), (1.2, (3.0, 0.45, 1.6)))),
    ("Barrel2", "rotation", lin((0, (0, 0, 0)), (0.7, (0, 0, -120)), (0.95, (0, 0, -210)), (1.2, (0, 0, -300)))),
])

# ---------------------------------------------------------------- models


def limb(name, pivot, length, width, mat, foot_mat=None, rot=None):
    """A limb hanging down from its pivot (a shoulder or a hip)."""
    ch = [shape(name + "Mesh", "capsule", mat, (0, -length / 2, 0), (width, length / 2, width))]
    if foot_mat:
        ch.append(shape(name + "Foot", "box", foot_mat, (0, -length + 0.02, 0.06), (width * 1.1, 0.08, width * 1.8)))
    return obj(name, pos=pivot, rot=rot, children=ch)


def hero_model():
    torso_children = [
        shape("Chest", "box", M["shirt"], (0, 0.3, 0), (0.44, 0.55, 0.26)),
        shape("Vest", "box", M["vest"], (0, 0.33, 0.005), (0.47, 0.5, 0.28)),
        shape("Sash", "box", M["sash"], (0, 0.04, 0), (0.48, 0.1, 0.3)),
        obj("Head", pos=(0, 0.78, 0), children=[
            shape("Face", "sphere", M["skin"], (0, 0, 0), (0.3, 0.32, 0.3)),
            shape("Turban", "sphere", M["turban"], (0, 0.1, -0.01), (0.34, 0.22, 0.34)),
            shape("TurbanTop", "cone", M["turban"], (0, 0.24, -0.02), (0.14, 0.12, 0.14)),
            shape("EyeL", "sphere", M["dark"], (-0.06, 0.02, 0.14), (0.04, 0.05, 0.03)),
            shape("EyeR", "sphere", M["dark"], (0.06, 0.02, 0.14), (0.04, 0.05, 0.03)),
        ]),
        limb("ArmL", (-0.3, 0.52, 0), 0.55, 0.13, M["shirt"]),
        limb("ArmR", (0.3, 0.52, 0), 0.55, 0.13, M["shirt"]),
    ]
    hips_children = [
        shape("Pelvis", "box", M["trousers"], (0, -0.02, 0), (0.4, 0.2, 0.24)),
        obj("Torso", pos=(0, 0.05, 0), children=torso_children),
        limb("LegL", (-0.12, -0.05, 0), 0.85, 0.17, M["trousers"], M["shoes"]),
        limb("LegR", (0.12, -0.05, 0), 0.85, 0.17, M["trousers"], M["shoes"]),
    ]
    return obj("Model", children=[obj("Hips", pos=(0, HIPS_Y, 0), children=hips_children)])


def guard_model():
    torso_children = [
        shape("Chest", "box", M["guard_coat"], (0, 0.35, 0), (0.58, 0.65, 0.34)),
        shape("Belt", "box", M["dark"], (0, 0.05, 0), (0.6, 0.1, 0.36)),
        obj("Head", pos=(0, 0.9, 0), children=[
            shape("Face", "sphere", M["skin"], (0, 0, 0), (0.34, 0.36, 0.34)),
            shape("Beard", "sphere", M["guard_beard"], (0, -0.12, 0.08), (0.26, 0.2, 0.22)),
            shape("Helmet", "cone", M["guard_helmet"], (0, 0.2, 0), (0.38, 0.3, 0.38)),
        ]),
        limb("ArmL", (-0.38, 0.6, 0), 0.65, 0.16, M["guard_coat"]),
        obj("ArmR", pos=(0.38, 0.6, 0), rot=(-100, 0, 10), children=[
            shape("ArmRMesh", "capsule", M["guard_coat"], (0, -0.32, 0), (0.16, 0.32, 0.16)),
            shape("Scimitar", "box", M["scimitar"], (0, -0.65, 0.35), (0.04, 0.08, 0.8)),
        ]),
    ]
    hips_children = [
        shape("Pelvis", "box", M["guard_trousers"], (0, -0.02, 0), (0.5, 0.22, 0.3)),
        obj("Torso", pos=(0, 0.05, 0), children=torso_children),
        limb("LegL", (-0.15, -0.05, 0), 0.95, 0.2, M["guard_trousers"], M["dark"]),
        limb("LegR", (0.15, -0.05, 0), 0.95, 0.2, M["guard_trousers"], M["dark"]),
    ]
    return obj("Model", children=[obj("Hips", pos=(0, 1.0, 0), children=hips_children)])


# ---------------------------------------------------------------- pick-ups and effects


def spin_anim(always=False):
    """Coins start turning in the spin zone; treasures and power-ups turn all the time."""
    return {"type": "Animation", "clips": [SPIN], "clip": SPIN, "playAutomatically": always}


def pickup_template(name, tag, model_children, radius=0.6):
    """A pick-up: a trigger the hero's probes and the magnet find by tag, spun by the spin zone.
    Its pivot is on the road; the art floats at hip height."""
    return obj(name, tag=tag, layer="Pickup", comps=[{"type": "SphereCollider", "isTrigger": True, "radius": radius,
                                                      "center": [0, 0.8, 0]}, spin_anim(always=(tag != "coin"))],
               children=model_children)


PICKUPS = {
    "coin": pickup_template("Coin", "coin", [
        shape("Disc", "cylinder", M["gold"], (0, 0.8, 0), (0.55, 0.05, 0.55), rot=(90, 0, 0))], radius=0.5),
    "book": pickup_template("Book", "book", [
        shape("Cover", "box", M["book"], (0, 0.8, 0), (0.5, 0.65, 0.14)),
        shape("Pages", "box", M["shirt"], (0.02, 0.8, 0), (0.46, 0.6, 0.16))]),
    "vaza": pickup_template("Vase", "vaza", [
        shape("Belly", "sphere", M["vase"], (0, 0.75, 0), (0.45, 0.5, 0.45)),
        shape("Neck", "cylinder", M["vase"], (0, 1.1, 0), (0.18, 0.15, 0.18))]),
    "zmey": pickup_template("Snake", "zmey", [
        shape("Coil1", "cylinder", M["snake"], (0, 0.6, 0), (0.6, 0.08, 0.6)),
        shape("Coil2", "cylinder", M["snake"], (0, 0.75, 0), (0.45, 0.08, 0.45)),
        shape("Head", "sphere", M["snake"], (0, 0.95, 0.1), (0.18, 0.14, 0.24))]),
    "medal": pickup_template("Medal", "medal", [
        shape("Disc", "cylinder", M["medal"], (0, 0.8, 0), (0.5, 0.06, 0.5), rot=(90, 0, 0)),
        shape("Ribbon", "box", M["vest"], (0, 1.15, 0), (0.2, 0.3, 0.04))]),
    "dudka": pickup_template("Flute", "dudka", [
        shape("Pipe", "cylinder", M["flute"], (0, 0.8, 0), (0.1, 0.4, 0.1), rot=(0, 0, 60)),
        shape("Bell", "cone", M["flute"], (0.35, 0.6, 0), (0.16, 0.14, 0.16), rot=(0, 0, 60))]),
    "lampa": pickup_template("Lamp", "lampa", [
        shape("Body", "sphere", M["lamp"], (0, 0.8, 0), (0.5, 0.25, 0.3)),
        shape("Spout", "cone", M["lamp"], (0.3, 0.85, 0), (0.1, 0.3, 0.1), rot=(0, 0, -70)),
        shape("Lid", "sphere", M["lamp"], (0, 0.95, 0), (0.2, 0.12, 0.2))]),
}

POWERUP_ART = {
    "mag": [shape("U", "box", M["magnet"], (0, 0, 0), (0.6, 0.2, 0.2)),
            shape("PoleL", "box", M["magnet"], (-0.25, 0.25, 0), (0.12, 0.35, 0.2)),
            shape("PoleR", "box", M["magnet"], (0.25, 0.25, 0), (0.12, 0.35, 0.2))],
    "x2": [shape("Coin1", "cylinder", M["x2"], (-0.15, 0, 0), (0.5, 0.05, 0.5), rot=(90, 0, 0)),
           shape("Coin2", "cylinder", M["gold"], (0.15, 0.1, -0.05), (0.5, 0.05, 0.5), rot=(90, 0, 0))],
    "bote": [shape("BootL", "box", M["boots"], (-0.15, 0, 0), (0.18, 0.4, 0.3)),
             shape("BootR", "box", M["boots"], (0.15, 0, 0), (0.18, 0.4, 0.3))],
    "jetPuck": [shape("Carpet", "box", M["hero_carpet"], (0, 0, 0), (0.9, 0.05, 0.6), rot=(20, 0, 0))],
    "kalyan": [shape("Base", "sphere", M["hookah"], (0, -0.2, 0), (0.4, 0.4, 0.4)),
               shape("Stem", "cylinder", M["hookah"], (0, 0.15, 0), (0.08, 0.3, 0.08)),
               shape("Bowl", "cone", M["hookah"], (0, 0.45, 0), (0.25, 0.15, 0.25))],
}


def lift(parts, dy):
    out = []
    for p in parts:
        q = dict(p)
        x, y, z = q.get("position", [0, 0, 0])
        q["position"] = r3((x, y + dy, z))
        out.append(q)
    return out


def effect_template(name, color_mat, life, size=0.18, radius=0.35):
    """A short burst of sparkles that removes itself."""
    parts = []
    for i in range(6):
        a = i * math.pi / 3
        parts.append(shape("Spark%d" % i, "sphere", color_mat, (radius * math.cos(a), 0.8 + radius * math.sin(a), 0), (size, size, size)))
    return obj(name, comps=[{"type": "DestroyEffect", "time": life}], children=parts)


EFFECTS = {
    "coinDie": effect_template("CoinBurst", M["sparkle"], 0.4),
    "powerDie": effect_template("PowerBurst", M["x2"], 0.6),
    "boteDie": effect_template("BootsBurst", M["boots"], 0.6),
    "magnetDie": effect_template("MagnetBurst", M["magnet"], 0.6),
    "jetDie": effect_template("CarpetBurst", M["hero_carpet"], 0.8),
    "playerDie": effect_template("CrashBurst", M["dark"], 1.0, size=0.45, radius=0.8),
}

# ---------------------------------------------------------------- blocks


class Block:
    def __init__(self, index):
        self.index = index
        self.geo = []       # scenery children of Geo (world units)
        self.variants = []  # three variant objects

    def add(self, o):
        self.geo.append(o)


def coin_row(name, lane_x, z0, count, spacing=2.0, y=0.0, arc=0.0):
    coins = []
    for i in range(count):
        t = i / max(1, count - 1)
        h = y + arc * math.sin(math.pi * t)
        coins.append(template_ref("%s_%d" % (name, i), "templates/pickups/coin.json", (lane_x, h, z0 + i * spacing)))
    return coins


def template_ref(name, path, pos):
    return {"template": path, "name": name, "position": r3(pos)}


# What each obstacle asks of a hero in its lane, gathered per variant to check the variant:
# (lane x, near z, far z, "ramp" | "jump" | "roll" | "wall").
OBSTACLES = []


def cart(name, x, z, length=5.0, with_ramp=True, barrels=False):
    """A market cart: stood on ("blocks"), run into it and the run is lost; a ramp ("jumper") leads up."""
    top = 1.3
    OBSTACLES.append((x, z - length / 2 - (3.2 if with_ramp else 0), z + length / 2, "ramp" if with_ramp else "jump"))
    bed_h = top - 0.4
    bed_y = top / 2 + 0.2
    ch = [
        # The bed's collider reaches down between the wheels into the road: a hero pushed into the
        # cart's side (a lane change into it) is pressed out sideways or up onto it, never down
        # into the street.
        shape("Bed", "box", M["wood"], (0, bed_y, 0), (1.9, bed_h, length), tag="blocks",
              extra=[box_collider(size=(1, (top + 0.5) / bed_h, 1), center=(0, ((top - 0.5) / 2 - bed_y) / bed_h, 0))]),
        # Drawn only: a thin solid slab at hip height would press a hero who steps into the cart's
        # side downwards (its nearest way out), through the street.
        shape("Top", "box", M["awning"] if barrels else M["wood"], (0, top - 0.05, 0), (1.95, 0.1, length), tag="blocks"),
        # The hero's standing body overlaps this trigger while he runs along the top; leaving it
        # at the end starts the short fall. It lies below the probes of a hero on the top.
        obj("TopZone", tag="blocks", pos=(0, top, 0), scale=(1.7, 0.4, length - 0.2), comps=[box_collider(trigger=True)]),
        # each pair of wheels is one short wide cylinder on its axle
        shape("Wheels1", "cylinder", M["dark"], (0, 0.35, -length / 3), (0.7, 1.04, 0.7), rot=(0, 0, 90)),
        shape("Wheels2", "cylinder", M["dark"], (0, 0.35, length / 3), (0.7, 1.04, 0.7), rot=(0, 0, 90)),
    ]
    if with_ramp:
        ramp_len = 3.2
        angle = math.degrees(math.atan2(top, ramp_len))
        ch.append(shape("Ramp", "box", M["jumper"], (0, top / 2 - 0.05, -length / 2 - ramp_len / 2 + 0.1),
                        (1.8, 0.12, math.hypot(top, ramp_len)), rot=(-angle, 0, 0), tag="jumper", collider="solid"))
    return obj(name, pos=(x, 0, z), children=ch)


def crates(name, x, z, high=False):
    # Low crates stand just above the hero's obstacle probe (jump them); high ones above his jump.
    h = 1.5 if not high else 2.2
    OBSTACLES.append((x, z - 0.9, z + 0.9, "wall" if high else "jump"))
    return obj(name, pos=(x, 0, z), children=[
        shape("Stack", "box", M["wood"], (0, h / 2, 0), (1.8, h, 1.8), tag="blocks", collider="solid"),
        shape("Band", "box", M["dark"], (0, h * 0.5, 0), (1.85, 0.08, 1.85)),
    ])


def carpet_beam(name, x, z):
    """A carpet hung across a lane: only rolling passes under it ("otherblock")."""
    OBSTACLES.append((x, z - 0.05, z + 0.05, "roll"))
    return obj(name, pos=(x, 0, z), children=[
        shape("PoleL", "cylinder", M["trunk"], (-1.05, 1.6, 0), (0.12, 1.6, 0.12)),
        shape("PoleR", "cylinder", M["trunk"], (1.05, 1.6, 0), (0.12, 1.6, 0.12)),
        # A trigger, not a solid: a hero who steps into its side from the next lane would have no
        # way out of it but down, through the street. The obstacle probe finds it all the same.
        shape("Carpet", "box", M["carpet"], (0, 1.95, 0), (2.0, 1.3, 0.1), tag="otherblock", collider="trigger"),
    ])


def sacks(name, x, z):
    """Low sacks of grain: the hero stumbles over them ("koll") and the guard closes in."""
    OBSTACLES.append((x, z - 0.4, z + 0.4, "jump"))
    return obj(name, pos=(x, 0, z), children=[
        shape("Sack1", "sphere", M["sack"], (-0.45, 0.18, 0), (0.8, 0.4, 0.6), tag="koll", collider="solid"),
        shape("Sack2", "sphere", M["sack"], (0.45, 0.18, 0.1), (0.8, 0.4, 0.6), tag="koll", collider="solid"),
    ])


def treasure(name, kind, x, z, y=0.0):
    return template_ref(name, "templates/pickups/%s.json" % kind, (x, y, z))


TREASURES = ["book", "vaza", "zmey", "medal", "dudka"]


TOP_SPEED = 14.0   # the track's speedMax
# After a jump the next jump or roll waits for the 1 s jump window (and the landing); after a
# roll the next move waits for the 0.5 s crouch. Distances at the top speed, with a margin.
AFTER_JUMP = TOP_SPEED * 1.0 + 1.0
AFTER_ROLL = TOP_SPEED * 0.5 + 1.0


def check_variant(name, obstacles):
    """Some lane must be passable on its own: no wall, and its moves far enough apart to make
    them one after the other at the top speed."""
    def passable(lane):
        needs = sorted((z0, kind) for x, z0, z1, kind in obstacles if x == lane and kind != "ramp")
        if any(kind == "wall" for _, kind in needs):
            return False
        for (za, ka), (zb, _) in zip(needs, needs[1:]):
            if zb - za < (AFTER_JUMP if ka == "jump" else AFTER_ROLL):
                return False
        return True
    ways = [lane for lane in LANES if passable(lane)]
    assert ways, "%s leaves no way through: %s" % (name, obstacles)


def variant_layouts(b, r):
    """Three obstacle variants; each leaves a way through by a lane change, a jump or a roll."""
    lanes = LANES[:]
    r.shuffle(lanes)
    a, c, d = lanes
    out = []
    # Variant 1: a cart with a ramp in one lane, crates in another, coins in the free lane.
    OBSTACLES.clear()
    v1 = [cart("Cart", a, 2.0, barrels=(b % 2 == 0)), crates("Crates", c, -4.0)]
    check_variant("Block%d/Variant1" % (b + 1), OBSTACLES)
    v1 += coin_row("Coins", d, -10, 6, spacing=2.5)
    v1 += coin_row("CoinsOnCart", a, -1.0, 3, spacing=1.6, y=1.3)
    v1.append(treasure("Treasure", TREASURES[b % 5], d, 8.0))
    out.append(v1)
    # Variant 2: carpets to roll under in two lanes, sacks to stumble over in the third.
    OBSTACLES.clear()
    v2 = [carpet_beam("CarpetA", a, 0.0), carpet_beam("CarpetB", c, 6.0), sacks("Sacks", d, -3.0)]
    check_variant("Block%d/Variant2" % (b + 1), OBSTACLES)
    v2 += coin_row("CoinsUnder", a, -4, 5, spacing=1.8)
    v2 += coin_row("CoinsArc", d, -1.5, 5, spacing=0.8, y=0.3, arc=1.2)
    v2.append(template_ref("Lamp", "templates/pickups/lampa.json", (c, 0, -8.0)) if b % 3 == 0 else
              treasure("Treasure", TREASURES[(b + 2) % 5], c, -8.0))
    out.append(v2)
    # Variant 3: a long cart with a ramp in one lane (run up and along the top), a cart without a
    # ramp in another (jump onto it) with sacks well after it, high crates in the third lane
    # further on (change lanes: the others are clear by then).
    v3 = [cart("CartLong", a, -1.0, length=8.0), cart("Cart2", c, -3.0, length=5.0, with_ramp=False),
          crates("HighCrates", d, 9.0, high=True), sacks("Sacks", c, 10.0)]
    check_variant("Block%d/Variant3" % (b + 1), OBSTACLES)
    OBSTACLES.clear()
    v3 += coin_row("CoinsTop", a, -3.5, 4, spacing=2.0, y=1.3)
    v3 += coin_row("CoinsRoad", d, -9, 5, spacing=2.5)
    v3.append(treasure("Treasure", TREASURES[(b + 4) % 5], d, 3.0))
    out.append(v3)
    # Every lane opens with a short trail of coins, before anything that stands in the way.
    for v in out:
        for k, lane in enumerate(LANES):
            v += coin_row("CoinsLead%d" % k, lane, -14.0, 2, spacing=2.0)
    return out


def house(name, side, z, length, height, mat, r, arch=False):
    x = side * (ROAD_HALF + 1.3 + 2.2)
    ch = [shape("Wall", "box", mat, (0, height / 2, 0), (4.4, height, length))]
    # windows and a door on the street side
    face = -side * 2.21
    ch.append(shape("Windows", "box", M["window"], (face, height * 0.7, 0), (0.05, 0.8, max(0.8, length - 2.5))))
    ch.append(shape("Door", "box", M["dark"], (face, 0.9, 0), (0.05, 1.8, 1.0)))
    roof = r.random()
    if roof < 0.35:
        ch.append(shape("Dome", "sphere", M["dome"] if r.random() < 0.6 else M["gold_roof"], (0, height, 0), (3.0, 2.0, min(3.0, length))))
    elif roof < 0.6:
        ch.append(shape("Parapet", "box", M["stone"], (0, height + 0.2, 0), (4.6, 0.4, length + 0.2)))
    if r.random() < 0.5:
        # an awning over the door: the market stalls
        ch.append(shape("Awning", "box", M["awning"], (face - side * 0.6, 2.4, 0), (1.3, 0.08, min(3.5, length - 0.5)), rot=(0, 0, side * 15)))
    return obj(name, pos=(x, 0, z), children=ch)


def stall(name, side, z, r):
    x = side * (ROAD_HALF + 0.7)
    cloth = M["cloth_blue"] if r.random() < 0.5 else M["cloth_green"]
    return obj(name, pos=(x, 0, z), children=[
        shape("Table", "box", M["wood"], (0, 0.45, 0), (1.0, 0.9, 2.0)),
        shape("Goods", "sphere", M["fruit"], (0, 1.0, 0), (0.8, 0.25, 1.6)),
        shape("Cloth", "box", cloth, (0, 2.4, 0), (1.3, 0.06, 2.2), rot=(0, 0, side * 10)),
    ])


def pots(name, side, z):
    x = side * (ROAD_HALF + 0.6)
    return obj(name, pos=(x, 0, z), children=[
        shape("Pot1", "sphere", M["pot"], (0, 0.35, 0), (0.6, 0.7, 0.6)),
        shape("Barrel", "cylinder", M["wood"], (0, 0.45, -0.8), (0.6, 0.45, 0.6)),
    ])


def palm(name, side, z):
    x = side * (ROAD_HALF + 1.0)
    leaves = [shape("Leaf%d" % i, "box", M["palm"], (0.9 * math.cos(i * 2.09), 4.6, 0.9 * math.sin(i * 2.09)),
                    (1.8, 0.06, 0.5), rot=(0, -math.degrees(i * 1.256), -20)) for i in range(3)]
    return obj(name, pos=(x, 0, z), children=[shape("Trunk", "cylinder", M["trunk"], (0, 2.3, 0), (0.3, 2.3, 0.3))] + leaves)


def hanging_carpets(name, z, r):
    """Carpets hung out to dry on a line high across the street (scenery, far above any jump)."""
    ch = [shape("Line", "cylinder", M["dark"], (0, 6.0, 0), (0.03, ROAD_HALF + 2.5, 0.03), rot=(0, 0, 90))]
    for i, x in enumerate((-2.6, 0.2, 2.8)):
        if r.random() < 0.8:
            ch.append(shape("Rug%d" % i, "box", M["carpet"], (x, 5.0, 0), (1.6, 2.0, 0.05)))
    return obj(name, pos=(0, 0, z), children=ch)


def arch(name, z):
    return obj(name, pos=(0, 0, z), children=[
        shape("PillarL", "box", M["stone"], (-(ROAD_HALF + 0.6), 3.5, 0), (1.0, 7.0, 1.4)),
        shape("PillarR", "box", M["stone"], (ROAD_HALF + 0.6, 3.5, 0), (1.0, 7.0, 1.4)),
        shape("Lintel", "box", M["stone"], (0, 7.4, 0), (2 * ROAD_HALF + 2.2, 1.0, 1.4)),
        shape("Crown", "sphere", M["gold_roof"], (0, 8.1, 0), (1.4, 0.9, 1.4)),
    ])


def barrel_cart(name, x, z):
    """A cart loaded with barrels beside the road; they tumble when the hero passes."""
    return obj(name, pos=(x, 0, z), children=[
        shape("Bed", "box", M["wood"], (0, 0.9, 0.3), (1.5, 0.5, 2.4)),
        shape("Barrel1", "cylinder", M["wood"], (0, 1.6, 0), (0.7, 0.4, 0.7), rot=(90, 0, 0)),
        shape("Barrel2", "cylinder", M["wood"], (0.6, 1.6, 0.7), (0.7, 0.4, 0.7), rot=(90, 0, 0)),
    ], comps=[{"type": "Animation", "clips": [BOCHKI], "clip": BOCHKI, "playAutomatically": False}])


def flattened(group):
    """The parts of a grouping object placed straight under the block's Geo: a group that only
    moves its parts adds an object to every copy of the block and nothing to the picture.
    Only for static scenery that nothing finds by name, moves or animates as a whole."""
    assert set(group) <= {"name", "position", "children"}, group["name"]
    gx, gy, gz = group.get("position", (0, 0, 0))
    parts = []
    for c in group["children"]:
        part = dict(c)
        part["name"] = "%s.%s" % (group["name"], c["name"])
        x, y, z = c.get("position", (0, 0, 0))
        part["position"] = r3((gx + x, gy + y, gz + z))
        parts.append(part)
    return parts


def make_block(b):
    r = random.Random(100 + b)
    name = "Block%d" % (b + 1)
    geo = []
    # The road's collider is deep: a body pressed into the street comes back up out of it rather
    # than through it.
    geo.append(shape("Road", "box", M["sand"], (0, -0.25, 0), (2 * ROAD_HALF, 0.5, BLOCK_LEN), tag="ground",
                     extra=[box_collider(size=(1, 8, 1), center=(0, -3.5, 0))]))
    for side in (-1, 1):
        geo.append(shape("Kerb%d" % side, "box", M["stone"], (side * (ROAD_HALF + 0.65), 0.05, 0), (1.3, 0.2, BLOCK_LEN)))
        z = -BLOCK_LEN / 2
        k = 0
        while z < BLOCK_LEN / 2 - 0.1:
            length = min(r.choice([5.0, 6.0, 7.5, 10.0]), BLOCK_LEN / 2 - z)
            mat = r.choice([M["wall"], M["wall_ochre"], M["wall_rose"], M["stone"]])
            geo += flattened(house("House%d_%d" % (side, k), side, z + length / 2, length - 0.2, r.uniform(4.0, 8.5), mat, r))
            z += length
            k += 1
    # street furniture by style
    style = b % 3
    for i, z in enumerate((-11.0, 1.0, 11.0)):
        side = 1 if (i + b) % 2 else -1
        if style == 0:
            geo += flattened(stall("Stall%d" % i, side, z, r))
        elif style == 1:
            geo += flattened(palm("Palm%d" % i, side, z))
        else:
            geo += flattened(pots("Pots%d" % i, side, z))
    if b % 2 == 0:
        geo += flattened(arch("Arch", 14.2))
    else:
        geo += flattened(hanging_carpets("Carpets", 5.0, r))
    # the barrel trigger: the cart beside the road and the zone that sets it off
    barrel_side = 1 if b % 2 else -1
    geo.append(barrel_cart("BarrelCart", barrel_side * (ROAD_HALF + 0.9), -6.0))
    geo.append(obj("BarrelTrigger", pos=(0, 1.0, -9.0), scale=(2 * ROAD_HALF, 2.0, 1.0),
                   comps=[box_collider(trigger=True), {"type": "BollAnim", "obj": name + "/Geo/BarrelCart"}]))

    geo += scenery_content.block_scenery(b, name)
    variants = variant_layouts(b, r)
    for i, content in enumerate(variants):
        # Switched off in the template: the block's spawner switches one on when the block starts.
        geo.append(obj("Variant%d" % (i + 1), active=False, children=content))
    powerups = []
    for k, tag in enumerate(["mag", "x2", "bote", "jetPuck", "kalyan"]):
        powerups.append(obj("PowerUp_" + tag, tag=tag, layer="Pickup", active=False, pos=(LANES[(b + k) % 3], 0, 12.0),
                            comps=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.7, "center": [0, 0.9, 0]}, spin_anim(True)],
                            children=lift(POWERUP_ART[tag], 0.9)))
    geo.append(obj("PowerUps", children=powerups))

    block = obj(name, pos=(0, 0, 0), scale=(1, 1, BLOCK_LEN),
                comps=[
                    {"type": "ItemGenerate", "ItemCase1": name + "/Geo/Variant1", "ItemCase2": name + "/Geo/Variant2",
                     "ItemCase3": name + "/Geo/Variant3"},
                    {"type": "PowerUpsGenerate", "PowerUps": [name + "/Geo/PowerUps/PowerUp_" + t for t in ["mag", "x2", "bote", "jetPuck", "kalyan"]]},
                ],
                # Geo undoes the root's length scale so the street is modelled in world units.
                children=[obj("Geo", scale=(1, 1, 1.0 / BLOCK_LEN), children=geo)])
    return block


TEMPLATE_SIZES = {}


def count(o):
    if "template" in o:
        return TEMPLATE_SIZES.get(o["template"], 1)
    return 1 + sum(count(c) for c in o.get("children", []))


# ---------------------------------------------------------------- the run scene


def effect(name):
    return {"template": "templates/effects/%s.json" % name}


def anim_set(clip_path, speed=1.0):
    return {"animation": clip_path, "speedAnimation": speed}


def hero():
    clips = list(HERO_CLIPS.values())
    children = [
        hero_model(),
        obj("DieRayUp", pos=(0, 1.3, 0.3)),
        obj("DieRayDown", pos=(0, 0.35, 0.3)),
        obj("RayCast", pos=(0, 0.7, 0.1)),
        obj("MagnetPoint", pos=(0, 1.0, 0.2)),
        obj("Carpet", active=False, pos=(0, 0.05, 0), children=[
            shape("KoverGo", "box", M["hero_carpet"], (0, 0, 0.1), (1.4, 0.06, 2.0))]),
        obj("BootLeft", active=False, pos=(-0.12, 0.12, 0.05), children=[shape("Mesh", "box", M["boots"], (0, 0, 0), (0.2, 0.25, 0.32))]),
        obj("BootRight", active=False, pos=(0.12, 0.12, 0.05), children=[shape("Mesh", "box", M["boots"], (0, 0, 0), (0.2, 0.25, 0.32))]),
        obj("MagnetHeld", active=False, pos=(0.35, 1.2, 0.2), children=POWERUP_ART["mag"]),
        obj("HookahLight", pos=(0, 2.5, 0.5), comps=[{"type": "Light", "kind": "point", "color": [1.0, 0.5, 0.9, 1], "intensity": 0, "range": 8}]),
        # The magnet field and the spin zone ride on the hero's body, so their triggers report
        # the pick-ups that pass through them. Their layer meets pick-ups only.
        obj("MagnetField", active=False, layer="Zone", pos=(0, 0.8, 0.5), scale=(9, 3, 12), comps=[
            box_collider(trigger=True),
            {"type": "Magnet", "magnetAbsorbPos": "Hero/MagnetPoint", "prefCoinDie": {"template": "templates/effects/coinDie.json"},
             "coinSound": "sounds/coin.wav"}]),
        obj("SpinZone", layer="Zone", pos=(0, 1.0, 45), scale=(8, 4, 6), comps=[box_collider(trigger=True), {"type": "CoinRotation"}]),
    ]
    comps = [
        {"type": "Rigidbody", "mass": 1, "useGravity": True, "freezeRotation": True},
        {"type": "CapsuleCollider", "center": [0, 0.8, 0], "radius": 0.35, "height": 1.8},
        {"type": "SphereCollider", "center": [0, 0.4, 0], "radius": 0.5},
        {"type": "Animation", "clips": clips, "clip": HERO_CLIPS["run"], "playAutomatically": True},
        {"type": "AnimationManager",
         "run": anim_set(HERO_CLIPS["run"], 0.1), "turnLeft": anim_set(HERO_CLIPS["turnLeft"], 1.2),
         "turnRight": anim_set(HERO_CLIPS["turnRight"], 1.2), "jumpUp": anim_set(HERO_CLIPS["jumpUp"]),
         "jumpLoop": anim_set(HERO_CLIPS["jumpLoop"]), "jumpDown": anim_set(HERO_CLIPS["jumpDown"]),
         "roll": anim_set(HERO_CLIPS["roll"], 0.1), "slide": anim_set(HERO_CLIPS["slide"], 0.1),
         "needles": anim_set(HERO_CLIPS["needles"], 0.1), "dead": anim_set(HERO_CLIPS["dead"]),
         "fly": anim_set(HERO_CLIPS["fly"], 0.1), "flyLeft": anim_set(HERO_CLIPS["flyLeft"]),
         "flyRight": anim_set(HERO_CLIPS["flyRight"]), "flyUp": anim_set(HERO_CLIPS["flyUp"])},
        {"type": "Controller", "DistSwipe": LANE, "jumpVelocity": [0, 7.5, 0], "keyboard": True,
         "swipeSound": "sounds/swipe.wav", "raycast": "Hero/RayCast",
         "coinSound": "sounds/coin.wav", "boteSound": "sounds/bote.wav", "magnetSound": "sounds/magnet.wav",
         "jetSound": "sounds/jet.wav", "x2Sound": "sounds/x2.wav",
         "prefCoinDie": effect("coinDie"), "prefBoteDie": effect("boteDie"), "prefx2Die": effect("powerDie"),
         "prefMagnitDie": effect("magnetDie"), "prefJpuckDie": effect("jetDie"),
         "magObj": "Hero/MagnetHeld", "magObj2": "Hero/MagnetField",
         "botLeft": "Hero/BootLeft", "botRight": "Hero/BootRight",
         "kover": "Hero/Carpet", "koverGo": "Hero/Carpet/KoverGo",
         "KoverText1": "textures/kover1.png", "KoverText2": "textures/kover2.png", "KoverText3": "textures/kover3.png",
         "l1": "Hero/HookahLight", "dieRaycastUp": "Hero/DieRayUp", "dieRaycastDown": "Hero/DieRayDown",
         "playerDie": effect("playerDie"), "dieSound": "sounds/die.wav",
         "saveButton": hud_content.SAVE_BUTTON, "saveButtonBG": hud_content.SAVE_BUTTON_BG,
         "gameOv": hud_content.RESULTS},
    ]
    return outfit_content.dress_run_hero(obj("Hero", tag="Player", layer="Runa-Hero", pos=(0, 0.1, 0), comps=comps, children=children))


def camera_rig():
    guard_clips = list(GUARD_CLIPS.values())
    return obj("CameraRig", pos=(0, 0, -4), comps=[
        {"type": "Rigidbody", "mass": 1, "useGravity": False, "isKinematic": True, "freezeRotation": True},
        {"type": "GuardFollow", "target": "Hero", "distance": -4, "anim": "CameraRig/GuardModel", "asr": "CameraRig/GuardModel"},
    ], children=[
        obj("MainCamera", pos=(0, 3.6, -7.5), rot=(13, 0, 0), comps=[
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 140, "background": [0.98, 0.78, 0.52, 1]}]),
        obj("GuardModel", tag="Guard", pos=(-0.9, 0.1, -4.2), comps=[
            {"type": "Animation", "clips": guard_clips, "clip": GUARD_CLIPS["guardRun"], "playAutomatically": True},
            {"type": "AudioSource", "clip": "sounds/guard.wav", "loop": True, "volume": 0.6, "playOnAwake": True},
        ], children=[guard_model()]),
    ])


def game_scene(blocks):
    objects = [
        obj("Sun", rot=(50, -30, 0), comps=[{"type": "Light", "kind": "directional", "color": [1.0, 0.93, 0.8, 1], "intensity": 1.1}]),
        obj("Track", comps=[{"type": "Generation", "blocksPrefabs": [{"template": "templates/blocks/%s.json" % b} for b in blocks],
                             "speedAddDistance": 50, "speedAdd": 0.5, "speedMax": 14, "BlockCounth": 4}]),
        hero(),
        camera_rig(),
        obj("PickupSound", tag="coinrot", comps=[{"type": "AudioSource", "volume": 1}]),
        obj("Footsteps", tag="footsteps", comps=[{"type": "AudioSource", "volume": 0.8}]),
        obj("Music", tag="gameManager", comps=[{"type": "AudioSource", "clip": "sounds/music.wav", "loop": True, "volume": 0.5, "playOnAwake": True}]),
    ] + hud_content.hud_objects()
    scenery_content.add_to_scene(objects, MATERIALS)
    return {"objects": objects}


def main():
    outfit_content.mirror_tracks({n: CLIPS[n] for n in HERO_CLIPS}, hero_model())
    scenery_content.bend_pickups(MATERIALS, PICKUPS, POWERUP_ART)
    for name, data in MATERIALS.items():
        write("materials/%s.json" % name, data)
    for name, data in CLIPS.items():
        write("clips/%s.json" % name, data)
    for kind, data in PICKUPS.items():
        write("templates/pickups/%s.json" % kind, data)
        TEMPLATE_SIZES["templates/pickups/%s.json" % kind] = count(data)
    for kind, data in EFFECTS.items():
        write("templates/effects/%s.json" % kind, data)
    blocks = []
    for b in range(6):
        block = make_block(b)
        write("templates/blocks/%s.json" % block["name"], block)
        blocks.append(block["name"])
        print("%s: %d objects" % (block["name"], count(block)))
    write("scenes/game.json", game_scene(blocks))
    print("run content written to", os.path.normpath(ROOT))


if __name__ == "__main__":
    main()
