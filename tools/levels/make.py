#!/usr/bin/env python3
"""Writes the normal levels: content/levels/Level01.json.. from the descriptions in levels.py
(levels 1-10), levels_11_20.py and levels_21_30.py, their materials (content/materials/LevelNN*.json) and the level catalogue
content/data/Level_Arry.json (the tutorial list is kept as it is).

Run from anywhere: python3 tools/levels/make.py
"""

import json
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the tools folder clean
sys.path.insert(0, os.path.dirname(__file__))
import blocks  # noqa: E402
import levels  # noqa: E402
import levels_11_20  # noqa: E402
import levels_21_30  # noqa: E402

LEVELS = levels.LEVELS + levels_11_20.LEVELS + levels_21_30.LEVELS

FIRST_STOP = 10.0  # the first stop's trigger, metres from the start
STOP_GAP = 22.0  # from one stop's trigger to the next
FINISH_AFTER_LAST = 16.0  # from the last stop's trigger to the finish line

CATALOGUE = "data/Level_Arry.json"


def build(index, desc):
    name = "Level%02d" % (index + 1)
    rnd = random.Random(1000 + index)
    mats = blocks.write_materials(desc["theme"])
    groups = list(desc["stops"])
    if desc.get("boss"):
        groups.append(desc["boss"])
    stops, stop_zs, z = [], [], FIRST_STOP
    for i, pieces in enumerate(groups):
        boss = desc.get("boss") and i == len(groups) - 1
        label = "BossStop" if boss else "Stop%d" % (i + 1)
        try:
            # The boss's defeat ends the level: its stop may close the way behind it.
            stops.append(blocks.stop(label, z, pieces, mats, lane=not boss))
        except blocks.LayoutError as e:
            sys.exit("%s: %s" % (name, e))
        key = desc.get("key")
        if key and key[0] == i:
            stops[-1]["children"].append(blocks.key_spot(key[1], key[2]))
        stop_zs.append(z)
        z += STOP_GAP
    finish_z = z - STOP_GAP + FINISH_AFTER_LAST
    length = finish_z + blocks.FINISH_RUNOUT
    # A description may shape its own floor (bridges, ramps, pits): a function of the course's
    # length, its materials and its stops' trigger positions that returns the floor's objects.
    shape = desc.get("floor")
    objs = shape(length, mats, stop_zs) if shape else blocks.floor(length, mats)
    objs += blocks.scenery(length, mats, desc["theme"]["scenery"], rnd)
    objs.append(blocks.walk_cycle())
    if desc["theme"].get("look"):
        objs.append(blocks.level_look(desc["theme"]["look"]))
    objs += stops
    objs += blocks.finish(finish_z, mats, bonus=desc.get("bonus", False))
    kind = "boss level" if desc.get("boss") else "course"
    comment = "A %s of %d stops; written by tools/levels/make.py, edit the description there." % (
        kind, len(groups))
    return name, {"comment": comment, "root": {"name": name, "children": objs}}


def write_json(rel, data):
    with open(os.path.join(blocks.CONTENT, rel), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    paths = []
    for i, desc in enumerate(LEVELS):
        name, tpl = build(i, desc)
        rel = "levels/%s.json" % name
        write_json(rel, tpl)
        paths.append(rel)
    with open(os.path.join(blocks.CONTENT, CATALOGUE)) as f:
        catalogue = json.load(f)
    catalogue["_Levels"] = paths
    write_json(CATALOGUE, catalogue)
    print("wrote %d levels" % len(paths))
    if blocks.missing:
        print("stand-ins for missing templates: " + ", ".join(sorted(blocks.missing)))
        print("(fans, push-backs, activator floors and hostages are left out until theirs exist)")


if __name__ == "__main__":
    main()
