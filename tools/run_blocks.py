"""The street's blocks (content/templates/blocks): the road, the houses and the street
furniture, the barrel cart, the obstacle variants and the power-ups of each block."""
import math
import random

import scenery_content  # fence lights, turning stars, road traps
from contentlib.objects import box_collider, obj, r3, shade, shape
from power_ups import block_tags
from run_clips import BOCHKI
from run_layout import BLOCK_LEN, LANES, ROAD_HALF, ROAD_OVERLAP
from run_materials import M
from run_obstacles import variant_layouts
from run_pickups import POWERUP_ART, lift, spin_anim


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


def barrel(name, pos):
    """A dark-stained barrel lying on its side, bound by black iron hoops near each end."""
    body = shape(name, "cylinder", M["barrel"], pos, (0.7, 0.4, 0.7), rot=(90, 0, 0))
    body["children"] = [shape("Hoop%d" % i, "cylinder", M["iron"], (0, y, 0), (1.06, 0.07, 1.06)) for i, y in enumerate((-0.7, 0.7))]
    return body


def barrel_cart(name, x, z):
    """A cart loaded with barrels beside the road; they tumble when the hero passes."""
    return obj(name, pos=(x, 0, z), children=[
        shape("Bed", "box", M["cart_wood"], (0, 0.9, 0.3), (1.5, 0.5, 2.4)),
        shape("Foot", "box", M["iron"], (0, 0.68, 0.3), (1.54, 0.08, 2.44)),
        shade("Shade", M["shade"], (0, 0.15, 0.3), 2.2, 3.2),  # on the kerb
        barrel("Barrel1", (0, 1.6, 0)),
        barrel("Barrel2", (0.6, 1.6, 0.7)),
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
    # than through it. Its top reaches a little into the next block's: two blocks' edges, each
    # placed by its own transform, leave a crack a pixel wide where they only meet, and through it
    # shows the dark end of the next road (a thin dark row across the street). Where the two tops
    # overlap, the sand's tiling draws both alike.
    geo.append(shape("Road", "box", M["sand"], (0, -0.25, 0), (2 * ROAD_HALF, 0.5, BLOCK_LEN + ROAD_OVERLAP), tag="ground",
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
    for k, tag in enumerate(block_tags()):
        powerups.append(obj("PowerUp_" + tag, tag=tag, layer="Pickup", active=False, pos=(LANES[(b + k) % 3], 0, 12.0),
                            comps=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.7, "center": [0, 0.9, 0]}, spin_anim(True)],
                            children=lift(POWERUP_ART[tag], 0.9) + [shade("Shade", M["shade"], (0, 0, 0), 1.1, 1.1)]))
    geo.append(obj("PowerUps", children=powerups))

    block = obj(name, pos=(0, 0, 0), scale=(1, 1, BLOCK_LEN),
                comps=[
                    {"type": "ItemGenerate", "ItemCase1": name + "/Geo/Variant1", "ItemCase2": name + "/Geo/Variant2",
                     "ItemCase3": name + "/Geo/Variant3"},
                    {"type": "PowerUpsGenerate", "PowerUps": [name + "/Geo/PowerUps/PowerUp_" + t for t in block_tags()]},
                ],
                # Geo undoes the root's length scale so the street is modelled in world units.
                children=[obj("Geo", scale=(1, 1, 1.0 / BLOCK_LEN), children=geo)])
    return block
