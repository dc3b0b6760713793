#!/usr/bin/env python3
"""Builds the run scene "game" and its templates from primitive shapes:

  content/materials/*.json      the street's materials
  content/clips/*.json          the hero's, the guard's and the props' clips
  content/templates/...         track blocks, pick-ups and effects
  content/scenes/game.json      the run scene
  content/meshes/*.json         the hero's and the guard's rounded parts

Run it again after changing the street: python3 tools/make_run_content.py
The layout is drawn from a fixed seed, so the output only changes when the tools do.

What each part is made by:
  run_materials.py   the materials           run_clips.py      the clips
  run_models.py      the hero and the guard  run_pickups.py    pick-ups, power-up art, effects
  run_obstacles.py   obstacle variants and the lane check
  run_blocks.py      the street's blocks     run_scene.py      the run scene
  power_up_icons.py  the power-ups' icons for the HUD and the shop, drawn from their art
  run_layout.py      the street's measures   contentlib/       what every content tool shares
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import outfit_content  # noqa: E402
import scenery_content  # noqa: E402
from contentlib.meshes import write_meshes  # noqa: E402
import tutorial_content  # noqa: E402
from contentlib.writing import CONTENT, write_json  # noqa: E402
from run_blocks import make_block  # noqa: E402
from run_clips import CLIPS, HERO_CLIPS  # noqa: E402
from run_materials import MATERIALS  # noqa: E402
from run_models import hero_model  # noqa: E402
from power_up_icons import write_icons  # noqa: E402
from run_pickups import EFFECTS, PICKUPS, POWERUP_ART  # noqa: E402
from run_scene import game_scene  # noqa: E402

# Objects in each pick-up template, to count a block's objects with its copies of them.
TEMPLATE_SIZES = {}


def count(o):
    if "template" in o:
        return TEMPLATE_SIZES.get(o["template"], 1)
    return 1 + sum(count(c) for c in o.get("children", []))


def write(rel, data):
    write_json(rel, data, number_rows=True)


def main():
    outfit_content.mirror_tracks({n: CLIPS[n] for n in HERO_CLIPS}, hero_model())
    write_icons(POWERUP_ART, MATERIALS)
    scenery_content.bend_pickups(MATERIALS, PICKUPS, POWERUP_ART)
    tutorial_content.write_textures()
    for name, data in MATERIALS.items():
        write("materials/%s.json" % name, data)
    for name, data in CLIPS.items():
        write("clips/%s.json" % name, data)
    for kind, data in PICKUPS.items():
        write("templates/pickups/%s.json" % kind, data)
        TEMPLATE_SIZES["templates/pickups/%s.json" % kind] = count(data)
    for kind, data in EFFECTS.items():
        write("templates/effects/%s.json" % kind, data)
    blocks = []
    for b in range(6):
        block = make_block(b)
        write("templates/blocks/%s.json" % block["name"], block)
        blocks.append(block["name"])
        print("%s: %d objects" % (block["name"], count(block)))
    write("scenes/game.json", game_scene(blocks))
    write_meshes()
    print("run content written to", CONTENT)


if __name__ == "__main__":
    main()
