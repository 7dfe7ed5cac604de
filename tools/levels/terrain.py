"""Shaped courses for levels 11-20: floors that climb and drop between stops, narrow bridges over
pits, ledges at two heights, and the scenery styles and stop pieces those levels use.

A shaped floor is a height profile along the course: every stop stands on a flat stretch (from
FLAT_BEFORE before its trigger to FLAT_AFTER past it) at its own height, and a straight ramp joins
one flat to the next. The player's figure is a frictionless capsule pushed along +z; a ramp of
RAMP_MAX_RISE over the gap between two flats stays well under the slope it climbs at walking pace.
A stop may instead stand on a bridge: from BRIDGE_START past its trigger to the end of its flat the
floor narrows to the bridge, with nothing at its sides: an enemy yanked over the edge falls out of
the course (and counts as knocked out when it does).

Pieces of a stop on a rise or in a dip are lifted with `lifted`: enemies and crates take the
height as their lift; walls, props and blocks become the "Up" kinds registered here, which stand
at the lift instead of on y 0.
"""

import math

import blocks

FLAT_BEFORE, FLAT_AFTER = 4.0, 11.0  # the flat stretch around a stop's trigger
BRIDGE_START = 2.0  # a bridge begins this far past its stop's trigger
# A bridge's width: room for two enemies side by side, and a pit of at least half a metre each side.
BRIDGE_MIN, BRIDGE_MAX = 1.8, blocks.FLOOR_WIDTH - 1.0
RAMP_MAX_RISE = 2.0  # m over one ramp (about 16 degrees over the 7 m between two flats)
DIP_MAX = -1.0  # deeper dips would put a standing enemy's pelvis near the fallen-off height
FLOOR_DEPTH = 1.0
WATER_Y = -3.0  # a pit's surface: below the height at which a fallen enemy counts as knocked out


# ---- Floor shapes --------------------------------------------------------------------------


def profile(length, stop_zs, heights):
    """The floor's knots [(z, y)] from the start to the end of the course."""
    if len(heights) != len(stop_zs):
        raise blocks.LayoutError("%d heights for %d stops" % (len(heights), len(stop_zs)))
    if heights[0] != 0 or heights[-1] != 0:
        raise blocks.LayoutError("the first and last stops stand at height 0 (the start and the finish do)")
    knots = [(blocks.FLOOR_START, 0.0)]
    for i, (z, h) in enumerate(zip(stop_zs, heights)):
        if not DIP_MAX <= h <= RAMP_MAX_RISE:
            raise blocks.LayoutError("stop %d: height %.2f outside %.1f..%.1f" % (i + 1, h, DIP_MAX, RAMP_MAX_RISE))
        if abs(h - knots[-1][1]) > RAMP_MAX_RISE + 1e-6:
            raise blocks.LayoutError("stop %d: a ramp of more than %.1f m" % (i + 1, RAMP_MAX_RISE))
        knots += [(z - FLAT_BEFORE, float(h)), (z + FLAT_AFTER, float(h))]
    knots.append((length, 0.0))
    return knots


def segments(knots):
    """Consecutive knots as (z0, y0, z1, y1), dropping empty ones."""
    return [(a[0], a[1], b[0], b[1]) for a, b in zip(knots, knots[1:]) if b[0] - a[0] > 1e-6]


def slab(z0, y0, z1, y1, x, width, depth, top_lift=0.0):
    """Position, turn and size of a box whose top face runs from (z0, y0) to (z1, y1) at `x`
    (raised by `top_lift` along the face's normal)."""
    dz, dy = z1 - z0, y1 - y0
    length = math.hypot(dz, dy)
    pitch = -math.degrees(math.atan2(dy, dz))  # a turn about x of +a tips the far end down
    nz, ny = math.sin(math.radians(pitch)), math.cos(math.radians(pitch))  # the top face's normal
    off = top_lift - depth / 2
    centre = (x, (y0 + y1) / 2 + ny * off, (z0 + z1) / 2 + nz * off)
    return centre, pitch, (width, depth, length)


def placed(obj, pitch):
    if abs(pitch) > 1e-6:
        obj["rotation"] = blocks.vec(pitch, 0, 0)
    return obj


def ground(name, seg, x, width):
    z0, y0, z1, y1 = seg
    # Flats reach a little into the next piece, so a seam never leaves a gap to catch a foot.
    if abs(y1 - y0) < 1e-6:
        z0, z1 = z0 - 0.02, z1 + 0.02
    pos, pitch, size = slab(z0, y0, z1, y1, x, width, FLOOR_DEPTH)
    return placed({"name": name, "tag": "Static", "layer": blocks.LAYER_GROUND, "position": blocks.vec(*pos),
                   "components": [{"type": "BoxCollider", "size": blocks.vec(*size)}]}, pitch)


def tiles(seg, x, width, mats, first):
    """The look of one piece of floor: tiles of alternating shade about TILE_LENGTH long."""
    z0, y0, z1, y1 = seg
    n = max(1, round((z1 - z0) / blocks.TILE_LENGTH))
    out = []
    for k in range(n):
        a, b = z0 + (z1 - z0) * k / n, z0 + (z1 - z0) * (k + 1) / n
        ya, yb = y0 + (y1 - y0) * k / n, y0 + (y1 - y0) * (k + 1) / n
        pos, pitch, size = slab(a, ya, b, yb, x, width, FLOOR_DEPTH)
        mat = mats["Floor"] if (first + k) % 2 == 0 else mats["FloorAlt"]
        out.append(placed(blocks.visual("Tile%d" % (first + k), pos, blocks.box_mesh(size), mat, shadows=False),
                          pitch))
    return out


def edges(name, seg, mats):
    z0, y0, z1, y1 = seg
    ex = blocks.FLOOR_WIDTH / 2 + blocks.EDGE_WIDTH / 2
    out = []
    for side, x in (("L", -ex), ("R", ex)):
        pos, pitch, size = slab(z0, y0, z1, y1, x, blocks.EDGE_WIDTH, blocks.EDGE_HEIGHT, blocks.EDGE_HEIGHT)
        o = blocks.solid("Edge%s%s" % (side, name), pos, size, mats["Edge"], layer=blocks.LAYER_GROUND,
                         shadows=False)
        out.append(placed(o, pitch))
    return out


def split_bridges(segs, stop_zs, bridges):
    """Cuts the flats of bridged stops at the bridge's start; returns [(segment, bridge width or None)]."""
    out = []
    for seg in segs:
        cut = None
        for i, w in bridges.items():
            start, end = stop_zs[i] + BRIDGE_START, stop_zs[i] + FLAT_AFTER
            if seg[0] <= start < seg[2] and abs(seg[2] - end) < 1e-6:
                cut = (start, w)
        if cut:
            out += [((seg[0], seg[1], cut[0], seg[3]), None), ((cut[0], seg[1], seg[2], seg[3]), cut[1])]
        else:
            out.append((seg, None))
    return out


def shaped(heights, bridges=None, water=None, water_y=WATER_Y):
    """A floor function (see make.py) for a course whose stops stand at `heights` (one a stop, m)
    and whose stops named in `bridges` {stop index: width} stand on a bridge over pits. `water`,
    a material role, lays a surface far down in each bridge's pits for the look, at `water_y`
    (a street or a chasm's floor lies deeper than water, half hidden in the fog)."""
    bridges = bridges or {}

    def build(length, mats, stop_zs):
        for i, w in bridges.items():
            if not BRIDGE_MIN <= w <= BRIDGE_MAX:
                raise blocks.LayoutError("bridge at stop %d: width %.2f outside %.1f..%.1f" % (i + 1, w, BRIDGE_MIN,
                                                                                           BRIDGE_MAX))
        pieces = split_bridges(segments(profile(length, stop_zs, heights)), stop_zs, bridges)
        objs, looks, n = [], [], 0
        for k, (seg, bridge) in enumerate(pieces):
            width = bridge or blocks.FLOOR_WIDTH
            objs.append(ground("Floor%d" % k, seg, 0, width))
            looks += tiles(seg, 0, width, mats, n)
            n = len(looks)
            if not bridge:
                objs += edges(str(k), seg, mats)
        objs.append({"name": "Tiles", "children": looks})
        if water:
            objs += [pit_floor(i, stop_zs[i], water_y, mats[water]) for i in sorted(bridges)]
        objs += blocks.back_wall(mats)
        return objs

    return build


def pit_floor(i, z, y, material):
    """Water (or a street, or snow) far down in a bridge's pits: seen only through them, never
    solid, so a body falling in drops through it and out of the course."""
    start, end = z + BRIDGE_START, z + FLAT_AFTER
    size = (blocks.FLOOR_WIDTH + 1.0, 0.2, end - start + 1.0)
    return blocks.visual("PitFloor%d" % (i + 1), (0, y, (start + end) / 2), blocks.box_mesh(size),
                         material, shadows=False)


# ---- Stop pieces ---------------------------------------------------------------------------


def _raise(objs, lift):
    for o in objs:
        p = o.get("position", [0, 0, 0])
        o["position"] = blocks.vec(p[0], p[1] + lift, p[2])
    return objs


def _up_prop(base):
    def build(name, kind, x, z, turn, lift, mats):
        return _raise(blocks.prop(base, name, (x, z), mats, turn), lift)

    return blocks.Piece(build, lambda kind: blocks.FOOTPRINTS[base], blocks.LOW_PIECES.get(base))


def _up_block(name, kind, x, z, turn, lift, mats):
    size = [float(v) for v in kind.split(":")[1].split("x")]
    role = "Wall" if kind.startswith("UpBlock") else "Edge"
    return _raise([blocks.block(name, (x, z), size, mats, turn, role)], lift)


def _block_footprint(kind):
    w, _, d = [float(v) for v in kind.split(":")[1].split("x")]
    return w, d


def _pylon(name, kind, x, z, turn, lift, mats):
    """A post rising out of a pit beside a bridge to `Pylon:H` over the floor: an anchor that
    needs no floor under it."""
    top = float(kind.split(":")[1]) + lift
    bottom = -6.0
    h = top - bottom
    return [blocks.solid(name, (x, bottom + h / 2, z), (0.6, h, 0.6), mats["Wall"]),
            blocks.visual(name + "Cap", (x, top + 0.1, z), blocks.box_mesh((0.8, 0.2, 0.8)), mats["Edge"])]


def _stairs(name, kind, x, z, turn, lift, mats):
    """`Stairs:WxHxD:N`: N blocks of width W and depth D stepping up to H, the tallest at the far
    end: a stepped shrine or keep for an arena's end."""
    dims, n = kind.split(":")[1], int(kind.split(":")[2])
    w, h, d = [float(v) for v in dims.split("x")]
    out = []
    for k in range(n):
        step_h = h * (k + 1) / n
        step_d = d * (n - k) / n
        zz = z + d / 2 - step_d / 2
        out.append(blocks.solid("%sStep%d" % (name, k), (x, lift + step_h / 2, zz), (w * (n - k * 0.5) / n, step_h,
                                                                                      step_d),
                                mats["Wall" if k % 2 == 0 else "Edge"]))
    return out


for _kind in blocks.PROPS + ["ChestBonus"]:
    blocks.PIECES["Up" + _kind] = _up_prop(_kind)
blocks.PIECES["UpBlock"] = blocks.Piece(_up_block, _block_footprint)
blocks.PIECES["UpPlatform"] = blocks.Piece(_up_block, _block_footprint)
blocks.PIECES["Pylon"] = blocks.Piece(_pylon, lambda kind: (0.6, 0.6))
blocks.PIECES["Stairs"] = blocks.Piece(_stairs, lambda kind: _block_footprint(kind.rsplit(":", 1)[0]))


def lifted(pieces, h):
    """The pieces of a stop whose floor stands `h` m up (or down): each at that height."""
    if h == 0:
        return list(pieces)
    out = []
    for p in pieces:
        kind, x, z = p[0], p[1], p[2]
        turn = p[3] if len(p) > 3 else 0
        lift = (p[4] if len(p) > 4 else 0.0) + h
        base = kind.split(":")[0]
        if base in ("Enemy", "Gunner", "Boss", "Crate") or base in blocks.PIECES:
            out.append((kind, x, z, turn, lift))
        elif base in ("Block", "Platform"):
            out.append(("Up" + kind, x, z, turn, lift))
        elif base in blocks.NOT_SOLID:
            raise blocks.LayoutError("%s cannot stand on a rise or in a dip" % kind)
        else:
            out.append(("Up" + kind, x, z, turn, lift))
    return out


def ledges(z, high_side, low=0.6, high=1.4, kinds=("Enemy", "Enemy")):
    """Ledges at two heights at one stop: a low one on one side and a high one on the other, each
    with an enemy on it."""
    out = []
    for side, h, kind in ((-high_side, low, kinds[0]), (high_side, high, kinds[1])):
        x = side * 1.95
        out += [("Platform:1.0x%.1fx2.0" % h, x, z), (kind, x, z, 0, h)]
    return out


# ---- Scenery styles ------------------------------------------------------------------------


def _maples(mats, rnd):
    return [("Trunk", (0, 0.7, 0), blocks.cylinder(0.14, 1.4), "Decor"),
            ("Crown", (0, 1.7, 0), blocks.sphere(0.8), "DecorAlt"),
            ("Crown2", (0.35, 2.3, 0.1), blocks.sphere(0.5), "Accent")]


def _bollards(mats, rnd):
    return [("Post", (0, 0.6, 0), blocks.cylinder(0.22, 1.2), "Decor"),
            ("Bale", (0.7, 0.35, 0.3), blocks.box_mesh((0.7, 0.7, 0.7)), "DecorAlt"),
            ("Lamp", (0, 1.35, 0), blocks.sphere(0.18), "Accent")]


def _timbers(mats, rnd):
    return [("PostA", (-0.5, 1.1, 0), blocks.box_mesh((0.22, 2.2, 0.22)), "Decor"),
            ("PostB", (0.5, 1.1, 0), blocks.box_mesh((0.22, 2.2, 0.22)), "Decor"),
            ("Beam", (0, 2.25, 0), blocks.box_mesh((1.3, 0.22, 0.26)), "Decor"),
            ("Nugget", (0.2, 0.2, 0.5), blocks.sphere(0.22), "Accent")]


def _pines(mats, rnd):
    return [("Low", (0, 0.8, 0), blocks.cone(0.75, 1.6), "Decor"),
            ("High", (0, 1.8, 0), blocks.cone(0.5, 1.2), "DecorAlt"),
            ("Drift", (0.5, 0.1, 0.5), blocks.sphere(0.35), "Accent")]


def _palms(mats, rnd):
    return [("Stem", (0, 1.2, 0), blocks.cylinder(0.12, 2.4), "Decor"),
            ("Fronds", (0, 2.5, 0), blocks.cone(0.9, 0.5), "DecorAlt"),
            ("Fruit", (0.15, 2.2, 0.1), blocks.sphere(0.14), "Accent")]


def _towers(mats, rnd):
    return [("Tower", (0, 2.0, 0), blocks.box_mesh((1.2, 4.0, 1.2)), "Decor"),
            ("Roof", (0, 4.1, 0), blocks.box_mesh((1.3, 0.2, 1.3)), "DecorAlt"),
            ("Window", (0, 3.0, -0.61), blocks.box_mesh((0.5, 0.35, 0.04)), "Accent")]


def _reeds(mats, rnd):
    return [("Snag", (0, 0.9, 0), blocks.cylinder(0.1, 1.8), "Decor"),
            ("Branch", (0.3, 1.5, 0), blocks.cylinder(0.06, 0.8), "Decor"),
            ("Tuft", (0.4, 0.25, 0.3), blocks.cone(0.35, 0.5), "DecorAlt"),
            ("Bulb", (-0.3, 0.6, 0.2), blocks.sphere(0.12), "Accent")]


def _umbrellas(mats, rnd):
    return [("Pole", (0, 0.9, 0), blocks.cylinder(0.05, 1.8), "Edge"),
            ("Shade", (0, 1.85, 0), blocks.cone(0.9, 0.45), "Decor"),
            ("Ball", (0.7, 0.2, 0.4), blocks.sphere(0.2), "Accent"),
            ("Palm", (-0.9, 1.3, 0.6), blocks.cylinder(0.1, 2.6), "DecorAlt")]


def _chimneys(mats, rnd):
    return [("Stack", (0, 2.2, 0), blocks.cylinder(0.3, 4.4), "Decor"),
            ("Band", (0, 3.8, 0), blocks.cylinder(0.34, 0.25), "Accent"),
            ("Shed", (0.7, 0.6, 0.2), blocks.box_mesh((1.0, 1.2, 1.4)), "DecorAlt")]


def _keeps(mats, rnd):
    return [("Keep", (0, 1.6, 0), blocks.cylinder(0.55, 3.2), "Decor"),
            ("Spire", (0, 3.75, 0), blocks.cone(0.7, 1.1), "DecorAlt"),
            ("Torch", (0, 2.4, -0.56), blocks.sphere(0.12), "Accent")]


def _idols(mats, rnd):
    return [("Idol", (0, 0.9, 0), blocks.box_mesh((0.8, 1.8, 0.8)), "Decor"),
            ("Head", (0, 2.05, 0), blocks.box_mesh((1.0, 0.5, 1.0)), "DecorAlt"),
            ("Vine", (0.5, 0.6, 0.5), blocks.sphere(0.45), "Accent")]


STYLES = {"maples": _maples, "bollards": _bollards, "timbers": _timbers, "pines": _pines, "palms": _palms,
          "towers": _towers, "reeds": _reeds, "umbrellas": _umbrellas, "chimneys": _chimneys, "keeps": _keeps,
          "idols": _idols}
blocks.SCENERY_STYLES.update(STYLES)
