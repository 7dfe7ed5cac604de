"""The 18 gun models, in the figure's hand: barrel along +Z, up +Y, the grip down around
(0, -0.12, -0.07), the muzzle (where web balls leave) at (0, 0.02, 0.27).

Guns 0-5 are common (few parts, plain colours), 6-11 premium (two or three colours and a glow),
12-17 legendary (gold, crystal, glowing parts, bigger silhouettes).
"""

import math

from shapes import ALONG_X, ALONG_Z, BACK_Z, box, capsule, cone, cylinder, mat, sphere

MZ = 0.27  # the muzzle's z
MY = 0.02  # the muzzle's y


def barrel(z0, z1, radius, material, y=MY, x=0.0, segments=12):
    """A cylinder along Z from z0 to z1."""
    return cylinder((x, y, (z0 + z1) / 2), radius, z1 - z0, material, segments=segments)


def grip(material, size=(0.08, 0.15, 0.09), pos=(0, -0.12, -0.07), tilt=12):
    """A pistol grip whose bottom leans back by `tilt` degrees."""
    return box(pos, size, material, rot=(tilt, 0, 0))


def trigger(material, z=-0.005, y=-0.09):
    """A trigger whose top reaches up to y + 0.025 (set it into the frame above)."""
    return box((0, y, z), (0.02, 0.05, 0.02), material, rot=(20, 0, 0))


# ---- Common -----------------------------------------------------------------------------------

def starter():
    steel, blue = mat("Steel", "#c9ced6"), mat("Blue", "#3b82ff")
    dark = mat("Charcoal", "#353a46")
    return "The starter pistol: a grey block body, a blue barrel and a grip.", [
        box((0, 0, -0.02), (0.14, 0.16, 0.26), steel),
        barrel(0.09, 0.25, 0.05, blue),
        box((0, -0.12, -0.07), (0.1, 0.16, 0.1), steel, rot=(-15, 0, 0)),
        box((0, 0.095, -0.12), (0.04, 0.03, 0.03), dark),
        trigger(dark, 0.02),
    ]


def blaster():
    orange, dark = mat("Orange", "#ff8a1f"), mat("Charcoal", "#353a46")
    return "A chunky orange blaster: fat body, short wide barrel, a swept top fin and side fins.", [
        box((0, 0.01, -0.03), (0.17, 0.19, 0.24), orange),
        barrel(0.09, 0.22, 0.062, dark),
        barrel(0.215, 0.265, 0.075, orange),
        box((0, 0.145, -0.06), (0.025, 0.1, 0.16), dark, rot=(-25, 0, 0)),
        box((0.11, 0.04, -0.06), (0.07, 0.025, 0.14), dark, rot=(0, 0, 35)),
        box((-0.11, 0.04, -0.06), (0.07, 0.025, 0.14), dark, rot=(0, 0, -35)),
        grip(orange, (0.1, 0.15, 0.1)),
        trigger(dark),
    ]


def sniper():
    olive, black = mat("Olive", "#6f8f3a"), mat("Gunmetal", "#2b2f38")
    lens = mat("Lens", "#7fd4ff", emission="#103848")
    return "A long olive rifle with a black scope on top and a stock at the back.", [
        barrel(-0.04, MZ, 0.02, black),
        barrel(0.24, MZ, 0.028, black),
        box((0, 0.0, -0.08), (0.07, 0.1, 0.2), olive),
        box((0, -0.03, -0.2), (0.06, 0.13, 0.08), olive, rot=(-8, 0, 0)),
        barrel(-0.1, 0.06, 0.026, black, y=0.1),
        barrel(0.045, 0.075, 0.036, black, y=0.1),
        barrel(-0.12, -0.09, 0.032, black, y=0.1),
        cylinder((0, 0.1, 0.076), 0.03, 0.004, lens),
        box((0, 0.065, -0.06), (0.02, 0.04, 0.02), black),
        box((0, 0.065, 0.02), (0.02, 0.04, 0.02), black),
        grip(olive, (0.06, 0.13, 0.06), (0, -0.1, -0.05)),
    ]


def revolver():
    steel, wood, dark = mat("Steel", "#c9ced6"), mat("Wood", "#a0602e"), mat("Charcoal", "#353a46")
    parts = [
        box((0, 0.015, -0.06), (0.06, 0.1, 0.12), steel),
        cylinder((0, 0.015, 0.025), 0.055, 0.07, steel, segments=12),
        barrel(0.06, MZ, 0.02, steel, y=0.035),
        box((0, 0.01, 0.14), (0.02, 0.03, 0.16), steel),
        box((0, 0.065, 0.255), (0.01, 0.02, 0.015), dark),
        box((0, 0.07, -0.12), (0.02, 0.04, 0.03), dark, rot=(-30, 0, 0)),
        box((0, -0.1, -0.11), (0.05, 0.15, 0.06), wood, rot=(25, 0, 0)),
        sphere((0, -0.17, -0.145), 0.034, wood, segments=10),
        trigger(dark, -0.04, -0.055),
    ]
    for k in range(3):  # the drum's chamber grooves
        a = math.radians(60 * k + 30)
        parts.append(box((0.056 * math.cos(a), 0.015 + 0.056 * math.sin(a), 0.025), (0.012, 0.012, 0.072),
                         dark, rot=(0, 0, 60 * k + 30)))
    return "A revolver: a steel drum with grooves, a long thin barrel, a hammer and a curved wooden grip.", parts


def double():
    red, wood, dark = mat("Red", "#e8363b"), mat("Wood", "#a0602e"), mat("Charcoal", "#353a46")
    return "A red over-under double barrel with two stacked barrels and a wooden stock.", [
        barrel(-0.02, MZ, 0.026, red, y=0.045),
        barrel(-0.02, MZ, 0.026, red, y=-0.008),
        box((0, 0.019, 0.27), (0.058, 0.11, 0.012), dark),
        box((0, 0.02, -0.08), (0.07, 0.11, 0.13), dark),
        box((0, -0.03, 0.08), (0.05, 0.03, 0.14), wood),
        box((0, -0.04, -0.21), (0.06, 0.12, 0.16), wood, rot=(-12, 0, 0)),
        box((0, -0.1, -0.07), (0.05, 0.1, 0.05), wood, rot=(15, 0, 0)),
        trigger(dark, -0.02, -0.055),
    ]


def squirt():
    yellow, aqua = mat("Yellow", "#ffd23f"), mat("Aqua", "#39c6ffd0", transparent=True)
    orange = mat("Orange", "#ff8a1f")
    return "A yellow water pistol with a round see-through water tank on top and a thin nozzle.", [
        capsule((0, 0.01, 0.0), 0.062, 0.27, yellow),
        barrel(0.12, MZ, 0.018, orange),
        sphere((0, 0.125, -0.02), 0.075, aqua),
        cylinder((0, 0.2, -0.02), 0.025, 0.03, orange, rot=None),
        cylinder((0, 0.065, 0.04), 0.015, 0.03, orange, rot=None),
        grip(yellow, (0.08, 0.15, 0.09), (0, -0.12, -0.06)),
        box((0, -0.075, 0.04), (0.03, 0.06, 0.03), orange, rot=(20, 0, 0)),
    ]


# ---- Premium ----------------------------------------------------------------------------------

def zapper():
    chrome, purple = mat("Chrome", "#e4e8f0"), mat("Purple", "#7b4dff")
    ring = mat("GlowMagenta", "#ff3fd0", emission="#a0157f")
    tip = mat("GlowLime", "#9dff3a", emission="#4a9a00")
    parts = [
        sphere((0, 0.02, -0.08), 0.085, purple),
        barrel(-0.01, 0.24, 0.024, chrome),
        sphere((0, MY, 0.25), 0.03, tip, segments=10),
        box((0, 0.12, -0.12), (0.02, 0.08, 0.08), chrome, rot=(-30, 0, 0)),
        box((0, 0.02, -0.18), (0.13, 0.02, 0.06), chrome),
        capsule((0, -0.11, -0.09), 0.03, 0.16, purple, rot=(12, 0, 0)),
    ]
    for k, z in enumerate((0.05, 0.11, 0.17)):
        parts.append(cylinder((0, MY, z), 0.055 - 0.008 * k, 0.016, ring))
    return "A retro ray gun: purple ball body, chrome barrel with three glowing pink rings and a lime tip.", parts


def bubbles():
    pink, mint = mat("Pink", "#ff8fc8"), mat("Mint", "#6fe3c0")
    glass = mat("Glass", "#bfe8ff90", emission="#0c2a3a", transparent=True)
    shine = mat("Shine", "#ffffff", unlit=True)
    return "A pink bubble gun: a big glass sphere on top, a mint funnel muzzle and a mint grip.", [
        capsule((0, 0.0, -0.02), 0.058, 0.24, pink),
        sphere((0, 0.125, -0.05), 0.08, glass, segments=14),
        sphere((-0.03, 0.16, -0.085), 0.016, shine, segments=8),
        sphere((0, 0.105, -0.05), 0.035, pink, segments=10),
        barrel(0.09, 0.2, 0.022, mint),
        cone((0, MY, 0.235), 0.065, 0.075, mint, rot=BACK_Z),
        cylinder((0, MY, 0.27), 0.066, 0.01, pink),
        capsule((0, -0.12, -0.07), 0.035, 0.15, mint, rot=(12, 0, 0)),
    ]


def crossbow():
    wood, darkwood = mat("Wood", "#a0602e"), mat("DarkWood", "#5e3413")
    steel, string = mat("Steel", "#c9ced6"), mat("String", "#f2efe6")
    bolt = mat("GlowGreen", "#7dff6a", emission="#2f8f10")
    parts = [
        box((0, 0.0, 0.02), (0.05, 0.05, 0.42), wood),
        box((0, -0.035, -0.2), (0.05, 0.1, 0.1), darkwood, rot=(-10, 0, 0)),
        box((0, 0.0, 0.21), (0.07, 0.07, 0.05), darkwood),
        cylinder((0, MY + 0.012, 0.07), 0.007, 0.3, steel, segments=8),
        cone((0, MY + 0.012, 0.245), 0.018, 0.05, bolt, segments=8),
        box((0, MY + 0.012, -0.09), (0.03, 0.02, 0.02), bolt),
        grip(darkwood, (0.05, 0.12, 0.05), (0, -0.09, -0.07)),
        box((0, 0.03, 0.04), (0.3, 0.004, 0.004), string),
    ]
    for side in (-1, 1):  # limbs swept back and up
        parts.append(box((side * 0.1, 0.025, 0.16), (0.18, 0.025, 0.025), steel, rot=(0, side * 28, side * 10)))
        parts.append(sphere((side * 0.175, 0.04, 0.12), 0.013, bolt, segments=8))
    return "A crossbow: a long wooden stock, steel limbs swept back, a string and a glowing green bolt.", parts


def gatling():
    metal, yellow = mat("Gunmetal", "#2b2f38"), mat("Hazard", "#ffc928")
    hot = mat("GlowOrange", "#ff7a1a", emission="#a83800")
    grey = mat("Steel", "#c9ced6")
    parts = [
        box((0, 0.01, -0.1), (0.13, 0.15, 0.17), metal),
        box((0, 0.01, -0.1), (0.135, 0.035, 0.12), yellow),
        cylinder((0, MY, 0.0), 0.05, 0.04, yellow),
        barrel(0.0, 0.25, 0.014, grey),
        cylinder((0, MY, 0.12), 0.048, 0.02, metal),
        cylinder((0, MY, 0.24), 0.05, 0.025, hot),
        box((0, 0.12, -0.09), (0.03, 0.05, 0.12), metal),
        grip(metal, (0.07, 0.13, 0.07), (0, -0.11, -0.1)),
    ]
    for k in range(6):
        a = math.radians(60 * k)
        parts.append(barrel(0.0, MZ, 0.013, grey, x=0.032 * math.cos(a), y=MY + 0.032 * math.sin(a), segments=10))
    return "A minigun: a cluster of six barrels in a glowing orange front ring and a black-and-yellow motor.", parts


def rocket():
    army, red = mat("Army", "#4f7a3a"), mat("RocketRed", "#ff3b30", emission="#4a0800")
    sand, dark = mat("Sand", "#d9c08a"), mat("Charcoal", "#353a46")
    glow = mat("GlowYellow", "#fff04a", emission="#b09000")
    return "A fat green rocket-launcher tube with a red rocket nose at the front and a flared back.", [
        barrel(-0.16, 0.24, 0.055, army, y=0.035),
        barrel(0.225, 0.245, 0.062, sand, y=0.035),
        barrel(-0.05, -0.03, 0.061, glow, y=0.035),
        cone((0, 0.035, 0.255), 0.045, 0.05, red),
        cone((0, 0.035, -0.185), 0.075, 0.07, dark, rot=BACK_Z),
        box((0, 0.105, 0.02), (0.025, 0.04, 0.05), dark),
        grip(sand, (0.06, 0.13, 0.06), (0, -0.09, -0.06)),
        box((0, -0.06, 0.12), (0.04, 0.08, 0.04), sand, rot=(10, 0, 0)),
    ]


def pirate():
    wood, brass = mat("Wood", "#a0602e"), mat("Brass", "#d8a93a")
    ember = mat("GlowEmber", "#ffb347", emission="#ff6a00")
    dark = mat("Charcoal", "#353a46")
    return "A pirate blunderbuss: brass barrel opening into a wide bell with embers glowing inside, on wood.", [
        barrel(-0.04, 0.2, 0.024, brass),
        cone((0, MY, 0.235), 0.065, 0.09, brass, rot=BACK_Z),
        cylinder((0, MY, 0.262), 0.045, 0.006, ember),
        cylinder((0, MY, 0.06), 0.03, 0.02, brass),
        cylinder((0, MY, 0.14), 0.03, 0.02, brass),
        box((0, -0.005, -0.02), (0.055, 0.05, 0.2), wood),
        box((0, 0.04, -0.09), (0.015, 0.05, 0.03), dark, rot=(-35, 0, 0)),
        box((0, -0.1, -0.16), (0.05, 0.17, 0.065), wood, rot=(35, 0, 0)),
        sphere((0, -0.17, -0.21), 0.035, brass, segments=10),
        trigger(dark, -0.05, -0.05),
    ]


# ---- Legendary --------------------------------------------------------------------------------

def pulse():
    pearl, cyan = mat("Pearl", "#f4f6fb"), mat("GlowCyan", "#38f2ff", emission="#1aa9c4")
    dark = mat("Charcoal", "#353a46")
    return "A sleek white future rifle with glowing cyan stripes, a tall swept fin and a glowing muzzle.", [
        capsule((0, MY, 0.035), 0.05, 0.45, pearl, scale=(0.9, 1.0, 1.0)),
        box((0.041, MY, 0.03), (0.012, 0.018, 0.34), cyan),
        box((-0.041, MY, 0.03), (0.012, 0.018, 0.34), cyan),
        cylinder((0, MY, 0.255), 0.04, 0.03, cyan),
        box((0, 0.1, -0.1), (0.018, 0.11, 0.14), pearl, rot=(-40, 0, 0)),
        box((0, 0.085, 0.08), (0.015, 0.04, 0.1), dark, rot=(-15, 0, 0)),
        capsule((0, -0.035, 0.13), 0.02, 0.14, cyan),
        box((0, -0.02, -0.17), (0.12, 0.015, 0.07), pearl, rot=(0, 0, 0)),
        box((0, -0.12, -0.07), (0.06, 0.15, 0.07), dark, rot=(20, 0, 0)),
    ]


def titan():
    steel, gold = mat("DarkSteel", "#3c4150"), mat("Gold", "#ffc928", emission="#4a3000")
    lava = mat("GlowLava", "#ff5a1f", emission="#d43a00")
    return "A huge dark hand cannon: a wide barrel with a gold muzzle brake, gold bands and glowing vents.", [
        box((0, 0.03, -0.08), (0.19, 0.22, 0.26), steel),
        barrel(0.05, 0.24, 0.072, steel),
        box((0, MY, 0.255), (0.2, 0.075, 0.05), gold),
        cylinder((0, MY, 0.255), 0.04, 0.052, lava),
        barrel(0.07, 0.1, 0.08, gold),
        box((0, 0.03, 0.05), (0.21, 0.23, 0.025), gold),
        box((0.097, 0.05, -0.1), (0.01, 0.03, 0.15), lava),
        box((-0.097, 0.05, -0.1), (0.01, 0.03, 0.15), lava),
        box((0.097, -0.0, -0.1), (0.01, 0.03, 0.15), lava),
        box((-0.097, -0.0, -0.1), (0.01, 0.03, 0.15), lava),
        box((0, 0.17, -0.08), (0.05, 0.06, 0.16), gold),
        box((0, -0.14, -0.12), (0.09, 0.17, 0.1), steel, rot=(12, 0, 0)),
    ]


def crystal():
    ice = mat("Crystal", "#9ff0ffd8", emission="#2a8fb0", transparent=True)
    rose = mat("CrystalPink", "#ff9ff0", emission="#a03a90")
    silver = mat("Chrome", "#e4e8f0")
    return "A crystal gun: faceted see-through cyan crystals, a crystal spike barrel and pink shards.", [
        sphere((0, 0.03, -0.06), 0.09, ice, segments=5, scale=(0.8, 1.0, 1.3)),
        cylinder((0, MY, 0.08), 0.03, 0.16, ice, segments=5),
        cone((0, MY, 0.215), 0.035, 0.11, ice, segments=5),
        cone((0, 0.14, -0.08), 0.03, 0.14, rose, rot=(-25, 0, 0), segments=4),
        cone((0.05, 0.11, -0.11), 0.022, 0.1, ice, rot=(-50, 0, -30), segments=4),
        cone((-0.05, 0.11, -0.11), 0.022, 0.1, rose, rot=(-50, 0, 30), segments=4),
        cone((0, 0.03, -0.2), 0.03, 0.1, rose, rot=BACK_Z, segments=4),
        cylinder((0, MY, 0.01), 0.04, 0.02, silver, segments=6),
        cylinder((0, MY, 0.15), 0.037, 0.015, silver, segments=6),
        box((0, -0.12, -0.07), (0.06, 0.15, 0.07), silver, rot=(15, 0, 0)),
        cone((0, -0.22, -0.09), 0.025, 0.06, rose, rot=(165, 0, 0), segments=4),
    ]


def goldie():
    gold, deep = mat("Gold", "#ffc928", emission="#4a3000"), mat("GoldDeep", "#c77d00")
    ruby = mat("Ruby", "#ff2850", emission="#a0002a")
    black = mat("Gunmetal", "#2b2f38")
    return "A solid gold hand cannon: long gold slide, a glowing ruby on each side and a gold-capped grip.", [
        box((0, 0.04, 0.04), (0.1, 0.09, 0.4), gold),
        box((0, -0.015, 0.06), (0.085, 0.04, 0.3), deep),
        barrel(0.235, MZ, 0.03, deep, y=0.035),
        cylinder((0, 0.035, 0.266), 0.016, 0.012, black),
        box((0, 0.09, 0.0), (0.03, 0.015, 0.28), deep),
        sphere((0.052, 0.04, -0.04), 0.022, ruby, segments=8, scale=(0.6, 1, 1)),
        sphere((-0.052, 0.04, -0.04), 0.022, ruby, segments=8, scale=(0.6, 1, 1)),
        cone((0, 0.11, 0.2), 0.015, 0.03, ruby, rot=None, segments=6),
        box((0, -0.12, -0.09), (0.075, 0.17, 0.09), black, rot=(15, 0, 0)),
        box((0, -0.2, -0.11), (0.085, 0.03, 0.1), gold, rot=(15, 0, 0)),
        trigger(gold, -0.02, -0.055),
    ]


def nebula():
    night, violet = mat("NightBlue", "#1e2a6e"), mat("Cosmic", "#5b2bd1", emission="#1a0a40")
    glow = mat("GlowNebula", "#ff5ae0", emission="#c020a0")
    star = mat("GlowStar", "#fff27a", emission="#c0a000")
    ring = mat("Dust", "#9fd7ff", emission="#204060")
    parts = [
        sphere((0, 0.04, -0.07), 0.1, violet, segments=14),
        sphere((0, 0.04, -0.07), 0.06, glow, segments=10, scale=(1.75, 1.75, 1.75)),
        cylinder((0, 0.04, -0.07), 0.15, 0.008, ring, rot=(-20, 0, 18), segments=16),
        barrel(0.01, 0.23, 0.03, night),
        cone((0, MY, 0.245), 0.05, 0.05, glow, rot=BACK_Z),
        cylinder((0, MY, 0.12), 0.04, 0.02, star),
        box((0, -0.12, -0.07), (0.06, 0.14, 0.07), night, rot=(15, 0, 0)),
    ]
    for pos, rot in (((0.03, 0.16, -0.1), (0, 0, -20)), ((-0.06, 0.13, -0.02), (20, 0, 30)),
                     ((0.04, -0.06, -0.16), (160, 0, 0))):
        parts.append(cone(pos, 0.018, 0.06, star, rot=rot, segments=6))
    return "A cosmic orb cannon: a violet planet with a glowing pink core, a tilted ring and star spikes.", parts


def dragon():
    red, dark = mat("DragonRed", "#c8202f"), mat("DragonDark", "#6e0f1a")
    bone, gold = mat("Bone", "#fff3d6"), mat("Gold", "#ffc928", emission="#4a3000")
    eye = mat("GlowEye", "#fff04a", emission="#ffb000")
    fire = mat("GlowFire", "#ff8a1f", emission="#ff4a00")
    parts = [
        capsule((0, 0.03, -0.12), 0.065, 0.2, dark),
        box((0, 0.05, 0.04), (0.15, 0.14, 0.14), red),
        box((0, 0.065, 0.19), (0.11, 0.055, 0.16), red),
        box((0, -0.025, 0.18), (0.1, 0.035, 0.14), dark, rot=(8, 0, 0)),
        sphere((0, MY, 0.2), 0.028, fire, segments=10),
        cone((0.045, 0.145, -0.01), 0.025, 0.14, gold, rot=(-60, 0, -20), segments=8),
        cone((-0.045, 0.145, -0.01), 0.025, 0.14, gold, rot=(-60, 0, 20), segments=8),
        sphere((0.075, 0.09, 0.07), 0.018, eye, segments=8),
        sphere((-0.075, 0.09, 0.07), 0.018, eye, segments=8),
        box((0, -0.12, -0.08), (0.07, 0.15, 0.08), dark, rot=(15, 0, 0)),
    ]
    for x in (-0.035, 0.035):  # fangs: top ones point down, bottom ones up
        parts.append(cone((x, 0.025, 0.255), 0.011, 0.035, bone, rot=(180, 0, 0), segments=6))
        parts.append(cone((x * 0.7, 0.005, 0.23), 0.009, 0.03, bone, rot=None, segments=6))
    return "A dragon head: red snout and jaw with white fangs, gold horns, glowing eyes and fire in its mouth.", parts


# name, builder, the main colour (the shop's accent for a bought tile)
GUNS = [
    ("Starter", starter, "Blue"), ("Blaster", blaster, "Orange"), ("Sniper", sniper, "Olive"),
    ("Revolver", revolver, "Steel"), ("Double", double, "Red"), ("Squirt", squirt, "Yellow"),
    ("Zapper", zapper, "Purple"), ("Bubbles", bubbles, "Pink"), ("Crossbow", crossbow, "Wood"),
    ("Gatling", gatling, "Hazard"), ("Rocket", rocket, "Army"), ("Pirate", pirate, "Brass"),
    ("Pulse", pulse, "GlowCyan"), ("Titan", titan, "DarkSteel"), ("Crystal", crystal, "Crystal"),
    ("Goldie", goldie, "Gold"), ("Nebula", nebula, "Cosmic"), ("Dragon", dragon, "DragonRed"),
]
