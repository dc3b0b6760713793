#!/usr/bin/env python3
"""The menu's daily gift panel and its advert manager, added to the menu scene by
make_menu_content.py (extend_menu):

  Menu/DailyGift          the DailyGiftController (asks no time service: an offline player
                          still takes his gifts)
  Menu/DailyGift/Panel    `pl`: the panel that pops up at the menu's start when a gift waits,
                          with the five day cells, the no-internet panel, the waiting line and
                          a close button
  Menu/mMenu/Gift         the main panel's button that opens the panel at any time
  AdsManager              the advert manager, kept across scene changes, on the house adverts'
                          units (tools/make_ad_cards.py)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_ad_cards  # noqa: E402
from ui_content import (COIN, CREAM, GOLD, GOLD_DARK, INDIGO, ROUND, RUBY, SHADE, TEAL, WHITE, button,  # noqa: E402
                        fill_parent, image_comp, label, panel_box, rect, text_comp, ui)

MENU = "Menu"
GIFT = MENU + "/DailyGift"
PANEL = GIFT + "/Panel"
BOX = PANEL + "/Box"
CELL_W, CELL_H, CELL_GAP = 90, 196, 8
TILE = [0.36, 0.2, 0.1, 1]
COLLECTED = [0.1, 0.42, 0.2, 0.9]
LOCKED = [0.05, 0.03, 0.02, 0.62]


def cell(i):
    path = "%s/Cells/Cell%d" % (BOX, i)
    x = (i - 2) * (CELL_W + CELL_GAP)
    item = {"type": "DailyGiftItem", "day": path + "/Day", "giftInfo": path + "/Info",
            "GiftedPanel": path + "/Gifted", "GiftedText": path + "/GiftedText",
            "GetGiftButton": path + "/Take", "LockedPanel": path + "/Locked"}
    coin_size = 40 + 6 * i
    return ui("Cell%d" % i, rect((0.5, 0.5), (x, 0), (CELL_W, CELL_H)), [image_comp(TILE, ROUND), item], children=[
        label("Day", "", (0.5, 1), (0, -18), (CELL_W, 30), 20, CREAM),
        ui("Coin", rect((0.5, 0.5), (0, 26), (coin_size, coin_size)), [image_comp(WHITE, COIN, raycastTarget=False)]),
        label("Info", "", (0.5, 0.5), (0, -22), (CELL_W, 26), 15, GOLD),
        ui("Gifted", fill_parent(), [image_comp(COLLECTED, ROUND, raycastTarget=False)], active=False),
        label("GiftedText", "Taken", (0.5, 0), (0, 28), (CELL_W, 34), 22, WHITE),
        ui("Locked", fill_parent(), [image_comp(LOCKED, ROUND, raycastTarget=False)], active=False),
        button("Take", "Take", path, "OnClickGetGift", (0.5, 0), (0, 10), (CELL_W - 12, 40), RUBY, font=20,
               component="DailyGiftItem"),
    ])


def gift_panel():
    no_internet = ui("NoInternet", rect((0.5, 0.5), (0, -6), (500, 190)), [image_comp([0.12, 0.06, 0.04, 0.96], ROUND)],
                     children=[
                         label("Title", "No connection", (0.5, 1), (0, -40), (460, 44), 30, GOLD),
                         label("Text", "The gift waits until the time can be checked", (0.5, 0.5), (0, -20),
                               (460, 36), 19, CREAM),
                     ], active=False)
    # Shown while the time service is asked (with UseOnlineTime): the cells show the streak, and
    # nothing can be taken until the day is known.
    waiting = ui("Waiting", rect((0.5, 0.5), (0, -6), (420, 70)), [image_comp([0.12, 0.06, 0.04, 0.92], ROUND)],
                 children=[label("Text", "Checking today's date...", (0.5, 0.5), (0, 0), (400, 40), 22, CREAM)],
                 active=False)
    box = panel_box("Box", (520, 460), [
        label("Title", "Daily gift", (0.5, 1), (0, -44), (440, 56), 44, GOLD),
        label("Hint", "One gift a day; a missed day starts again at day 1", (0.5, 1), (0, -90), (480, 30), 17, CREAM),
        ui("Cells", rect((0.5, 0.5), (0, -6), (5 * CELL_W + 4 * CELL_GAP, CELL_H)), [],
           children=[cell(i) for i in range(5)]),
        no_internet,
        waiting,
        button("Close", "Close", None, "", (0.5, 0), (0, 44), (220, 66), INDIGO, font=28, hide=[PANEL]),
    ])
    shade = ui("Shade", fill_parent(), [image_comp(SHADE)])
    return ui("Panel", fill_parent(), [], children=[shade, box])


def gift_controller():
    controller = {"type": "DailyGiftController", "LockeInActiveGifts": True, "UseOnlineTime": False,
                  "ChangeDayName": True, "ChangeGiftInfo": True, "MaxDayCount": 5,
                  "NoInternetMessage": BOX + "/NoInternet", "WaitingMessage": BOX + "/Waiting", "pl": PANEL}
    return ui("DailyGift", fill_parent(), [controller], children=[gift_panel()])


def gift_button():
    b = button("Gift", "Gift", None, "", (0, 1), (96, -48), (150, 60), GOLD_DARK, font=28, show=[PANEL])
    b["components"][0]["pivot"] = [0.5, 0.5]
    return b


def ads_manager():
    units = {kind: unit for unit, kind in make_ad_cards.UNITS.items()}
    return {"name": "AdsManager", "components": [{
        "type": "AdsManager", "appId": make_ad_cards.APP_ID,
        "androidBannerId": units["banner"], "androidInterstitialId": units["interstitial"],
        "androidRewardedId": units["rewarded"],
        "IOSBannerId": units["banner"], "IOSInterstitialId": units["interstitial"], "IOSRewardedId": units["rewarded"]}]}


def extend_menu(scene):
    make_ad_cards.main()
    scene.menu_canvas["children"].append(gift_controller())
    scene.back_buttons.insert(0, "Menu/DailyGift/Panel/Box/Close")
    scene.panel("mMenu")["children"].append(gift_button())
    scene.add_root(ads_manager())
