"""The run scene's screens: the heads-up display (coins, distance, lamps, power-up timers, the
pause control), the revive offer, the pause panel and the results panel.

tools/make_run_content.py puts them into the run scene with `hud_content.hud_objects()`; the
hero's settings name the objects below by these paths.
"""
from power_up_icons import icon_path
from power_ups import in_order
from ui_content import (COIN, DISC, GOLD, INDIGO, LAMP, RING, ROUND, RUBY, SHADE, TEAL, WHITE, CREAM,
                        button, call, canvas, fill_parent, image_comp, label, panel_box, rect, text_comp, ui)

RESULTS = "ResultsPanel"                      # Controller.gameOv
PAUSE_BUTTON = "HUD/TopBar/PauseButton"       # tagged "pauseMenu"
SAVE_BUTTON = "HUD/SaveButton"                # Controller.saveButton: bound to SavedLife
SAVE_BUTTON_BG = "HUD/SaveButtonBG"           # Controller.saveButtonBG

# (field, background field, name, colour) of each power-up's indicator, top down (power_ups.py);
# indicator colours follow the pick-ups' own colours in the street.
POWER_UPS = [p["hud"] for p in in_order("hud")]
RINGS = [(p["tag"],) + p["hud"] for p in in_order("hud")]
RING_SIZE, RING_STEP = 70, 80  # canvas units: each ring's side, and from one ring's top to the next


def pill(name, anchor, pos, size, icon, value_name, value, font=34, children=None, align="left", right=10):
    """A dark rounded strip, pivot at its anchor, with an icon on the left and a number."""
    kids = []
    if icon:
        kids.append(ui("Icon", rect((0, 0.5), (8, 0), (size[1] - 12, size[1] - 12), pivot=(0, 0.5)), [image_comp(WHITE, icon)]))
    left = size[1] if icon else 12
    kids.append(ui(value_name, rect((0, 0), (left, 0), (-left - right, 0), pivot=(0, 0), anchor_max=(1, 1)),
                   [text_comp(value, font, WHITE, align)]))
    return ui(name, rect(anchor, pos, size), [image_comp(SHADE, ROUND)], children=kids + (children or []))


def power_up_column():
    """A timer ring for each power-up: a dark disc holding the power-up's picture (the pick-up's
    own art, power_up_icons.py) inside a ring of its colour that PauseMenu fills; PowerUpRing
    shows the picture with the ring and blinks them in the last two seconds."""
    items = []
    for i, (tag, field, bg, name, color) in enumerate(RINGS):
        dim = [c * 0.3 for c in color[:3]] + [0.95]
        path = "HUD/PowerUps/%s/" % name
        items.append(ui(name, rect((0, 1), (0, -i * RING_STEP), (RING_SIZE, RING_SIZE), pivot=(0, 1)), [
            {"type": "PowerUpRing", "powerUp": tag, "ring": path + "Fill", "background": path + "BG", "icon": path + "Icon"}],
            children=[
                ui("BG", fill_parent(), [image_comp(dim, DISC)]),
                ui("Fill", fill_parent(), [image_comp(color, RING, fillMethod="radial", fillAmount=1, fillOrigin=0)]),
                ui("Icon", fill_parent(9), [image_comp(WHITE, icon_path(tag), raycastTarget=False)]),
            ]))
    return ui("PowerUps", rect((0, 1), (18, -200), (RING_SIZE, len(RINGS) * RING_STEP), pivot=(0, 1)), [], children=items)


def countdown_switch():
    """The "Countdown" switch: the button carries the setting's component."""
    path = "HUD/PausePanel/Box/Countdown"
    b = button("Countdown", "ON", path, "Toggle", (1, 1), (-30, -408), (120, 44), TEAL, font=26,
               component="CountdownSetting")
    b["components"].append({"type": "CountdownSetting", "caption": path + "/Caption"})
    return b


def pause_panel():
    box = panel_box("Box", (400, 470), [
        label("Title", "Paused", (0.5, 1), (0, -34), (360, 60), 48, GOLD),
        # Resume counts 3, 2, 1 first (ResumeCountdown), unless the switch below is off.
        button("Resume", "Resume", "HUD", "Resume", (0.5, 1), (0, -120), (300, 80), TEAL,
               hide=["HUD/PausePanel"], show=[PAUSE_BUTTON], component="ResumeCountdown"),
        button("Restart", "Restart", "HUD", "Rest", (0.5, 1), (0, -216), (300, 80), RUBY),
        button("Menu", "Menu", "HUD", "MainMenu", (0.5, 1), (0, -312), (300, 80), INDIGO),
        # the switch's name keeps clear of the switch: "Обратный отсчёт" is the longest
        label("CountdownName", "Countdown", (0, 1), (36, -410), (206, 44), 28, CREAM, "left"),
        countdown_switch(),
    ])
    return ui("PausePanel", fill_parent(), [image_comp([0, 0, 0, 0.5])], children=[box], active=False)


def results_panel():
    def row(name, caption_children, y):
        return ui(name, rect((0.5, 1), (0, y), (340, 56)), [image_comp([0, 0, 0, 0.3], ROUND)], children=caption_children)
    box = panel_box("Box", (460, 520), [
        # DeathCause puts what ended the run here ("Caught by the guard" is the longest).
        label("Title", "Caught!", (0.5, 1), (0, -36), (440, 64), 40, GOLD),
        row("Coins", [
            ui("Icon", rect((0, 0.5), (10, 0), (44, 44), pivot=(0, 0.5)), [image_comp(WHITE, COIN)]),
            ui("Value", rect((0, 0), (0, 0), (-58, 0), pivot=(0, 0), anchor_max=(1, 1)), [text_comp("0", 40, WHITE, "right")]),
        ], -110),
        row("Distance", [
            label("Caption", "Distance", (0, 0.5), (14, 0), (150, 44), 26, CREAM, "left", pivot=(0, 0.5)),
            ui("Value", rect((0, 0), (0, 0), (-58, 0), pivot=(0, 0), anchor_max=(1, 1)), [text_comp("0", 40, WHITE, "right")]),
            label("Unit", "m", (1, 0.5), (-14, 0), (36, 44), 30, CREAM, "right", pivot=(1, 0.5)),
        ], -174),
        label("Best", "Best 0", (0.5, 1), (0, -238), (400, 36), 28, CREAM),
        ui("NewBest", rect((0.5, 1), (0, -280), (220, 40)), [image_comp(GOLD, ROUND)], active=False, children=[
            ui("Caption", fill_parent(), [text_comp("New best!", 28, [0.3, 0.12, 0.02, 1])])]),
        # Run again beside the replay of the run just lost.
        button("Restart", "Run again", "HUD", "Rest2", (0.5, 0), (-106, 108), (200, 80), RUBY, font=30),
        button("Watch", "Watch replay", "HUD", "WatchReplay", (0.5, 0), (106, 108), (200, 80), TEAL, font=26,
               component="ReplayHud"),
        button("Menu", "Menu", "HUD", "MainMenu", (0.5, 0), (0, 22), (320, 70), INDIGO, font=30),
    ])
    return canvas(RESULTS, [ui("Shade", fill_parent(), [image_comp([0, 0, 0, 0.5])], children=[box])], sort=2, active=False)


def replay_badge():
    """Shown while a replay plays, low on the screen, clear of the HUD's own controls. Its Pause
    and Skip are pictures, not buttons: the replayed touches press the HUD as they did in the
    run, and the viewer's clicks reach ReplayHud from the window's events."""
    def control(name, caption, x, color):
        return ui(name, rect((1, 0.5), (x, 0), (120, 56), pivot=(1, 0.5)), [image_comp(color, ROUND)], children=[
            ui("Caption", fill_parent(4), [text_comp(caption, 26, WHITE)])])
    return ui("ReplayBadge", rect((0.5, 0), (0, 96), (470, 76)), [image_comp(SHADE, ROUND)], active=False, children=[
        ui("Dot", rect((0, 0.5), (16, 0), (26, 26), pivot=(0, 0.5)), [image_comp(RUBY, DISC)]),
        label("Caption", "REPLAY", (0, 0.5), (52, 0), (170, 50), 32, GOLD, "left", pivot=(0, 0.5)),
        control("Pause", "Pause", -144, INDIGO),
        control("Skip", "Skip", -12, RUBY),
    ])


def hud_objects():
    """The run scene's root objects of the screens: the HUD canvas and the results panel."""
    top = ui("TopBar", rect((0, 1), (0, 0), (0, 160), pivot=(0.5, 1), anchor_max=(1, 1)), [], children=[
        pill("Coins", (0, 1), (16, -16), (170, 58), COIN, "Value", "0"),
        pill("Lamps", (0, 1), (16, -84), (120, 50), LAMP, "Value", "0", font=30),
        pill("Distance", (1, 1), (-98, -16), (150, 58), None, "Value", "0", align="right", right=46, children=[
            label("Unit", "m", (1, 0.5), (-10, 0), (30, 40), 28, CREAM, "right", pivot=(1, 0.5))]),
        # The run's own keys pause (Escape, the pad's Start): the arrows never ring this button.
        button("PauseButton", "II", "HUD", "Paused", (1, 1), (-16, -16), (70, 70), INDIGO, font=34,
               hide=[PAUSE_BUTTON], show=["HUD/PausePanel"], focus="off"),
    ])
    top["children"][3]["tag"] = "pauseMenu"

    revive_bg = ui("SaveButtonBG", rect((0.5, 0.5), (0, 0), (250, 250)), [image_comp([0, 0, 0, 0.55], DISC)], active=False)
    ring = ui("Ring", fill_parent(-16), [image_comp(GOLD, RING, fillMethod="radial", fillAmount=1, fillOrigin=0, raycastTarget=False)])
    revive = button("SaveButton", "Revive", "Hero", "SavedLife", (0.5, 0.5), (0, 0), (180, 180), RUBY, font=28,
                    component="Controller", sprite=DISC, children=[
                        ui("Lamp", rect((0.5, 0.5), (0, 26), (60, 60)), [image_comp(WHITE, LAMP, raycastTarget=False)]),
                        ring])
    revive["active"] = False
    # The caption sits below the lamp, inside the ring.
    revive["children"][2]["components"][0] = rect((0.5, 0.5), (0, -30), (130, 40))

    pu = {f: "HUD/PowerUps/%s/Fill" % n for f, _, n, _ in POWER_UPS}
    pu.update({bg: "HUD/PowerUps/%s/BG" % n for _, bg, n, _ in POWER_UPS})
    pause_menu = {"type": "PauseMenu",
                  "coinText": "HUD/TopBar/Coins/Value", "goCoins": RESULTS + "/Shade/Box/Coins/Value",
                  "goDist": RESULTS + "/Shade/Box/Distance/Value", "distanceText": "HUD/TopBar/Distance/Value",
                  "SavB": SAVE_BUTTON + "/Ring", "LampCount": "HUD/TopBar/Lamps/Value"}
    for f, bg, _, _ in POWER_UPS:
        pause_menu[f] = pu[f]
        pause_menu[bg] = pu[bg]
    # The resume's count, large over the street.
    countdown = ui("Countdown", rect((0.5, 0.5), (0, 120), (200, 200)), [image_comp([0, 0, 0, 0.5], DISC)],
                   active=False, children=[ui("Number", fill_parent(), [text_comp("3", 150, GOLD)])])
    hud = canvas("HUD", [top, power_up_column(), revive_bg, revive, pause_panel(), countdown, replay_badge()], sort=1)
    hud["components"] += [
        pause_menu,
        {"type": "BackKey", "buttons": ["HUD/PausePanel/Box/Resume", PAUSE_BUTTON],
         # The pad's B rolls in a run and only resumes a paused one; its Start pauses and resumes.
         "padBackButtons": ["HUD/PausePanel/Box/Resume"], "startButtons": ["HUD/PausePanel/Box/Resume", PAUSE_BUTTON],
         "onFocusLoss": PAUSE_BUTTON},
        {"type": "BestDistance", "bestText": RESULTS + "/Shade/Box/Best", "newBest": RESULTS + "/Shade/Box/NewBest"},
        {"type": "DeathCause", "causeText": RESULTS + "/Shade/Box/Title"},
        {"type": "ResumeCountdown", "counter": "HUD/Countdown", "counterText": "HUD/Countdown/Number",
         "pausePanel": "HUD/PausePanel", "pauseButton": PAUSE_BUTTON},
        {"type": "ReplayHud", "badge": "HUD/ReplayBadge", "pauseButton": "HUD/ReplayBadge/Pause",
         "pauseCaption": "HUD/ReplayBadge/Pause/Caption", "skipButton": "HUD/ReplayBadge/Skip",
         "watchButton": RESULTS + "/Shade/Box/Watch"},
    ]
    return [hud, results_panel()]
