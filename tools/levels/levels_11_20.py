"""Levels 11-20 (catalogue entries 10-19), described as in levels.py.

These courses leave the flat: floors climb to a stop up on a rise and drop to one down in a dip
(terrain.shaped), stops stand on bridges narrower than the course with pits at their sides, where
a yanked enemy falls out of the course, and ledges at two heights hold enemies above the player's
eye. Each level has its own sky and light (`look`) and a scenery style of its own (terrain.STYLES).

Difficulty goes on rising gently from level 10: four stops of three or four enemies with a gunner at
most of them at first, then two gunners, a hostage among gunners, fans beside TNT, and by level 20
five stops of four or five enemies with two gunners at the hardest.
"""

import levels
import terrain
from levels import L, R, box, chest, crate, fan, small, wall
from terrain import lifted, ledges

PYLON_X = 2.2  # beside a bridge, over the pit


def theme(prefix, scenery, colors, look, water=None):
    """levels.theme with an accent colour for the scenery (and a water colour for the pits)."""
    t = levels.theme(prefix, scenery, *colors[:6], look=look)
    t["colors"]["Accent"] = colors[6]
    if water:
        t["colors"]["Water"] = water
    return t


def look(sky_top, horizon, sun, ambient_sky, ambient_ground):
    return {"skyTop": sky_top, "skyHorizon": horizon, "sunColor": sun, "ambientSky": ambient_sky,
            "ambientGround": ambient_ground}


def pylon(side, z, height=2.2):
    return ("Pylon:%.1f" % height, side * PYLON_X, z)


def temple(z0, z1):
    """A jungle temple's court for a boss: walls between carved pillars along both sides, and
    a stepped shrine across the far end that a boss yanked back runs into."""
    inner = z1 - z0 - 1.7  # a little short of the pillars at both ends
    wall_side = "Block:0.4x3.2x%.2f" % inner
    out = [(wall_side, -2.3, (z0 + z1) / 2), (wall_side, 2.3, (z0 + z1) / 2)]
    for x in (-2.2, 2.2):
        out += [("Block:0.8x4.5x0.8", x, z0 + 0.4), ("Block:0.8x4.5x0.8", x, z1 - 0.4)]
    return out + [("Stairs:5.0x3.0x2.4:3", 0.0, z1 + 1.2)]


def courtyard(z0, z1):
    """A castle courtyard for a boss: battlements along both sides (a wall with merlons on top),
    towers at the far corners and a portcullis between them."""
    length = z1 - z0 - 1.3  # up to the towers
    mid = z0 + length / 2
    out = [("Block:0.4x2.4x%.2f" % length, x, mid) for x in (-2.3, 2.3)]
    z = z0 + 0.4
    while z < z0 + length:
        out += [("UpBlock:0.4x0.9x0.6", x, z, 0, 2.4) for x in (-2.3, 2.3)]
        z += 1.2
    out += [("Block:1.2x5.0x1.2", x, z1 - 0.6) for x in (-1.9, 1.9)]
    return out + [("Block:2.5x4.0x0.3", 0.0, z1 - 0.3)]


LEVELS = [
    # Level11: autumn forest; the course climbs to a stop up on a rise, then drops into a hollow.
    {"theme": theme("Level11", "maples", ("#c98b4a", "#bd7f40", "#f3e2c0", "#7a4a2c", "#5b3a24", "#e0702a",
                                          "#f2b230"),
                    look("#6f9fd8", "#f4d9a8", "#fff0cf", "#b9c8e0", "#8a6a44")),
     "floor": terrain.shaped([0, 1.2, -0.8, 0]),
     "key": (0, L, 4.5),
     "stops": [
         [("Enemy", -0.8, 6.0), ("Enemy", 0.8, 6.0), ("Enemy", 0.0, 7.4), wall(L, 7.2), box(R, 7.4)],
         lifted([("Enemy", -0.9, 6.2), ("Enemy", 0.6, 6.6), ("Gunner", 0.2, 9.0), wall(R, 7.0), crate(L, 7.6),
                 small("TNT", L, 5.6)], 1.2),
         lifted([("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.0), ("Gunner", -0.3, 9.4),
                 small("Barrel", R, 8.0), wall(L, 7.4), crate(R, 5.6)], -0.8),
         [("Enemy", -0.9, 6.2), ("Enemy", 0.9, 6.2), ("Gunner", -0.3, 9.0), fan(R, 7.8), small("TNT", L, 8.0),
          wall(L, 5.6)],
     ]},
    # Level12: harbour docks; two stops out on piers narrower than the course, with the sea on
    # both sides: an enemy yanked off the pier drops into the water. Mooring posts to yank into.
    {"theme": theme("Level12", "bollards", ("#9c8468", "#8f785d", "#e8e2d4", "#4f6f8f", "#3b3f46", "#c9a66b",
                                          "#ffd15c"),
                    look("#4a90c8", "#cfe6f2", "#fff6e0", "#a9c9e0", "#50606e"), water="#2f7fb0"),
     "floor": terrain.shaped([0, 0, 0, 0], bridges={1: 2.4, 3: 2.6}, water="Water"),
     "key": (0, R, 4.5),
     "stops": [
         [("Enemy", -0.8, 6.0), ("Enemy", 0.8, 6.2), ("Gunner", 0.0, 9.0), crate(L, 7.0), crate(L, 7.0, 0.96),
          small("Barrel", R, 7.6), wall(R, 5.0)],
         [("Enemy", -0.5, 6.0), ("Enemy", 0.6, 6.8), ("Enemy", -0.3, 8.2), pylon(L, 6.5), pylon(R, 7.5),
          pylon(L, 9.4)],
         [small("Hostage", R, 8.6), ("Enemy", -0.8, 6.2), ("Enemy", 0.6, 6.6), ("Gunner", -0.4, 9.0), wall(L, 7.4),
          crate(R, 6.0)],
         [("Enemy", -0.7, 6.0), ("Enemy", 0.7, 6.0), ("Gunner", 0.0, 9.0), pylon(L, 7.0), pylon(R, 7.0),
          pylon(R, 9.6)],
     ]},
    # Level13: the gold mine, a bonus run with the one-tap web: down a ramp into the pit, then ore
    # ledges at two heights; treasure chests at the stops.
    {"theme": theme("Level13", "timbers", ("#6b5138", "#5f4630", "#e0b050", "#4a3a2e", "#7a5430", "#3a2c22",
                                          "#ffd23f"),
                    look("#2b2230", "#8a6a48", "#ffd89a", "#7a6a5a", "#4a3624")),
     "floor": terrain.shaped([0, -0.8, -0.8, 0]),
     "key": (0, R, 4.5),
     "bonus": True,
     "stops": [
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), wall(L, 7.0), chest(R, 7.6)],
         lifted([("Enemy", -0.8, 6.2), ("Enemy", 0.8, 6.2), ("Enemy", 0.0, 7.4), ("Gunner", 0.3, 9.2),
                 small("TNT", L, 7.6), small("TNT", R, 8.6), chest(L, 5.4)], -0.8),
         lifted(ledges(7.0, R) + [("Enemy", 0.0, 6.2), ("Enemy", -0.7, 7.8), chest(R, 5.0), wall(L, 9.8)], -0.8),
         [("Enemy", -0.9, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 0.9, 6.0), ("Gunner", -0.3, 9.2),
          small("Barrel", L, 8.2), wall(R, 8.0), chest(L, 6.0)],
     ]},
    # Level14: a snowy mountain pass; the course climbs to an ice bridge high over a chasm, with
    # ledges at two heights on the way down.
    {"theme": theme("Level14", "pines", ("#eef4fa", "#dde8f2", "#9fb6c8", "#5d7a94", "#2f5d4a", "#3f7a5e",
                                          "#ffffff"),
                    look("#7fa8d8", "#eef3f8", "#fffaf0", "#cfdcec", "#9aa8b8"), water="#6f8aa6"),
     "floor": terrain.shaped([0, 1.2, 2.0, 0.8, 0], bridges={2: 2.4}, water="Water", water_y=-6.0),
     "key": (0, R, 4.5),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Gunner", 0.3, 9.0), wall(L, 7.2), box(R, 7.4)],
         lifted([("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.2), small("TNT", L, 7.8), wall(R, 7.6),
                 crate(L, 5.4)], 1.2),
         lifted([("Enemy", -0.5, 6.0), ("Enemy", 0.6, 6.6), ("Gunner", 0.0, 9.0), pylon(L, 6.4), pylon(R, 8.0)],
                2.0),
         lifted(ledges(7.0, L) + [("Enemy", 0.0, 6.2), ("Gunner", 0.4, 9.4), small("Barrel", R, 9.4)], 0.8),
         [small("Hostage", L, 8.6), ("Enemy", -0.4, 6.2), ("Enemy", 0.5, 6.8), ("Gunner", 0.2, 9.2), fan(R, 7.6),
          wall(L, 5.6), crate(R, 5.0)],
     ]},
    # Level15: the jungle temple and its boss; a stop up on the temple steps with a gunner on the
    # high ledge, and a court with a stepped shrine and fire at the boss's feet.
    {"theme": theme("Level15", "idols", ("#7fa05a", "#72944e", "#c8b48a", "#8a7a5a", "#6a6a50", "#2f6b3a",
                                          "#3fae4a"),
                    look("#5fa8a0", "#d8e8b0", "#fff2c8", "#a8d0b0", "#4a5a30")),
     "floor": terrain.shaped([0, 1.0, 0, 0]),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.2), ("Gunner", 0.0, 9.0), wall(R, 7.2), small("TNTFire", L, 7.6)],
         lifted(ledges(7.2, R, kinds=("Enemy", "Gunner")) + [("Enemy", 0.0, 6.2), ("Enemy", -0.6, 7.6),
                                                             crate(L, 4.8)], 1.0),
         [small("Hostage", R, 8.6), ("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.6), ("Enemy", 0.9, 6.2),
          ("Gunner", -0.5, 9.2), wall(L, 7.4), crate(R, 6.0)],
     ],
     "boss": [("Boss", 0.0, 8.0), ("TNTFire", -1.5, 5.4), ("Barrel", 1.5, 5.4)] + temple(4.0, 11.5)},
    # Level16: city rooftops at dusk; planks across the gap between two roofs, roofs at other
    # heights, the street far below.
    {"theme": theme("Level16", "towers", ("#8a7f9a", "#7d728d", "#f0c890", "#5a4a6a", "#3a3450", "#6a5a80",
                                          "#ffd070"),
                    look("#3a2f6a", "#ff9a6a", "#ffb880", "#8a7ab0", "#5a4058"), water="#2a2638"),
     "floor": terrain.shaped([0, 1.2, 0.4, 0], bridges={1: 2.4}, water="Water", water_y=-6.0),
     "key": (0, L, 4.5),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Enemy", 0.0, 7.2), ("Gunner", 0.4, 9.2), wall(L, 7.0),
          small("Barrel", R, 7.8)],
         lifted([("Enemy", -0.5, 6.2), ("Enemy", 0.5, 7.4), ("Gunner", -0.2, 9.4), pylon(L, 6.2), pylon(R, 7.6),
                 pylon(L, 9.0)], 1.2),
         lifted(ledges(7.0, L) + [("Enemy", 0.0, 6.0), ("Gunner", 0.5, 9.2), crate(R, 5.0)], 0.4),
         [small("Hostage", L, 8.8), ("Enemy", -0.9, 6.2), ("Enemy", 0.2, 6.6), ("Enemy", 1.0, 6.2),
          ("Gunner", 0.4, 9.2), wall(R, 8.6), crate(L, 7.0)],
     ]},
    # Level17: a misty swamp; down into the bog, a boardwalk over black water, fans beside TNT
    # and a hostage among gunners on the bank.
    {"theme": theme("Level17", "reeds", ("#6b5e4a", "#605340", "#a89a70", "#4a4a3a", "#3a3a2a", "#5a7040",
                                          "#c8e070"),
                    look("#8a8a9e", "#cfd2c4", "#e8e8c8", "#a8a8b4", "#4a4438"), water="#2a3a30"),
     "floor": terrain.shaped([0, -0.8, -0.8, 0.6, 0], bridges={2: 2.6}, water="Water"),
     "key": (0, R, 4.5),
     "stops": [
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), fan(L, 8.0), small("TNT", R, 7.6),
          wall(R, 5.0)],
         lifted([("Enemy", -0.8, 6.2), ("Enemy", 0.5, 6.0), ("Gunner", 0.0, 9.0), fan(R, 7.4), small("TNT", L, 7.0),
                 small("TNT", L, 8.4), crate(L, 5.2)], -0.8),
         lifted([("Enemy", -0.6, 6.0), ("Enemy", 0.6, 6.8), ("Enemy", 0.0, 8.2), ("Gunner", 0.3, 9.6),
                 pylon(L, 7.0, 2.0), pylon(R, 6.0, 2.0), pylon(R, 9.0, 2.0)], -0.8),
         lifted([small("Hostage", R, 8.8), ("Enemy", -0.9, 6.2), ("Enemy", 0.3, 6.6), ("Gunner", -0.4, 9.2),
                 ("Gunner", 0.8, 9.6), wall(L, 7.2), crate(R, 6.0)], 0.6),
         [("Enemy", -0.5, 6.0), ("Enemy", 0.9, 6.2), ("Enemy", 0.2, 7.4), ("Gunner", -0.4, 9.4), fan(L, 7.6),
          small("TNT", R, 7.2), wall(R, 9.4)],
     ]},
    # Level18: a sunny beach, a bonus run with the one-tap web: over the dunes, ledges at two
    # heights in a hollow, out along a pier; treasure chests at the stops.
    {"theme": theme("Level18", "umbrellas", ("#f4dca0", "#ecd090", "#ffffff", "#e07a50", "#ff5a6a", "#5a9a4a",
                                          "#3ac0e0"),
                    look("#3aa8f0", "#c8f0ff", "#fff8e0", "#b8e0f8", "#e8d0a0"), water="#30c0d0"),
     "floor": terrain.shaped([0, 0.8, -0.6, 0], bridges={3: 2.8}, water="Water"),
     "key": (0, L, 4.5),
     "bonus": True,
     "stops": [
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), wall(L, 7.2), chest(R, 7.6), crate(R, 5.6)],
         lifted([("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.2), ("Gunner", 0.3, 9.0),
                 small("Barrel", L, 7.8), chest(R, 6.4), wall(R, 8.6)], 0.8),
         lifted(ledges(7.0, R) + [("Enemy", -0.3, 6.2), ("Enemy", 0.6, 6.0), chest(L, 5.0), small("TNT", L, 9.0)],
                -0.6),
         [("Enemy", -0.7, 6.0), ("Enemy", 0.7, 6.0), ("Enemy", 0.0, 7.4), ("Gunner", 0.0, 9.4), pylon(L, 6.6),
          pylon(R, 8.2)],
     ]},
    # Level19: the factory; catwalks at two heights, a catwalk across a pit, fans beside TNT and
    # a hostage between two gunners.
    {"theme": theme("Level19", "chimneys", ("#8a8e94", "#7d8188", "#f0c020", "#4a5058", "#6a4a3a", "#5a6068",
                                          "#ff8a20"),
                    look("#6a7a88", "#d8c8a8", "#ffe8c0", "#a0a8b0", "#5a5048"), water="#3a3028"),
     "floor": terrain.shaped([0, 0.8, 0.8, -0.6, 0], bridges={2: 2.4}, water="Water", water_y=-6.0),
     "key": (0, R, 4.5),
     "stops": [
         [("Enemy", -1.0, 6.0), ("Enemy", -0.1, 6.6), ("Enemy", 0.6, 5.8), ("Gunner", 0.3, 9.2), fan(R, 7.6),
          small("TNT", L, 7.2), wall(L, 9.4)],
         lifted(ledges(7.0, L, kinds=("Enemy", "Gunner")) + [("Enemy", 0.0, 6.2), ("Enemy", -0.6, 7.6),
                                                             ("Gunner", -0.3, 9.6), small("Barrel", R, 9.4)], 0.8),
         lifted([("Enemy", -0.5, 6.0), ("Enemy", 0.5, 6.8), ("Enemy", -0.2, 8.0), ("Gunner", 0.2, 9.6),
                 pylon(L, 6.4), pylon(R, 7.2), pylon(L, 9.2)], 0.8),
         lifted([small("Hostage", L, 8.8), ("Enemy", -0.9, 6.2), ("Enemy", 0.9, 6.2), ("Gunner", -0.3, 9.2),
                 ("Gunner", 0.7, 9.4), wall(R, 7.4), crate(L, 6.2)], -0.6),
         [("Enemy", -0.5, 5.8), ("Enemy", 0.3, 6.6), ("Enemy", 1.0, 6.0), ("Gunner", -0.6, 9.2), ("Gunner", 0.6, 9.2),
          fan(R, 8.8), small("TNT", L, 8.4), levels.boom_wall(R, 5.0)],
     ]},
    # Level20: the castle at night and its boss; up the ramparts, a hostage among gunners on the
    # wall walk, the drawbridge over the moat, and a courtyard of battlements and towers.
    {"theme": theme("Level20", "keeps", ("#4a4e5e", "#424655", "#8a8ea0", "#3a3e4e", "#2a2e3a", "#5a3a5a",
                                          "#ffb040"),
                    look("#0e1430", "#3a3a6a", "#b8c0ff", "#5a6090", "#2a2a3a"), water="#1a2a4a"),
     "floor": terrain.shaped([0, 1.2, 1.2, 0, 0], bridges={3: 2.6}, water="Water"),
     "stops": [
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), ("Gunner", -0.3, 9.2), wall(L, 7.4),
          small("TNT", R, 7.6)],
         lifted(ledges(7.0, R, kinds=("Enemy", "Gunner")) + [("Enemy", -0.6, 6.2), ("Enemy", 0.3, 7.0),
                                                             ("Gunner", -0.4, 9.6), crate(L, 4.8)], 1.2),
         lifted([small("Hostage", R, 8.8), ("Enemy", -0.9, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 0.9, 6.0),
                 ("Gunner", -0.5, 9.2), ("Gunner", 0.6, 9.6), wall(L, 7.2), box(R, 6.0)], 1.2),
         [("Enemy", -0.6, 6.0), ("Enemy", 0.6, 6.0), ("Enemy", 0.0, 7.6), ("Gunner", -0.3, 9.6), pylon(L, 6.8),
          pylon(R, 6.8), pylon(L, 9.4), pylon(R, 9.4)],
     ],
     "boss": [("Boss", 0.0, 8.0), ("Enemy", -1.2, 6.0), ("Enemy", 1.2, 6.0), ("TNT", -1.5, 4.8),
              ("TNT", 1.5, 4.8)] + courtyard(4.0, 11.5)},
]

