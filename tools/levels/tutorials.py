#!/usr/bin/env python3
"""Writes the three tutorial courses, content/levels/Tutorial0.json..Tutorial2.json: short and
gentle, one lone enemy beside a wall first, then a pair, then a pair with TNT. They play like
normal levels (tap to start, stops, the finish line) until the guided scripts come.

Run from anywhere: python3 tools/levels/tutorials.py
"""

import os
import random
import sys

sys.dont_write_bytecode = True  # keep the tools folder clean
sys.path.insert(0, os.path.dirname(__file__))
import blocks  # noqa: E402
from levels import L, R, small, theme, wall  # noqa: E402
from make import FINISH_AFTER_LAST, FIRST_STOP, STOP_GAP, write_json  # noqa: E402

TUTORIALS = [
    {"theme": theme("Tutorial0", "trees", "#9be07a", "#8fd66c", "#f4f1e8", "#5a8fd6", "#8a5a3c", "#4caf50"),
     "stops": [[("Enemy", 0.4, 6.5), wall(R, 6.5)]]},
    {"theme": theme("Tutorial1", "blocks", "#9ad7f0", "#8ccde8", "#ffffff", "#4f7fd0", "#ffd36e", "#7fd6c2"),
     "stops": [[("Enemy", 0.4, 6.5), wall(R, 6.5)],
               [("Enemy", -0.6, 6.2), ("Enemy", 0.7, 7.0), wall(L, 6.8)]]},
    {"theme": theme("Tutorial2", "cones", "#f5cf85", "#ecc373", "#c96f3b", "#b5543a", "#d99a4e", "#a0522d"),
     "stops": [[("Enemy", -0.5, 6.4), ("Enemy", 0.6, 6.8), small("TNT", R, 7.4), wall(L, 7.0)]]},
]


def build(index, desc):
    name = "Tutorial%d" % index
    rnd = random.Random(2000 + index)
    mats = blocks.write_materials(desc["theme"])
    stops, z = [], FIRST_STOP
    for i, pieces in enumerate(desc["stops"]):
        try:
            stops.append(blocks.stop("Stop%d" % (i + 1), z, pieces, mats, lane=True))
        except blocks.LayoutError as e:
            sys.exit("%s: %s" % (name, e))
        z += STOP_GAP
    finish_z = z - STOP_GAP + FINISH_AFTER_LAST
    length = finish_z + blocks.FINISH_RUNOUT
    objs = blocks.floor(length, mats)
    objs += blocks.scenery(length, mats, desc["theme"]["scenery"], rnd)
    objs.append(blocks.walk_cycle())
    objs += stops
    objs += blocks.finish(finish_z, mats)
    comment = "A tutorial course of %d stops; written by tools/levels/tutorials.py, edit it there." % len(
        desc["stops"])
    return name, {"comment": comment, "root": {"name": name, "children": objs}}


def main():
    for i, desc in enumerate(TUTORIALS):
        name, tpl = build(i, desc)
        write_json("levels/%s.json" % name, tpl)
    print("wrote %d tutorial courses" % len(TUTORIALS))


if __name__ == "__main__":
    main()
