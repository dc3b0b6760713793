"""What stands in the hero's way on a block: carts, crates, carpets and sacks, laid out in
three variants per block with their coins and treasures, and the check that every variant
leaves a lane through."""
import math

from contentlib.objects import box_collider, obj, shade, shape, template_ref
from run_layout import LANES
from run_materials import M


def coin_row(name, lane_x, z0, count, spacing=2.0, y=0.0, arc=0.0):
    coins = []
    for i in range(count):
        t = i / max(1, count - 1)
        h = y + arc * math.sin(math.pi * t)
        coins.append(template_ref("%s_%d" % (name, i), "templates/pickups/coin.json", (lane_x, h, z0 + i * spacing)))
    return coins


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
        shape("Bed", "box", M["cart_wood"], (0, bed_y, 0), (1.9, bed_h, length), tag="blocks",
              extra=[box_collider(size=(1, (top + 0.5) / bed_h, 1), center=(0, ((top - 0.5) / 2 - bed_y) / bed_h, 0))]),
        # Drawn only: a thin solid slab at hip height would press a hero who steps into the cart's
        # side downwards (its nearest way out), through the street.
        shape("Top", "box", M["awning"] if barrels else M["cart_wood"], (0, top - 0.05, 0), (1.95, 0.1, length), tag="blocks"),
        # Black iron along the top's edges and the bed's foot: the cart's outline against the sand.
        shape("RimL", "box", M["iron"], (-0.97, top - 0.05, 0), (0.06, 0.14, length + 0.04)),
        shape("RimR", "box", M["iron"], (0.97, top - 0.05, 0), (0.06, 0.14, length + 0.04)),
        shape("Foot", "box", M["iron"], (0, bed_y - bed_h / 2 + 0.06, 0), (1.94, 0.12, length + 0.02)),
        # The hero's standing body overlaps this trigger while he runs along the top; leaving it
        # at the end starts the short fall. It lies below the probes of a hero on the top.
        obj("TopZone", tag="blocks", pos=(0, top, 0), scale=(1.7, 0.4, length - 0.2), comps=[box_collider(trigger=True)]),
        # each pair of wheels is one short wide cylinder on its axle
        shade("Shade", M["shade"], (0, 0, 0), 2.7, length + 1.0),
        shape("Wheels1", "cylinder", M["iron"], (0, 0.35, -length / 3), (0.7, 1.04, 0.7), rot=(0, 0, 90)),
        shape("Wheels2", "cylinder", M["iron"], (0, 0.35, length / 3), (0.7, 1.04, 0.7), rot=(0, 0, 90)),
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
    # Stained crates bound in iron: a dark foot on the road, a band and a rim at the top.
    return obj(name, pos=(x, 0, z), children=[
        shade("Shade", M["shade"], (0, 0, 0), 2.8, 2.8),
        shape("Stack", "box", M["crate"], (0, h / 2, 0), (1.8, h, 1.8), tag="blocks", collider="solid"),
        shape("Band", "box", M["iron"], (0, h * 0.5, 0), (1.85, 0.1, 1.85)),
        shape("Foot", "box", M["iron"], (0, 0.07, 0), (1.86, 0.14, 1.86)),
        shape("Rim", "box", M["iron"], (0, h - 0.04, 0), (1.84, 0.08, 1.84)),
    ])


def carpet_beam(name, x, z):
    """A carpet hung across a lane: only rolling passes under it ("otherblock")."""
    OBSTACLES.append((x, z - 0.05, z + 0.05, "roll"))
    return obj(name, pos=(x, 0, z), children=[
        shade("Shade", M["shade"], (0, 0, 0), 2.6, 1.0),
        shape("PoleL", "cylinder", M["iron"], (-1.05, 1.6, 0), (0.12, 1.6, 0.12)),
        shape("PoleR", "cylinder", M["iron"], (1.05, 1.6, 0), (0.12, 1.6, 0.12)),
        shape("Rod", "cylinder", M["iron"], (0, 2.65, 0), (0.08, 1.1, 0.08), rot=(0, 0, 90)),
        # A dark fringe along the carpet's foot: the edge a roll must pass under.
        shape("Fringe", "box", M["rope"], (0, 1.28, 0), (2.0, 0.1, 0.14)),
        # A trigger, not a solid: a hero who steps into its side from the next lane would have no
        # way out of it but down, through the street. The obstacle probe finds it all the same.
        shape("Carpet", "box", M["beam_carpet"], (0, 1.95, 0), (2.0, 1.3, 0.1), tag="otherblock", collider="trigger"),
    ])


def sacks(name, x, z):
    """Low sacks of grain: the hero stumbles over them ("koll") and the guard closes in."""
    OBSTACLES.append((x, z - 0.4, z + 0.4, "jump"))
    # One solid box under both sacks: a box each left a gap at the lane's centre, right where the
    # hero's ground probe points, and he ran through them without a stumble.
    return obj(name, pos=(x, 0, z), tag="koll", comps=[box_collider(size=(1.7, 0.4, 0.7), center=(0, 0.18, 0.05))], children=[
        # the damp sand they stand in: a dark ground line under the pair
        shape("Ground", "sphere", M["rope"], (0, 0.0, 0.05), (1.9, 0.06, 0.85)),
        shade("Shade", M["shade"], (0, 0, 0.05), 2.4, 1.4),
        sack("Sack1", (-0.45, 0, 0)),
        sack("Sack2", (0.45, 0, 0.1), lean=8),
    ])


def sack(name, pos, lean=0):
    """A sack of grain: a full body slumped on the road, its neck gathered and tied with rope."""
    return obj(name, pos=pos, rot=(0, 0, lean) if lean else None, children=[
        shape("Body", "sphere", M["burlap"], (0, 0.22, 0), (0.78, 0.44, 0.6)),
        shape("Neck", "cone", M["burlap"], (0, 0.36, 0), (0.3, 0.24, 0.3)),
        shape("Tie", "cylinder", M["rope"], (0, 0.47, 0), (0.16, 0.03, 0.16)),
        shape("Ears", "sphere", M["burlap"], (0, 0.6, 0), (0.22, 0.1, 0.16)),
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
    OBSTACLES.clear()
    v3 = [cart("CartLong", a, -1.0, length=8.0), cart("Cart2", c, -3.0, length=5.0, with_ramp=False),
          crates("HighCrates", d, 9.0, high=True), sacks("Sacks", c, 10.0)]
    check_variant("Block%d/Variant3" % (b + 1), OBSTACLES)
    v3 += coin_row("CoinsTop", a, -3.5, 4, spacing=2.0, y=1.3)
    v3 += coin_row("CoinsRoad", d, -9, 5, spacing=2.5)
    v3.append(treasure("Treasure", TREASURES[(b + 4) % 5], d, 3.0))
    out.append(v3)
    # Every lane opens with a short trail of coins, before anything that stands in the way.
    for v in out:
        for k, lane in enumerate(LANES):
            v += coin_row("CoinsLead%d" % k, lane, -14.0, 2, spacing=2.0)
    return out
