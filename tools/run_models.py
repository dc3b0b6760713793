"""The hero's and the guard's figures, from rounded parts made here (contentlib.meshes: lathed
heads, limbs and turbans, bevelled torsos); the menu's street shows them too.

The joints are what the clips move, and stay where they were: Model, Model/Hips, Hips/Torso,
Torso/ArmL and ArmR (at the shoulders), Hips/LegL and LegR (at the hips), Torso/Head. Each body
part hangs from its joint; a joint's own pose is the clips'."""
from contentlib.meshes import blob, mesh, part, smooth
from contentlib.objects import obj, renderer, shape
from run_materials import M

HIPS_Y = 0.95
GUARD_HIPS_Y = 1.0


def piece(name, mesh_path, mat, pos=None, rot=None):
    """A part drawn with a made mesh at its true size."""
    return obj(name, pos=pos, rot=rot, comps=[renderer(mesh_path, mat)])


# ---------------------------------------------------------------- shared parts, scaled by `s`


# The head's rings: an egg, a little narrower at the jaw, the face towards +z.
_HEAD_LOW = [(-0.175, 0, 0, 0, 0.03), (-0.16, 0.06, 0.055, 0, 0.035), (-0.11, 0.105, 0.11, 0, 0.02)]
_HEAD_HIGH = [(-0.04, 0.135, 0.14, 0, 0.006), (0.04, 0.145, 0.15, 0, 0), (0.11, 0.13, 0.14, 0, -0.005),
              (0.155, 0.09, 0.1, 0, -0.01), (0.178, 0, 0, 0, -0.01)]


def head(name, head_y, neck, s=1.0, jaw=1.0):
    """The head with its nose, its ears and the neck down into the shoulders, in one mesh: the
    head's centre at 0, `head_y` above the torso's joint; `neck` is (bottom, top, radius) in the
    torso's measures."""
    low = [(y, a * jaw, b, cx, cz) for y, a, b, cx, cz in _HEAD_LOW]
    y0, y1, r = neck
    return mesh(name, [
        part(smooth([_scaled(q, s) for q in low + _HEAD_HIGH], 2), tile=0.3),
        part([(y0 - head_y, r, r * 0.95), (y1 - head_y, r * 0.95, r * 0.9)], detail=0.8),
        blob(0.02 * s, 0.032 * s, 0.025 * s, offset=(0, -0.015 * s, 0.15 * s)),
        blob(0.015 * s, 0.035 * s, 0.025 * s, offset=(-0.142 * s, 0, -0.005 * s)),
        blob(0.015 * s, 0.035 * s, 0.025 * s, offset=(0.142 * s, 0, -0.005 * s)),
    ])


def _hair(name, grow=1.08):
    """Hair: a cap over the crown, the head's top a little larger, from a hairline above the
    brows; and a fall over the back of the head down to the nape, inside the head at the front."""
    crown = [(0.07, 0.142, 0.148, 0, 0.0)] + _HEAD_HIGH[2:]
    back = [(-0.13, 0.075, 0.06, 0, -0.075), (-0.09, 0.12, 0.095, 0, -0.06), (0.0, 0.15, 0.115, 0, -0.045),
            (0.09, 0.138, 0.1, 0, -0.04)]
    return mesh(name, [part(smooth([(y * grow, a * grow, b * grow, cx, cz) for y, a, b, cx, cz in crown], 2), tile=0.2),
                       part(smooth(back, 2), tile=0.2)])


def _scaled(r, s):
    return tuple(v * s for v in r)


def _limb(name, rings, power=2.0, tile=0.35):
    return mesh(name, part(rings, power=power, tile=tile), slices=(10, 8, 6))


def _hand(name, s=1.0):
    """A mitten of a hand hanging below the wrist, flatter front to back."""
    rings = [(0.0, 0.035, 0.028), (-0.03, 0.045, 0.032), (-0.08, 0.043, 0.028), (-0.115, 0.028, 0.02), (-0.125, 0, 0)]
    return mesh(name, part(smooth([_scaled(r, s) for r in rings], 2)), slices=(8, 6, 4))


def _slipper(name, s=1.0, curl=0.06):
    """A pointed slipper along +z with its toe curled up: lathed along y, then laid down."""
    rings = [(-0.09, 0, 0), (-0.075, 0.045, 0.04), (-0.03, 0.056, 0.048), (0.04, 0.055, 0.044),
             (0.11, 0.042, 0.032, 0, -0.008), (0.17, 0.024, 0.02, 0, -0.03), (0.205, 0, 0, 0, -curl)]
    return mesh(name, part(smooth([_scaled(r, s) for r in rings], 2), power=2.4, rot=(90, 0, 0)), slices=(8, 6, 4))


def band(name, y0, y1, a, b, power=2.4, bulge=0.01):
    """A band round the body (a sash, a belt): a short loft, a little fuller in the middle."""
    m = (y0 + y1) / 2
    rings = [(y0, a, b), (m, a + bulge, b + bulge), (y1, a, b)]
    return mesh(name, part(smooth(rings, 2), power=power, tile=0.3), slices=(14, 8, 6))


def wound(name, r0, height, turns, lift=0.0, top=0.3, s=1.0, fullness=0.18):
    """A turban: cloth wound round in `turns` rolls from its band of radius r0 up to a domed
    crown `top` of the height; the rolls swell out and in."""
    rings = []
    steps = turns * 4
    for i in range(steps + 1):
        t = i / steps
        y = t * height
        swell = 0.018 * abs(((i % 4) - 2) / 2.0)  # a roll every four rings
        r = r0 * (1.0 + fullness * (1 - (2 * t - 1) ** 2)) + 0.018 - swell
        rings.append((y, r, r * 1.04, 0, -lift * t))
    crown = height * top
    rings += [(height + crown * 0.5, rings[-1][1] * 0.75, rings[-1][2] * 0.75, 0, -lift),
              (height + crown, 0, 0, 0, -lift)]
    return mesh(name, part([_scaled(r, s) for r in rings], tile=0.25), slices=(12, 8, 6))


def beard(name, s=1.0, moustache=None):
    """A full beard from the cheeks to a point below the chin, in front of the jaw (the head's
    centre 0.04 above its top), and a moustache across the lip at `moustache` when given."""
    rings = [(0.0, 0.13, 0.08, 0, 0.07), (-0.06, 0.14, 0.09, 0, 0.09), (-0.14, 0.11, 0.08, 0, 0.12), (-0.23, 0.05, 0.04, 0, 0.14),
             (-0.27, 0, 0, 0, 0.15)]
    parts = [part(smooth([_scaled(r, s) for r in rings], 2), tile=0.2, offset=(0, -0.04 * s, 0))]
    if moustache:
        parts.append(part([(-0.13, 0, 0), (-0.1, 0.02, 0.016), (0.0, 0.028, 0.02), (0.1, 0.02, 0.016), (0.13, 0, 0)],
                          rot=(0, 0, 90), offset=moustache, detail=0.6))
    return mesh(name, parts)


def helmet(name, s=1.0):
    """A pointed steel helmet rising to a spike, for a head `s` times the hero's."""
    rings = [(0.05, 0.146, 0.151), (0.11, 0.146, 0.151), (0.19, 0.123, 0.127), (0.27, 0.072, 0.075), (0.33, 0.025, 0.025),
             (0.36, 0.014, 0.014), (0.46, 0, 0)]
    return mesh(name, part(smooth([(y, a * s, b * s) for y, a, b in rings], 2), tile=0.3))


# ---------------------------------------------------------------- the hero

def hero_meshes():
    return {
        "pelvis": mesh("hero_pelvis", part(smooth([(-0.19, 0, 0), (-0.16, 0.13, 0.09), (-0.09, 0.19, 0.125), (0.02, 0.195, 0.13),
                                                   (0.1, 0.18, 0.12)], 2), power=2.4, tile=0.35)),
        # The tunic: a waist, a chest, shoulders that round off into the neck.
        "chest": mesh("hero_chest", part(smooth([(-0.06, 0.18, 0.12), (0.1, 0.172, 0.112), (0.3, 0.205, 0.128), (0.45, 0.225, 0.135),
                                                 (0.54, 0.215, 0.12), (0.6, 0.15, 0.095), (0.635, 0.075, 0.06)], 2), power=2.6, tile=0.35)),
        "head": head("hero_head", 0.78, (0.55, 0.72, 0.055)),
        "hair": _hair("hero_hair"),
        # A shirt sleeve from the round of the shoulder to a loose cuff.
        "arm": _limb("hero_arm", [(0.075, 0, 0), (0.05, 0.058, 0.058), (0.0, 0.078, 0.076), (-0.12, 0.072, 0.07), (-0.25, 0.063, 0.062),
                                  (-0.4, 0.062, 0.06), (-0.47, 0.07, 0.068), (-0.49, 0.05, 0.05)]),
        "hand": _hand("hero_hand"),
        # Baggy trousers, full at the knee and gathered at the ankle.
        "leg": _limb("hero_leg", [(0.06, 0, 0), (0.03, 0.085, 0.085), (-0.05, 0.105, 0.105), (-0.3, 0.11, 0.108), (-0.52, 0.1, 0.1),
                                  (-0.68, 0.08, 0.08), (-0.73, 0.058, 0.058), (-0.76, 0.062, 0.062), (-0.79, 0.04, 0.04)]),
        "shoe": _slipper("hero_shoe"),
        # The sash round the waist, its knot on the right hip and its tail hanging from the knot.
        "sash": mesh("hero_sash", [
            part(smooth([(-0.05, 0.205, 0.142), (0.025, 0.215, 0.152), (0.1, 0.205, 0.142)], 2), power=2.4, tile=0.3),
            blob(0.05, 0.045, 0.032, offset=(0.175, -0.01, 0.1), rot=(0, 0, -90)),
            part([(0.0, 0.03, 0.012), (-0.1, 0.034, 0.01), (-0.2, 0.04, 0.009), (-0.22, 0, 0)], power=3, tile=0.3,
                 rot=(0, 0, 10), offset=(0.16, -0.02, 0.1), detail=0.6)]),
    }


def arm(name, pivot, m, sleeve, hand, length=0.49):
    return obj(name, pos=pivot, children=[
        piece(name + "Mesh", m["arm"], sleeve),
        piece(name + "Hand", m["hand"], M["skin"], pos=(0, -length + 0.015, 0.005)),
    ])


def leg(name, pivot, m, trousers, shoe, foot_y=-0.83):
    return obj(name, pos=pivot, children=[
        piece(name + "Mesh", m["leg"], trousers),
        piece(name + "Foot", m["shoe"], shoe, pos=(0, foot_y, 0.03)),
    ])


def eyes(z, y=0.025, dx=0.055):
    return [shape("EyeL", "sphere", M["dark"], (-dx, y, z), (0.04, 0.05, 0.03)),
            shape("EyeR", "sphere", M["dark"], (dx, y, z), (0.04, 0.05, 0.03))]


def hero_model():
    m = hero_meshes()
    head = obj("Head", pos=(0, 0.78, 0), children=[
        piece("Face", m["head"], M["skin"]),
        shape("BrowL", "sphere", M["hair"], (-0.056, 0.052, 0.142), (0.06, 0.016, 0.02), rot=(0, 0, 8)),
        shape("BrowR", "sphere", M["hair"], (0.056, 0.052, 0.142), (0.06, 0.016, 0.02), rot=(0, 0, -8)),
        # His hair, that the caps sit on.
        piece("Hair", m["hair"], M["hair"], pos=(0, -0.005, -0.004)),
    ] + eyes(0.135))
    sash = [
        piece("Sash", m["sash"], M["sash"]),
    ]
    torso_children = [
        piece("Chest", m["chest"], M["shirt"]),
    ] + sash + [
        head,
        arm("ArmL", (-0.3, 0.52, 0), m, M["shirt"], M["skin"]),
        arm("ArmR", (0.3, 0.52, 0), m, M["shirt"], M["skin"]),
    ]
    hips_children = [
        piece("Pelvis", m["pelvis"], M["trousers"]),
        obj("Torso", pos=(0, 0.05, 0), children=torso_children),
        leg("LegL", (-0.12, -0.05, 0), m, M["trousers"], M["shoes"]),
        leg("LegR", (0.12, -0.05, 0), m, M["trousers"], M["shoes"]),
    ]
    return obj("Model", children=[obj("Hips", pos=(0, HIPS_Y, 0), children=hips_children)])


# ---------------------------------------------------------------- the guard

def _guard_meshes():
    s = 1.18
    return {
        "pelvis": mesh("guard_pelvis", part(smooth([(-0.2, 0, 0), (-0.17, 0.17, 0.12), (-0.08, 0.25, 0.16), (0.05, 0.255, 0.165),
                                                    (0.12, 0.24, 0.155)], 2), power=2.4, tile=0.4)),
        # A long coat: a broad chest over a belly, and skirts to the thigh.
        "coat": mesh("guard_coat", part(smooth([(-0.1, 0.24, 0.17), (0.1, 0.25, 0.19), (0.35, 0.285, 0.185), (0.55, 0.3, 0.17),
                                                (0.66, 0.275, 0.15), (0.72, 0.18, 0.11), (0.76, 0.09, 0.075)], 2), power=2.6, tile=0.4)),
        "skirt": mesh("guard_skirt", part(smooth([(0.08, 0.25, 0.17), (-0.1, 0.27, 0.19), (-0.3, 0.3, 0.215), (-0.42, 0.31, 0.225)], 2),
                                          power=2.6, tile=0.4)),
        "belt": band("guard_belt", -0.03, 0.11, 0.255, 0.2, bulge=0.012),
        "head": head("guard_head", 0.9, (0.66, 0.85, 0.075), s, jaw=1.1),
        "beard": beard("guard_beard", moustache=(0, -0.05, 0.17)),
        # A pointed steel helmet with a spike, over a turban wound round its rim.
        "helmet": helmet("guard_helmet", 1.18),
        "turban": wound("guard_turban", 0.162, 0.13, 3, top=-0.5, fullness=0.06),
        "arm": _limb("guard_arm", [(0.09, 0, 0), (0.06, 0.075, 0.075), (0.0, 0.1, 0.098), (-0.15, 0.092, 0.09), (-0.32, 0.08, 0.078),
                                   (-0.5, 0.074, 0.072), (-0.58, 0.085, 0.082), (-0.6, 0.06, 0.06)]),
        "hand": _hand("guard_hand", 1.2),
        "leg": _limb("guard_leg", [(0.06, 0, 0), (0.03, 0.1, 0.1), (-0.08, 0.12, 0.12), (-0.4, 0.118, 0.116), (-0.62, 0.1, 0.1),
                                   (-0.78, 0.085, 0.085), (-0.86, 0.09, 0.088), (-0.88, 0.06, 0.06)]),
        "boot": _slipper("guard_boot", 1.25, curl=0.035),
        # A curved blade, its edge towards +y: lathed thin along y, then laid along +z.
        "blade": mesh("guard_blade", part(smooth([(0.0, 0.008, 0.028), (0.25, 0.008, 0.032, 0, -0.005), (0.5, 0.008, 0.036, 0, -0.03),
                                                  (0.7, 0.007, 0.032, 0, -0.08), (0.78, 0.005, 0.022, 0, -0.11),
                                                  (0.83, 0, 0, 0, -0.125)], 2), rot=(90, 0, 0)),
                      slices=(8, 6)),
        "hilt": mesh("guard_hilt", [part([(-0.02, 0.05, 0.012), (0.02, 0.055, 0.014)], power=4, rot=(90, 0, 90)),
                                    part([(-0.14, 0.022, 0.022), (-0.02, 0.02, 0.02)], rot=(90, 0, 0)),
                                    part(smooth([(-0.18, 0, 0), (-0.17, 0.03, 0.03), (-0.14, 0.02, 0.02)], 2), rot=(90, 0, 0))],
                     slices=(8, 6, 4)),
    }


def guard_model():
    m = _guard_meshes()
    head = obj("Head", pos=(0, 0.9, 0), children=[
        piece("Face", m["head"], M["skin"]),
        piece("Beard", m["beard"], M["guard_beard"]),
        shape("BrowL", "sphere", M["guard_beard"], (-0.066, 0.07, 0.165), (0.075, 0.022, 0.025), rot=(0, 0, -12)),
        shape("BrowR", "sphere", M["guard_beard"], (0.066, 0.07, 0.165), (0.075, 0.022, 0.025), rot=(0, 0, 12)),
        piece("Helmet", m["helmet"], M["guard_helmet"]),
        piece("Turban", m["turban"], M["guard_turban"], pos=(0, 0.03, 0)),
        shape("TurbanJewel", "sphere", M["sash"], (0, 0.1, 0.225), (0.07, 0.08, 0.04)),
    ] + eyes(0.16, y=0.03, dx=0.065))
    arm_r = obj("ArmR", pos=(0.38, 0.6, 0), rot=(-100, 0, 10), children=[
        piece("ArmRMesh", m["arm"], M["guard_coat"]),
        piece("ArmRHand", m["hand"], M["skin"], pos=(0, -0.58, 0.005)),
        # The scimitar in his fist, its blade along the raised arm's +z.
        obj("Scimitar", pos=(0, -0.65, 0.02), children=[
            piece("Blade", m["blade"], M["scimitar"]),
            piece("Hilt", m["hilt"], M["sash"]),
        ]),
    ])
    torso_children = [
        piece("Chest", m["coat"], M["guard_coat"]),
        piece("Belt", m["belt"], M["dark"]),
        shape("Buckle", "sphere", M["sash"], (0, 0.04, 0.205), (0.1, 0.09, 0.04)),
        head,
        obj("ArmL", pos=(-0.38, 0.6, 0), children=[
            piece("ArmLMesh", m["arm"], M["guard_coat"]),
            piece("ArmLHand", m["hand"], M["skin"], pos=(0, -0.58, 0.005)),
        ]),
        arm_r,
    ]
    hips_children = [
        piece("Pelvis", m["pelvis"], M["guard_trousers"]),
        piece("CoatSkirt", m["skirt"], M["guard_coat"]),
        obj("Torso", pos=(0, 0.05, 0), children=torso_children),
        leg("LegL", (-0.15, -0.05, 0), m | {"shoe": m["boot"]}, M["guard_trousers"], M["dark"], foot_y=-0.92),
        leg("LegR", (0.15, -0.05, 0), m | {"shoe": m["boot"]}, M["guard_trousers"], M["dark"], foot_y=-0.92),
    ]
    return obj("Model", children=[obj("Hips", pos=(0, GUARD_HIPS_Y, 0), children=hips_children)])
