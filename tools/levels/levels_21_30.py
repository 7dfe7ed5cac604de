"""Levels 21-30 (catalogue entries 20-29), described as in levels.py.

The last two blocks of the game. New in them: floors that move (a slab sliding under a stop's
enemies, platforms that ferry an enemy to and fro at a side), floors that break (planks over a
pit: the web's ball drops whatever stands on them), and mixes of hazards (fans beside TNT,
hostages among gunners, breakable walls with enemies behind them). Pits and floor pieces come from
hazards.py. Level 21 starts a step above the middle of the game; level 30 is its hardest boss.
"""

import hazards  # noqa: F401  (registers the scenery styles and the sliding platform)
from hazards import pit, pit_floor, planks, slide, slider_platform
from levels import L, R, boom_wall, box, chest, crate, fan, raised, small, theme, wall


def ferry(side, z, dz=2.0, period=4.0, kind="Enemy", height=0.5):
    """An enemy on a platform at the side that slides along the course by dz and back."""
    return [(slider_platform(1.0, height, 1.4, 0, dz, period), side * 1.95, z),
            (kind, side * 1.95, z, 0, height)]


LEVELS = [
    # Level21: neon city at night; the first floor that moves: a slab sliding side to side under
    # the second stop's enemies.
    {"theme": theme("Level21", "towers", "#2a2540", "#231f38", "#ff3df2", "#3b3366", "#4b3f8f", "#3df2ff",
                    look={"skyTop": "#0b0620", "skyHorizon": "#5a1f6e", "sunColor": "#ffd0ff",
                          "ambientSky": "#6a4fa0", "ambientGround": "#2a1838"}),
     "key": (0, R, 4.5),
     "floor": pit_floor({1: [pit(-2.5, 2.5, 5.0, 8.6, slide(0.8, 0, 3.0))]}),
     "stops": [
         [("Enemy", -0.8, 6.0), ("Enemy", 0.8, 6.2), ("Gunner", 0.2, 9.0), wall(L, 7.2), box(R, 7.6)],
         [("Enemy", -0.7, 6.4), ("Enemy", 0.7, 7.0), wall(L, 9.6), wall(R, 9.6)],
         [small("Hostage", R, 8.8), ("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Gunner", -0.5, 9.2),
          wall(L, 7.6), crate(R, 6.0), small("TNT", L, 5.2)],
         [fan(L, 7.4), ("Enemy", -0.3, 6.0), ("Enemy", 0.9, 6.4), small("TNT", R, 8.0), wall(R, 5.6),
          ("Gunner", 0.4, 9.2)],
     ]},
    # Level22: toxic lab; planks over pits of green sludge: tap them and the enemies drop.
    {"theme": theme("Level22", "tanks", "#b8c4b0", "#a9b6a0", "#7dff3a", "#4d5a52", "#6b7a70", "#9dff3a",
                    look={"skyTop": "#22302a", "skyHorizon": "#8fbf6a", "sunColor": "#e8ffd0",
                          "ambientSky": "#8aa890", "ambientGround": "#3a4a30"}),
     "key": (2, L, 4.5),
     "floor": pit_floor({1: [pit(-2.5, -0.9, 5.2, 8.4, planks(3)), pit(0.9, 2.5, 5.2, 8.4, planks(3))]}),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Gunner", 0.0, 9.0), small("Barrel", L, 8.0), wall(R, 7.4)],
         [("Enemy", -1.5, 6.2), ("Enemy", 1.5, 6.6), ("Enemy", 0.0, 7.4),
          wall(L, 9.6), wall(R, 9.6)],
         [fan(R, 7.6), small("TNT", L, 7.2), ("Enemy", -0.6, 6.0), ("Enemy", 0.5, 6.4), ("Gunner", -0.2, 9.2),
          crate(L, 5.4)],
         [("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.2), boom_wall(L, 8.2),
          small("TNTFire", R, 7.8), wall(R, 5.4)],
     ]},
]
