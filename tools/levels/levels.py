"""The ten normal levels, one small description each.

A description names the level's colours and scenery, and lists its stops. Each stop is a list
of pieces (kind, x, z[, turn[, lift]]) with z in metres past the stop's trigger; the player
halts near the trigger and sees x from about -2.2 to 2.2 at z 5 to 10. Enemies stand in the
middle; walls (turned 90 to run along the side), crates, boxes, TNT, barrels, fans and hostages
stand at the sides, clear of the lane the player walks on. Every enemy stands within a rope's
reach of something to yank it into: a wall or block, a crate or box, TNT, a barrel or another
enemy. `boss` is the last stop of a boss level. `key` (stop index, side, z) is where the level's key
floats when the finish controller places one (never on boss levels): at that stop, above one side.

Difficulty rises gently: level 1 has three stops of one or two enemies beside walls; gunners
come from level 3, then hazards (TNT, barrels, fans, breakable walls) and stops with a hostage
that must not be roped.
"""

L, R = -1, 1  # sides
WALL_X, CRATE_X, SMALL_X, FAN_X, PLATFORM_X = 2.1, 1.95, 1.9, 2.2, 1.95
SIDE = 90  # turn that sets a wall along the course's side


def theme(prefix, scenery, floor, floor_alt, edge, wall, decor, decor_alt, look=None):
    """A level's colours by material role and its scenery style; `look` optionally sets the sky and
    light (see blocks.level_look)."""
    t = {"prefix": prefix, "scenery": scenery,
         "colors": {"Floor": floor, "FloorAlt": floor_alt, "Edge": edge, "Wall": wall, "Decor": decor,
                    "DecorAlt": decor_alt}}
    if look:
        t["look"] = look
    return t


def wall(side, z):
    return ("Wall", side * WALL_X, z, SIDE)


def boom_wall(side, z):
    return ("BoomWall", side * (WALL_X + 0.1), z, SIDE)


def crate(side, z, lift=0.0):
    return ("Crate", side * CRATE_X, z, 0, lift)


def box(side, z):
    return ("Box", side * CRATE_X, z)


def small(kind, side, z):
    """TNT, TNTFire, Barrel or Hostage at a side."""
    return (kind, side * SMALL_X, z)


def chest(side, z):
    """A treasure chest of a bonus course, at a side."""
    return ("ChestBonus", side * SMALL_X, z)


def fan(side, z):
    return ("Fan", side * FAN_X, z)


def arena(z0, z1):
    """A boss's arena from z0 to z1: high blocks along both sides and across the far end, so that
    a boss kicked or thrown stays in play (its defeat ends the level, so the way may close)."""
    length, mid = z1 - z0, (z0 + z1) / 2
    side = "Block:0.4x4.0x%.1f" % length
    return [(side, -2.3, mid), (side, 2.3, mid), ("Block:6.0x4.0x0.6", 0.0, z1 + 0.3)]


def raised(side, z, kind="Enemy", height=0.5):
    """An enemy on a platform at the side."""
    return [("Platform:1.0x%.1fx2.0" % height, side * PLATFORM_X, z), (kind, side * PLATFORM_X, z, 0, height)]


LEVELS = [
    # Level01: the first steps. Meadow, one or two enemies at a time, walls to yank them into.
    {"theme": theme("Level01", "trees", "#86d65c", "#79c950", "#f4f1e8", "#5a8fd6", "#8a5a3c", "#4caf50"),
     "key": (0, L, 4.5),
     "stops": [
         [("Enemy", 0.6, 6.5), wall(R, 6.5)],
         [("Enemy", -0.6, 6.2), ("Enemy", 0.7, 7.2), wall(L, 6.5), crate(R, 6.0)],
         [("Enemy", -0.6, 6.8), ("Enemy", 0.6, 6.2), wall(L, 7.0), wall(R, 7.0)],
     ]},
    # Level02: desert; breakable boxes, the first TNT, a stack of crates.
    {"theme": theme("Level02", "cones", "#f2c879", "#e8bb66", "#c96f3b", "#b5543a", "#d99a4e", "#a0522d"),
     "key": (1, L, 4.5),
     "stops": [
         [("Enemy", 0.0, 6.2), ("Enemy", 0.9, 7.4), wall(L, 6.8), box(R, 6.0)],
         [("Enemy", -0.7, 6.6), ("Enemy", 0.8, 6.2), small("TNT", R, 7.6), wall(L, 7.0)],
         [("Enemy", -1.0, 6.2), ("Enemy", 0.0, 7.2), ("Enemy", 1.0, 6.4), crate(L, 7.4), crate(L, 7.4, 0.96),
          small("Barrel", R, 7.4)],
     ]},
    # Level03: ice; the first gunner and a breakable wall.
    {"theme": theme("Level03", "crystals", "#cfe9f7", "#bcdff2", "#ffffff", "#4f9bd0", "#9fd8ff", "#e6f7ff"),
     "key": (1, R, 4.5),
     "stops": [
         # A wall as well as the boxes: a box is too low to yank an enemy into, and an enemy left
         # alone here when the other trips had nothing to be roped to.
         [("Enemy", -0.7, 6.0), ("Enemy", 0.7, 6.6), box(L, 6.8), wall(R, 7.6)],
         [("Gunner", 0.6, 8.6), ("Enemy", -0.8, 6.2), wall(R, 7.5), crate(L, 7.0)],
         [("Enemy", -0.5, 6.2), ("Enemy", 0.6, 6.8), boom_wall(L, 7.0), small("TNT", R, 7.2)],
         [("Enemy", -0.9, 6.2), ("Enemy", 0.9, 6.2), ("Gunner", -0.4, 8.6), wall(L, 7.5), wall(R, 7.5)],
     ]},
    # Level04: candy; an enemy up on a ledge, a hostage to free without roping it, a fan.
    {"theme": theme("Level04", "blocks", "#f7b6d2", "#f0a1c4", "#fff3f8", "#9b6bd6", "#ffd36e", "#7fd6c2"),
     "key": (2, R, 4.5),
     "stops": [
         raised(L, 6.8) + [("Enemy", 0.0, 6.2), ("Enemy", 1.0, 6.6), small("Barrel", R, 8.2), wall(R, 5.6)],
         [small("Hostage", R, 8.4), ("Enemy", -0.8, 6.2), ("Enemy", 0.6, 6.4), wall(L, 6.8), crate(R, 6.0)],
         [fan(R, 7.2), ("Enemy", 0.0, 6.2), ("Enemy", -1.0, 7.0), crate(L, 6.0), ("Gunner", 0.5, 9.0),
          box(L, 8.6)],
         [("Enemy", -0.8, 6.2), ("Enemy", 0.8, 6.6), ("Gunner", -0.2, 8.8), small("TNT", R, 8.0), box(L, 7.4)],
     ]},
    # Level05: the fortress and its boss.
    {"theme": theme("Level05", "pillars", "#a3abb5", "#959ea9", "#e04b3c", "#5b6470", "#7a838d", "#e04b3c"),
     "stops": [
         [("Enemy", -0.8, 6.2), ("Enemy", 0.8, 6.2), ("Gunner", 0.3, 8.8), wall(L, 7.2), wall(R, 7.2)],
         [("Enemy", -1.0, 6.4), ("Enemy", 0.0, 7.0), ("Enemy", 1.0, 6.4), small("TNT", L, 8.0),
          boom_wall(R, 7.5), crate(L, 6.0)],
         [small("Hostage", R, 8.6), ("Enemy", -0.8, 6.2), ("Enemy", 0.6, 6.8), wall(L, 7.4), crate(R, 6.0)],
     ],
     "boss": [("Boss", 0.0, 8.0), ("Crate", -1.5, 5.6), ("Crate", 1.5, 5.6)] + arena(4.0, 11.5)},
    # Level06: lagoon; enemies on ledges at both sides, pairs of gunners.
    {"theme": theme("Level06", "trees", "#5fd3c4", "#50c6b7", "#fff1b8", "#2f7f9e", "#8a5a3c", "#3fbf5f"),
     "key": (0, R, 4.5),
     "stops": [
         [("Enemy", -0.6, 6.0), ("Enemy", 0.6, 6.0), ("Enemy", 0.0, 7.4), box(L, 7.0), box(R, 7.0)],
         raised(L, 7.0) + raised(R, 7.0) + [("Enemy", 0.0, 6.2), crate(L, 5.0)],
         [("Gunner", -0.8, 8.6), ("Gunner", 0.8, 8.6), ("Enemy", 0.0, 6.2), small("TNT", R, 7.6), wall(L, 6.8)],
         [small("Hostage", L, 8.6), ("Enemy", 0.2, 6.2), ("Enemy", 1.0, 7.0), small("Barrel", R, 8.4),
          wall(L, 5.6)],
     ]},
    # Level07: red canyon; fans, barrels, a push-back strip and fire.
    {"theme": theme("Level07", "cones", "#d9876a", "#cc7a5d", "#f6e3c8", "#8e3b2e", "#b8573e", "#e8b27a"),
     "key": (1, L, 4.5),
     "stops": [
         [("Enemy", -0.9, 6.2), ("Enemy", 0.9, 6.2), fan(L, 8.2), wall(R, 7.0)],
         [("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.2), small("Barrel", L, 8.0),
          small("Barrel", R, 8.0), crate(R, 6.0), crate(R, 6.0, 0.96)],
         [("ForceBack", 0.0, -3.0), ("Gunner", 0.4, 9.0), ("Enemy", -0.8, 6.4), ("Enemy", 0.8, 6.4),
          small("TNTFire", R, 7.6), wall(L, 8.0)],
         # The fan stands behind the gunner: level with the enemies, a body knocked down beside
         # its housing could wedge there and hold the player on the walk on.
         [small("Hostage", R, 8.6), ("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.6), ("Gunner", -0.6, 9.0),
          fan(L, 10.4), wall(R, 5.8)],
     ]},
    # Level08: the treasure run, played with the one-tap web: crowds beside plenty of anchors,
    # treasure chests to yank enemies into, and the bonus platform with the wheel at the end.
    {"theme": theme("Level08", "pillars", "#ffd95a", "#f5cb44", "#ffffff", "#c9892b", "#ffe9a0", "#f2a93b"),
     "key": (0, R, 4.5),
     "bonus": True,
     "stops": [
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), wall(L, 7.0), wall(R, 7.0)],
         [("Enemy", -0.8, 6.2), ("Enemy", 0.8, 6.2), ("Enemy", 0.0, 7.4), small("TNT", L, 7.4),
          small("TNT", R, 7.4), chest(R, 5.6)],
         [("Enemy", -0.7, 6.2), ("Enemy", 0.7, 6.2), ("Gunner", 0.3, 8.8), box(L, 7.8), box(R, 7.8), wall(L, 5.0)],
         [("Enemy", -0.9, 6.0), ("Enemy", 0.0, 6.8), ("Enemy", 0.9, 6.0), ("Gunner", -0.3, 9.2),
          small("Barrel", L, 8.2), wall(R, 8.0), chest(L, 6.0)],
     ]},
    # Level09: night; four stops of everything so far, each on its own trick: ledges at both
    # sides, a hostage in a crowd, a fan, and the biggest crowd of the ten to close.
    {"theme": theme("Level09", "crystals", "#3d4a7a", "#34406c", "#5ee6ff", "#6c5bd6", "#5ee6ff", "#b18cff",
                     look={"skyTop": "#0e1238", "skyHorizon": "#4b4f8f", "sunColor": "#c8d4ff",
                           "ambientSky": "#7480b8"}),
     "key": (0, R, 4.5),
     "stops": [
         raised(L, 7.0) + raised(R, 7.0) + [("Gunner", 0.0, 9.4), small("TNT", R, 5.4), crate(L, 5.2),
                                            wall(L, 10.0)],
         [small("Hostage", L, 8.8), ("Enemy", -1.0, 6.2), ("Enemy", 0.0, 6.8), ("Enemy", 1.0, 6.2), wall(R, 7.2),
          crate(L, 6.0)],
         [fan(L, 7.2), ("Enemy", -0.4, 6.0), ("Enemy", 0.8, 6.4), ("Gunner", 0.4, 9.0), small("Barrel", R, 7.8),
          crate(R, 6.0)],
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), ("Gunner", -0.7, 9.0),
          ("Gunner", 0.7, 9.0), small("TNT", L, 8.0), wall(R, 7.6), boom_wall(L, 4.0)],
     ]},
    # Level10: the volcano and its boss.
    {"theme": theme("Level10", "blocks", "#4a3f3f", "#3f3535", "#ff7a2e", "#2b2525", "#ff5a1f", "#ffb03a",
                     look={"skyTop": "#1e1414", "skyHorizon": "#6e4a46", "sunColor": "#ffd0a0",
                           "ambientGround": "#a04a2a"}),
     "stops": [
         [("Enemy", -0.9, 6.0), ("Enemy", 0.9, 6.0), ("Enemy", 0.0, 7.2), small("TNTFire", L, 7.6), wall(R, 7.0)],
         [("Gunner", -0.8, 8.8), ("Gunner", 0.8, 8.8), ("Enemy", 0.0, 6.2), small("Barrel", R, 8.0),
          wall(L, 6.8), box(R, 6.2)],
         [small("Hostage", L, 8.6), ("Enemy", 0.0, 6.0), ("Enemy", 0.8, 6.2), fan(R, 8.0), wall(L, 5.8)],
         [("Enemy", -1.0, 6.0), ("Enemy", 0.0, 6.6), ("Enemy", 1.0, 6.0), ("Gunner", 0.2, 9.2),
          boom_wall(L, 7.5), small("TNT", R, 8.0)],
     ],
     "boss": [("Boss", 0.0, 8.0), ("TNT", -1.5, 5.6), ("Crate", 1.5, 5.6)] + arena(4.0, 11.5)},
]
