"""The hero's and the guard's figures, built from primitive shapes; the menu's street shows
them too."""
from contentlib.objects import obj, shape
from run_materials import M

HIPS_Y = 0.95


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
