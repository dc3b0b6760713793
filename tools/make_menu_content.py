#!/usr/bin/env python3
"""Builds the menu scene, the loading scene, the screens' textures and the build list:

  content/scenes/menu.json      the main menu over a view of the street
  content/scenes/loading.json   the loading screen that brings up the run
  content/textures/ui/*.png     the screens' pictures (tools/ui_content.py draws them)
  content/store.json            the app store's address for the "More" button
  content/build.json            menu (0), loading (1), the run (2), the engine's sample street

Run it again after changing the menu: python3 tools/make_menu_content.py

Other areas add their parts of the menu from modules of their own: each module listed in
AREA_MODULES (all of them must be in tools/) offers `extend_menu(scene)`, called with the MenuScene below
before the scene is written (scene.panel("ShopMenu") is the shop's panel, scene.main_buttons the
main panel's small buttons, scene.add_root(obj) adds a root object, scene.menu_canvas the canvas,
scene.back_buttons the buttons Escape tries in order: a popup puts its close button first).
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentlib.meshes import write_meshes  # noqa: E402
from contentlib.objects import obj, template_ref  # noqa: E402
from contentlib.writing import CONTENT, write_json  # noqa: E402
from run_models import guard_model, hero_model  # noqa: E402
from ui_content import (COIN, CREAM, GOLD, GOLD_DARK, INDIGO, RUBY, SHADE, TEAL, WHITE, ROUND, button, call,  # noqa: E402
                        canvas, fill_parent, image_comp, in_landscape, label, panel_box, rect, shadowed_label, text_comp, ui,
                        write_ui_textures)

AREA_MODULES = ["shop_content", "gift_content"]
# The app store's web address; the search page's path and query are the game's own.
STORE_HOST = "https://play.google.com"

MENU = "Menu"
TITLE_PLATE = [0.12, 0.06, 0.03, 0.55]
SOUND = "Sound"

MISSIONS = [  # (row name, caption, MainMenu field)
    ("Books", "Collect 100 books", "books"),
    ("Vases", "Collect 75 vases", "vaza"),
    ("Snakes", "Collect 30 snakes", "zmey"),
    ("Medals", "Collect 500 medals", "medal"),
    ("Flutes", "Collect 80 flutes", "dudka"),
    ("Distance", "Run 10000 m in one run", "distanc"),
]


class MenuScene:
    """The menu scene while it is being put together."""

    def __init__(self, roots, menu_canvas, panels, main_buttons, back_buttons):
        self.roots = roots
        self.menu_canvas = menu_canvas
        self.panels = panels
        self.main_buttons = main_buttons
        self.back_buttons = back_buttons

    def panel(self, name):
        """The panel object "mMenu", "SettingMenu", "MissionMenu", "ShopMenu" or "ExitMenu"; its
        "children" list takes new objects (paths: "Menu/<panel>/<child>")."""
        return self.panels[name]

    def add_root(self, obj):
        self.roots.append(obj)


def back_button(pos=(0, 20), calls=None, size=(260, 76)):
    return button("Back", "Back", MENU, "GoBack", (0.5, 0), pos, size, INDIGO, font=30, calls=calls)


def box_title(s):
    return label("Title", s, (0.5, 1), (0, -30), (440, 60), 46, GOLD)


def main_panel():
    small = [
        button("Missions", "Missions", MENU, "Miss", (0.5, 0), (-170, 156), (160, 70), TEAL, font=26),
        button("Shop", "Shop", MENU, "Shop", (0.5, 0), (0, 156), (160, 70), TEAL, font=26),
        button("Settings", "Settings", MENU, "Sets", (0.5, 0), (170, 156), (160, 70), TEAL, font=26,
               calls=[call(SOUND, "boolM", "audioM")]),
        button("More", "More games", MENU, "More", (0.5, 0), (-90, 88), (170, 60), INDIGO, font=24),
        button("Exit", "Exit", MENU, "QuitGame", (0.5, 0), (90, 88), (170, 60), INDIGO, font=24),
    ]
    # The start button sits low, under the player's thumb, and clear of the title in a landscape
    # window; the lowest 80 units stay free for the advert banner.
    play = button("Play", "PLAY", MENU, "StartGame", (0.5, 0), (0, 234), (320, 96), RUBY, font=54, focus="first")
    # A landscape window shows the street lower down: the hero would stand behind the portrait
    # stack. There the small buttons make one row above the banner and the start button sits
    # between them and the hero's feet.
    in_landscape(play, (0.5, 0), (0, 146), (300, 84))
    for i, b in enumerate(["Missions", "Shop", "Settings", "More", "Exit"]):
        in_landscape(next(o for o in small if o["name"] == b), (0.5, 0), (154 * (i - 2), 66), (148, 64))
    # The day's street and the best run's replay, above the start button (beside it in landscape).
    replays = [
        button("Daily", "Daily run", MENU, "DailyRun", (0.5, 0), (-90, 344), (170, 58), GOLD, font=24,
               component="ReplayMenu", text_color=[0.3, 0.12, 0.02, 1]),
        button("Best", "Best run", MENU, "WatchBest", (0.5, 0), (90, 344), (170, 58), TEAL, font=24, component="ReplayMenu"),
    ]
    in_landscape(replays[0], (0.5, 0), (-262, 156), (190, 64))
    in_landscape(replays[1], (0.5, 0), (262, 156), (190, 64))
    panel = ui("mMenu", fill_parent(), [], children=[play] + small + replays)
    return panel, small


def flashing_switch(path):
    """The "Reduce flashing" switch: the button carries the setting's component."""
    b = button("Flashing", "ON", path + "/Flashing", "Toggle", (1, 1), (-40, -244), (140, 44), TEAL, font=26,
               component="FlashingSetting")
    b["components"].append({"type": "FlashingSetting", "caption": path + "/Flashing/Caption"})
    return b


def tutorial_button(path):
    """"Show the tutorial again": the next run teaches from its first prompt."""
    b = button("Tutorial", "Show again", path + "/Tutorial", "ShowAgain", (1, 1), (-40, -380), (200, 44), TEAL,
               font=24, component="TutorialSetting")
    b["components"].append({"type": "TutorialSetting", "caption": path + "/Tutorial/Caption"})
    return b


def language_button(path):
    """The language button, beside the way back: its caption names the language in its own
    words ("Language: English"); a press turns to the next language at once."""
    b = button("Language", "", path + "/Language", "Next", (0.5, 0), (-125, 14), (210, 66), TEAL,
               font=22, component="LanguageSetting")
    b["components"].append({"type": "LanguageSetting", "caption": path + "/Language/Caption"})
    return b


def settings_panel():
    path = MENU + "/SettingMenu/Box"
    slider_colours = {"fillColor": GOLD, "backgroundColor": [0.1, 0.05, 0.02, 0.9]}
    # Rows 46 units apart, the Back button low: room for every setting in a box that stays
    # above the advert banner in landscape.
    rows = [
        label("QualityName", "Graphics", (0, 1), (40, -84), (180, 44), 28, CREAM, "left"),
        button("Quality", "Quality", MENU, "QualityButton", (1, 1), (-40, -84), (200, 44), TEAL, font=26),
        label("SoundName", "Sound", (0, 1), (40, -130), (180, 44), 28, CREAM, "left"),
        button("Mute", "ON", SOUND, "isMute", (1, 1), (-40, -130), (200, 44), TEAL, font=26, component="audioM"),
        label("VolumeName", "Volume", (0, 1), (40, -174), (180, 36), 28, CREAM, "left"),
        label("Percent", "100%", (1, 1), (-40, -174), (110, 36), 28, WHITE, "right"),
        ui("Volume", rect((0.5, 1), (0, -212), (380, 24)), [
            dict({"type": "Slider", "value": 1, "minValue": 0, "maxValue": 1}, **slider_colours)]),
        label("FlashingName", "Reduce flashing", (0, 1), (40, -244), (250, 44), 28, CREAM, "left"),
        flashing_switch(path),
        # How short a swipe may be: the slider runs from low (a longer swipe) to high.
        label("SwipeName", "Swipe", (0, 1), (40, -292), (120, 40), 28, CREAM, "left"),
        ui("Swipe", rect((1, 1), (-40, -299), (250, 26)), [
            dict({"type": "Slider", "value": 0.5, "minValue": 0, "maxValue": 1}, **slider_colours)]),
        label("ControlsName", "Controls", (0, 1), (40, -334), (200, 44), 28, CREAM, "left"),
        button("Controls", "Keys & pad", None, "", (1, 1), (-40, -334), (200, 44), TEAL, font=26,
               hide=[MENU + "/SettingMenu"], show=[MENU + "/ControlsMenu"]),
        label("TutorialName", "Tutorial", (0, 1), (40, -380), (200, 44), 28, CREAM, "left"),
        tutorial_button(path),
    ]
    box = panel_box("Box", (480, 520), [box_title("Settings")] + rows + [
        language_button(path), back_button(pos=(125, 14), size=(200, 66), calls=[call(SOUND, "boolN", "audioM")])])
    box["components"].append({"type": "InputSettings", "swipeSlider": path + "/Swipe"})
    refs = {"qual": path + "/Quality/Caption", "mutButton": path + "/Mute/Caption", "volumsl": path + "/Volume",
            "volpower": path + "/Percent"}
    return ui("SettingMenu", fill_parent(), [], children=[box], active=False), refs


CONTROL_ACTIONS = [("Left", "BindLeft"), ("Right", "BindRight"), ("Jump", "BindJump"), ("Roll", "BindRoll"),
                   ("Pause", "BindPause")]


def controls_panel():
    """The run's actions with their keys and pad buttons: an entry, then a key, rebinds it."""
    path = MENU + "/ControlsMenu/Box"
    rows = []
    for i, (name, op) in enumerate(CONTROL_ACTIONS):
        y = -88 - i * 54
        rows.append(label(name + "Name", name, (0, 1), (36, y), (96, 50), 28, CREAM, "left"))
        # a row lists every key and pad button of its action: the longest names (Russian's) need
        # the room up to the box's rim at this size
        rows.append(button(name, "", path, op, (1, 1), (-16, y + 2), (324, 50), TEAL, font=16, component="ControlsPanel"))
    rows += [
        label("RumbleName", "Pad rumble", (0, 1), (36, -364), (200, 50), 28, CREAM, "left"),
        button("Rumble", "ON", path, "Rumble", (1, 1), (-16, -362), (200, 50), TEAL, font=26, component="InputSettings"),
        label("Message", "", (0.5, 1), (0, -414), (440, 30), 20, WHITE),
        button("Defaults", "Reset to defaults", path, "ResetControls", (0.5, 0), (-112, 16), (210, 56), RUBY, font=22,
               component="ControlsPanel"),
        button("Back", "Back", None, "", (0.5, 0), (112, 16), (180, 56), INDIGO, font=28,
               hide=[MENU + "/ControlsMenu"], show=[MENU + "/SettingMenu"]),
    ]
    box = panel_box("Box", (480, 520), [box_title("Controls")] + rows)
    box["components"] += [
        {"type": "ControlsPanel", "captions": [path + "/%s/Caption" % name for name, _ in CONTROL_ACTIONS],
         "message": path + "/Message"},
        {"type": "InputSettings", "rumbleCaption": path + "/Rumble/Caption"},
    ]
    return ui("ControlsMenu", fill_parent(), [], children=[box], active=False)


def missions_panel():
    path = MENU + "/MissionMenu/Box"
    rows, refs = [], {}
    for i, (name, caption, field) in enumerate(MISSIONS):
        y = -100 - i * 50
        rows.append(ui(name, rect((0.5, 1), (0, y), (440, 44)), [image_comp([0, 0, 0, 0.3], ROUND)], children=[
            label("Caption", caption, (0, 0.5), (16, 0), (280, 44), 24, CREAM, "left"),
            label("Value", "0", (1, 0.5), (-16, 0), (130, 44), 26, WHITE, "right"),
        ]))
        refs[field] = "%s/%s/Value" % (path, name)
    note = label("Reward", "Complete them all to unlock a special costume", (0.5, 0), (0, 100), (440, 32), 20, GOLD)
    box = panel_box("Box", (480, 520), [box_title("Missions")] + rows + [note, back_button()])
    return ui("MissionMenu", fill_parent(), [], children=[box], active=False), refs


def shop_panel():
    box = panel_box("Box", (480, 520), [box_title("Shop"), back_button()])
    return ui("ShopMenu", fill_parent(), [], children=[box], active=False)


def exit_panel():
    box = panel_box("Box", (420, 300), [
        label("Title", "Leave the bazaar?", (0.5, 1), (0, -60), (380, 60), 36, GOLD),
        button("Yes", "Leave", MENU, "goExit", (0.5, 0), (-95, 50), (170, 76), RUBY, font=30),
        button("No", "Stay", MENU, "GoBack", (0.5, 0), (95, 50), (170, 76), TEAL, font=30),
    ])
    return ui("ExitMenu", fill_parent(), [], children=[box], active=False)


def street_backdrop():
    """The street at dusk, the hero waiting at the start: two of the run's blocks, a camera, a sun."""
    hero = obj("Hero", pos=(0.6, 0.1, 2.0), rot=(0, 195, 0), children=[hero_model()])
    guard = obj("Guard", pos=(-1.6, 0.1, 6.0), rot=(0, 170, 0), children=[guard_model()])
    return [
        obj("Sun", rot=(35, -40, 0), comps=[{"type": "Light", "kind": "directional", "color": [1.0, 0.85, 0.65, 1], "intensity": 1.1}]),
        obj("MainCamera", pos=(0, 3.4, -7.0), rot=(12, 0, 0), comps=[
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 120, "background": [0.95, 0.6, 0.42, 1]}]),
        template_ref("Street", "templates/blocks/Block2.json", (0, 0, -10)),
        template_ref("Street2", "templates/blocks/Block4.json", (0, 0, 20)),
        hero,
        guard,
    ]


def menu_scene():
    main, small = main_panel()
    settings, settings_refs = settings_panel()
    missions, mission_refs = missions_panel()
    shop = shop_panel()
    exits = exit_panel()
    purse = ui("Purse", rect((1, 1), (-16, -16), (190, 58)), [image_comp(SHADE, ROUND)], children=[
        ui("Icon", rect((0, 0.5), (8, 0), (46, 46), pivot=(0, 0.5)), [image_comp(WHITE, COIN)]),
        ui("Value", rect((0, 0), (62, 0), (-72, 0), pivot=(0, 0), anchor_max=(1, 1)), [text_comp("0", 34, WHITE, "left")]),
    ])
    # The name and the tagline on a dark plate: over the sunlit walls of a landscape window the
    # gold letters alone do not read.
    title = ui("Title", rect((0.5, 1), (0, -66), (520, 126)), [image_comp(TITLE_PLATE, ROUND, raycastTarget=False)], children=[
        shadowed_label("Name", "Bazaar Dash", (0.5, 1), (0, 0), (520, 80), 66, GOLD),
        shadowed_label("Tagline", "Run from the sultan's guard!", (0.5, 1), (0, -80), (520, 40), 24, WHITE),
    ])
    main_menu = {"type": "MainMenu", "coinT": MENU + "/Purse/Value", "qual": settings_refs["qual"],
                 "mMenu": MENU + "/mMenu", "ExitMenu": MENU + "/ExitMenu", "SettingMenu": MENU + "/SettingMenu",
                 "MissionMenu": MENU + "/MissionMenu", "ShopMenu": MENU + "/ShopMenu"}
    main_menu.update(mission_refs)
    back_key = {"type": "BackKey", "buttons": [
        MENU + "/ControlsMenu/Box/Back", MENU + "/ExitMenu/Box/No", MENU + "/SettingMenu/Box/Back", MENU + "/MissionMenu/Box/Back",
        MENU + "/ShopMenu/Box/Back", MENU + "/mMenu/Exit"]}
    menu_canvas = canvas(MENU, [title, main, settings, controls_panel(), missions, shop, exits, purse])
    replay_menu = {"type": "ReplayMenu", "bestButton": MENU + "/mMenu/Best", "dailyCaption": MENU + "/mMenu/Daily/Caption"}
    menu_canvas["components"] += [main_menu, back_key, replay_menu]
    sound = {"name": SOUND, "components": [dict({"type": "audioM"}, **{k: settings_refs[k] for k in ("mutButton", "volumsl", "volpower")})]}
    roots = street_backdrop() + [menu_canvas, sound]
    panels = {"mMenu": main, "SettingMenu": settings, "MissionMenu": missions, "ShopMenu": shop, "ExitMenu": exits}
    return MenuScene(roots, menu_canvas, panels, small, back_key["buttons"])


def loading_scene():
    return {"objects": [{"name": "Loading", "components": [
        {"type": "LoadScene", "levelName": "game", "backgroundBar": "textures/ui/bar_back.png",
         "lineBar": "textures/ui/bar_fill.png", "TextureBackground": "textures/ui/loading_bg.png"}]}]}


def area_module(name):
    """The area module `name`; one that is listed but missing stops the tool, rather than leave
    its part out of the menu unnoticed."""
    try:
        return importlib.import_module(name)
    except ModuleNotFoundError as e:
        if e.name != name:
            raise
        raise SystemExit("make_menu_content: the area module tools/%s.py listed in AREA_MODULES is missing" % name)


def main():
    write_ui_textures()
    scene = menu_scene()
    for name in AREA_MODULES:
        area_module(name).extend_menu(scene)
    write_json("scenes/menu.json", {"objects": scene.roots}, number_rows=True)
    write_meshes()  # the same figures as the run's, made the same way
    write_json("scenes/loading.json", loading_scene(), number_rows=True)
    write_json("store.json", {"storeHost": STORE_HOST})
    write_json("build.json", {"scenes": ["menu", "loading", "game", "sample"]})
    print("menu content written to", CONTENT)


if __name__ == "__main__":
    main()
