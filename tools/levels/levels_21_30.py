"""Levels 21-30 (catalogue entries 20-29), described as in levels.py.

The last two blocks of the game. New in them: floors that move (a slab sliding under a stop's
enemies, platforms that ferry an enemy to and fro at a side), floors that break (planks over a
pit that the web's ball bursts, ice that cracks under an enemy slammed into it: whatever stands
on them drops), open gaps beside the way, and mixes of hazards (fans beside TNT, hostages among
gunners, low breakable walls with enemies behind them). Pits, floor pieces and the new scenery
come from hazards.py. Level 21 starts a step above the middle of the game; level 30 is its
hardest boss.
"""

from hazards import boards, pit, pit_floor, planks, screen, slide, slider_platform
from levels import L, R, boom_wall, box, chest, crate, fan, small, theme, wall


def ferry(side, z, dz=2.0, period=4.0, kind="Enemy", height=0.5):
    """An enemy on a platform at the side that slides along the course by dz and back."""
    return [(slider_platform(1.0, height, 1.8, 0, dz, period), side * 1.95, z),
            (kind, side * 1.95, z, 0, height)]


LEVELS = [
    # Level21: neon city at night; the first floor that moves: a slab sliding side to side under
    # the second stop's enemies.
    {"theme": theme("Level21", "neon_towers", "#2a2540", "#231f38", "#ff3df2", "#3b3366", "#4b3f8f", "#3df2ff",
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
    # Level23: a pirate ship's deck, the bonus run: cargo pallets ferry enemies to and fro at the
    # sides, chests among barrels and TNT.
    {"theme": theme("Level23", "masts", "#b0763f", "#a06a36", "#f2e6c8", "#6b3f1f", "#5a3a20", "#f4f0e0",
                    look={"skyTop": "#2a7fd0", "skyHorizon": "#bfe6ff", "sunColor": "#fff2d0",
                          "ambientSky": "#9fd0ff", "ambientGround": "#6a4a30"}),
     "key": (1, L, 4.5),
     "bonus": True,
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 0.9, 6.0), small("Barrel", L, 8.0), wall(R, 7.4),
          chest(L, 5.6)],
         ferry(L, 7.2) + ferry(R, 7.2, period=5.0) + [("Enemy", 0.0, 6.2), chest(R, 4.8), wall(L, 10.6)],
         [("Enemy", -0.8, 6.2), ("Enemy", 0.8, 6.2), ("Gunner", 0.3, 9.0), small("TNT", L, 7.6),
          small("TNT", R, 7.6), chest(L, 5.4), wall(R, 9.6)],
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), ("Gunner", -0.4, 9.2), box(R, 8.0),
          crate(L, 8.2), chest(R, 5.6)],
     ]},
    # Level24: a graveyard at dusk; low breakable screens hide enemies behind them, gunners among
    # the headstones, a hostage to spare.
    {"theme": theme("Level24", "graves", "#5f6b5a", "#56614f", "#c9c2a8", "#3f4640", "#8a8f86", "#b8b09a",
                    look={"skyTop": "#1e1a3a", "skyHorizon": "#c86a4a", "sunColor": "#ffb080",
                          "ambientSky": "#6a5a8a", "ambientGround": "#2a2a24"}),
     "key": (0, L, 4.5),
     "stops": [
         [screen(L, 6.0), screen(R, 6.0), ("Enemy", -1.9, 7.0), ("Enemy", 1.9, 7.0), ("Enemy", 0.0, 6.4),
          wall(L, 9.4), wall(R, 9.4)],
         [small("Hostage", L, 8.6), ("Gunner", 0.6, 9.0), ("Enemy", -0.6, 6.2), ("Enemy", 0.8, 6.4),
          wall(R, 7.0), crate(L, 6.0)],
         [screen(R, 6.2), ("Enemy", 1.9, 7.2), ("Enemy", -0.7, 6.2), ("Enemy", 0.2, 7.0), small("TNT", L, 7.4),
          ("Gunner", -0.3, 9.4), wall(R, 9.6)],
         [fan(L, 7.0), ("Enemy", -0.5, 6.0), ("Enemy", 0.7, 6.4), ("Enemy", 0.1, 7.4), ("Gunner", 0.6, 9.4),
          boom_wall(R, 8.0), small("TNTFire", L, 9.2)],
     ]},
    # Level25: the space station and its boss, in an arena with a cut corner, a wall that slides
    # along one side and a fan in the other far corner to throw the boss into.
    {"theme": theme("Level25", "antennas", "#c8d0dc", "#b8c2d0", "#2ad4ff", "#4a5468", "#7a8494", "#ff4a6a",
                    look={"skyTop": "#02030a", "skyHorizon": "#1a2a5a", "sunColor": "#e0f0ff",
                          "ambientSky": "#5a6a9a", "ambientGround": "#20283a"}),
     "floor": pit_floor({1: [pit(-2.5, 2.5, 5.2, 8.8, slide(0.8, 0, 2.6))]}),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Gunner", 0.0, 9.0), wall(L, 7.4), small("Barrel", R, 7.8)],
         [("Enemy", -0.8, 6.4), ("Enemy", 0.6, 7.2), ("Gunner", 0.0, 10.0), wall(L, 10.0), wall(R, 10.0)],
         [small("Hostage", R, 8.8), fan(L, 7.4), ("Enemy", -0.2, 6.0), ("Enemy", 0.9, 6.4), small("TNT", R, 6.8),
          ("Gunner", 0.4, 9.4), wall(R, 4.4)],
     ],
     "boss": [("Boss", 0.0, 7.8), ("TNT", -1.4, 5.4), ("Crate", 1.3, 5.4), ("Fan", -1.2, 10.1),
              ("Block:0.4x3.0x4.6", -2.3, 6.3), (slider_platform(0.4, 2.0, 2.4, 0, 2.0, 3.0), 2.3, 6.3),
              ("Block:1.6x3.0x0.4", 1.7, 9.6, -45), ("Block:5.0x3.0x0.6", 0.0, 11.7)]},
    # Level26: a coral reef; enemies ride sliding rocks at the sides, fans beside TNT.
    {"theme": theme("Level26", "coral", "#f6c888", "#ecb976", "#ff7a8a", "#2a8a9a", "#ff5a7a", "#ffb03a",
                    look={"skyTop": "#0a3a8a", "skyHorizon": "#4aa8e0", "sunColor": "#fff0e0",
                          "ambientSky": "#a0b0c8", "ambientGround": "#b08060"}),
     "key": (1, R, 4.5),
     "stops": [
         ferry(R, 7.0, period=3.6) + [("Enemy", -0.8, 6.0), ("Enemy", 0.4, 6.6), wall(L, 7.6), crate(R, 4.2)],
         [fan(L, 7.2), small("TNT", R, 7.0), ("Enemy", -0.4, 6.0), ("Enemy", 0.8, 6.2), ("Enemy", 0.1, 7.4),
          ("Gunner", -0.3, 9.4), wall(R, 9.4)],
         ferry(L, 7.4, dz=2.4) + ferry(R, 7.4, dz=-2.4) + [("Gunner", 0.0, 9.6), ("Enemy", 0.0, 6.2),
                                                            wall(L, 3.6), wall(R, 3.6)],
         [small("Hostage", L, 8.8), fan(R, 7.4), small("TNT", L, 6.6), ("Enemy", -0.6, 6.2), ("Enemy", 0.5, 6.8),
          ("Gunner", 0.2, 9.4), crate(L, 5.0)],
     ]},
    # Level27: sky islands; the course crosses open gaps at its sides (yank an enemy over and it
    # falls), a slab slides over one of them and planks close another.
    {"theme": theme("Level27", "clouds", "#b9addf", "#ab9ed6", "#ffffff", "#7a6aa8", "#ffffff", "#e8f4ff",
                    look={"skyTop": "#1a62e8", "skyHorizon": "#9fd2ff", "sunColor": "#fffae0",
                          "ambientSky": "#b0d8ff", "ambientGround": "#8a80b0"}),
     "key": (0, R, 4.5),
     "floor": pit_floor({0: [pit(-2.5, -1.1, 5.0, 9.0), pit(1.1, 2.5, 5.0, 9.0)],
                         1: [pit(-2.5, 2.5, 5.0, 8.8, slide(0.8, 0, 2.8))],
                         2: [pit(-2.5, -0.9, 5.2, 8.6, planks(2)), pit(1.1, 2.5, 7.0, 10.0)]}, glow="DecorAlt"),
     "stops": [
         [("Enemy", -0.6, 6.4), ("Enemy", 0.6, 6.4), ("Gunner", 0.0, 9.6), wall(L, 10.2), wall(R, 10.2)],
         [("Enemy", -0.7, 6.2), ("Enemy", 0.7, 6.6), ("Enemy", 0.0, 7.6), ("Gunner", 0.5, 10.0),
          crate(L, 10.0), wall(R, 10.4)],
         [("Enemy", -1.6, 6.4), ("Enemy", -0.3, 6.8), ("Enemy", 0.6, 6.2), ("Gunner", -0.2, 9.4),
          small("TNT", R, 5.8), wall(L, 9.8)],
         [small("Hostage", R, 8.8), fan(L, 7.0), ("Enemy", -0.5, 6.0), ("Enemy", 0.7, 6.2), ("Gunner", 0.4, 9.4),
          ("Gunner", -0.8, 9.8), small("TNT", R, 6.4), crate(L, 5.2)],
     ]},
    # Level28: the palace, the second bonus run: white marble, gold and ruby; chests behind
    # breakable screens, a slab sliding under a crowd, ferrying platforms.
    {"theme": theme("Level28", "domes", "#f6eef6", "#ebdfec", "#ffc62a", "#a0204a", "#f4eee0", "#ffc020",
                    look={"skyTop": "#5a2a8a", "skyHorizon": "#ff9ab0", "sunColor": "#ffe8c0",
                          "ambientSky": "#d8b0e0", "ambientGround": "#a06070"}),
     "key": (0, R, 4.5),
     "bonus": True,
     "floor": pit_floor({2: [pit(-2.5, 2.5, 5.0, 8.6, slide(0.8, 0, 3.2))]}, glow="DecorAlt"),
     "stops": [
         [screen(L, 6.0), ("Enemy", -1.9, 7.0), ("Enemy", 0.0, 6.4), ("Enemy", 1.0, 6.2), chest(R, 6.8),
          wall(L, 9.4), wall(R, 9.4)],
         ferry(L, 7.0) + ferry(R, 7.0, dz=-2.0) + [("Enemy", 0.0, 6.4), ("Gunner", 0.0, 9.6), chest(L, 4.6),
                                                    wall(R, 10.6)],
         [("Enemy", -0.9, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 0.9, 6.0), wall(L, 9.6), wall(R, 9.6),
          chest(R, 4.4)],
         [screen(R, 6.0), ("Enemy", 1.9, 7.0), ("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Gunner", -0.4, 9.4),
          small("TNT", L, 7.8), chest(L, 5.6), wall(R, 9.6)],
     ]},
    # Level29: arctic night; five stops: ice sheets over dark water that crack under an enemy
    # slammed into them, enemies behind breakable screens, hostages among gunners, fans beside TNT.
    {"theme": theme("Level29", "firs", "#b4c6e0", "#a7bad6", "#7ad0ff", "#5a7aa0", "#1e4a5a", "#ffffff",
                    look={"skyTop": "#040a24", "skyHorizon": "#2a6a8a", "sunColor": "#b0d8ff",
                          "ambientSky": "#4a6a9a", "ambientGround": "#3a4a5a"}),
     "key": (2, L, 4.5),
     "floor": pit_floor({1: [pit(-2.5, -0.9, 5.0, 8.6, boards(2)), pit(0.9, 2.5, 5.0, 8.6, boards(2))],
                         4: [pit(-2.5, 2.5, 5.2, 8.8, slide(0.8, 0, 2.4))]}, glow="Decor"),
     "stops": [
         [screen(L, 6.0), screen(R, 6.0), ("Enemy", -1.9, 7.0), ("Enemy", 1.9, 7.0), ("Enemy", -0.2, 6.4),
          ("Gunner", 0.3, 9.4), wall(L, 9.6), wall(R, 9.6)],
         [("Enemy", -1.6, 6.2), ("Enemy", 1.6, 6.4), ("Enemy", 0.0, 7.0), ("Gunner", 0.5, 10.0),
          wall(L, 10.0), wall(R, 10.0)],
         [small("Hostage", R, 8.8), ("Gunner", -0.6, 9.2), ("Gunner", 0.6, 9.6), ("Enemy", -0.4, 6.2),
          ("Enemy", 0.8, 6.4), wall(L, 7.6), crate(R, 6.0)],
         [fan(L, 7.2), small("TNT", R, 7.0), ("Enemy", -0.6, 6.0), ("Enemy", 0.6, 6.2), ("Gunner", 0.3, 9.6),
          box(R, 9.0)],
         [("Enemy", -0.8, 6.2), ("Enemy", 0.8, 6.6), ("Enemy", 0.0, 7.6), ("Gunner", -0.5, 10.0),
          wall(L, 10.0), wall(R, 10.0)],
     ]},
    # Level30: the lava core, the last boss: its arena stands over lava, with planks at both sides
    # to drop it through, rock steps along the walls, fire charges and two gunners up behind it.
    {"theme": theme("Level30", "vents", "#363c4a", "#2e3340", "#ffc02a", "#4a1424", "#242630", "#ff6a1a",
                    look={"skyTop": "#2a0030", "skyHorizon": "#ff5a0a", "sunColor": "#ffc890",
                          "ambientSky": "#a05060", "ambientGround": "#50180a"}),
     "floor": pit_floor({1: [pit(-2.5, -0.9, 5.2, 8.4, planks(2)), pit(0.9, 2.5, 5.2, 8.4, planks(2))],
                         4: [pit(-2.1, -0.9, 5.0, 9.0, planks(2)), pit(0.9, 2.1, 5.0, 9.0, planks(2))]}),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Enemy", 0.0, 7.2), ("Gunner", 0.3, 9.4),
          small("TNTFire", L, 7.8), wall(R, 7.4)],
         [("Enemy", -1.6, 6.4), ("Enemy", 1.6, 6.4), ("Enemy", 0.0, 6.8), ("Gunner", -0.4, 9.8),
          wall(L, 9.8), wall(R, 9.8)],
         [small("Hostage", L, 8.8), ("Gunner", 0.7, 9.4), ("Gunner", -0.2, 9.8), ("Enemy", -0.6, 6.2),
          ("Enemy", 0.6, 6.4), fan(R, 7.0), small("TNT", L, 6.6), crate(L, 5.0)],
         [screen(L, 6.0), screen(R, 6.0), ("Enemy", -1.9, 7.0), ("Enemy", 1.9, 7.0), ("Enemy", 0.0, 6.4),
          ("Gunner", 0.4, 9.6), boom_wall(L, 10.4), small("TNTFire", R, 9.4)],
     ],
     "boss": [("Boss", 0.0, 7.6), ("TNTFire", -1.5, 4.6), ("Crate", 1.5, 4.6),
              ("Block:0.4x2.0x3.0", -2.3, 5.5), ("Block:0.4x3.6x3.0", -2.3, 8.5),
              ("Block:0.4x3.6x3.0", 2.3, 5.5), ("Block:0.4x2.0x3.0", 2.3, 8.5),
              ("Block:6.0x4.0x0.6", 0.0, 11.8),
              ("Ledge:1.2x1.2x1.2", -1.6, 10.6), ("Gunner", -1.6, 10.6, 0, 1.2),
              ("Ledge:1.2x1.2x1.2", 1.6, 10.6), ("Gunner", 1.6, 10.6, 0, 1.2)]},
]
