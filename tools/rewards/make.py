#!/usr/bin/env python3
"""Writes the reward templates of bonus levels: the treasure chest target
(content/templates/finish/ChestBonus.json), the bonus finish platform
(content/templates/finish/FinishBonus.json) and the wheel dials
(content/templates/finish/wheel/Dial*.json).

Run from anywhere: python3 tools/rewards/make.py
"""

import json
import math
import os

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(REPO, "content")

LAYER_PROP, LAYER_GROUND, LAYER_TRIGGER = 12, 10, 15

WOOD, WOOD_DARK, GOLD, GOLD_DARK = "#b86b2e", "#6e3a12", "#ffc928", "#c77d00"


def r2(v):
    return round(float(v), 3)


def vec(*v):
    return [r2(x) for x in v]


def mat(color, emission=None):
    m = {"type": "Material", "color": color}
    if emission:
        m["emission"] = emission
    return m


def part(shape, pos, color, emission=None, **kw):
    p = {"shape": shape, "position": vec(*pos), "material": mat(color, emission)}
    for k, v in kw.items():
        p[k] = vec(*v) if isinstance(v, (list, tuple)) else v
    return p


def write(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- The treasure chest target ---------------------------------------------------------------

CHEST = (0.9, 0.8, 0.64)  # width, height (with the lid), depth


def chest_parts(w, h, d):
    """A wooden chest with a rounded lid, gold bands and a lock, standing on y = 0."""
    body_h = h * 0.62
    lid_h = h - body_h
    return [
        part("box", (0, body_h / 2, 0), WOOD, size=(w, body_h, d)),
        part("cylinder", (0, body_h, 0), WOOD_DARK, radius=d / 2, height=w, rotation=(0, 0, 90),
             scale=(1, 1, lid_h * 2 / d)),
        part("box", (-w * 0.32, h / 2, 0), GOLD, size=(0.1, h * 0.98, d + 0.04)),
        part("box", (w * 0.32, h / 2, 0), GOLD, size=(0.1, h * 0.98, d + 0.04)),
        part("box", (0, body_h, -d / 2 - 0.02), GOLD_DARK, size=(w + 0.02, 0.06, 0.04)),
        part("box", (0, body_h - 0.1, -d / 2 - 0.04), GOLD, "#332600", size=(0.2, 0.24, 0.06)),
    ]


def chest_piece(name, pos, size, color):
    return {"name": name, "layer": LAYER_PROP, "position": vec(*pos),
            "components": [{"type": "Rigidbody", "mass": 0.2, "isKinematic": True, "angularDrag": 0.3},
                           {"type": "BoxCollider", "size": vec(*size), "isTrigger": True},
                           {"type": "MeshRenderer", "enabled": False,
                            "mesh": {"type": "Mesh", "parts": [part("box", (0, 0, 0), color, size=size)]}}]}


def chest_bonus():
    w, h, d = CHEST
    pieces = []
    # Eight wooden quarters of the body, the lid in two halves and the lock.
    body_h = h * 0.62
    for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        for j, y in enumerate((body_h * 0.25, body_h * 0.75)):
            pieces.append(chest_piece("Piece%d" % len(pieces), (sx * w / 4, y, sz * d / 4),
                                      (w / 2 - 0.02, body_h / 2 - 0.02, d / 2 - 0.02),
                                      WOOD if (i + j) % 2 == 0 else WOOD_DARK))
    for sx in (-1, 1):
        pieces.append(chest_piece("Piece%d" % len(pieces), (sx * w / 4, body_h + (h - body_h) / 2, 0),
                                  (w / 2 - 0.02, h - body_h - 0.02, d - 0.02), WOOD_DARK))
    pieces.append(chest_piece("Piece%d" % len(pieces), (0, body_h - 0.1, -d / 2 - 0.04), (0.2, 0.24, 0.06), GOLD))
    refs = [{"ref": p["name"]} for p in pieces]
    return {
        "comment": "A treasure chest on bonus courses: rope it to an enemy and yank the two together; "
                   "a contact at 8 m/s bursts it into its pieces and five to seven dollars. Written by "
                   "tools/rewards/make.py.",
        "root": {
            "name": "ChestBonus", "tag": "Dinamic", "layer": LAYER_PROP,
            "components": [
                {"type": "Rigidbody", "mass": 2, "angularDrag": 0.5},
                {"type": "BoxCollider", "size": vec(w, h, d), "center": vec(0, h / 2, 0)},
                {"type": "MeshRenderer", "mesh": {"type": "Mesh", "parts": chest_parts(w, h, d)}},
                {"type": "ChestBonus", "_DollarPrefab": "templates/enemies/Dollar.json",
                 "_FractCells": refs, "_FractCellsMesh": refs, "_FractCellsColl": refs},
            ],
            "children": pieces,
        },
    }


# ---- The bonus finish platform ---------------------------------------------------------------

PEDESTAL_R, PEDESTAL_H = 1.25, 1.2
PLATFORM_Z = 4.5  # ahead of the trigger, so the chest shows above the halted player
DROP = 0.6  # the pedestal hovers this high until the player arrives, then drops into place
BIG_CHEST = (1.3, 1.1, 0.9)


def particles(name, pos, count, colors, speed=(2, 5), life=(0.8, 1.4), gravity=2.0, spread=60, size=(0.2, 0.05)):
    return {"name": name, "position": vec(*pos),
            "components": [{"type": "ParticleSystem", "count": count, "speedMin": speed[0], "speedMax": speed[1],
                            "lifetimeMin": life[0], "lifetimeMax": life[1], "gravity": gravity, "spread": spread,
                            "startSize": size[0], "endSize": size[1], "startColor": colors[0],
                            "endColor": colors[1]}]}


def big_chest():
    """The chest on the pedestal; its lid hangs on a hinge along the back edge."""
    w, h, d = BIG_CHEST
    body_h = h * 0.6
    lid_h = h - body_h
    body = [
        part("box", (0, body_h / 2, 0), WOOD, size=(w, body_h, d)),
        part("box", (-w * 0.33, body_h / 2, 0), GOLD, size=(0.12, body_h + 0.02, d + 0.04)),
        part("box", (w * 0.33, body_h / 2, 0), GOLD, size=(0.12, body_h + 0.02, d + 0.04)),
        part("box", (0, body_h - 0.14, -d / 2 - 0.04), GOLD, "#332600", size=(0.26, 0.3, 0.08)),
        part("box", (0, body_h * 0.55, 0), "#ffe27a", "#806000", size=(w - 0.1, 0.02, d - 0.1)),
    ]
    # The lid's geometry lies in front of the hinge (toward -z), so a turn about the hinge's
    # right axis swings the front edge up and back.
    lid = [
        part("cylinder", (0, 0, -d / 2), WOOD_DARK, radius=d / 2, height=w, rotation=(0, 0, 90),
             scale=(1, 1, lid_h * 2 / d)),
        part("box", (-w * 0.33, lid_h * 0.45, -d / 2), GOLD, size=(0.12, lid_h * 0.95, d + 0.04)),
        part("box", (w * 0.33, lid_h * 0.45, -d / 2), GOLD, size=(0.12, lid_h * 0.95, d + 0.04)),
    ]
    gold_inside = [part("box", (0, body_h - 0.05, 0), GOLD, "#664d00", size=(w - 0.14, 0.12, d - 0.14)),
                   part("sphere", (-0.25, body_h + 0.02, 0.1), GOLD, "#664d00", radius=0.14),
                   part("sphere", (0.2, body_h + 0.04, -0.05), GOLD, "#664d00", radius=0.16)]
    return {"name": "Chest", "position": vec(0, DROP + PEDESTAL_H, 0), "rotation": [0, 0, 0],
            "components": [{"type": "MeshRenderer", "mesh": {"type": "Mesh", "parts": body + gold_inside}}],
            "children": [{"name": "Lid", "position": vec(0, body_h, d / 2),
                          "components": [{"type": "MeshRenderer", "mesh": {"type": "Mesh", "parts": lid}}]}]}


def finish_bonus():
    pedestal = {"name": "Platform", "position": vec(0, 0, PLATFORM_Z),
                "components": [{"type": "MeshRenderer", "mesh": {"type": "Mesh", "parts": [
                    part("cylinder", (0, DROP + PEDESTAL_H / 2, 0), GOLD_DARK, radius=PEDESTAL_R,
                         height=PEDESTAL_H),
                    part("cylinder", (0, DROP + PEDESTAL_H - 0.02, 0), GOLD, "#4d3900", radius=PEDESTAL_R - 0.12,
                         height=0.06),
                ]}}],
                "children": [big_chest(),
                             particles("Coins", (0, DROP + PEDESTAL_H + 0.7, 0), 80, ("#ffd23f", "#ff9f1c00"),
                                       speed=(3, 7), life=(0.8, 1.4), gravity=7, spread=35, size=(0.22, 0.06))]}
    glow = particles("Glow", (0, 0.2, PLATFORM_Z + 1.6), 90, ("#fff3b0", "#ffd23f00"), speed=(1.5, 4), life=(1.2, 2.2),
                     gravity=-0.5, spread=70, size=(0.16, 0.03))
    posts = {"name": "Posts", "components": [{"type": "MeshRenderer", "mesh": {"type": "Mesh", "parts": [
        part("cylinder", (-2.3, 1.2, PLATFORM_Z), GOLD_DARK, radius=0.14, height=2.4),
        part("cylinder", (2.3, 1.2, PLATFORM_Z), GOLD_DARK, radius=0.14, height=2.4),
        part("sphere", (-2.3, 2.5, PLATFORM_Z), GOLD, "#664d00", radius=0.26),
        part("sphere", (2.3, 2.5, PLATFORM_Z), GOLD, "#664d00", radius=0.26),
    ]}}]}
    return {
        "comment": "The finish of bonus courses: the player touching its trigger halts; the pedestal drops into "
                   "place, the chest turns, and the multiplier wheel takes over. Written by tools/rewards/make.py.",
        "root": {
            "name": "FinishBonus", "layer": LAYER_TRIGGER, "position": [0, 0, 0],
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [5, 3, 1], "center": [0, 1.5, 0]},
                {"type": "FinishBonus", "_Platform": {"ref": "Platform"}, "_ChestGO": {"ref": "Platform/Chest"},
                 "_ChestHead": {"ref": "Platform/Chest/Lid"}, "_PartBonus": {"ref": "Platform/Coins"},
                 "_FXBG": {"ref": "Glow"}},
            ],
            "children": [pedestal, glow, posts],
        },
    }


# ---- The wheel's dials ----------------------------------------------------------------------

DIAL = 720  # diameter in canvas units (the canvas is 1080 wide)


def rect(pos=(0, 0), size=(100, 100), pivot=None, rot=None):
    r = {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "anchoredPosition": vec(*pos), "sizeDelta": vec(*size)}
    if pivot:
        r["pivot"] = vec(*pivot)
    return r


def image(color, sprite=None, **kw):
    d = {"type": "UiImage", "color": color, "raycastTarget": False}
    if sprite:
        d["sprite"] = sprite
    d.update(kw)
    return d


def ui(name, pos, size, comps, rot=None, pivot=None, children=None):
    o = {"name": name, "components": [rect(pos, size, pivot)] + comps}
    if rot:
        o["rotation"] = vec(0, 0, rot)
    if children:
        o["children"] = children
    return o


def polar(angle, radius):
    a = math.radians(angle)
    return (math.cos(a) * radius, math.sin(a) * radius)


def text(t, size, color, outline="#1c2433"):
    return {"type": "UiText", "text": t, "fontSize": size, "color": color, "alignment": "MiddleCenter",
            "wrap": False, "outlineWidth": 5, "outlineColor": outline}


def dial(name, look, sectors):
    """sectors: (field prefix, A, B, colour) in sweep order; the prefix is x2_ .. x5_ or chest."""
    R = DIAL / 2
    kids = [
        ui("Shadow", (0, -14), (DIAL + 90, DIAL + 90),
           [image("#00000055", "ui/circle", imageType="Filled", fillMethod="Radial360", fillOrigin="Right",
                  fillClockwise=False, fillAmount=0.5)]),
        ui("Rim", (0, 0), (DIAL + 80, DIAL + 80),
           [image(look["rim"], "ui/circle", imageType="Filled", fillMethod="Radial360", fillOrigin="Right",
                  fillClockwise=False, fillAmount=0.5)]),
        ui("RimInner", (0, 0), (DIAL + 24, DIAL + 24),
           [image(look["rimDark"], "ui/circle", imageType="Filled", fillMethod="Radial360", fillOrigin="Right",
                  fillClockwise=False, fillAmount=0.5)]),
    ]
    fields = {}
    for i, (key, a, b, color) in enumerate(sectors):
        kids.append(ui("Sector%d" % i, (0, 0), (DIAL, DIAL),
                       [image(color, "ui/circle", imageType="Filled", fillMethod="Radial360", fillOrigin="Right",
                              fillClockwise=False, fillAmount=r2((b - a) / 360.0))], rot=a))
        if key == "chest":
            fields["chestA"], fields["chestB"] = a, b
        else:
            fields[key + "A"], fields[key + "B"] = a, b
    # Separators along every bound, then the prizes printed on their sectors.
    bounds = sorted({a for _, a, _, _ in sectors} | {b for _, _, b, _ in sectors})
    for i, a in enumerate(bounds):
        if a <= 0 or a >= 180:
            continue
        kids.append(ui("Line%d" % i, (0, 0), (R, 8), [image(look["line"], "ui/square")], rot=a, pivot=(0, 0.5)))
    for i, (key, a, b, color) in enumerate(sectors):
        mid = (a + b) / 2
        if key == "chest":
            kids.append(ui("ChestIcon", polar(mid, R * 0.66), (150, 150),
                           [image("#ffffff", "icons/chest", preserveAspect=True)]))
        else:
            kids.append(ui("Label%d" % i, polar(mid, R * 0.68), (170, 110),
                           [text("x" + key[1], 80, "#ffffff")]))
    # Bulbs along the rim, a base bar along the diameter and the hub the arrow turns on.
    for i in range(13):
        kids.append(ui("Bulb%d" % i, polar(i * 15, R + 26), (30, 30),
                       [image(look["bulb"] if i % 2 == 0 else "#ffffff", "ui/circle")]))
    kids.append(ui("Base", (0, -22), (DIAL + 110, 56), [image(look["rim"], "ui/button", imageType="Sliced")]))
    kids.append(ui("Arrow", (0, 0), (R * 0.92, 64),
                   [image(look["needle"], "ui/needle")], pivot=(0.07, 0.5)))
    kids.append(ui("Hub", (0, 0), (120, 120), [image(look["rim"], "ui/circle")],
                   children=[ui("Cap", (0, 0), (70, 70), [image(look["rimDark"], "ui/circle")])]))
    comp = {"type": "PrefabBonus", "_Arrow": {"ref": "Arrow"}}
    for k in ("x2_", "chest", "x3_", "x4_", "x5_"):
        for e in ("A", "B"):
            f = k + e
            comp[f] = fields.get(f, 0)
    return {
        "comment": "A dial of the bonus wheel (%s): five sectors over the arrow's 0-180 degree sweep, the "
                   "multipliers printed on them and the chest sector with its icon. Written by "
                   "tools/rewards/make.py." % look["about"],
        "root": {"name": name, "components": [rect((0, 0), (DIAL, DIAL)), comp], "children": kids},
    }


DIALS = {
    "DialClassic": dial("DialClassic",
                        {"about": "red and gold", "rim": "#ffc928", "rimDark": "#8a4b00", "line": "#fff3d0",
                         "bulb": "#ffe27a", "needle": "#ffffff"},
                        [("x2_", 0, 40, "#e0403a"), ("x3_", 40, 75, "#2f7fe0"), ("chest", 75, 105, "#8e44d6"),
                         ("x4_", 105, 140, "#28b463"), ("x5_", 140, 180, "#ff8c1a")]),
    "DialCandy": dial("DialCandy",
                      {"about": "candy pink and mint", "rim": "#ff6fb5", "rimDark": "#7a1f52", "line": "#ffffff",
                       "bulb": "#7ff5d8", "needle": "#fff6a8"},
                      [("x5_", 0, 22, "#ff3d7f"), ("x2_", 22, 72, "#4fd6c0"), ("chest", 72, 100, "#ffd23f"),
                       ("x3_", 100, 148, "#9b6bd6"), ("x4_", 148, 180, "#ff9f43")]),
    "DialNight": dial("DialNight",
                      {"about": "night blue and neon", "rim": "#5ee6ff", "rimDark": "#1b2a5e", "line": "#0b1230",
                       "bulb": "#b18cff", "needle": "#ff5a8a"},
                      [("x3_", 0, 35, "#3d4aa8"), ("x5_", 35, 55, "#e0407a"), ("x2_", 55, 110, "#2aa198"),
                       ("chest", 110, 132, "#f2a93b"), ("x4_", 132, 180, "#6c5bd6")]),
}


if __name__ == "__main__":
    write("templates/finish/ChestBonus.json", chest_bonus())
    write("templates/finish/FinishBonus.json", finish_bonus())
    for name, tpl in DIALS.items():
        write("templates/finish/wheel/%s.json" % name, tpl)
    print("wrote the chest, the bonus platform and %d dials" % len(DIALS))
