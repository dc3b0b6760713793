#!/usr/bin/env python3
"""The wardrobe shop on the menu's shop panel. make_menu_content.py calls extend_menu(scene):

  - the hero of the menu's street becomes the shop's preview model, in the same clothing, caps,
    swords and special costume as the hero of the run (tools/outfit_content.py);
  - beside him a chest whose lid opens ("Open") and a wardrobe whose doors open ("opendoor");
  - the shop camera, close on the hero, takes over from the street camera while the shop is open;
  - the panel: step arrows, the item's name and price, the buy button, and a second tab with the
    four power-up upgrades (bars, captions, buttons);
  - the root object "Shop" with CharBuy, and CharRotate on the panel (swipe to turn the hero).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import outfit_content as outfit  # noqa: E402
import shop_signs  # noqa: E402
from contentlib.writing import write_json  # noqa: E402
from power_up_icons import icon_path  # noqa: E402
from power_ups import in_order  # noqa: E402
from ui_content import (COIN, CREAM, GOLD, GOLD_DARK, INDIGO, PANEL, ROUND, RUBY, SHADE, TEAL, WHITE,  # noqa: E402
                        button, call, fill_parent, image_comp, label, rect, shadowed_label, text_comp, ui)

MENU = "Menu"
PANEL_PATH = MENU + "/ShopMenu"
BOX = PANEL_PATH + "/Box"
SHOP = "Shop"                 # the root object with CharBuy
HERO = "Hero"                 # the menu street's hero, the preview model
WARDROBE = "ShopWardrobe"     # the chest and the wardrobe beside him
GREEN = [0.16, 0.58, 0.22, 1]
OPAQUE_PANEL = PANEL[:3] + [1.0]
BOTTOM = 62  # the controls stand clear of the advert banner along the bottom edge

# (tag, row, caption, bar field, caption field, operation) of each power-up's upgrade, top down
# (power_ups.py).
UPGRADES = [(p["tag"],) + p["shop"] for p in in_order("shop")]
MESSAGE = BOX + "/Message"    # what a press could not buy


def _obj(name, pos=None, rot=None, scale=None, active=None, comps=None, children=None):
    return outfit.obj(name, pos=pos, rot=rot, scale=scale, active=active, comps=comps, children=children)


def _wood(name, pos, size, rot=None, mat="materials/wood.json"):
    return outfit.shape(name, "box", mat, pos, size, rot=rot)


# ---------------------------------------------------------------- clips

def clips():
    """The chest's lid swings up, the wardrobe's doors swing out; both hold their last pose."""
    lid = {"name": "Open", "length": 1.0, "wrapMode": "clampForever", "tracks": [
        {"path": "Lid", "rotation": [[0, 0, 0, 0], [0.7, 112, 0, 0], [1.0, 105, 0, 0]]}]}
    doors = {"name": "opendoor", "length": 1.0, "wrapMode": "clampForever", "tracks": [
        {"path": "DoorL", "rotation": [[0, 0, 0, 0], [0.8, 0, 125, 0], [1.0, 0, 118, 0]]},
        {"path": "DoorR", "rotation": [[0, 0, 0, 0], [0.8, 0, -125, 0], [1.0, 0, -118, 0]]}]}
    return {"Open": lid, "opendoor": doors}


# ---------------------------------------------------------------- the 3D corner of the shop

def _beside(at, offset):
    """A place relative to the hero, who stands facing the camera."""
    return tuple(a + o for a, o in zip(at, offset))


def chest(at):
    """A treasure chest of clothes: the lid hinges at the back (+z, away from the camera)."""
    lid_parts = [_wood("LidBoard", (0, 0.06, -0.3), (0.9, 0.12, 0.6)),
                 outfit.shape("LidBand", "box", "gold", (0, 0.06, -0.3), (0.94, 0.13, 0.08))]
    contents = [
        outfit.shape("Coins", "sphere", "gold", (0.1, 0.5, 0), (0.7, 0.2, 0.45)),
        outfit.shape("Fez", "cylinder", "fez", (-0.22, 0.58, -0.05), (0.2, 0.07, 0.2), rot=(20, 0, 15)),
        outfit.shape("Cloth", "box", "ruby", (0.2, 0.56, 0.12), (0.35, 0.06, 0.3), rot=(0, 20, 10)),
    ]
    return _obj("Chest", pos=_beside(at, (0.75, 0.0, 0.5)), rot=(0, -25, 0), comps=[
        {"type": "Animation", "clips": ["clips/Open.json"], "playAutomatically": False}],
        children=[_wood("Base", (0, 0.25, 0), (0.9, 0.5, 0.6)),
                  outfit.shape("Band", "box", "gold", (0, 0.25, 0), (0.94, 0.08, 0.64)),
                  outfit.shape("Lock", "box", "gold", (0, 0.42, -0.31), (0.12, 0.14, 0.04))] + contents +
        [_obj("Lid", pos=(0, 0.5, 0.3), children=lid_parts)])


def wardrobe(at):
    """A tall wardrobe with two doors hinged at its outer edges, clothes hanging inside."""
    hanging = [outfit.shape("Robe%d" % i, "box", m, (x, 1.05, 0.05), (0.22, 0.9, 0.08))
               for i, (x, m) in enumerate(((-0.32, "ruby"), (-0.08, "blue"), (0.16, "emerald"), (0.36, "purple")))]
    left = [_wood("Panel", (0.25, 0, 0), (0.5, 1.9, 0.05)), outfit.shape("Knob", "sphere", "gold", (0.44, 0, -0.04), (0.06, 0.06, 0.04))]
    right = [_wood("Panel", (-0.25, 0, 0), (0.5, 1.9, 0.05)), outfit.shape("Knob", "sphere", "gold", (-0.44, 0, -0.04), (0.06, 0.06, 0.04))]
    return _obj("Wardrobe", pos=_beside(at, (-0.45, 0.0, 1.8)), rot=(0, 8, 0), comps=[
        {"type": "Animation", "clips": ["clips/opendoor.json"], "playAutomatically": False}],
        children=[_wood("Back", (0, 1.05, 0.3), (1.1, 2.1, 0.05)),
                  _wood("SideL", (-0.53, 1.05, 0), (0.05, 2.1, 0.6)),
                  _wood("SideR", (0.53, 1.05, 0), (0.05, 2.1, 0.6)),
                  _wood("Top", (0, 2.12, 0), (1.2, 0.08, 0.66)),
                  _wood("Bottom", (0, 0.05, 0), (1.1, 0.1, 0.6)),
                  outfit.shape("Rail", "cylinder", "brass", (0, 1.55, 0.05), (0.03, 0.5, 0.03), rot=(0, 0, 90))] + hanging +
        [_obj("DoorL", pos=(-0.5, 1.05, -0.3), children=left),
         _obj("DoorR", pos=(0.5, 1.05, -0.3), children=right)])


def shop_camera(hero_pos):
    x, y, z = hero_pos
    # The hero fills the screen from about a fifth of its height down to three fifths, in portrait
    # and landscape alike, above the controls at the bottom.
    return _obj("ShopCamera", active=False, pos=(x, y + 1.5, z - 5.6), rot=(12, 0, 0), comps=[
        {"type": "Camera", "fieldOfView": 50, "nearClip": 0.3, "farClip": 90, "background": [0.95, 0.6, 0.42, 1]}])


def dress_preview(hero):
    """The menu's hero takes the run hero's clothing and outfit models."""
    model = next(c for c in hero["children"] if c["name"] == "Model")
    outfit.dress(model)
    at = hero["children"].index(model) + 1
    hero["children"][at:at] = outfit.outfit_rigs(model)


# ---------------------------------------------------------------- the panel

def arrow(name, caption, anchor, pos, operation):
    return button(name, caption, SHOP, operation, anchor, pos, (84, 110), GOLD_DARK, font=64, component="CharBuy")


def wardrobe_card():
    # The card hides the hint under it: the hint shows at the entry position only, where the
    # card is hidden.
    w = BOX + "/WardrobeTab"
    card = ui("Card", fill_parent(), [image_comp(OPAQUE_PANEL, ROUND)])
    # The price or the state, with its sign on the left (PriceSign centres the two together).
    price = ui("Price", rect((0.5, 1), (0, -66), (320, 38)), [], children=[
        ui("Coast", fill_parent(), [text_comp("", 30, CREAM)]),
        ui("Sign", rect((0.5, 0.5), (0, 0), (32, 32), pivot=(1, 0.5)), [image_comp(WHITE, COIN, raycastTarget=False)]),
    ])
    buy = button("BuyButton", "Buy", SHOP, "Buy", (0.5, 0), (0, 12), (250, 66), GREEN, font=34, component="CharBuy",
                 caption_name="BuyBut", calls=[call(w, "Pressed", "PriceSign")])
    unlock = shadowed_label("UnlockHint", "Finish every mission to unlock", (0.5, 0), (0, 22), (480, 48), 26, CREAM)
    unlock["active"] = False
    hint = shadowed_label("Hint", "Swipe to turn the hero, tap > to choose", (0.5, 0), (0, 70), (500, 40), 24, WHITE)
    sign = {"type": "PriceSign", "shop": SHOP, "price": w + "/Price/Coast", "centred": True, "sign": w + "/Price/Sign",
            "coinSprite": COIN, "ownedSprite": shop_signs.OWNED, "wornSprite": shop_signs.WORN,
            "lockedSprite": shop_signs.LOCKED, "face": w + "/BuyButton/Face", "lip": w + "/BuyButton/Lip", "caption": w + "/BuyButton/BuyBut",
            "unlockHint": w + "/UnlockHint", "message": MESSAGE}
    return ui("WardrobeTab", rect((0.5, 0), (0, BOTTOM), (508, 176), pivot=(0.5, 0)), [sign], children=[
        hint, card,
        shadowed_label("ItemName", "", (0.5, 1), (0, -26), (490, 46), 34, GOLD),
        price, buy, unlock])


def upgrade_row(i, tag, row, caption, bar_field, caption_field, op):
    """A power-up's row: its picture, name, level bar, the next level's price with a coin, and
    the button that buys it."""
    y = -52 - i * 60
    path = BOX + "/UpgradesTab/" + row
    sign = {"type": "PriceSign", "powerUp": tag, "shop": SHOP, "price": path + "/Caption", "sign": path + "/Sign",
            "coinSprite": COIN, "face": path + "/Up/Face", "lip": path + "/Up/Lip", "caption": path + "/Up/Caption", "message": MESSAGE}
    return ui(row, rect((0.5, 1), (0, y), (480, 56), pivot=(0.5, 1)), [image_comp([0, 0, 0, 0.3], ROUND), sign], children=[
        ui("Icon", rect((0, 0.5), (8, 0), (46, 46), pivot=(0, 0.5)), [image_comp(WHITE, icon_path(tag), raycastTarget=False)]),
        # the name and the price share the row's width between the picture and the coin, half
        # each: the longest of both ("Двойные монеты", "Улучшить 10 000") shrink a little
        label("Name", caption, (0, 1), (62, -2), (150, 28), 22, CREAM, "left", pivot=(0, 1)),
        label("Caption", "Upgrede 750", (1, 1), (-118, -2), (150, 28), 22, GOLD, "right", pivot=(1, 1)),
        ui("Sign", rect((1, 1), (-88, -3), (26, 26), pivot=(1, 1)), [image_comp(WHITE, COIN, raycastTarget=False)]),
        ui("Bar", rect((0, 0), (62, 8), (318, 16), pivot=(0, 0)), [
            {"type": "Scrollbar", "value": 0, "size": 0, "interactable": False,
             "backgroundColor": [0.08, 0.04, 0.02, 0.9], "handleColor": GOLD}]),
        button("Up", "+", SHOP, op, (1, 0.5), (-12, 0), (64, 46), TEAL, font=38, component="CharBuy",
               calls=[call(path, "Pressed", "PriceSign")]),
    ])


def upgrades_card():
    rows = [upgrade_row(i, *u) for i, u in enumerate(UPGRADES)]
    return ui("UpgradesTab", rect((0.5, 0), (0, BOTTOM), (508, 60 + 60 * len(UPGRADES)), pivot=(0.5, 0)), [image_comp(OPAQUE_PANEL, ROUND)], children=[
        label("Title", "Power-ups last longer", (0.5, 1), (0, -24), (480, 36), 28, GOLD),
    ] + rows, active=False)


def message():
    """What a press could not buy, above the cards for a moment (ShopMessage)."""
    return ui("Message", rect((0.5, 0), (0, BOTTOM + 330), (470, 58)), [image_comp([0.1, 0.04, 0.02, 0.9], ROUND),
              {"type": "ShopMessage", "caption": MESSAGE + "/Caption"}], active=False, children=[
        ui("Caption", fill_parent(8), [text_comp("", 28, CREAM)])])


def shop_panel_children():
    tabs_path = BOX
    # The open tab wears a gold mark on its left.
    def mark(active):
        return [ui("Mark", rect((0, 0.5), (-6, 0), (12, 40)), [image_comp(GOLD, ROUND)], active=active)]
    clothes_mark, powerups_mark = tabs_path + "/ClothesTab/Mark", tabs_path + "/PowerUpsTab/Mark"
    clothes = button("ClothesTab", "Clothes", MENU, "Shop", (0, 1), (80, -118), (136, 58), TEAL, font=24,
                     show=[tabs_path + "/WardrobeTab", tabs_path + "/Steps", clothes_mark],
                     hide=[tabs_path + "/UpgradesTab", powerups_mark], children=mark(True))
    powerups = button("PowerUpsTab", "Power-ups", MENU, "Shop", (0, 1), (80, -184), (136, 58), TEAL, font=24,
                      show=[tabs_path + "/UpgradesTab", powerups_mark],
                      hide=[tabs_path + "/WardrobeTab", tabs_path + "/Steps", clothes_mark], children=mark(False))
    steps = ui("Steps", fill_parent(), [], children=[
        # Beside the hero in landscape, at the edges in portrait.
        arrow("Left", "<", (0.5, 0.6), (-200, 0), "AddLeft"),
        arrow("Right", ">", (0.5, 0.6), (200, 0), "AddRight"),
    ])
    back = button("Back", "Back", MENU, "GoBack", (0, 1), (80, -46), (136, 62), INDIGO, font=28,
                  calls=[call(SHOP, "BackedGo", "CharBuy")], show=["MainCamera", MENU + "/Title"], hide=["ShopCamera"])
    turntable = ui("Turntable", fill_parent(), [{"type": "CharRotate", "Player": HERO}])
    return [turntable, steps, wardrobe_card(), upgrades_card(), clothes, powerups, back, message()]


def char_buy():
    w = BOX + "/WardrobeTab"
    c = {"type": "CharBuy", "animat": WARDROBE + "/Chest", "dooranimat": WARDROBE + "/Wardrobe",
         "PlayerMesh": HERO + "/Model", "PlayerMesh2": HERO + "/Model2",
         "StartCostum": outfit.TEXTURES["start"], "RedCostum": outfit.TEXTURES["red"], "GreenCostum": outfit.TEXTURES["blue"],
         "Shapki": outfit.cap_paths(HERO), "Mech": outfit.sword_paths(HERO),
         "butLeft": BOX + "/Steps/Left", "butRight": BOX + "/Steps/Right",
         "imButton": w + "/Card", "BuyButton": w + "/BuyButton", "BuyBut": w + "/BuyButton/BuyBut",
         "coast": w + "/Price/Coast", "itemName": w + "/ItemName"}
    for _, row, _, bar, caption, _ in UPGRADES:
        c[bar] = BOX + "/UpgradesTab/%s/Bar" % row
        c[caption] = BOX + "/UpgradesTab/%s/Caption" % row
    return {"name": SHOP, "components": [c]}


def write_assets():
    outfit.write_assets()
    shop_signs.write_sign_textures()
    for name, data in clips().items():
        write_json("clips/%s.json" % name, data)


def extend_menu(scene):
    """Puts the shop into the menu scene (make_menu_content.py's MenuScene)."""
    write_assets()
    hero = next(o for o in scene.roots if o.get("name") == HERO)
    dress_preview(hero)
    at = tuple(hero.get("position", (0, 0, 0)))
    scene.add_root(_obj(WARDROBE, children=[chest(at), wardrobe(at)]))
    scene.add_root(shop_camera(at))
    scene.add_root(char_buy())

    panel = scene.panel("ShopMenu")
    box = next(c for c in panel["children"] if c["name"] == "Box")
    # The box becomes the whole screen: the hero stands in the middle, the controls around him.
    box["components"] = [fill_parent()]
    box["children"] = shop_panel_children()

    # The main panel's shop button opens the shop and brings the shop camera in.
    shop_button = next(b for b in scene.main_buttons if b["name"] == "Shop")
    for comp in shop_button["components"]:
        if comp["type"] == "Button":
            comp.setdefault("calls", []).append(call(SHOP, "Shoped", "CharBuy"))
            comp.setdefault("show", []).append("ShopCamera")
            comp.setdefault("hide", []).extend(["MainCamera", MENU + "/Title"])
