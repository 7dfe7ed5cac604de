"""Building blocks of a course: floor, edges, scenery, stops, enemies, props and the finish.

Every block returns plain JSON objects for a level template. Coordinates: the course runs
along +z from near the origin, x spans the 5 m wide floor, y is up. Props come from the prop
templates when they exist; while one is missing a plain stand-in keeps the course loadable
(and `missing` lists it, so the generator can say so).
"""

import json
import os

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(REPO, "content")

# Course shape.
FLOOR_WIDTH = 5.0
FLOOR_START = -12.0  # the floor begins well behind the player's start (kicks push it back)
TILE_LENGTH = 4.0  # floor tiles alternate two shades every this many metres
EDGE_WIDTH, EDGE_HEIGHT = 0.3, 0.4
BACK_WALL_HEIGHT = 3.0
POST_SPACING = 6.0  # scenery beside the course, every this many metres
FINISH_RUNOUT = 14.0  # floor left after the finish line

# A stop: the trigger stands at the stop's origin, the enemies a few metres beyond it, where
# the player's camera (1.6 m up, 2.2 m behind the player) sees them.
TRIGGER_SIZE = [FLOOR_WIDTH, 3.0, 1.0]

# A key spot (key_spot): its distance from the centre line and its height over the floor.
KEY_SIDE_X, KEY_HEIGHT = 1.25, 2.6

# Layers (content/physics.json).
LAYER_ENEMY, LAYER_GROUND, LAYER_PROP, LAYER_TRIGGER = 9, 10, 12, 15

TEMPLATES = {
    "Enemy": "templates/enemies/Enemy.json",
    "Gunner": "templates/enemies/Gunner.json",
    "Boss": "templates/enemies/Boss.json",
    "StopTrigger": "templates/course/StopTrigger.json",
    "FinishLine": "templates/finish/FinishLine.json",
    "PreFinish": "templates/finish/PreFinish.json",
    "FinishBonus": "templates/finish/FinishBonus.json",
    "ChestBonus": "templates/finish/ChestBonus.json",
}
PROPS = ["TNT", "TNTFire", "Barrel", "Box", "BoomWall", "Fan", "ForceBack", "ActivatorFloor",
         "Hostage", "Wall"]
for _p in PROPS:
    TEMPLATES[_p] = "templates/props/%s.json" % _p

missing = set()  # templates a stand-in took the place of

# The walking lane: the player walks on along x = 0 once a stop is clear, and bodies lying on
# the course can nudge it sideways, so nothing solid stands within this of the centre line.
LANE_HALF = 1.45
# Footprints on the floor (width along x, depth along z, before turning), for the lane and
# overlap checks. Enemies, crates and blocks are sized where they are made.
FOOTPRINTS = {"Wall": (3.0, 0.4), "BoomWall": (5.0, 0.4), "Box": (1.0, 1.0), "TNT": (0.8, 0.6),
              "TNTFire": (0.55, 0.55), "Barrel": (0.84, 0.84), "Fan": (2.4, 2.4), "Hostage": (0.7, 0.5),
              "Crate": (0.96, 0.96), "ChestBonus": (0.9, 0.64), "Enemy": (0.7, 0.6), "Gunner": (0.7, 0.6), "Boss": (1.1, 1.0)}
LOW_PIECES = {"Fan": 0.9}  # low housings may come closer to the lane
NOT_SOLID = {"ForceBack", "ActivatorFloor"}  # triggers and floor pieces


class LayoutError(ValueError):
    pass


def have(kind):
    return os.path.exists(os.path.join(CONTENT, TEMPLATES[kind]))


def r2(v):
    return round(float(v), 2)


def vec(*v):
    return [r2(x) for x in v]


def box_mesh(size):
    return {"type": "Mesh", "shape": "box", "size": vec(*size)}


def cylinder(radius, height):
    return {"type": "Mesh", "shape": "cylinder", "radius": radius, "height": height}


def sphere(radius):
    return {"type": "Mesh", "shape": "sphere", "radius": radius}


def cone(radius, height):
    return {"type": "Mesh", "shape": "cone", "radius": radius, "height": height}


def renderer(mesh, material=None, shadows=True):
    d = {"type": "MeshRenderer", "mesh": mesh}
    if material:
        d["material"] = material
    if not shadows:
        d["castShadows"] = False
    return d


def solid(name, pos, size, material, tag="Static", layer=LAYER_PROP, rot=None, shadows=True):
    """A static box that shows and collides."""
    o = {"name": name, "tag": tag, "layer": layer, "position": vec(*pos),
         "components": [{"type": "BoxCollider", "size": vec(*size)},
                        renderer(box_mesh(size), material, shadows)]}
    if rot:
        o["rotation"] = vec(0, rot, 0)
    return o


def visual(name, pos, mesh, material, rot=None, shadows=True):
    """Scenery: drawn, never collides."""
    o = {"name": name, "position": vec(*pos), "components": [renderer(mesh, material, shadows)]}
    if rot:
        o["rotation"] = vec(0, rot, 0)
    return o


def instance(kind, name, pos, rot=180):
    """A template instance placed on the floor; rot turns it about y (180 faces the player for
    the enemies, which are authored facing +z; props face the player at 0)."""
    o = {"template": TEMPLATES[kind], "name": name, "position": vec(*pos)}
    if rot:
        o["rotation"] = vec(0, rot, 0)
    return o


# ---- Themes --------------------------------------------------------------------------------


def write_materials(theme):
    """Writes the level's materials; returns their content paths by role."""
    paths = {}
    for role, color in theme["colors"].items():
        rel = "materials/%s%s.json" % (theme["prefix"], role)
        with open(os.path.join(CONTENT, rel), "w") as f:
            json.dump({"type": "Material", "color": color}, f)
            f.write("\n")
        paths[role] = rel
    return paths


def level_look(look):
    """The course's sky and light (the LevelLook component): any of skyTop, skyHorizon, sunColor,
    ambientSky, ambientGround as "#rrggbb"; the rest keep the game scene's."""
    allowed = {"skyTop", "skyHorizon", "sunColor", "ambientSky", "ambientGround"}
    unknown = set(look) - allowed
    if unknown:
        raise ValueError("unknown look fields: " + ", ".join(sorted(unknown)))
    return {"name": "Look", "components": [dict({"type": "LevelLook"}, **look)]}


# ---- The course ----------------------------------------------------------------------------


def floor(length, mats):
    """One floor collider under alternating tiles, and the raised edges on both sides."""
    span = length - FLOOR_START
    mid = FLOOR_START + span / 2
    objs = [{"name": "Floor", "tag": "Static", "layer": LAYER_GROUND, "position": vec(0, -0.5, mid),
             "components": [{"type": "BoxCollider", "size": vec(FLOOR_WIDTH, 1, span)}]}]
    tiles = []
    z, i = FLOOR_START, 0
    while z < length - 1e-6:
        l = min(TILE_LENGTH, length - z)
        mat = mats["Floor"] if i % 2 == 0 else mats["FloorAlt"]
        tiles.append(visual("Tile%d" % i, (0, -0.5, z + l / 2), box_mesh((FLOOR_WIDTH, 1, l)), mat,
                            shadows=False))
        z += l
        i += 1
    objs.append({"name": "Tiles", "children": tiles})
    ex = FLOOR_WIDTH / 2 + EDGE_WIDTH / 2
    for side, x in (("EdgeL", -ex), ("EdgeR", ex)):
        objs.append(solid(side, (x, EDGE_HEIGHT / 2, mid), (EDGE_WIDTH, EDGE_HEIGHT, span), mats["Edge"],
                          layer=LAYER_GROUND, shadows=False))
    return objs + back_wall(mats)


def back_wall(mats):
    """A wall closing the start, so a player knocked back by enemies never falls off the end. Only
    a curb as low as the side edges shows: the camera rides behind the player, and a player
    pushed back to the wall would put a tall wall between the two."""
    back = (FLOOR_WIDTH + 2 * EDGE_WIDTH, BACK_WALL_HEIGHT, 0.4)
    curb = (back[0], EDGE_HEIGHT, back[2])
    return [{"name": "BackWall", "tag": "Static", "layer": LAYER_GROUND,
             "position": vec(0, BACK_WALL_HEIGHT / 2, FLOOR_START + 0.2),
             "components": [{"type": "BoxCollider", "size": vec(*back)}]},
            visual("BackCurb", (0, EDGE_HEIGHT / 2, FLOOR_START + 0.2), box_mesh(curb), mats["Edge"],
                   shadows=False)]


def scenery(length, mats, style, rnd):
    """Things beside the course, never on it: posts, trees, blocks or crystals by the theme."""
    items = []
    z, i = FLOOR_START + 2, 0
    while z < length - 2:
        for side in (-1, 1):
            x = side * (FLOOR_WIDTH / 2 + 1.2 + rnd.uniform(0, 1.6))
            zz = z + rnd.uniform(-1, 1)
            items.extend(scenery_piece(style, "%s%d" % ("L" if side < 0 else "R", i), x, zz, mats, rnd))
        z += POST_SPACING
        i += 1
    return [{"name": "Scenery", "children": items}]


def _trees(mats, rnd):
    return [("Trunk", (0, 0.5, 0), cylinder(0.15, 1.0), "Decor"),
            ("Crown", (0, 1.55, 0), sphere(0.75), "DecorAlt")]


def _cones(mats, rnd):
    return [("Cone", (0, 1.1, 0), cone(0.6, 2.2), "Decor"),
            ("Stone", (0.6, 0.15, 0.4), box_mesh((0.4, 0.3, 0.4)), "DecorAlt")]


def _pillars(mats, rnd):
    return [("Pillar", (0, 1.2, 0), cylinder(0.35, 2.4), "Decor"),
            ("Cap", (0, 2.5, 0), box_mesh((0.9, 0.2, 0.9)), "DecorAlt")]


def _blocks(mats, rnd):
    return [("Block", (0, 0.5, 0), box_mesh((1, 1, 1)), "Decor"),
            ("Top", (0.1, 1.2, 0.1), box_mesh((0.5, 0.4, 0.5)), "DecorAlt")]


def _crystals(mats, rnd):
    return [("Crystal", (0, 0.8, 0), cone(0.35, 1.6), "Decor"),
            ("Shard", (0.4, 0.45, 0.3), cone(0.22, 0.9),
             "DecorAlt")]


# Scenery styles by name: each gives the parts of one piece as (name, offset, mesh, material role).
# A description module may add its own styles here before the levels are built.
SCENERY_STYLES = {"trees": _trees, "cones": _cones, "pillars": _pillars, "blocks": _blocks, "crystals": _crystals}


def scenery_piece(style, tag, x, z, mats, rnd):
    """One piece of scenery of the given style; sizes vary by a uniform scale, so every piece of a
    style shares one mesh."""
    s = r2(rnd.uniform(0.8, 1.2))
    turn = rnd.randint(0, 89)
    if style not in SCENERY_STYLES:
        raise ValueError("unknown scenery style " + style)
    parts = SCENERY_STYLES[style](mats, rnd)
    o = {"name": "Decor" + tag, "position": vec(x, 0, z), "rotation": [0, turn, 0], "scale": [s, s, s],
         "children": [visual(n, p, mesh, mats[m]) for n, p, mesh, m in parts]}
    return [o]


def walk_cycle():
    """The reference limbs the enemies copy while they run ("Arm_Anim", "Leg_Anim")."""
    def track(path, a):
        return {"path": path, "property": "rotation",
                "keys": [[0, [a, 0, 0]], [0.4, [-a, 0, 0]], [0.8, [a, 0, 0]]]}
    clip = {"name": "Walk", "length": 0.8, "loop": True,
            "tracks": [track("Arm_Anim", 12.0), track("Leg_Anim", -12.0)]}
    return {"name": "WalkCycle", "position": [0, -5, 0],
            "components": [{"type": "Animator", "controller": {"type": "AnimatorController", "clips": [clip]}}],
            "children": [{"name": "Arm_Anim"}, {"name": "Leg_Anim"}]}


# ---- Stops ---------------------------------------------------------------------------------


def stop_trigger():
    if have("StopTrigger"):
        return instance("StopTrigger", "StopTrigger", (0, 0, 0), rot=0)
    missing.add("StopTrigger")
    return {"name": "StopTrigger", "tag": "Stop", "layer": LAYER_TRIGGER, "position": vec(0, TRIGGER_SIZE[1] / 2, 0),
            "components": [{"type": "BoxCollider", "size": TRIGGER_SIZE, "isTrigger": True}]}


def crate(name, pos, rot=0, lift=0.0):
    """A loose crate to yank enemies into (not breakable: that is the Box prop); `lift` stacks it
    on whatever stands below."""
    o = {"name": name, "tag": "Dinamic", "layer": LAYER_PROP, "position": vec(pos[0], 0.48 + lift, pos[1]),
         "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider", "size": [0.96, 0.96, 0.96]},
                        renderer("meshes/Crate.json")]}
    if rot:
        o["rotation"] = vec(0, rot, 0)
    return o


def block(name, pos, size, mats, rot=0, role="Wall"):
    """A static block of one of the level's colours: a wall, a pillar or a platform."""
    w, h, d = size
    return solid(name, (pos[0], h / 2, pos[1]), size, mats[role], rot=rot)


# Props that take the level's colours: their renderer's sub-mesh slots, by material role.
TINTED = {"Wall": ["Wall", "Edge"]}


def prop(kind, name, pos, mats, rot=0):
    """A prop template at (x, z) on the floor, or its stand-in while the template is missing."""
    if have(kind):
        o = instance(kind, name, (pos[0], 0, pos[1]), rot=rot)
        if kind in TINTED:
            o["overrides"] = [{"type": "MeshRenderer", "materials": [mats[r] for r in TINTED[kind]]}]
        return [o]
    missing.add(kind)
    x, z = pos
    if kind in ("Wall", "BoomWall"):
        return [block(name, pos, (FOOTPRINTS[kind][0], 2.5, 0.4), mats, rot)]
    if kind == "Box":
        return [crate(name, pos, rot)]
    if kind in ("TNT", "TNTFire", "Barrel"):
        return [{"name": name, "tag": "Dinamic", "layer": LAYER_PROP, "position": vec(x, 0, z),
                 "components": [{"type": "Rigidbody", "mass": 3},
                                {"type": "CapsuleCollider", "radius": 0.4, "height": 1.1, "center": [0, 0.55, 0]},
                                renderer("meshes/Barrel.json")]}]
    return []  # fans, push-backs, activator floors and hostages have no stand-in


def enemy(kind, name, pos, lift=0.0):
    """An enemy facing the player, standing on the floor or `lift` metres up on a platform."""
    return instance(kind, name, (pos[0], lift, pos[1]), rot=180)


def stop(name, z, pieces, mats, lane=True):
    """A stop at course position z: the trigger, then its pieces, each (kind, x, z[, turn[, lift]])
    with z relative to the trigger. Kinds: Enemy, Gunner, Boss (lift: standing on a platform),
    Crate (lift: stacked), Block:WxHxD (a wall-coloured block), Platform:WxHxD (an edge-coloured
    one), or a prop (a turn of 90 sets a wall along the course's side). `lane` False lets pieces
    stand in the walking lane: a boss stop, where the level ends."""
    check_layout(name, pieces, lane)
    children = [stop_trigger()]
    counts = {}
    for p in pieces:
        kind, x, dz = p[0], p[1], p[2]
        rot = p[3] if len(p) > 3 else 0
        lift = p[4] if len(p) > 4 else 0.0
        base = kind.split(":")[0]
        counts[base] = counts.get(base, 0) + 1
        pname = "%s%d" % (base, counts[base])
        if base in ("Enemy", "Gunner", "Boss"):
            children.append(enemy(base, pname, (x, dz), lift))
        elif base == "Crate":
            children.append(crate(pname, (x, dz), rot, lift))
        elif base in ("Block", "Platform"):
            size = [float(v) for v in kind.split(":")[1].split("x")]
            role = "Wall" if base == "Block" else "Edge"
            children.append(block(pname, (x, dz), size, mats, rot, role))
        elif base in PIECES:
            children.extend(PIECES[base].build(pname, kind, x, dz, rot, lift, mats))
        else:
            children.extend(prop(base, pname, (x, dz), mats, rot))
    return {"name": name, "position": vec(0, 0, z), "children": children}


class Piece:
    """A kind of stop piece a description module adds (see PIECES): `build(name, kind, x, z, turn,
    lift, mats)` returns its objects, `footprint(kind)` its (width along x, depth along z) before
    turning, or None when it is not solid (a trigger, a floor piece)."""

    def __init__(self, build, footprint, low=None):
        self.build, self.footprint, self.low = build, footprint, low


# Stop pieces by kind (the part of the kind before any ":"), added by description modules.
PIECES = {}


def footprint(kind, turn):
    """(half width along x, half depth along z) of a piece on the floor."""
    base = kind.split(":")[0]
    if base in PIECES:
        w, d = PIECES[base].footprint(kind)
    elif base in ("Block", "Platform"):
        w, _, d = [float(v) for v in kind.split(":")[1].split("x")]
    else:
        w, d = FOOTPRINTS[base]
    if round(turn) % 180 == 90:
        w, d = d, w
    return w / 2, d / 2


def check_layout(stop_name, pieces, lane=True):
    """Nothing solid in the walking lane; no two pieces on the same spot (an enemy may stand on a
    platform)."""
    rects = []
    for p in pieces:
        kind, x, z = p[0], p[1], p[2]
        turn = p[3] if len(p) > 3 else 0
        lift = p[4] if len(p) > 4 else 0.0
        base = kind.split(":")[0]
        if base in NOT_SOLID or (base in PIECES and PIECES[base].footprint(kind) is None):
            continue
        hw, hd = footprint(kind, turn)
        enemy_kind = base in ("Enemy", "Gunner", "Boss")
        low = PIECES[base].low if base in PIECES and PIECES[base].low is not None else LOW_PIECES.get(base, LANE_HALF)
        if lane and not enemy_kind and abs(x) - hw < low - 1e-6:
            raise LayoutError("%s: %s at x %.2f reaches into the walking lane" % (stop_name, kind, x))
        rects.append((kind, x - hw, x + hw, z - hd, z + hd, lift, enemy_kind))
    for i, a in enumerate(rects):
        for b in rects[i + 1:]:
            apart = a[2] <= b[1] or b[2] <= a[1] or a[4] <= b[3] or b[4] <= a[3]
            stacked = a[5] != b[5]  # one stands on the other
            if not apart and not stacked:
                raise LayoutError("%s: %s and %s overlap" % (stop_name, a[0], b[0]))


def key_spot(side, z):
    """Where the level's key floats, if the finish controller places one: beside the stop's
    enemies and above their heads, so the player halted at the stop sees it in the upper part of
    the view (clear of the caption) and a tap reaches it before anything behind it."""
    return {"name": "KeySpot", "position": vec(side * KEY_SIDE_X, KEY_HEIGHT, z)}


# ---- The finish ----------------------------------------------------------------------------


def finish(z, mats, bonus=False):
    """The finish line (with "FinishMain") at z, and the analytics trigger a few metres before;
    on a bonus course the bonus platform takes the finish line's place."""
    objs = []
    if have("PreFinish"):
        objs.append(instance("PreFinish", "PreFinish", (0, 0, z - 6), rot=0))
    if bonus and have("FinishBonus"):
        objs.append(instance("FinishBonus", "FinishBonus", (0, 0, z), rot=0))
        return objs
    if have("FinishLine"):
        objs.append(instance("FinishLine", "FinishLine", (0, 0, z), rot=0))
        return objs
    missing.add("FinishLine")
    objs.append({"name": "FinishLine", "tag": "Finish", "layer": LAYER_TRIGGER, "position": vec(0, 0.02, z),
                 "components": [renderer(box_mesh((FLOOR_WIDTH, 0.04, 1.2)), mats["Edge"], False)],
                 "children": [{"name": "FinishMain", "position": [0, 1.5, 0],
                               "components": [{"type": "BoxCollider", "size": [FLOOR_WIDTH, 3, 1.2],
                                               "isTrigger": True}]}]})
    return objs
