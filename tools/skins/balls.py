"""The 12 web-ball models, centred at the origin, 0.10-0.14 m across the widest radius.
The ball flies away from the camera, so the face a ball shows (the eye's iris) looks along -Z.
"""

import math

from shapes import ALONG_X, ALONG_Z, box, cone, cylinder, mat, sphere

R = 0.11  # today's ball


def classic():
    """Today's ball: a white unlit sphere in the plain rope material."""
    web = "materials/Rope.json"
    return "The classic white web ball.", [sphere((0, 0, 0), R, web)], web


def bubble():
    film = mat("Bubble", "#a8dcff88", emission="#10304a", transparent=True)
    shine = mat("Shine", "#ffffff", unlit=True)
    return "A see-through pale blue soap bubble with two white highlights.", [
        sphere((0, 0, 0), 0.12, film, segments=16),
        sphere((-0.045, 0.055, -0.085), 0.022, shine, segments=8),
        sphere((-0.07, 0.02, -0.085), 0.01, shine, segments=6),
    ], film


def fireball():
    core = mat("FireCore", "#ffd23f", emission="#ff9a1f", unlit=True)
    flame = mat("GlowFire", "#ff8a1f", emission="#ff4a00")
    red = mat("FireRed", "#ff3b1f", emission="#b01800")
    parts = [sphere((0, 0, 0), 0.085, flame, segments=12), sphere((0, 0, -0.02), 0.06, core, segments=10)]
    # flames licking back along -Z (the way it came) and out to the sides
    for k in range(6):
        a = 2 * math.pi * k / 6
        x, y = 0.05 * math.cos(a), 0.05 * math.sin(a)
        m = red if k % 2 else flame
        parts.append(cone((x, y, 0.06), 0.035, 0.09, m, rot=(-90 + 30 * math.sin(a), 30 * math.cos(a), 0),
                          segments=8))
    return "A fireball: a glowing yellow-orange core with red and orange flame tongues.", parts, flame


def frost():
    ice = mat("Ice", "#c8f6ff", emission="#2a5a70")
    deep = mat("IceDeep", "#7fd8f0", emission="#14405a")
    return "An ice ball: a faceted pale cyan lump with two ice crystals poking out.", [
        sphere((0, 0, 0), 0.11, ice, segments=6),
        cone((0.06, 0.07, 0), 0.03, 0.08, deep, rot=(0, 0, -40), segments=4),
        cone((-0.07, -0.03, -0.05), 0.025, 0.07, deep, rot=(-40, 0, 60), segments=4),
    ], ice


def slime():
    goo = mat("Slime", "#62e24a", emission="#0c3a06")
    dark = mat("SlimeDark", "#2fa12a")
    shine = mat("Shine", "#ffffff", unlit=True)
    return "A green slime ball: a wobbly body of blobs, a drip and a shiny spot.", [
        sphere((0, 0, 0), 0.09, goo),
        sphere((0.06, 0.045, 0.02), 0.05, goo, segments=10),
        sphere((-0.055, 0.04, -0.03), 0.045, dark, segments=10),
        sphere((0.01, -0.06, 0.05), 0.05, dark, segments=10),
        sphere((-0.03, -0.05, -0.05), 0.04, goo, segments=10),
        sphere((0.0, -0.1, 0.0), 0.025, goo, segments=8, scale=(1, 1.6, 1)),
        sphere((-0.03, 0.05, -0.075), 0.015, shine, segments=6),
    ], goo


def hoops():
    orange, black = mat("Hoops", "#ff7a1f"), mat("Seam", "#1a1a1a")
    return "A basketball: orange with black seams around it.", [
        sphere((0, 0, 0), R, orange, segments=14),
        cylinder((0, 0, 0), R + 0.003, 0.008, black, rot=None, segments=16),
        cylinder((0, 0, 0), R + 0.003, 0.008, black, rot=ALONG_X, segments=16),
        cylinder((0, 0, 0), R + 0.003, 0.008, black, rot=ALONG_Z, segments=16),
    ], orange


def planet():
    body, band = mat("Planet", "#6a5cff", emission="#120c40"), mat("PlanetBand", "#ff8fc8")
    ring = mat("PlanetRing", "#ffd98a", emission="#302000")
    return "A ringed planet: a violet globe with a pink band and a wide golden ring, tilted.", [
        sphere((0, 0, 0), 0.085, body, segments=14),
        cylinder((0, 0, 0), 0.087, 0.025, band, rot=(0, 0, 20), segments=14),
        cylinder((0, 0, 0), 0.135, 0.006, ring, rot=(-15, 0, 20), segments=16),
    ], body


def dice():
    red, pip = mat("Dice", "#ff3a4e"), mat("Pip", "#ffffff", unlit=True)
    h = 0.077
    parts = [box((0, 0, 0), (2 * h, 2 * h, 2 * h), red)]
    faces = {  # (normal axis, sign): pip spots on the face as (u, v) in thirds
        (2, -1): [(0, 0)],
        (1, 1): [(-1, -1), (1, 1)],
        (0, 1): [(-1, -1), (0, 0), (1, 1)],
        (0, -1): [(-1, -1), (-1, 1), (1, -1), (1, 1)],
        (1, -1): [(-1, -1), (-1, 1), (0, 0), (1, -1), (1, 1)],
        (2, 1): [(-1, -1), (-1, 0), (-1, 1), (1, -1), (1, 0), (1, 1)],
    }
    for (axis, sign), spots in faces.items():
        others = [a for a in range(3) if a != axis]
        for u, v in spots:
            p = [0.0, 0.0, 0.0]
            p[axis] = sign * h
            p[others[0]] = u * h * 0.5
            p[others[1]] = v * h * 0.5
            s = [1.0, 1.0, 1.0]
            s[axis] = 0.35
            parts.append(sphere(p, 0.016, pip, segments=6, scale=s))
    return "A red dice cube with white pips, one to six.", parts, red


def star():
    gold = mat("GlowStar", "#fff27a", emission="#c0a000")
    hot = mat("GlowMagenta", "#ff3fd0", emission="#a0157f")
    parts = [sphere((0, 0, 0), 0.06, hot, segments=10)]
    for rot, pos in (((0, 0, 0), (0, 1, 0)), ((180, 0, 0), (0, -1, 0)), ((0, 0, -90), (1, 0, 0)),
                     ((0, 0, 90), (-1, 0, 0)), ((90, 0, 0), (0, 0, 1)), ((-90, 0, 0), (0, 0, -1))):
        parts.append(cone(tuple(0.085 * c for c in pos), 0.04, 0.07, gold, rot=rot, segments=8))
    return "A neon star: a hot pink glowing core with six glowing yellow points.", parts, gold


def eyeball():
    white, iris = mat("EyeWhite", "#fbfbf6"), mat("Iris", "#2f9bff", emission="#0a2a50")
    pupil, vein = mat("Pupil", "#111111", unlit=True), mat("Vein", "#ff4050")
    shine = mat("Shine", "#ffffff", unlit=True)
    return "An eyeball: white with red veins, a big blue iris and a black pupil looking back.", [
        sphere((0, 0, 0), R, white, segments=14),
        sphere((0, 0, -0.092), 0.055, iris, segments=14, scale=(1, 1, 0.4)),
        sphere((0, 0, -0.108), 0.026, pupil, segments=10, scale=(1, 1, 0.3)),
        sphere((-0.018, 0.02, -0.116), 0.008, shine, segments=6),
        box((0.075, 0.04, -0.06), (0.05, 0.006, 0.006), vein, rot=(0, 40, 25)),
        box((-0.07, -0.05, -0.06), (0.05, 0.006, 0.006), vein, rot=(0, -40, 35)),
        box((0.05, -0.07, -0.065), (0.045, 0.006, 0.006), vein, rot=(0, 30, -40)),
    ], white


def mine():
    body, spike = mat("MineBody", "#3a3f4b"), mat("Steel", "#c9ced6")
    light = mat("GlowRed", "#ff2a2a", emission="#c00000")
    parts = [sphere((0, 0, 0), 0.08, body, segments=12)]
    dirs = [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
    dirs += [(sx, sy, sz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    for d in dirs:
        n = math.sqrt(sum(c * c for c in d))
        d = tuple(c / n for c in d)
        pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1]))))  # tilt from +Y
        yaw = math.degrees(math.atan2(d[0], d[2]))
        m = light if d == (0.0, 1.0, 0.0) else spike
        parts.append(cone(tuple(0.1 * c for c in d), 0.02, 0.05, m, rot=(pitch, yaw, 0), segments=8))
    return "A spiky sea mine: a dark ball with fourteen steel spikes, the top one glowing red.", parts, body


def nugget():
    gold, deep = mat("Gold", "#ffc928", emission="#4a3000"), mat("GoldDeep", "#c77d00")
    return "A gold nugget: lumpy overlapping gold blobs.", [
        sphere((0, 0, 0), 0.09, gold, segments=7, scale=(1.2, 0.9, 1.0)),
        sphere((0.05, 0.04, 0.02), 0.055, deep, segments=6),
        sphere((-0.05, 0.03, -0.03), 0.06, gold, segments=6, rot=(20, 30, 0)),
        sphere((0.01, -0.05, 0.04), 0.055, gold, segments=6, rot=(0, 45, 10)),
        sphere((-0.02, -0.03, -0.06), 0.045, deep, segments=6),
    ], gold


BALLS = [
    ("Classic", classic), ("Bubble", bubble), ("Ember", fireball), ("Frost", frost),
    ("Slime", slime), ("Hoops", hoops), ("Planet", planet), ("Dice", dice),
    ("Star", star), ("Eyeball", eyeball), ("Mine", mine), ("Nugget", nugget),
]
