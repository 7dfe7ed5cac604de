"""The ten normal levels, one small description each.

A description names the level's colours and scenery, and lists its stops. Each stop is a list
of pieces (kind, x, z[, turn]) with z in metres past the stop's trigger; the player halts near
the trigger and sees x from about -1.8 to 1.8 at z 5 to 10. Every enemy stands within a rope's
reach of something to yank it into: a wall or block, a crate or box, TNT, a barrel or another
enemy. `boss` is the last stop of a boss level.

Difficulty rises gently: level 1 has three stops of one or two enemies beside walls; gunners
come from level 3, then hazards (TNT, barrels, fans, breakable walls, a floor that drops) and
stops with a hostage that must not be roped.
"""


def theme(prefix, scenery, floor, floor_alt, edge, wall, decor, decor_alt, finish="#ffffff"):
    return {"prefix": prefix, "scenery": scenery,
            "colors": {"Floor": floor, "FloorAlt": floor_alt, "Edge": edge, "Wall": wall, "Decor": decor,
                       "DecorAlt": decor_alt, "Finish": finish}}


LEVELS = [
    # Level01: the first steps. Meadow, one or two enemies at a time, walls to yank them into.
    {"theme": theme("Level01", "trees", "#86d65c", "#79c950", "#f4f1e8", "#5a8fd6", "#8a5a3c", "#4caf50"),
     "stops": [
         [("Enemy", 0.5, 6.0), ("Wall", 1.6, 6.6)],
         [("Enemy", -0.7, 6.0), ("Enemy", 0.9, 7.0), ("Wall", -1.6, 7.0), ("Crate", 1.6, 5.6)],
         [("Enemy", -0.5, 6.5), ("Enemy", 0.7, 6.0), ("Wall", -1.6, 6.2), ("Wall", 1.6, 7.2)],
     ]},
    # Level02: desert; breakable boxes, the first TNT.
    {"theme": theme("Level02", "cones", "#f2c879", "#e8bb66", "#c96f3b", "#b5543a", "#d99a4e", "#a0522d"),
     "stops": [
         [("Enemy", 0.0, 6.0), ("Enemy", 1.0, 7.5), ("Wall", -1.6, 6.5), ("Box", 1.6, 5.6)],
         [("Enemy", -0.7, 6.5), ("Enemy", 0.8, 6.0), ("TNT", 0.0, 8.2), ("Wall", 1.7, 7.6)],
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 7.0), ("Enemy", 1.0, 6.2), ("Crate", -1.7, 7.5),
          ("Barrel", 1.7, 7.2), ("Block:3.2x1.2x0.5", 0.0, 9.4)],
     ]},
    # Level03: ice; the first gunner and a breakable wall.
    {"theme": theme("Level03", "crystals", "#cfe9f7", "#bcdff2", "#ffffff", "#4f9bd0", "#9fd8ff", "#e6f7ff"),
     "stops": [
         [("Enemy", -0.7, 6.0), ("Enemy", 0.7, 6.5), ("Box", 0.0, 8.2), ("Wall", -1.7, 6.8)],
         [("Gunner", 0.6, 8.6), ("Enemy", -0.9, 6.0), ("Wall", 1.6, 7.0), ("Crate", -1.6, 7.6),
          ("Block:1.2x0.8x0.8", 0.0, 9.8)],
         [("Enemy", -0.5, 6.0), ("Enemy", 0.6, 6.5), ("BoomWall", -1.6, 7.5), ("TNT", 1.5, 7.5)],
         [("Enemy", -1.0, 6.0), ("Enemy", 1.0, 6.0), ("Gunner", -0.5, 8.6), ("Wall", -1.7, 8.0),
          ("Wall", 1.7, 8.0)],
     ]},
    # Level04: candy; a hostage to free without roping it, a fan that shreds.
    {"theme": theme("Level04", "blocks", "#f7b6d2", "#f0a1c4", "#fff3f8", "#9b6bd6", "#ffd36e", "#7fd6c2"),
     "stops": [
         [("Platform:3.2x0.3x2.0", 0.0, 6.4), ("Enemy", -1.0, 6.0, 0, 0.3), ("Enemy", 0.0, 6.8, 0, 0.3),
          ("Enemy", 1.0, 6.0, 0, 0.3), ("Barrel", 0.0, 8.6), ("Wall", 1.9, 7.6)],
         [("Hostage", 0.0, 8.4), ("Enemy", -0.9, 6.2), ("Enemy", 0.9, 6.2), ("Wall", -1.7, 7.0),
          ("Wall", 1.7, 7.0)],
         [("Fan", 1.5, 7.0), ("Enemy", 0.0, 6.0), ("Enemy", -1.0, 7.0), ("Crate", -1.7, 6.0),
          ("Gunner", 0.3, 9.0), ("Block:1.0x1.0x1.0", -0.9, 9.2)],
         [("Enemy", -0.8, 6.0), ("Enemy", 0.8, 6.4), ("Gunner", -0.2, 8.8), ("TNT", 1.6, 8.0),
          ("Box", -1.6, 7.4)],
     ]},
    # Level05: the fortress and its boss.
    {"theme": theme("Level05", "pillars", "#a3abb5", "#959ea9", "#e04b3c", "#5b6470", "#7a838d", "#e04b3c"),
     "stops": [
         [("Enemy", -0.8, 6.0), ("Enemy", 0.8, 6.0), ("Gunner", 0.0, 8.8), ("Wall", -1.7, 7.0),
          ("Wall", 1.7, 7.0)],
         [("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.2), ("TNT", -1.6, 8.0),
          ("BoomWall", 1.6, 8.0)],
         [("Hostage", 0.9, 8.6), ("Enemy", -0.8, 6.0), ("Enemy", 0.6, 6.6), ("Wall", -1.7, 7.4),
          ("Crate", 1.7, 6.0)],
     ],
     "boss": [("Boss", 0.0, 8.0), ("Wall", -1.8, 7.0), ("Wall", 1.8, 7.0), ("Crate", -1.2, 5.6),
              ("Crate", 1.2, 5.6)]},
    # Level06: lagoon; a floor that drops under the enemies, more gunners.
    {"theme": theme("Level06", "trees", "#5fd3c4", "#50c6b7", "#fff1b8", "#2f7f9e", "#8a5a3c", "#3fbf5f"),
     "stops": [
         [("Enemy", -0.6, 6.0), ("Enemy", 0.6, 6.0), ("Enemy", 0.0, 7.4), ("Box", -1.6, 7.0),
          ("Box", 1.6, 7.0)],
         [("ActivatorFloor", 0.0, 7.5), ("Enemy", -0.6, 7.2), ("Enemy", 0.6, 7.8), ("Wall", -1.7, 6.0),
          ("Wall", 1.7, 6.0)],
         [("Gunner", -0.8, 8.6), ("Gunner", 0.8, 8.6), ("Enemy", 0.0, 6.2), ("TNT", 0.0, 8.0),
          ("Wall", -1.7, 6.6), ("Crate", 1.7, 6.4)],
         [("Hostage", -0.9, 8.4), ("Enemy", 0.2, 6.0), ("Enemy", 1.0, 6.8), ("Barrel", 1.7, 8.2),
          ("Wall", -1.7, 6.4)],
     ]},
    # Level07: red canyon; fans, barrels and breakable walls.
    {"theme": theme("Level07", "cones", "#d9876a", "#cc7a5d", "#f6e3c8", "#8e3b2e", "#b8573e", "#e8b27a"),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Fan", 0.0, 8.4), ("Wall", -1.7, 7.6),
          ("Wall", 1.7, 7.6)],
         [("Platform:3.4x0.4x1.6", 0.0, 6.3), ("Enemy", -1.0, 6.0, 0, 0.4), ("Enemy", 0.0, 6.6, 0, 0.4),
          ("Enemy", 1.0, 6.0, 0, 0.4), ("Barrel", -1.6, 8.0), ("Barrel", 1.6, 8.0), ("BoomWall", 0.0, 9.0)],
         [("ForceBack", 0.0, -3.0), ("Gunner", 0.0, 9.0), ("Enemy", -0.8, 6.4), ("Enemy", 0.8, 6.4),
          ("TNTFire", 0.0, 7.6), ("Wall", -1.7, 8.4), ("Crate", 1.7, 8.4)],
         [("Hostage", 1.0, 8.6), ("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.4), ("Gunner", -0.6, 9.0),
          ("Fan", -1.6, 7.6), ("Wall", 1.7, 6.6)],
     ]},
    # Level08: the treasure run, played with the one-tap web: crowds beside plenty of anchors.
    {"theme": theme("Level08", "pillars", "#ffd95a", "#f5cb44", "#ffffff", "#c9892b", "#ffe9a0", "#f2a93b"),
     "stops": [
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.5), ("Enemy", 1.0, 6.0), ("Wall", -1.7, 7.6),
          ("Wall", 1.7, 7.6), ("Crate", 0.0, 8.4)],
         [("Enemy", -0.8, 6.0), ("Enemy", 0.8, 6.0), ("Enemy", 0.0, 7.4), ("TNT", -1.6, 7.4),
          ("TNT", 1.6, 7.4)],
         [("Enemy", -1.0, 6.2), ("Enemy", 1.0, 6.2), ("Gunner", 0.0, 8.8), ("Box", -1.6, 7.8),
          ("Box", 1.6, 7.8), ("Block:1.6x0.6x0.6", 0.0, 7.6)],
         [("Enemy", -0.9, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 0.9, 6.0), ("Gunner", 0.0, 9.2),
          ("Barrel", -1.6, 8.2), ("Wall", 1.7, 8.2)],
     ]},
    # Level09: night; five stops of everything so far.
    {"theme": theme("Level09", "crystals", "#3d4a7a", "#34406c", "#5ee6ff", "#6c5bd6", "#5ee6ff", "#b18cff"),
     "stops": [
         [("Enemy", -0.8, 6.0), ("Enemy", 0.8, 6.0), ("Gunner", 0.0, 8.8), ("Wall", -1.7, 7.2),
          ("Box", 1.6, 7.2)],
         [("Hostage", 0.0, 8.8), ("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.2),
          ("Wall", -1.7, 7.6), ("Wall", 1.7, 7.6)],
         [("ActivatorFloor", 0.0, 7.5), ("Enemy", -0.6, 7.4), ("Enemy", 0.6, 7.4), ("Gunner", 0.0, 9.6),
          ("Wall", -1.7, 6.0), ("TNT", 1.6, 6.0)],
         [("Fan", -1.5, 7.2), ("Enemy", -0.4, 6.0), ("Enemy", 0.8, 6.4), ("Gunner", 0.4, 9.0),
          ("Barrel", 1.7, 7.8), ("BoomWall", 0.0, 8.0)],
         [("Platform:3.2x0.3x1.6", 0.0, 6.3), ("Enemy", -1.0, 6.0, 0, 0.3), ("Enemy", 0.0, 6.6, 0, 0.3),
          ("Enemy", 1.0, 6.0, 0, 0.3), ("Gunner", -0.7, 9.0), ("Gunner", 0.7, 9.0), ("TNT", 0.0, 8.0),
          ("Wall", -1.9, 7.6), ("Wall", 1.9, 7.6)],
     ]},
    # Level10: the volcano and its boss.
    {"theme": theme("Level10", "blocks", "#4a3f3f", "#3f3535", "#ff7a2e", "#2b2525", "#ff5a1f", "#ffb03a"),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Enemy", 0.0, 7.2), ("TNTFire", -1.6, 7.6),
          ("Wall", 1.7, 7.0)],
         [("Gunner", -0.8, 8.8), ("Gunner", 0.8, 8.8), ("Enemy", 0.0, 6.2), ("Barrel", 0.0, 8.0),
          ("Wall", -1.7, 6.6), ("Box", 1.6, 6.6)],
         [("Hostage", -1.0, 8.6), ("Enemy", 0.0, 6.0), ("Enemy", 1.0, 6.6), ("Fan", 1.6, 8.0),
          ("Wall", -1.7, 6.4)],
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), ("Gunner", 0.0, 9.2),
          ("BoomWall", -1.6, 8.0), ("TNT", 1.6, 8.0)],
     ],
     "boss": [("Platform:3.0x0.4x2.4", 0.0, 8.0), ("Boss", 0.0, 8.0, 0, 0.4), ("Wall", -1.9, 7.0),
              ("Wall", 1.9, 7.0), ("TNT", -1.2, 5.6), ("Crate", 1.2, 5.6)]},
]
