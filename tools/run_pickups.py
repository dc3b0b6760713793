"""The pick-ups (content/templates/pickups), the power-ups' art and the effects
(content/templates/effects)."""
import math

from contentlib.objects import obj, r3, shade, shape
from run_clips import SPIN
from power_ups import in_order
from run_materials import M


def spin_anim(always=False):
    """Coins start turning in the spin zone; treasures and power-ups turn all the time."""
    return {"type": "Animation", "clips": [SPIN], "clip": SPIN, "playAutomatically": always}


def pickup_template(name, tag, model_children, radius=0.6):
    """A pick-up: a trigger the hero's probes and the magnet find by tag, spun by the spin zone.
    Its pivot is on the road; the art floats at hip height."""
    # Treasures cast a patch of shade on the road below them; coins do not: they come in rows
    # and arcs, often high above the road, and a row of shade patches would read as one more
    # thing lying in the lane.
    if tag != "coin":
        model_children = model_children + [shade("Shade", M["shade"], (0, 0, 0), 0.9, 0.9)]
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

def horseshoe_magnet():
    """A red horseshoe magnet with bright steel tips: two legs joined by a round bend below."""
    parts = []
    for i in range(5):  # the bend: short blocks turned around a half circle
        a = math.pi * (1 + (i + 0.5) / 5)
        parts.append(shape("Bend%d" % i, "box", M["magnet"], (0.2 * math.cos(a), 0.05 + 0.2 * math.sin(a), 0),
                           (0.15, 0.14, 0.16), rot=(0, 0, math.degrees(a) + 90)))
    for side, x in (("L", -0.2), ("R", 0.2)):
        parts.append(shape("Leg" + side, "box", M["magnet"], (x, 0.2, 0), (0.15, 0.3, 0.16)))
        parts.append(shape("Tip" + side, "box", M["scimitar"], (x, 0.41, 0), (0.155, 0.12, 0.165)))
    return parts


def winged_boot(name, x, wing_side=0):
    """A boot of the boots power-up: a shaft, a foot with the toe curled up, a little wing."""
    return [shape(name + "Shaft", "cylinder", M["boots"], (x, 0.08, -0.04), (0.15, 0.16, 0.17)),
            shape(name + "Foot", "capsule", M["boots"], (x, -0.1, 0.04), (0.14, 0.13, 0.14), rot=(90, 0, 0)),
            shape(name + "Toe", "cone", M["boots"], (x, -0.03, 0.2), (0.08, 0.12, 0.08), rot=(-50, 0, 0)),
            shape(name + "Wing", "box", M["shirt"], (x + 0.1 * (wing_side or (1 if x > 0 else -1)), 0.17, -0.08), (0.03, 0.1, 0.18), rot=(30, 0, 0))]


POWERUP_ART = {
    "mag": horseshoe_magnet(),
    "x2": [shape("Coin1", "cylinder", M["x2"], (-0.15, 0, 0), (0.5, 0.05, 0.5), rot=(90, 0, 0)),
           shape("Coin2", "cylinder", M["gold"], (0.15, 0.1, -0.05), (0.5, 0.05, 0.5), rot=(90, 0, 0))],
    "bote": winged_boot("BootL", -0.14) + winged_boot("BootR", 0.14),
    # a small flying carpet, its near end turned up as if it were taking off, with fringes
    "jetPuck": [shape("Carpet", "box", M["hero_carpet"], (0, 0, 0), (0.9, 0.05, 0.6), rot=(20, 0, 0)),
                shape("FringeNear", "box", M["sash"], (0, -0.1, -0.3), (0.9, 0.03, 0.06), rot=(20, 0, 0)),
                shape("FringeFar", "box", M["sash"], (0, 0.1, 0.3), (0.9, 0.03, 0.06), rot=(20, 0, 0))],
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
    # The power-ups' bursts (power_ups.py).
    **{template: effect_template(burst, M[mat], life) for _, template, burst, mat, life in (p["effect"] for p in in_order("effect"))},
    "playerDie": effect_template("CrashBurst", M["dark"], 1.0, size=0.45, radius=0.8),
}
