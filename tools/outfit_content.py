#!/usr/bin/env python3
"""The hero's outfit, shared by the run and the wardrobe shop so both look the same:

  content/textures/costume_*.png   the starting, red and blue clothing, the sultan's robe
  content/materials/outfit_*.json  the clothing, the special costume, the caps and swords

  dress(model)              puts the hero's clothing parts into the costume material
  outfit_rigs(model)        the special costume's model "Model2" and the rig "Gear" that carries
                            the seven caps (on the head) and the four swords (at the left hip)
  mirror_tracks(clips, m)   copies the hero's clip tracks onto Model2 and Gear so they move
                            with the body
  dress_run_hero(hero)      all of it on the run's hero, with the ItemsOn component

make_run_content.py (the run) and shop_content.py (the shop's preview) call these; the files
are written whenever either runs.
"""
import copy
import math

import run_models
from contentlib import objects
from contentlib.meshes import mesh, part, smooth
from contentlib.objects import find, obj, r3
from contentlib.png import write_png
from contentlib.writing import write_json

COSTUME = "materials/outfit_costume.json"
TEXTURES = {
    "start": "textures/costume_start.png",
    "red": "textures/costume_red.png",
    "blue": "textures/costume_blue.png",
}
# The parts of the hero's model that wear the costume. The first renderer under the model must be
# one of them: the components put the costume texture on that renderer's (shared) material.
CLOTHING = ("Pelvis", "Chest", "ArmLMesh", "ArmRMesh", "LegLMesh", "LegRMesh")

CAP_NAMES = ["Red small cap", "White prince cap", "Colored cap", "Sultan cap", "Rastaman cap",
             "Sultan guard cap", "Sultan cap Prime"]
SWORD_NAMES = ["Knife", "Small sword", "Big sword 1", "Big sword 2"]

# ---------------------------------------------------------------- materials and textures

_MATERIALS = {}


def _mat(name, color, texture=None):
    _MATERIALS[name] = {"shader": "lit", "color": list(color) + [1.0]}
    if texture:
        _MATERIALS[name]["mainTexture"] = texture
    return "materials/outfit_%s.json" % name


MAT = {
    "costume": _mat("costume", (1, 1, 1), TEXTURES["start"]),
    "skin": "materials/skin.json",
    "dark": "materials/dark.json",
    "red": _mat("red", (0.8, 0.1, 0.1)),
    "fez": _mat("fez", (0.72, 0.06, 0.1)),
    "black": _mat("black", (0.06, 0.05, 0.05)),
    "white": _mat("white", (0.97, 0.96, 0.92)),
    "cream": _mat("cream", (0.98, 0.88, 0.62)),
    "pearl": _mat("pearl", (1.0, 0.98, 0.95)),
    "ruby": _mat("ruby", (0.9, 0.05, 0.15)),
    "emerald": _mat("emerald", (0.05, 0.75, 0.35)),
    "green": _mat("green", (0.1, 0.6, 0.2)),
    "yellow": _mat("yellow", (1.0, 0.85, 0.1)),
    "blue": _mat("blue", (0.15, 0.35, 0.9)),
    "orange": _mat("orange", (1.0, 0.5, 0.1)),
    "purple": _mat("purple", (0.45, 0.12, 0.6)),
    "steel": _mat("steel", (0.8, 0.82, 0.88)),
    "iron": _mat("iron", (0.3, 0.3, 0.34)),
    "brass": _mat("brass", (0.85, 0.65, 0.25)),
    "gold": _mat("gold", (1.0, 0.78, 0.15)),
    "leather": _mat("leather", (0.35, 0.2, 0.1)),
    "robe": _mat("robe", (1, 1, 1), "textures/costume_robe.png"),
    "cape": _mat("cape", (0.75, 0.05, 0.12)),
    "silk": _mat("silk", (0.98, 0.95, 0.85)),
}


def _linen(x, y):
    # Coarse undyed cotton: a light weave with faint stripes.
    weave = 10 if (x + y) % 4 < 2 else -6
    stripe = -18 if x % 16 in (0, 1) else 0
    return 228 + weave + stripe, 212 + weave + stripe, 178 + weave + stripe, 255


def _red_silk(x, y):
    # Crimson silk with gold diamonds.
    d = abs((x % 16) - 8) + abs((y % 16) - 8)
    if d == 7:
        return 240, 190, 60, 255
    if d < 2:
        return 250, 210, 90, 255
    shade = 12 * math.sin(x * 0.4)
    return 175 + shade, 18, 32, 255


def _blue_silk(x, y):
    # Royal blue with silver stripes and dots.
    if y % 16 in (0, 1):
        return 225, 230, 240, 255
    if y % 16 == 8 and x % 8 == 4:
        return 235, 240, 250, 255
    shade = 10 * math.sin(y * 0.5)
    return 30, 62 + shade, 175 + shade, 255


def _robe(x, y):
    # The sultan's robe: deep purple with a gold lattice.
    if x % 16 == 0 or y % 16 == 0:
        return 245, 200, 70, 255
    if (x % 16 - 8) ** 2 + (y % 16 - 8) ** 2 < 5:
        return 235, 60, 90, 255
    return 92, 24, 120, 255


def write_assets():
    for name, data in _MATERIALS.items():
        write_json("materials/outfit_%s.json" % name, data, indent=None)
    write_png(TEXTURES["start"], 64, 64, _linen)
    write_png(TEXTURES["red"], 64, 64, _red_silk)
    write_png(TEXTURES["blue"], 64, 64, _blue_silk)
    write_png("textures/costume_robe.png", 64, 64, _robe)


# ---------------------------------------------------------------- shapes


def shape(name, mesh, mat, pos, size, rot=None):
    """A primitive shape (contentlib.objects.shape) in an outfit material named in MAT, or in
    the material file `mat`."""
    return objects.shape(name, mesh, MAT[mat] if mat in MAT else mat, pos, size, rot=rot)


def _pos(model, name, default):
    n = find(model, name)
    return tuple(n.get("position", default)) if n else default


def _first_renderer(node):
    for c in node.get("components", []):
        if c.get("type") == "MeshRenderer":
            return c
    for ch in node.get("children", []):
        hit = _first_renderer(ch)
        if hit:
            return hit
    return None


# ---------------------------------------------------------------- the hero in clothing


def dress(model):
    """The clothing parts of the hero's model take the costume material."""
    for name in CLOTHING:
        part = find(model, name)
        if part:
            part["components"][0]["material"] = COSTUME
    first = _first_renderer(model)
    if not first or first.get("material") != COSTUME:
        raise SystemExit("outfit_content: the first renderer of the hero's model must wear the costume "
                         "(put one of %s first)" % ", ".join(CLOTHING))
    return model


# ---------------------------------------------------------------- caps (head-local, head centre at 0)


def _cap_meshes():
    return {
        # A fez: a short truncated cone with a flat top, a little tipped back.
        "fez": mesh("cap_fez", part([(0.0, 0.128, 0.132), (0.07, 0.118, 0.122), (0.15, 0.105, 0.108)], tile=0.3), slices=(14, 8, 6)),
        "prince": run_models.wound("cap_prince", 0.158, 0.14, 3, fullness=0.22),
        "sultan": run_models.wound("cap_sultan", 0.16, 0.2, 4, lift=0.02, fullness=0.34),
        "guard": run_models.helmet("cap_guard"),
        "prime": run_models.wound("cap_prime", 0.158, 0.32, 5, lift=0.015, fullness=0.2),
        # A slouchy knit, full enough to hold the hair in, sagging back.
        "knit": mesh("cap_knit", part(smooth([(0.0, 0.17, 0.175), (0.06, 0.205, 0.215, 0, -0.02), (0.16, 0.21, 0.23, 0, -0.06),
                                              (0.25, 0.16, 0.19, 0, -0.1), (0.29, 0, 0, 0, -0.11)], 2), tile=0.25)),
    }


def caps():
    """The seven caps on the head (head centre at 0); the hair's crown starts 0.07 above it."""
    k = _cap_meshes()
    c = []
    c.append([  # 1 Red small cap: a fez with a black tassel
        _piece("Fez", k["fez"], "fez", pos=(0, 0.095, -0.012), rot=(-8, 0, 0)),
        shape("Tassel", "cylinder", "black", (0.06, 0.22, -0.05), (0.018, 0.06, 0.018), rot=(0, 0, 25)),
        shape("TasselEnd", "sphere", "black", (0.09, 0.16, -0.06), (0.05, 0.07, 0.05)),
    ])
    c.append([  # 2 White prince cap: a round white turban with a pearl and a plume
        _piece("Wrap", k["prince"], "white", pos=(0, 0.05, -0.01), rot=(-6, 0, 0)),
        shape("Pearl", "sphere", "pearl", (0, 0.13, 0.2), (0.08, 0.08, 0.06)),
        shape("Plume", "cone", "white", (0, 0.3, 0.12), (0.06, 0.16, 0.04), rot=(-15, 0, 0)),
    ])
    c.append([  # 3 Colored cap: stacked rings of four colours and an orange pompom
        shape("Ring1", "cylinder", "green", (0, 0.12, 0), (0.33, 0.035, 0.33)),
        shape("Ring2", "cylinder", "yellow", (0, 0.19, 0), (0.28, 0.035, 0.28)),
        shape("Ring3", "cylinder", "red", (0, 0.26, 0), (0.22, 0.035, 0.22)),
        shape("Ring4", "cylinder", "blue", (0, 0.33, 0), (0.17, 0.035, 0.17)),
        shape("Pompom", "sphere", "orange", (0, 0.4, 0), (0.1, 0.1, 0.1)),
    ])
    c.append([  # 4 Sultan cap: a big cream turban with a ruby and a feather
        _piece("Wrap", k["sultan"], "cream", pos=(0, 0.045, -0.01), rot=(-6, 0, 0)),
        shape("Top", "cone", "gold", (0, 0.33, -0.02), (0.1, 0.1, 0.1)),
        shape("Ruby", "sphere", "ruby", (0, 0.15, 0.23), (0.1, 0.1, 0.06)),
        shape("Feather", "box", "white", (0, 0.38, 0.17), (0.05, 0.28, 0.015), rot=(-12, 0, 0)),
    ])
    c.append([  # 5 Rastaman cap: a slouchy knit in red, yellow and green
        shape("Red", "cylinder", "red", (0, 0.08, 0), (0.35, 0.035, 0.35)),
        shape("Yellow", "cylinder", "yellow", (0, 0.14, -0.01), (0.39, 0.035, 0.39)),
        _piece("Green", k["knit"], "green", pos=(0, 0.15, 0)),
    ])
    c.append([  # 6 Sultan guard cap: a pointed steel helmet with a spike
        shape("Rim", "cylinder", "iron", (0, 0.08, 0), (0.34, 0.02, 0.34)),
        _piece("Helmet", k["guard"], "steel", pos=(0, 0.02, 0)),
        shape("Spike", "cone", "brass", (0, 0.5, 0), (0.04, 0.1, 0.04)),
        shape("Nasal", "box", "steel", (0, 0.03, 0.16), (0.035, 0.13, 0.02)),
    ])
    c.append([  # 7 Sultan cap Prime: a tall purple turban in a gold crown, an emerald and a plume
        _piece("Wrap", k["prime"], "purple", pos=(0, 0.05, -0.01), rot=(-4, 0, 0)),
        shape("Crown", "cylinder", "gold", (0, 0.08, 0), (0.4, 0.045, 0.4)),
        shape("Emerald", "sphere", "emerald", (0, 0.22, 0.21), (0.11, 0.11, 0.07)),
        shape("Plume", "box", "white", (0, 0.52, 0.08), (0.06, 0.36, 0.015), rot=(-10, 0, 0)),
    ] + [shape("Point%d" % i, "cone", "gold", (0.2 * math.sin(i * 1.2566), 0.14, 0.2 * math.cos(i * 1.2566)),
               (0.06, 0.09, 0.06)) for i in range(5)])
    return [obj("Cap%d" % (i + 1), active=False, children=parts) for i, parts in enumerate(c)]


# ---------------------------------------------------------------- swords (hilt up, blade down)


def _scimitar(blade, width, scale=1.0):
    """A curved blade of four segments bending towards +x as it goes down."""
    segs = [(0.3, 0.0, (0.0, -0.17)), (0.28, 8.0, (0.02, -0.45)), (0.25, 20.0, (0.075, -0.7)), (0.12, 36.0, (0.13, -0.86))]
    out = []
    for i, (length, angle, (x, y)) in enumerate(segs):
        w = width * (1.0 if i < 2 else 0.85 if i == 2 else 0.55)
        out.append(shape("Blade%d" % (i + 1), "box", blade, (x * scale, y * scale, 0), (w * scale, length * scale, 0.015),
                         rot=(0, 0, angle)))
    return out


def swords():
    s = []
    s.append([  # 1 Knife: a short dagger
        shape("Blade", "box", "steel", (0, -0.15, 0), (0.05, 0.24, 0.015)),
        shape("Tip", "cone", "steel", (0, -0.3, 0), (0.05, 0.07, 0.015), rot=(180, 0, 0)),
        shape("Guard", "box", "brass", (0, -0.02, 0), (0.11, 0.025, 0.03)),
        shape("Grip", "cylinder", "leather", (0, 0.05, 0), (0.035, 0.06, 0.035)),
        shape("Pommel", "sphere", "brass", (0, 0.12, 0), (0.05, 0.05, 0.05)),
    ])
    s.append([  # 2 Small sword: a straight short sword with a brass cross-guard
        shape("Blade", "box", "steel", (0, -0.3, 0), (0.065, 0.52, 0.015)),
        shape("Tip", "cone", "steel", (0, -0.6, 0), (0.065, 0.09, 0.015), rot=(180, 0, 0)),
        shape("Guard", "box", "brass", (0, -0.02, 0), (0.22, 0.03, 0.04)),
        shape("Grip", "cylinder", "leather", (0, 0.07, 0), (0.04, 0.07, 0.04)),
        shape("Pommel", "sphere", "brass", (0, 0.15, 0), (0.06, 0.06, 0.06)),
    ])
    s.append(_scimitar("steel", 0.09) + [  # 3 Big sword 1: a steel scimitar
        shape("Guard", "box", "iron", (0, -0.01, 0), (0.24, 0.035, 0.05)),
        shape("Grip", "cylinder", "leather", (0, 0.08, 0), (0.045, 0.08, 0.045)),
        shape("Pommel", "sphere", "iron", (0, 0.18, 0), (0.065, 0.065, 0.065)),
    ])
    s.append(_scimitar("gold", 0.12, 1.08) + [  # 4 Big sword 2: a golden scimitar with jewels
        shape("Guard", "box", "gold", (0, -0.01, 0), (0.3, 0.05, 0.06)),
        shape("Ruby", "sphere", "ruby", (0, -0.01, 0.035), (0.07, 0.07, 0.04)),
        shape("Grip", "cylinder", "purple", (0, 0.09, 0), (0.05, 0.085, 0.05)),
        shape("Pommel", "sphere", "emerald", (0, 0.2, 0), (0.08, 0.08, 0.08)),
    ])
    # Hung at the left hip, the blade tilted back and a little out, its flat to the camera.
    return [obj("Sword%d" % (i + 1), active=False, pos=(-0.3, 0.02, 0.03), rot=(22, 0, -8), children=parts)
            for i, parts in enumerate(s)]


# ---------------------------------------------------------------- the special costume and the gear rig


def _piece(name, mesh_path, mat, pos=None, rot=None):
    return run_models.piece(name, mesh_path, MAT[mat] if mat in MAT else mat, pos=pos, rot=rot)


def _sultan_meshes():
    return {
        # A gown from the hips to the ankles, flaring as it falls.
        "robe": mesh("sultan_robe", part(smooth([(0.1, 0.2, 0.135), (-0.1, 0.23, 0.16), (-0.45, 0.3, 0.23), (-0.8, 0.37, 0.29),
                                                 (-0.84, 0.36, 0.28)], 2), power=2.2, tile=0.4)),
        # The coat over the chest: the hero's tunic, fuller.
        "coat": mesh("sultan_coat", part(smooth([(-0.06, 0.2, 0.14), (0.1, 0.19, 0.13), (0.3, 0.222, 0.145), (0.45, 0.24, 0.15),
                                                 (0.54, 0.228, 0.134), (0.6, 0.16, 0.105), (0.635, 0.08, 0.066)], 2), power=2.6,
                                          tile=0.4)),
        "collar": run_models.band("sultan_collar", 0.56, 0.62, 0.1, 0.085, bulge=0.012),
        "belt": run_models.band("sultan_belt", -0.03, 0.09, 0.215, 0.155, bulge=0.008),
        # The cape: a thin sheet from the shoulders, hanging back and spreading to the calves.
        "cape": mesh("sultan_cape", part(smooth([(0.58, 0.21, 0.03, 0, -0.15), (0.35, 0.27, 0.03, 0, -0.18), (-0.2, 0.31, 0.028, 0, -0.24),
                                                 (-0.62, 0.34, 0.025, 0, -0.3)], 2), power=3, tile=0.5)),
        "turban": run_models.wound("sultan_turban", 0.165, 0.2, 3, lift=0.02, fullness=0.32),
        "beard": run_models.beard("sultan_beard", 0.85),
    }


def special_model(model):
    """Sultan Borune: a purple robe with a gold lattice, a red cape, a great turban and a beard.
    Same joints as the hero, so the hero's clips move it."""
    hips, torso, head = _pos(model, "Hips", (0, 0.95, 0)), _pos(model, "Torso", (0, 0.05, 0)), _pos(model, "Head", (0, 0.78, 0))
    arm_l, arm_r = _pos(model, "ArmL", (-0.3, 0.52, 0)), _pos(model, "ArmR", (0.3, 0.52, 0))
    leg_l, leg_r = _pos(model, "LegL", (-0.12, -0.05, 0)), _pos(model, "LegR", (0.12, -0.05, 0))
    m, s = run_models.hero_meshes(), _sultan_meshes()
    head_parts = [
        _piece("Face", m["head"], "skin"),
        _piece("Beard", s["beard"], "black", pos=(0, 0.0, 0)),
        shape("EyeL", "sphere", "dark", (-0.055, 0.025, 0.135), (0.04, 0.05, 0.03)),
        shape("EyeR", "sphere", "dark", (0.055, 0.025, 0.135), (0.04, 0.05, 0.03)),
        _piece("Turban", s["turban"], "silk", pos=(0, 0.04, -0.01), rot=(-6, 0, 0)),
        shape("Ruby", "sphere", "ruby", (0, 0.17, 0.23), (0.1, 0.1, 0.06)),
        shape("Plume", "box", "white", (0, 0.4, 0.16), (0.06, 0.3, 0.015), rot=(-14, 0, 0)),
    ]
    torso_parts = [
        _piece("Coat", s["coat"], "robe"),
        _piece("Collar", s["collar"], "gold"),
        _piece("Belt", s["belt"], "gold"),
        shape("Buckle", "sphere", "ruby", (0, 0.03, 0.16), (0.1, 0.1, 0.05)),
        _piece("Cape", s["cape"], "cape"),
        obj("Head", pos=head, children=head_parts),
        run_models.arm("ArmL", arm_l, m, MAT["robe"], MAT["skin"]),
        run_models.arm("ArmR", arm_r, m, MAT["robe"], MAT["skin"]),
    ]
    hips_parts = [
        _piece("Robe", s["robe"], "robe"),
        obj("Torso", pos=torso, children=torso_parts),
        run_models.leg("LegL", leg_l, m, MAT["robe"], MAT["gold"]),
        run_models.leg("LegR", leg_r, m, MAT["robe"], MAT["gold"]),
    ]
    return obj("Model2", active=False, children=[obj("Hips", pos=hips, children=hips_parts)])


def gear_rig(model):
    """Bones without a body: caps on the head, swords at the hip, shown whatever the costume."""
    hips, torso, head = _pos(model, "Hips", (0, 0.95, 0)), _pos(model, "Torso", (0, 0.05, 0)), _pos(model, "Head", (0, 0.78, 0))
    return obj("Gear", children=[obj("Hips", pos=hips, children=[
        obj("Torso", pos=torso, children=[obj("Head", pos=head, children=caps())]),
    ] + swords())])


def outfit_rigs(model):
    return [special_model(model), gear_rig(model)]


def cap_paths(root):
    return ["%s/Gear/Hips/Torso/Head/Cap%d" % (root, i) for i in range(1, 8)]


def sword_paths(root):
    return ["%s/Gear/Hips/Sword%d" % (root, i) for i in range(1, 5)]


def _paths(node, prefix=""):
    here = prefix + node["name"]
    out = {here}
    for c in node.get("children", []):
        out |= _paths(c, here + "/")
    return out


def mirror_tracks(clips, model, source="Model"):
    """Every clip track on the hero's model also drives the same bone of Model2 and Gear, where
    that bone exists. Run before the clips are written; running it twice adds nothing."""
    targets = [(r["name"], _paths(r)) for r in outfit_rigs(model)]
    for data in clips.values():
        have = {t["path"] for t in data["tracks"]}
        added = []
        for t in data["tracks"]:
            p = t["path"]
            if p != source and not p.startswith(source + "/"):
                continue
            for name, paths in targets:
                q = name + p[len(source):]
                if q in paths and q not in have:
                    c = copy.deepcopy(t)
                    c["path"] = q
                    added.append(c)
                    have.add(q)
        data["tracks"].extend(added)


def items_on(root):
    return {"type": "ItemsOn", "Mesh1": root + "/Model", "Mesh2": root + "/Model2",
            "mechOn": sword_paths(root), "capOn": cap_paths(root),
            "SCostum": TEXTURES["start"], "RCostum": TEXTURES["red"], "GCostum": TEXTURES["blue"]}


def dress_run_hero(hero):
    """The run's hero: clothing, the special costume, the gear rig and ItemsOn. Writes the
    outfit's textures and materials."""
    write_assets()
    children = hero["children"]
    model = next(c for c in children if c["name"] == "Model")
    dress(model)
    at = children.index(model) + 1
    children[at:at] = outfit_rigs(model)
    hero["components"].append(items_on(hero["name"]))
    return hero
