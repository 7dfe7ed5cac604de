#!/usr/bin/env python3
"""Writes the generated test level: content/levels/TestLevel.json (six chunks, each a stop with
more enemies, obstacles and props than a level needs, which the chunk's CHank trims to the
test-level settings at creation), its four boss templates content/templates/testlevel/Boss0..3.json,
its materials (content/materials/Test*.json, recoloured by the settings panel) and the settings
record content/data/SO_TestLevel.json. The game scene holds the level inactive as "WhiteLevel".

Run from anywhere: python3 tools/testlevel/make.py
"""

import json
import os
import random
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
sys.path.insert(0, os.path.join(HERE, ".."))
import blocks  # noqa: E402
from uikit import write  # noqa: E402

CONTENT = blocks.CONTENT
SETTINGS = "data/SO_TestLevel.json"
FIRST_STOP, STOP_GAP = 10.0, 22.0
L, R = -1, 1
SIDE = 90

THEME = {"prefix": "Test", "scenery": "blocks",
         "colors": {"Floor": "#cfd6e2", "FloorAlt": "#bcc4d3", "Edge": "#6b7a93", "Wall": "#8fa3bf",
                    "Obstacle": "#e0a458", "Decor": "#9aa8bd", "DecorAlt": "#7b8aa3", "Enemy": "#e23b3b"}}

# Eight places for enemies in the middle of a stop (x, z past the trigger), 1.4 m or more apart;
# the gunners stand just behind them, where the player halted at the trigger still reaches them.
ENEMY_SLOTS = [(-1.0, 4.6), (1.0, 4.6), (0.0, 5.8), (-1.0, 7.0), (1.0, 7.0), (0.0, 8.2), (-1.0, 9.2), (1.0, 9.2)]
ENEMY_PARTS = ["Pelvis/Chest", "Pelvis/Chest/UpperArmL", "Pelvis/Chest/UpperArmR"]  # the suit


def wall(side, z):
    return ("Wall", side * 2.1, z, SIDE)


def crate(side, z, lift=0.0, x=1.95):
    return ("Crate", side * x, z, 0, lift)


def block(side, z, size="0.8x1.2x0.8", x=2.0):
    return ("Block:" + size, side * x, z)


def sides(f):
    return f(L) + f(R)


# Each chunk: its obstacles (ten, so every tenth counts), its other props, its TNT, its gunners
# and which of its lists it scatters (_Tip: 0 the enemies, 1 the obstacles, 2 nothing).
CHUNKS = [
    {"tip": 2, "obstacles": sides(lambda s: [wall(s, 5.0), crate(s, 7.25), crate(s, 7.25, 0.96), wall(s, 9.5),
                                              block(s, 12.4)]),
     "staff": [("Barrel", -1.9, 2.6), ("Barrel", 1.9, 2.6)], "tnt": (-1.9, 12.4 + 1.6), "guns": [(-0.6, 10.4), (0.6, 10.4)]},
    {"tip": 1, "obstacles": sides(lambda s: [crate(s, z, x=2.0) for z in (3.5, 5.5, 7.5, 9.5, 11.5)]),
     "staff": [("Box", -1.95, 13.5), ("Box", 1.95, 13.5)], "tnt": (-1.9, 2.6), "guns": [(-1.0, 10.4), (1.0, 10.4)]},
    {"tip": 0, "obstacles": sides(lambda s: [block(s, 4.0, "1x2.5x1"), block(s, 6.5, "0.8x1.6x0.8"),
                                              wall(s, 9.4), block(s, 12.0, "1x1x1"), crate(s, 12.0, 1.0)]),
     "staff": [("Barrel", -1.9, 2.2), ("Box", 1.95, 2.2)], "tnt": (1.9, 14.0), "guns": [(0.0, 10.4)]},
    {"tip": 2, "obstacles": sides(lambda s: [("BoomWall", s * 2.2, 6.0, SIDE), crate(s, 9.0), crate(s, 9.0, 0.96),
                                              block(s, 11.0, "0.8x2x0.8"), crate(s, 12.6)]),
     "staff": [("Fan", 2.2, 2.0)], "tnt": (-1.9, 2.4), "guns": [(-0.7, 10.4), (0.7, 10.4)]},
    {"tip": 0, "obstacles": sides(lambda s: [crate(s, 3.6), wall(s, 6.8), crate(s, 9.6), crate(s, 9.6, 0.96),
                                              block(s, 11.8, "1x1.4x1")]),
     "staff": [("Barrel", -1.9, 13.6), ("Barrel", 1.9, 13.6), ("Box", -1.95, 2.6)], "tnt": (1.9, 2.6),
     "guns": [(-0.9, 10.4), (0.9, 10.4)]},
    {"tip": 1, "obstacles": sides(lambda s: [crate(s, z, x=2.0) for z in (4.0, 6.5, 9.0)] +
                                  [block(s, 11.5, "0.6x0.8x0.6", x=2.05), crate(s, 13.0, x=2.0)]),
     "staff": [("TNTFire", -1.9, 2.4), ("Box", 1.95, 2.4)], "tnt": (1.9, 14.4), "guns": [(-0.8, 10.4), (0.8, 10.4)]},
]


def test_crate(name, pos, mats, lift=0.0):
    """A loose crate in the test level's obstacle colour."""
    size = [0.96, 0.96, 0.96]
    return {"name": name, "tag": "Dinamic", "layer": blocks.LAYER_PROP,
            "position": blocks.vec(pos[0], 0.48 + lift, pos[1]),
            "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider", "size": size},
                           blocks.renderer(blocks.box_mesh(size), mats["Obstacle"])]}


def piece(kind, name, p, mats):
    """One obstacle or prop of a chunk as level JSON (objects)."""
    x, z = p[1], p[2]
    rot = p[3] if len(p) > 3 else 0
    lift = p[4] if len(p) > 4 else 0.0
    base = kind.split(":")[0]
    if base == "Crate":
        return [test_crate(name, (x, z), mats, lift)]
    if base == "Block":
        size = [float(v) for v in kind.split(":")[1].split("x")]
        return [blocks.solid(name, (x, size[1] / 2, z), size, mats["Obstacle"], rot=rot)]
    return blocks.prop(base, name, (x, z), mats, rot)


def enemy(name, pos, mats, kind="Enemy"):
    o = blocks.enemy(kind, name, pos)
    if kind == "Enemy":
        o["overrides"] = [{"type": "MeshRenderer", "path": p, "material": mats["Enemy"]} for p in ENEMY_PARTS]
    return o


def chunk(index, desc, z, mats):
    name = "Chunk%d" % (index + 1)
    layout = [("Enemy", x, dz) for x, dz in ENEMY_SLOTS] + list(desc["obstacles"]) + list(desc["staff"])
    layout += [("TNT",) + tuple(desc["tnt"])] + [("Gunner", x, dz) for x, dz in desc["guns"]]
    try:
        blocks.check_layout(name, layout)
    except blocks.LayoutError as e:
        sys.exit("TestLevel: %s" % e)
    children = [blocks.stop_trigger()]
    enemies = []
    for i, (x, dz) in enumerate(ENEMY_SLOTS):
        enemies.append("Enemy%d" % (i + 1))
        children.append(enemy(enemies[-1], (x, dz), mats))
    obstacles = []
    for i, p in enumerate(desc["obstacles"]):
        objs = piece(p[0], "Obstacle%d" % (i + 1), p, mats)
        obstacles += [o["name"] for o in objs]
        children += objs
    staff = []
    for i, p in enumerate(desc["staff"]):
        objs = piece(p[0], "Staff%d" % (i + 1), p, mats)
        staff += [o["name"] for o in objs]
        children += objs
    children += piece("TNT", "TNT", ("TNT",) + tuple(desc["tnt"]), mats)
    gunners = [enemy("Gunner%d" % (i + 1), g, mats, "Gunner") for i, g in enumerate(desc["guns"])]
    children.append({"name": "Guns", "children": gunners})
    def ref(n):  # paths start at the level's root
        return {"ref": name + "/" + n}
    hank = {"type": "CHank", "_GOEnemy": [ref(n) for n in enemies], "_Obstacl": [ref(n) for n in obstacles],
            "_Staff": [ref(n) for n in staff], "_TNT": ref("TNT"), "_Guns": ref("Guns"),
            "_So_test": SETTINGS, "_Tip": desc["tip"]}
    return {"name": name, "position": blocks.vec(0, 0, z), "components": [hank], "children": children}


def arena(z0, z1, mats):
    """High blocks along both sides and across the far end of the boss's stop."""
    length = z1 - z0
    out = []
    for s, side in ((L, "L"), (R, "R")):
        out.append(blocks.solid("Arena" + side, (s * 2.3, 1.5, z0 + length / 2), (0.4, 3.0, length), mats["Wall"]))
    out.append(blocks.solid("ArenaEnd", (0, 1.5, z1), (5.0, 3.0, 0.4), mats["Wall"]))
    return out


def boss_stop(z, mats):
    children = [blocks.stop_trigger(), test_crate("Crate1", (-1.5, 5.6), mats), test_crate("Crate2", (1.5, 5.6), mats)]
    children += arena(4.0, 11.5, mats)
    return {"name": "BossStop", "position": blocks.vec(0, 0, z), "children": children}


BOSS_AT = 8.0  # the boss's place past its stop's trigger
BOSS_Z = 0.0  # and along the course, once the level is laid out


def level():
    mats = blocks.write_materials(THEME)
    rnd = random.Random(77)
    stops, z = [], FIRST_STOP
    for i, desc in enumerate(CHUNKS):
        stops.append(chunk(i, desc, z, mats))
        z += STOP_GAP
    stops.append(boss_stop(z, mats))
    global BOSS_Z
    BOSS_Z = z + BOSS_AT
    length = z + 16.0
    objs = blocks.floor(length, mats) + blocks.scenery(length, mats, THEME["scenery"], rnd)
    objs.append(blocks.walk_cycle())
    objs += stops
    return {"comment": "The generated test level: %d chunks that trim themselves to the test-level settings, "
                       "then the boss's stop; written by tools/testlevel/make.py." % len(CHUNKS),
            "root": {"name": "TestLevel", "children": objs}}


# The four boss templates: the boss alone, with two guards, with a gunner, and among explosives.
BOSSES = [
    [],
    [("Enemy", -1.2, -1.0), ("Enemy", 1.2, -1.0)],
    [("Gunner", 0.0, 2.0)],
    [("TNT", -1.6, 0.0), ("Barrel", 1.6, 0.0)],
]


def boss_template(index, extras, mats):
    children = [blocks.instance("Boss", "Boss", (0, 0, 0))]
    for i, (kind, x, z) in enumerate(extras):
        name = "%s%d" % (kind, i + 1)
        if kind in ("Enemy", "Gunner"):
            children.append(enemy(name, (x, z), mats, kind))
        else:
            children += blocks.prop(kind, name, (x, z), mats)
    return {"comment": "Test boss %d; written by tools/testlevel/make.py." % index,
            "root": {"name": "Boss%d" % index, "children": children}}


def place_in_game_scene():
    """The game scene's "WhiteLevel" holds the test level once it is chosen (inactive until then), with
    "PosBoss", where the chosen boss stands; the spawner makes the course there."""
    path = os.path.join(CONTENT, "scenes/Game.json")
    with open(path) as f:
        scene = json.load(f)
    objs = scene["objects"]
    spawner = next(o for o in objs if o["name"] == "Spawner")
    spawner["components"][0].update({
        "_WhiteLevel": {"ref": "WhiteLevel"},
        "_TestCourse": "levels/TestLevel.json",
        "_Boss": ["templates/testlevel/Boss%d.json" % i for i in range(len(BOSSES))],
        "_PosBoss": {"ref": "WhiteLevel/PosBoss"},
        "_So_Test": SETTINGS})
    objs[:] = [o for o in objs if o["name"] != "WhiteLevel"]
    at = objs.index(spawner) + 1
    objs.insert(at, {"name": "WhiteLevel", "active": False,
                     "comment": "Holds the generated test level, built instead of the player's own level while "
                                "the test-level settings ask for it (written by tools/testlevel/make.py).",
                     "children": [{"name": "PosBoss", "position": [0, 0, BOSS_Z],
                                   "comment": "The boss template the settings choose stands here."}]})
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    write("levels/TestLevel.json", level())
    place_in_game_scene()
    mats = {r: "materials/Test%s.json" % r for r in THEME["colors"]}
    for i, extras in enumerate(BOSSES):
        write("templates/testlevel/Boss%d.json" % i, boss_template(i, extras, mats))
    c = THEME["colors"]
    write(SETTINGS, {"type": "SO_TestLevel", "_EnemyColor": c["Enemy"], "_WallColor": c["Wall"],
                     "_ObstacleColor": c["Obstacle"], "_EnemyCount": 2, "_ObstaclCount": 10, "_BossNumb": 0,
                     "_Bomb": True, "_Guns": False, "TestActive": False})
    print("wrote the test level (%d chunks) and %d bosses" % (len(CHUNKS), len(BOSSES)))


if __name__ == "__main__":
    main()
