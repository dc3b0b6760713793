"""The power-ups, one row each: what the run's tools (the blocks, the effects, the hero's
settings), the HUD's (hud_content.py) and the shop's (shop_content.py) make of them. The game
reads the same names from its own table, src/core/PowerUps.h: a tag, a setting or an operation
named here must be the one its row gives there.

A row:
  tag        the pick-up's tag in the street
  sound      (the hero's setting, the sound file)
  effect     (the hero's setting, the effect's template name, the burst's object name, its
             material, its seconds)
  hud        (the PauseMenu's indicator setting, its background's, the indicator's name, colour)
  shop       (the upgrade row's name, its caption, the bar's setting, the caption's, the operation)
  places     where it stands in each list, by list: "block" (a block's power-ups, the order the
             block's PowerUpsGenerate draws from and the lanes they stand in), "sound" and
             "effect" (the order of the hero's settings), "hud" (the indicators' column, top
             down), "shop" (the upgrade rows, top down)

The hookah is a pick-up of the blocks' power-ups only: no timer, no indicator, no upgrade.
The art of each pick-up is run_pickups.POWERUP_ART[tag].
"""

POWER_UPS = [
    {"tag": "mag",
     "sound": ("magnetSound", "sounds/magnet.wav"),
     "effect": ("prefMagnitDie", "magnetDie", "MagnetBurst", "magnet", 0.6),
     "hud": ("magnit", "magnitBG", "Magnet", [0.85, 0.2, 0.2, 1]),
     "shop": ("Magnet", "Magnet", "magnetP", "tMagnit", "MagnetUp"),
     "places": {"block": 0, "sound": 1, "effect": 2, "hud": 0, "shop": 0}},
    {"tag": "x2",
     "sound": ("x2Sound", "sounds/x2.wav"),
     "effect": ("prefx2Die", "powerDie", "PowerBurst", "x2", 0.6),
     "hud": ("rawX2", "rawX2BG", "X2", [0.95, 0.3, 0.6, 1]),
     "shop": ("Double", "Double coins", "dP", "tDouble", "DoubleUp"),
     "places": {"block": 1, "sound": 3, "effect": 1, "hud": 3, "shop": 3}},
    {"tag": "bote",
     "sound": ("boteSound", "sounds/bote.wav"),
     "effect": ("prefBoteDie", "boteDie", "BootsBurst", "boots", 0.6),
     "hud": ("botu", "botuBG", "Boots", [0.25, 0.65, 0.35, 1]),
     "shop": ("Boots", "Boots", "botP", "tBot", "BotUp"),
     "places": {"block": 2, "sound": 0, "effect": 0, "hud": 1, "shop": 2}},
    {"tag": "jetPuck",
     "sound": ("jetSound", "sounds/jet.wav"),
     "effect": ("prefJpuckDie", "jetDie", "CarpetBurst", "hero_carpet", 0.8),
     "hud": ("kover", "koverBG", "Carpet", [0.6, 0.25, 0.75, 1]),
     "shop": ("Carpet", "Flying carpet", "koverP", "tKover", "KoverUp"),
     "places": {"block": 3, "sound": 2, "effect": 3, "hud": 2, "shop": 1}},
    {"tag": "kalyan",
     "places": {"block": 4}},
]


def in_order(place):
    """The rows that stand in the list `place`, in its order."""
    rows = [p for p in POWER_UPS if place in p["places"]]
    return sorted(rows, key=lambda p: p["places"][place])


def block_tags():
    return [p["tag"] for p in in_order("block")]
