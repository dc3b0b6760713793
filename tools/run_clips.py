"""The hero's, the guard's and the props' clips (content/clips/*.json).

Clip files (the animation player's format): {"name", "length", "wrapMode": "once" | "loop" |
"clampForever", "tracks": [{"path": "Model/Hips/LegL", "rotation": [[t, x, y, z], ...],
"position": [...], "scale": [...]}]}; rotations are Euler degrees.
"""
import math

from contentlib.objects import r3
from run_models import HIPS_Y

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
