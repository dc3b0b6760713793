"""The street's, the hero's, the guard's and the pick-ups' materials (content/materials/*.json).
`M` names each material's file; `MATERIALS` holds the data the run tool writes."""
from contentlib.materials import material_data

MATERIALS = {}


def material(name, color, texture=None, shader="bend"):
    """The street bends (shader "bend"); the hero, the guard and the pick-ups are drawn lit."""
    MATERIALS[name] = material_data(color, "textures/" + texture if texture else None, shader)
    return "materials/" + name + ".json"


def shade_material(name, strength):
    """Shade on the street: black through the soft round texture, bending with the street and
    taking no light (shader "shadow")."""
    path = material(name, (0, 0, 0, strength), "shade.png")
    MATERIALS[name]["shader"] = "shadow"
    return path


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
    # What stands in the way is darker than the sand and the walls, so it reads first even in
    # grey: stained wood, black iron, sackcloth a shade of earth.
    "crate": material("crate", (0.58, 0.4, 0.27), "wood.png"),
    "cart_wood": material("cart_wood", (0.5, 0.33, 0.22), "wood.png"),
    "barrel": material("barrel", (0.42, 0.26, 0.15), "wood.png"),
    "iron": material("iron", (0.07, 0.06, 0.06)),
    "burlap": material("burlap", (0.42, 0.33, 0.22)),
    "rope": material("rope", (0.2, 0.15, 0.1)),
    "beam_carpet": material("beam_carpet", (0.8, 0.75, 0.8), "carpet.png"),
    "jumper": material("jumper", (0.85, 0.6, 0.35), "wood.png"),
    "palm": material("palm", (0.2, 0.5, 0.2)),
    "trunk": material("trunk", (0.45, 0.3, 0.18)),
    # the hero
    "skin": material("skin", (0.85, 0.62, 0.45), shader="lit"),
    "vest": material("vest", (0.75, 0.12, 0.15), shader="lit"),
    "hair": material("hair", (0.16, 0.1, 0.06), shader="lit"),
    "shirt": material("shirt", (0.95, 0.92, 0.85), shader="lit"),
    "trousers": material("trousers", (0.3, 0.25, 0.55), shader="lit"),
    "sash": material("sash", (0.95, 0.75, 0.2), shader="lit"),
    "turban": material("turban", (0.95, 0.95, 0.9), shader="lit"),  # the sample street's figure wears it
    "shoes": material("shoes", (0.35, 0.2, 0.1), shader="lit"),
    "hero_carpet": material("hero_carpet", (1, 1, 1), "carpet.png", shader="lit"),
    "boots": material("boots", (0.2, 0.7, 0.9), shader="lit"),
    "magnet": material("magnet", (0.8, 0.1, 0.1), shader="lit"),
    # the guard
    "guard_coat": material("guard_coat", (0.15, 0.3, 0.2), shader="lit"),
    "guard_trousers": material("guard_trousers", (0.9, 0.85, 0.7), shader="lit"),
    "guard_helmet": material("guard_helmet", (0.7, 0.7, 0.75), shader="lit"),
    "guard_beard": material("guard_beard", (0.1, 0.08, 0.06), shader="lit"),
    "guard_turban": material("guard_turban", (0.93, 0.9, 0.82), shader="lit"),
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
    "shade": shade_material("shade", 0.6),
    "sparkle": material("sparkle", (1, 0.95, 0.6), "sparkle.png", shader="unlit"),
}
