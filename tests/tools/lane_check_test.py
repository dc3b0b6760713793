#!/usr/bin/env python3
"""The run tool's passable-lane check: it refuses a variant that leaves no way through, and each
variant of a block is checked against its own obstacles only (a variant's cart or crates must not
count against the next variant, which is switched on instead of it, never beside it)."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import run_obstacles  # noqa: E402
from run_layout import LANES  # noqa: E402


def main():
    # The check itself: walls in every lane leave no way; a wall in one lane leaves two.
    try:
        run_obstacles.check_variant("AllWalls", [(x, 0.0, 1.8, "wall") for x in LANES])
        raise SystemExit("FAILED: three walls passed the lane check")
    except AssertionError:
        pass
    run_obstacles.check_variant("OneWall", [(LANES[0], 0.0, 1.8, "wall")])

    # Every block's variants, built as the tool builds them: what each check was given.
    seen = []
    real = run_obstacles.check_variant
    run_obstacles.check_variant = lambda name, obstacles: (seen.append((name, list(obstacles))), real(name, obstacles))
    try:
        for b in range(4):
            del seen[:]
            run_obstacles.variant_layouts(b, random.Random(b))
            names = [name for name, _ in seen]
            if len(seen) != 3:
                raise SystemExit("FAILED: block %d checked %d variants: %s" % (b + 1, len(seen), names))
            for i, (name, obstacles) in enumerate(seen):
                if not obstacles:
                    raise SystemExit("FAILED: %s was checked with no obstacles" % name)
                for other, theirs in seen[:i]:
                    shared = [o for o in obstacles if o in theirs]
                    if shared:
                        raise SystemExit("FAILED: %s was checked with %s's obstacles %s" % (name, other, shared))
    finally:
        run_obstacles.check_variant = real
    print("lane check: each variant on its own obstacles")


if __name__ == "__main__":
    main()
