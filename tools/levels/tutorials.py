#!/usr/bin/env python3
"""Writes the three guided courses, content/levels/Tutorial0.json..Tutorial2.json, with the
markers and tap targets the start-screen controller's scripts look up by name.

- Tutorial0: the player never walks. A crate (tagged "Finish") stands behind the finish line and
  a tall post (tagged "Static") stands before it; the bottom hand points at the crate, the top
  hand at the post's top. Roping the crate to the post drags it through the finish line.
- Tutorial1: one enemy beside a wall at the first stop. Tapping the enemy (its body volume is
  tagged "Tutorial") then the wall ("_Wall1", a trigger over it) ropes it to the wall and starts
  the walk; before the finish a crate ("_FinishCrate", tapped through the trigger "_FinishTarget",
  which the controller keeps on it) and a high beam ("_TopBlock") show how a loose body is
  pulled up.
- Tutorial2: a TNT ("BombTarget", tagged "TutorialRay") beside an enemy ("_EnemyTarget"): rope
  the bomb to the enemy, and the walk starts.

The tutorial's tap cast (trigger volumes included) uses the masks of the game scene's TutorialSC:
level 0 reaches props (12); level 1 reaches layers 8 and 9, so its later targets are trigger
volumes (which the shooter's cast passes through) parked on 15 until their step moves them to 8;
level 2 reaches enemies (9) and props (12), and its first step parks the enemy's body volume on
8 and the bomb on 10, so the second tap strikes the enemy's parts.

Run from anywhere: python3 tools/levels/tutorials.py
"""

import copy
import json
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the tools folder clean
sys.path.insert(0, os.path.dirname(__file__))
import blocks  # noqa: E402
from blocks import vec  # noqa: E402
from levels import R, small, theme, wall  # noqa: E402
from make import FINISH_AFTER_LAST, FIRST_STOP, write_json  # noqa: E402

LAYER_REACHABLE, LAYER_OUT = 8, 15
HAND_SWEEP_TO = 2.0  # the local X the scripts sweep a hand to (TutorialStepSettings.handSweepX)
HAND_SPRITE_SCALE = 9.0  # the hand icon is 1.28 m before scaling; the scripts scale its holder
MARKER_SPRITE_SCALE = 3.0


def sprite(name, sprite_name, color, scale):
    return {"name": name, "scale": [scale, scale, scale],
            "components": [{"type": "SpriteRenderer", "sprite": sprite_name, "color": color, "billboard": True}]}


def marker(name, pos, scale, color="#ffd23fcc", lift=0.0, ring_scale=MARKER_SPRITE_SCALE):
    """A blinking ring; the scripts scale and move the holder, the child carries the sprite
    `lift` metres above it (at the holder's set-up scale)."""
    ring = sprite("Ring", "ui/circle", color, ring_scale)
    if lift:
        ring["position"] = vec(0, lift / scale, 0)
    return {"name": name, "position": vec(*pos), "scale": [scale, scale, scale], "children": [ring]}


def hand(name, pos, scale=1.0, sweep=None):
    """A pointing hand, its fingertip about 0.4 of its height above `pos`. The scripts sweep,
    bob and scale the holder; its rig ("<name>Rig") carries it along when the target it points
    at is moved. The scripts sweep the holder to local X = HAND_SWEEP_TO and back: with `sweep`
    (metres) the rig is placed so that this sweep spans only that much, centred on pos's X."""
    holder = {"name": name, "position": vec(*pos), "scale": [scale, scale, scale],
              "children": [sprite("Hand", "icons/hand", "#ffffffff", HAND_SPRITE_SCALE)]}
    rig = {"name": name + "Rig", "children": [holder]}
    if sweep is not None:
        rig["position"] = vec(pos[0] - HAND_SWEEP_TO + sweep / 2, 0, 0)
        holder["position"] = vec(HAND_SWEEP_TO - sweep, pos[1], pos[2])
    return rig


def target(name, pos, size, tag="Untagged", layer=LAYER_OUT):
    """A tap target of the tutorial's cast: a trigger volume the shooter's cast ignores."""
    return {"name": name, "tag": tag, "layer": layer, "position": vec(*pos),
            "components": [{"type": "BoxCollider", "size": vec(*size), "isTrigger": True}]}


def course(name, stops, finish_z, mats, desc, rnd):
    length = finish_z + blocks.FINISH_RUNOUT
    objs = blocks.floor(length, mats)
    objs += blocks.scenery(length, mats, desc["theme"]["scenery"], rnd)
    objs.append(blocks.walk_cycle())
    for i, pieces in enumerate(stops):
        try:
            objs.append(blocks.stop("Stop%d" % (i + 1), FIRST_STOP, pieces, mats, lane=True))
        except blocks.LayoutError as e:
            sys.exit("%s: %s" % (name, e))
    objs += blocks.finish(finish_z, mats)
    return objs


def find(objs, name):
    for o in objs:
        if o.get("name") == name:
            return o
        hit = find(o.get("children", []), name)
        if hit:
            return hit
    return None


def goal_line(z):
    """The finish line without its colour blocks (whose hints would compete with the hands) and
    without the pre-finish trigger (it would stand behind the player, who never walks here)."""
    with open(os.path.join(blocks.CONTENT, blocks.TEMPLATES["FinishLine"])) as f:
        root = copy.deepcopy(json.load(f)["root"])
    root["children"] = [c for c in root["children"] if c.get("name") != "ColorBlocks"]

    def reroot(node):  # references inside the line now start from the level's root
        if isinstance(node, dict):
            if set(node) == {"ref"}:
                node["ref"] = root["name"] + "/" + node["ref"]
            for v in node.values():
                reroot(v)
        elif isinstance(node, list):
            for v in node:
                reroot(v)
    reroot(root)
    root["position"] = vec(0, 0, z)
    return root


def tutorial0(mats):
    finish_z = 7.8
    crate_at, post_at, post_height = (1.0, 6.5), (-1.8, 9.5), 2.9
    objs = [goal_line(finish_z)]
    crate = blocks.crate("_Crate", crate_at)
    crate["tag"] = "Finish"  # it ends the level when it is dragged through the finish line
    post = blocks.block("_Post", post_at, (0.5, post_height, 0.5), mats)
    objs += [crate, post,
             hand("Hand_Botton", (crate_at[0], 0.45, crate_at[1] - 0.8), 0.07656918, sweep=0.4),
             hand("Hand_Top", (post_at[0] + 0.1, post_height - 0.45, post_at[1] - 0.8))]
    return objs, finish_z


def tutorial1(mats):
    enemy_z, wall_z = FIRST_STOP + 3.0, FIRST_STOP + 3.4
    finish_z = FIRST_STOP + FINISH_AFTER_LAST
    stops = [[("Enemy", 0.3, enemy_z - FIRST_STOP), wall(R, wall_z - FIRST_STOP)]]
    # The beam hangs low enough that it and its ring stay below the top bar however close the
    # player walks before the finish; the ring is about as wide as the beam.
    crate_at, beam_at = (-1.3, 24.5), (0.8, 3.0, 25.0)
    extra = [
        target("_Wall1", (2.1, 1.0, wall_z), (0.6, 2.0, 3.0)),
        marker("_AimEnemy", (0.3, 2.3, enemy_z - 0.5), 0.2244982),
        marker("_AimWall", (1.7, 1.2, wall_z - 0.3), 0.4249266, "#5ad1ffcc"),
        blocks.crate("_FinishCrate", crate_at),
        target("_FinishTarget", (crate_at[0], 0.5, crate_at[1]), (1.2, 1.2, 1.2), "Finish", LAYER_REACHABLE),
        hand("_FinishHand", (crate_at[0], 0.4, crate_at[1] - 0.8), 0.09088222, sweep=0.4),
        blocks.solid("_TopBeam", beam_at, (1.6, 0.4, 0.6), mats["Wall"]),
        target("_TopBlock", beam_at, (1.8, 0.8, 0.8), "Static"),
        marker("_FinishAimTop", (beam_at[0], beam_at[1], beam_at[2] - 0.6), 0.5861722, "#5ad1ffcc",
               ring_scale=1.6),
    ]
    return stops, extra, finish_z


def tutorial2(mats):
    finish_z = FIRST_STOP + FINISH_AFTER_LAST
    stops = [[("Enemy", 0.5, 3.2), small("TNT", -1, 2.6)]]
    extra = [
        # The bomb's origin is at its foot and the holder rides 0.3 m below it: the ring sits
        # 0.9 m above the holder, so even at its largest it stays clear of the floor.
        marker("_AimBomb", (-1.9, -0.3, FIRST_STOP + 1.6), 0.2244982, lift=0.9),
        marker("_AimBotton", (0.5, 0.5, FIRST_STOP + 2.2), 0.3170813, "#ff5a5acc"),
    ]
    return stops, extra, finish_z


THEMES = [
    theme("Tutorial0", "trees", "#9be07a", "#8fd66c", "#f4f1e8", "#5a8fd6", "#8a5a3c", "#4caf50"),
    theme("Tutorial1", "blocks", "#9ad7f0", "#8ccde8", "#ffffff", "#4f7fd0", "#ffd36e", "#7fd6c2"),
    theme("Tutorial2", "cones", "#f5cf85", "#ecc373", "#c96f3b", "#b5543a", "#d99a4e", "#a0522d"),
]


def build(index):
    name = "Tutorial%d" % index
    desc = {"theme": THEMES[index]}
    rnd = random.Random(2000 + index)
    mats = blocks.write_materials(desc["theme"])
    if index == 0:
        extra, finish_z = tutorial0(mats)
        length = finish_z + blocks.FINISH_RUNOUT
        objs = blocks.floor(length, mats) + blocks.scenery(length, mats, desc["theme"]["scenery"], rnd)
        objs += extra
    else:
        stops, extra, finish_z = (tutorial1 if index == 1 else tutorial2)(mats)
        objs = course(name, stops, finish_z, mats, desc, rnd) + extra
        if index == 1:
            find(objs, "Enemy1")["tag"] = "Tutorial"  # its body volume is the first tap target
        else:
            find(objs, "Enemy1")["name"] = "_EnemyTarget"
            bomb = find(objs, "TNT1")
            bomb["name"], bomb["tag"] = "BombTarget", "TutorialRay"
    comment = "A guided course; written by tools/levels/tutorials.py, edit it there."
    return name, {"comment": comment, "root": {"name": name, "children": objs}}


def main():
    for i in range(len(THEMES)):
        name, tpl = build(i)
        write_json("levels/%s.json" % name, tpl)
    print("wrote %d tutorial courses" % len(THEMES))


if __name__ == "__main__":
    main()
