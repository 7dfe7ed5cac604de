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
from levels import L, R, SIDE, box, chest, crate, fan, small, wall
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


def enemies(kind, *spots):
    return [(kind, x, z) for x, z in spots]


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
         lifted([("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.0), small("Barrel", R, 8.0),
                 wall(L, 7.4), crate(R, 5.6)], -0.8),
         [("Enemy", -0.9, 6.2), ("Enemy", 0.9, 6.2), ("Gunner", -0.3, 9.0), fan(R, 7.8), small("TNT", L, 8.0),
          wall(L, 5.6)],
     ]},
]
