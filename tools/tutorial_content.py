"""The first run's tutorial on the run screen: the prompt's box (a picture of the gesture or of
the keys, what to do, Skip) and its pictures.

tools/run_scene.py puts `tutorial_objects()` into the run scene; tools/make_run_content.py calls
`write_textures()`. The Tutorial component (src/runner/Tutorial.*) fills in the caption and the
key caps and moves the finger along the arrow.
"""
import math

from contentlib.png import write_png
from ui_content import (CREAM, DISC, GOLD, INK, RING, ROUND, RUBY, WHITE, button, canvas, fill_parent, image_comp,
                        in_landscape, label, panel_box, rect, ui)

ROOT = "Tutorial"
BOX = ROOT + "/Prompt"
ARROWS = {
    "sideways": "textures/ui/swipe_sideways.png",
    "up": "textures/ui/swipe_up.png",
    "down": "textures/ui/swipe_down.png",
}


def _coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def _segment(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment a-b."""
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def _arrow(heads):
    """A white arrow across a 128 x 128 picture along x, with a head at each end in `heads`
    (-1 the left, +1 the right): a thick shaft and open chevrons, soft-edged."""
    def pixel(x, y):
        cx, cy = x + 0.5, y + 0.5
        d = _segment(cx, cy, 22, 64, 106, 64) - 7
        for h in heads:
            tip = 64 + h * 52
            for side in (-1, 1):
                d = min(d, _segment(cx, cy, tip, 64, tip - h * 26, 64 + side * 26) - 7)
        return (255, 255, 255, 255 * _coverage(d))
    return pixel


def _turned(pixel):
    """The picture turned a quarter: its x axis pointing up the picture."""
    return lambda x, y: pixel(127 - y, x)


def write_textures():
    write_png(ARROWS["sideways"], 128, 128, _arrow((-1, 1)))
    write_png(ARROWS["up"], 128, 128, _turned(_arrow((1,))))
    write_png(ARROWS["down"], 128, 128, _turned(_arrow((-1,))))


def key_cap(name):
    return ui(name, rect((0.5, 0.5), (0, 0), (66, 66)), [], children=[
        ui("Lip", rect((0, 0), (0, -6), (0, 0), pivot=(0.5, 0.5), anchor_max=(1, 1)), [image_comp([0.55, 0.5, 0.4, 1], ROUND)]),
        ui("Face", fill_parent(), [image_comp(CREAM, ROUND)]),
        label("Label", "", (0.5, 0.5), (0, 0), (62, 56), 22, INK),
    ])


def tutorial_objects():
    """The tutorial's canvas: the prompt's box, hidden until a prompt shows."""
    picture = ui("Picture", rect((0, 0.5), (18, 0), (150, 150), pivot=(0, 0.5)), [image_comp([0, 0, 0, 0.35], ROUND)], children=[
        ui("Gesture", fill_parent(), [], children=[
            ui("Arrow", fill_parent(10), [image_comp([1, 1, 1, 0.85], ARROWS["sideways"], raycastTarget=False)]),
            # The fingertip that runs along the arrow.
            ui("Finger", rect((0.5, 0.5), (0, 0), (40, 40)), [image_comp(GOLD, DISC, raycastTarget=False)], children=[
                ui("Ring", fill_parent(-4), [image_comp(WHITE, RING, raycastTarget=False)])]),
        ]),
        ui("Keys", fill_parent(), [], active=False, children=[key_cap("Cap1"), key_cap("Cap2")]),
    ])
    box = panel_box("Prompt", (500, 190), [
        picture,
        label("Caption", "", (0, 1), (186, -22), (300, 48), 32, GOLD, "left", pivot=(0, 1)),
        label("Purpose", "", (0, 1), (186, -72), (300, 36), 24, CREAM, "left", pivot=(0, 1)),
        button("Skip", "Skip", ROOT, "Skip", (1, 0), (-16, 16), (130, 52), RUBY, font=26, component="Tutorial"),
    ], anchor=(0.5, 1), pos=(0, -176))
    # In landscape the top of the street is free between the coins and the distance.
    in_landscape(box, (0.5, 1), (0, -18), (500, 190), pivot=(0.5, 1))
    box["active"] = False
    tutorial = {"type": "Tutorial", "panel": BOX, "caption": BOX + "/Caption", "purpose": BOX + "/Purpose",
                "gesture": BOX + "/Picture/Gesture", "arrow": BOX + "/Picture/Gesture/Arrow",
                "finger": BOX + "/Picture/Gesture/Finger", "arrowSideways": ARROWS["sideways"],
                "arrowUp": ARROWS["up"], "arrowDown": ARROWS["down"], "keys": BOX + "/Picture/Keys",
                "cap1": BOX + "/Picture/Keys/Cap1", "cap2": BOX + "/Picture/Keys/Cap2",
                "cap1Label": BOX + "/Picture/Keys/Cap1/Label", "cap2Label": BOX + "/Picture/Keys/Cap2/Label"}
    root = canvas(ROOT, [box], sort=1)
    root["components"].append(tutorial)
    return [root]
