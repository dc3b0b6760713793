#!/usr/bin/env python3
"""Makes the house advert network's units and cards, content/ads/ads.json:
  python3 tools/make_ad_cards.py
The cards speak of the game itself (the wardrobe, the upgrades, the daily gift) with the game's
own textures; the network serves nothing else and fetches nothing.
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "ads", "ads.json")

# The application and the unit identifiers the menu's advert manager is set up with.
APP_ID = "bazaar-dash-house"
UNITS = {
    "house-banner-bottom": "banner",
    "house-interstitial": "interstitial",
    "house-rewarded": "rewarded",
}

CARDS = [
    {"title": "Daily gift", "text": "Come back every day: up to 1000 GOlD",
     "picture": "textures/ui/coin.png", "color": [0.45, 0.16, 0.05, 1.0],
     "kinds": ["banner", "interstitial", "rewarded"]},
    {"title": "The wardrobe", "text": "Red and blue clothing, caps and swords",
     "picture": "textures/costume_red.png", "color": [0.12, 0.2, 0.42, 1.0],
     "kinds": ["banner", "interstitial"]},
    {"title": "The sultan's robe", "text": "Finish every mission to wear it",
     "picture": "textures/costume_robe.png", "color": [0.3, 0.08, 0.25, 1.0],
     "kinds": ["interstitial"]},
    {"title": "Fly longer", "text": "Upgrade the flying carpet in the shop",
     "picture": "textures/carpet.png", "color": [0.1, 0.32, 0.3, 1.0],
     "kinds": ["banner", "interstitial", "rewarded"]},
]

DATA = {
    "appIds": [APP_ID],
    "loadSeconds": 0.4,      # a load ends this long after it is asked for (frame time)
    "rewardSeconds": 5.0,    # the rewarded video's countdown
    # Interstitials as players accept them: none within this pause (frame time) after the last
    # one shown, and none for the session's first deaths (nor before them).
    "interstitialPauseSeconds": 120.0,
    "deathsBeforeInterstitials": 2,
    "reward": {"type": "coins", "amount": 10},
    "units": UNITS,
    "cards": CARDS,
}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(DATA, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
