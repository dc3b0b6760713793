"""Building blocks of the game's screens, shared by the menu scene (make_menu_content.py), the
run scene's HUD (hud_content.py) and the other areas' panels (shop_content.py, gift_content.py):
UI objects in canvas units of a 540 x 960 portrait layout, and the screens' PNG textures.

Layout is in canvas units with y up, anchors as fractions of the parent (0, 0 bottom-left).
The canvas scales with both window sides (match 0.5), but never holds fewer than 540 x 640
units (MIN_UNITS): a 1280 x 720 window is about 1138 x 640 units. Centred panels stay within 520 units
of height, so the house advert banner (50 units high, 4 above the bottom edge, on a canvas with
the same floor) lies below them in every window shape.
"""
import math

from contentlib.png import write_png

# The palette of the bazaar at dusk.
GOLD = [0.98, 0.78, 0.25, 1]
GOLD_DARK = [0.72, 0.48, 0.1, 1]
RUBY = [0.72, 0.16, 0.18, 1]
TEAL = [0.1, 0.5, 0.52, 1]
INDIGO = [0.18, 0.16, 0.38, 1]
CREAM = [1.0, 0.95, 0.82, 1]
WHITE = [1, 1, 1, 1]
INK = [0.16, 0.08, 0.04, 1]
PANEL = [0.22, 0.12, 0.07, 0.92]
SHADE = [0, 0, 0, 0.45]

MIN_UNITS = [540, 640]  # the least canvas units of every screen, each way

ROUND = "textures/ui/round.png"      # rounded box, white: tinted by the Image's colour
PANEL_BOX = "textures/ui/panel.png"  # a large box with small corners, for panels
DISC = "textures/ui/disc.png"        # filled circle, white
RING = "textures/ui/ring.png"        # circle outline, white
COIN = "textures/ui/coin.png"        # a gold coin
LAMP = "textures/ui/lamp.png"        # the oil lamp of a revive


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    """A UiRect: anchored at `anchor` (or stretched to `anchor_max`), pivot defaults to the anchor."""
    a_max = anchor_max if anchor_max is not None else anchor
    pv = pivot if pivot is not None else anchor
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(a_max), "pivot": list(pv),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def in_landscape(o, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    """Gives the UI object `o` a second place on a landscape canvas (1.2 times as wide as tall or
    more), where a portrait layout's stack would hide the view behind it. Returns `o`."""
    a_max = anchor_max if anchor_max is not None else anchor
    pv = pivot if pivot is not None else anchor
    o["components"][0].update({"landscape": True, "landscapeAnchorMin": list(anchor), "landscapeAnchorMax": list(a_max),
                               "landscapePivot": list(pv), "landscapePosition": list(pos), "landscapeSize": list(size)})
    return o


def fill_parent(inset=0):
    return rect((0, 0), (0, 0), (-2 * inset, -2 * inset), pivot=(0.5, 0.5), anchor_max=(1, 1))


def ui(name, r, comps=None, children=None, active=None, tag=None):
    o = {"name": name, "components": [r] + (comps or [])}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    if tag:
        o["tag"] = tag
    return o


def text_comp(s, size=28, color=WHITE, align="center"):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}


def image_comp(color=WHITE, sprite=None, **fill):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    c.update(fill)
    return c


def label(name, s, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 40), font=28, color=WHITE, align="center", pivot=None):
    return ui(name, rect(anchor, pos, size, pivot), [text_comp(s, font, color, align)])


def shadowed_label(name, s, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 40), font=28, color=WHITE, align="center",
                   pivot=None):
    """A caption with a dark copy under it, readable over the bright street."""
    shadow = ui("Shadow", rect((0, 0), (2, -3), (0, 0), pivot=(0.5, 0.5), anchor_max=(1, 1)),
                [text_comp(s, font, [0, 0, 0, 0.6], align)])
    return ui(name, rect(anchor, pos, size, pivot), [text_comp(s, font, color, align)], children=[shadow])


def button(name, caption, target, operation, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 90), color=RUBY, font=34,
           component=None, calls=None, hide=None, show=None, caption_name="Caption", text_color=WHITE, children=None,
           sprite=ROUND, focus=None):
    """A rounded button with a darker lip under it and a centred caption. `calls` are further
    {"target", "component", "operation"} calls; `hide` and `show` name objects by path. `focus`:
    "first" where the keys' focus starts on its panel, "off" where it never rests."""
    lip = [c * 0.6 for c in color[:3]] + [1]
    b = {"type": "Button", "target": target, "operation": operation}
    if focus == "first":
        b["firstFocus"] = True
    elif focus == "off":
        b["focusable"] = False
    if component:
        b["component"] = component
    if calls:
        b["calls"] = calls
    if hide:
        b["hide"] = hide
    if show:
        b["show"] = show
    kids = [
        ui("Lip", rect((0, 0), (0, -6), (0, 0), pivot=(0.5, 0.5), anchor_max=(1, 1)), [image_comp(lip, sprite, raycastTarget=False)]),
        ui("Face", fill_parent(), [image_comp(color, sprite, raycastTarget=False)]),
        ui(caption_name, fill_parent(6), [text_comp(caption, font, text_color)]),
    ] + (children or [])
    return ui(name, rect(anchor, pos, size), [image_comp([1, 1, 1, 0]), b], children=kids)


def call(target, operation, component=None):
    c = {"target": target, "operation": operation}
    if component:
        c["component"] = component
    return c


def panel_box(name, size, children, color=PANEL, anchor=(0.5, 0.5), pos=(0, 0)):
    """A framed box: a gold rim around a dark body."""
    rim = ui("Rim", rect((0, 0), (0, 0), (8, 8), pivot=(0.5, 0.5), anchor_max=(1, 1)), [image_comp(GOLD_DARK, PANEL_BOX)])
    body = ui("Body", fill_parent(), [image_comp(color, PANEL_BOX)])
    return ui(name, rect(anchor, pos, size), [], children=[rim, body] + children)


def canvas(name, children, sort=0, active=None, tag=None):
    o = {"name": name, "components": [{"type": "Canvas", "referenceResolution": [540, 960], "match": 0.5, "sortOrder": sort,
                                "minUnits": MIN_UNITS}],
         "children": children}
    if active is not None:
        o["active"] = active
    if tag:
        o["tag"] = tag
    return o


# ---------------------------------------------------------------- textures


def _coverage(d):
    """Anti-aliased edge: 1 inside (d < -0.5), 0 outside."""
    return max(0.0, min(1.0, 0.5 - d))


def _round_box(x, y, w, h, r):
    qx = abs(x + 0.5 - w / 2) - (w / 2 - r)
    qy = abs(y + 0.5 - h / 2) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def write_ui_textures():
    write_png(ROUND, 96, 96, lambda x, y: (255, 255, 255, 255 * _coverage(_round_box(x, y, 96, 96, 26))))
    write_png(PANEL_BOX, 256, 256, lambda x, y: (255, 255, 255, 255 * _coverage(_round_box(x, y, 256, 256, 22))))
    write_png(DISC, 96, 96, lambda x, y: (255, 255, 255, 255 * _coverage(math.hypot(x + 0.5 - 48, y + 0.5 - 48) - 46)))
    write_png(RING, 96, 96, lambda x, y: (255, 255, 255, 255 * _coverage(abs(math.hypot(x + 0.5 - 48, y + 0.5 - 48) - 40) - 6)))

    def coin(x, y):
        d = math.hypot(x + 0.5 - 32, y + 0.5 - 32)
        a = 255 * _coverage(d - 30)
        if d > 24:
            return (190, 120, 20, a)
        shine = max(0.0, 1.0 - math.hypot(x - 24, y - 22) / 18)
        return (245 + 10 * shine, 190 + 50 * shine, 50 + 120 * shine, a)
    write_png(COIN, 64, 64, coin)

    def lamp(x, y):
        # An oil lamp seen from the side: a round body, a spout to the right, a flame on top.
        body = (((x - 30) / 20) ** 2 + ((y - 42) / 12) ** 2) <= 1 and y >= 34
        spout = 44 <= x <= 60 and 34 + (x - 44) * 0.2 <= y <= 40 - (x - 44) * 0.1
        foot = 22 <= x <= 38 and 52 <= y <= 58
        flame = (((x - 58) / 4) ** 2 + ((y - 26) / 8) ** 2) <= 1
        if flame:
            return (255, 200, 60, 255)
        if body or spout or foot:
            return (235, 165, 40, 255)
        return (0, 0, 0, 0)
    write_png(LAMP, 64, 64, lamp)

    # The loading screen: a dusk sky over the rooftops and domes of the old town.
    W, H = 270, 480

    def skyline(x, y):
        t = y / H
        sky = (40 + 200 * t, 30 + 110 * t, 70 + 40 * t)
        # Domes and roofs, darker than the sky, their top edge at `roof`.
        roof = 300 + 30 * math.sin(x * 0.05) + 18 * math.sin(x * 0.13 + 1)
        for cx, r in ((60, 38), (180, 52), (245, 26)):
            if abs(x - cx) < r:
                roof = min(roof, 300 - math.sqrt(r * r - (x - cx) ** 2))
        if 172 <= x <= 186:
            roof = min(roof, 170)  # a minaret
        if y >= roof:
            # The town in shadow: one dark tone, a little warmer towards the street.
            k = 0.3 + 0.12 * y / H
            return (sky[0] * k, sky[1] * k * 0.9, sky[2] * k, 255)
        sun = math.hypot(x - 100, y - 250)
        glow = max(0.0, 1.0 - sun / 90)
        return (sky[0] + 60 * glow, sky[1] + 50 * glow, sky[2] + 10 * glow, 255)
    write_png("textures/ui/loading_bg.png", W, H, skyline)
    write_png("textures/ui/bar_back.png", 64, 8, lambda x, y: (60, 35, 20, 230))
    write_png("textures/ui/bar_fill.png", 64, 8, lambda x, y: (250, 200 - 6 * abs(y - 3.5) * 4, 60, 255))
