"""What levels 21-30 add to the building blocks: floors with pits, slabs that slide under a stop,
planks that break under it, and the scenery of their themes.

Pits: a level's floor (pit_floor) leaves holes at chosen stops (see pit), each a rectangle in
metres from the stop's trigger, open or filled with
- a slab level with the floor that slides to and fro (slide): a kinematic body moved by a looping
  position track; enemies stand on it and ride with it;
- planks level with the floor (planks): the web's ball breaks them (the bricks of a breakable wall
  laid flat) and whatever stands on them drops into the pit;
- boards level with the floor (boards): each breaks like a breakable box when an enemy is slammed
  into it, dropping what stands on it.
A body that falls into a pit falls for ever; an enemy that drops below the course dies there
(EnemySC), so the fall counts and the stop clears. The player's way (|x| < 0.9 at least) keeps its
floor: only slabs wider than the lane cross it.

Stop pieces:
- "Slider:WxHxD:dx:dz:period" a platform H high sliding on the floor at a side (over (dx, dz)
  centred on where it stands, there and back in `period` seconds); its enemy stands at lift H;
- "Ledge:WxHxD" a raised block of the ground layer, for a gunner to stand on;
- "Screen:WxH" a low breakable wall across the course at a side, an enemy hiding behind it.
"""

import blocks
from blocks import LAYER_GROUND, box_mesh, r2, vec, visual

HALF = blocks.FLOOR_WIDTH / 2
SLAB_DEPTH = 0.3  # a floor piece's thickness: its top at the floor's surface
PIT_DEPTH = 9.0  # where a pit's glow shows below the course


# ---- Floors with pits ------------------------------------------------------------------------


def _spans(lo, hi, cuts):
    """[lo, hi] less the union of the (a, b) in cuts, as a list of (a, b)."""
    out, at = [], lo
    for a, b in sorted(cuts):
        if a > at + 1e-6:
            out.append((at, min(a, hi)))
        at = max(at, b)
    if hi > at + 1e-6:
        out.append((at, hi))
    return out


def _floor_rects(z_lo, z_hi, holes, breaks=()):
    """The floor from z_lo to z_hi outside the holes, as rectangles (x0, x1, z0, z1); a new
    rectangle starts at every hole's ends and at every z in breaks."""
    zs = sorted({z_lo, z_hi} | {h[2] for h in holes} | {h[3] for h in holes} | set(breaks))
    zs = [z for z in zs if z_lo <= z <= z_hi]
    rects = []
    for za, zb in zip(zs, zs[1:]):
        mid = (za + zb) / 2
        cuts = [(h[0], h[1]) for h in holes if h[2] < mid < h[3]]
        rects += [(a, b, za, zb) for a, b in _spans(-HALF, HALF, cuts)]
    return rects


def pit(x0, x1, z0, z1, fill=None):
    """A hole in a stop's floor from x0 to x1 and z0 to z1 past its trigger; `fill` is None (an
    open pit), slide(...) or planks(...)."""
    return (x0, x1, z0, z1, fill)


def slide(dx, dz, period, margin=0.1):
    """A slab filling the pit less `margin` at each end of its travel, sliding by (dx, dz) about the
    pit's middle, there and back in `period` seconds."""
    return ("slide", dx, dz, period, margin)


def planks(n):
    """n planks side by side across the pit, running along the course; the web's ball bursts
    them all."""
    return ("planks", n)


def boards(n):
    """n boards side by side across the pit, each its own breakable box (Box_SC): an enemy
    slammed into one at speed (yanked, thrown by a blast) breaks it."""
    return ("boards", n)


def pit_floor(pits, glow="Edge"):
    """A floor shape (see make.py) with holes: `pits` maps a stop's index to its pits (see pit).
    Each pit shows a glow of the role `glow` far below, and its fill if it has one."""

    def shape(length, mats, stop_zs):
        holes = [(x0, x1, stop_zs[i] + z0, stop_zs[i] + z1, fill)
                 for i, ps in sorted(pits.items()) for x0, x1, z0, z1, fill in ps]
        objs = [o for o in blocks.floor(length, mats) if o["name"] not in ("Floor", "Tiles", "EdgeL", "EdgeR")]
        z_lo = blocks.FLOOR_START
        for i, (x0, x1, z0, z1) in enumerate(_floor_rects(z_lo, length, holes)):
            objs.append({"name": "Floor%d" % i, "tag": "Static", "layer": LAYER_GROUND,
                         "position": vec((x0 + x1) / 2, -0.5, (z0 + z1) / 2),
                         "components": [{"type": "BoxCollider", "size": vec(x1 - x0, 1, z1 - z0)}]})
        breaks = [z_lo + blocks.TILE_LENGTH * k for k in range(int((length - z_lo) / blocks.TILE_LENGTH) + 1)]
        tiles = []
        for i, (x0, x1, z0, z1) in enumerate(_floor_rects(z_lo, length, holes, breaks)):
            shade = mats["Floor"] if int((z0 - z_lo + 1e-6) // blocks.TILE_LENGTH) % 2 == 0 else mats["FloorAlt"]
            tiles.append(visual("Tile%d" % i, ((x0 + x1) / 2, -0.5, (z0 + z1) / 2),
                                box_mesh((x1 - x0, 1, z1 - z0)), shade, shadows=False))
        objs.append({"name": "Tiles", "children": tiles})
        objs += _edges(z_lo, length, holes, mats)
        for i, (x0, x1, z0, z1, fill) in enumerate(holes):
            objs.append(visual("PitGlow%d" % i, ((x0 + x1) / 2, -PIT_DEPTH, (z0 + z1) / 2),
                               box_mesh((x1 - x0 + 2, 0.2, z1 - z0 + 2)), mats[glow], shadows=False))
            if fill and fill[0] == "slide":
                objs.append(_slab("Slide%d" % i, (x0, x1, z0, z1), mats, *fill[1:]))
            elif fill and fill[0] == "planks":
                objs.append(_planks("Planks%d" % i, (x0, x1, z0, z1), fill[1], mats))
            elif fill and fill[0] == "boards":
                objs.append(_boards("Boards%d" % i, (x0, x1, z0, z1), fill[1], mats))
        return objs

    return shape


def _edges(z_lo, z_hi, holes, mats):
    """The raised side edges wherever the floor reaches the side."""
    ex = HALF + blocks.EDGE_WIDTH / 2
    objs = []
    for side, x, name in ((-1, -ex, "EdgeL"), (1, ex, "EdgeR")):
        cuts = [(h[2], h[3]) for h in holes if (h[0] <= -HALF + 0.05 if side < 0 else h[1] >= HALF - 0.05)]
        for i, (za, zb) in enumerate(_spans(z_lo, z_hi, cuts)):
            objs.append(blocks.solid("%s%d" % (name, i), (x, blocks.EDGE_HEIGHT / 2, (za + zb) / 2),
                                     (blocks.EDGE_WIDTH, blocks.EDGE_HEIGHT, zb - za), mats["Edge"],
                                     layer=LAYER_GROUND, shadows=False))
    return objs


def _slide_track(path, dx, dz, period):
    """A looping position track from rest where the object is placed (nothing standing on it is
    jolted in the first frame) to (dx, dz)/2 on one side, then the other, and back."""
    mid, a, b = vec(0, 0, 0), vec(dx / 2, 0, dz / 2), vec(-dx / 2, 0, -dz / 2)
    track = {"path": path, "property": "position",
             "keys": [[0, mid], [r2(period / 4), a], [r2(period * 3 / 4), b], [r2(period), mid]]}
    clip = {"name": "Slide", "length": r2(period), "loop": True, "tracks": [track]}
    return {"type": "Animator", "controller": {"type": "AnimatorController", "clips": [clip]}}


def _slab_body(size, material, stripe):
    w, h, d = size
    return {"name": "Slab", "tag": "Static", "layer": LAYER_GROUND,
            "components": [{"type": "Rigidbody", "mass": 50, "isKinematic": True},
                           {"type": "BoxCollider", "size": vec(w, h, d)},
                           blocks.renderer(box_mesh(size), material)],
            "children": [visual("Stripe", (0, h / 2 + 0.005, 0), box_mesh((w * 0.9, 0.01, 0.12)), stripe,
                                shadows=False)]}


def _slab(name, rect, mats, dx, dz, period, margin):
    x0, x1, z0, z1 = rect
    size = (x1 - x0 - abs(dx) - 2 * margin * bool(dx), SLAB_DEPTH, z1 - z0 - abs(dz) - 2 * margin * bool(dz))
    return {"name": name, "position": vec((x0 + x1) / 2, -SLAB_DEPTH / 2, (z0 + z1) / 2),
            "components": [_slide_track("Slab", dx, dz, period)],
            "children": [_slab_body(size, mats["Decor"], mats["DecorAlt"])]}


def _planks(name, rect, n, mats):
    """The web's ball on any plank bursts them all down into the pit."""
    x0, x1, z0, z1 = rect
    w, d = x1 - x0, z1 - z0
    pw = w / n
    children, refs = [], []
    for i in range(n):
        pname = "Plank%d" % i
        refs.append({"ref": "%s/%s" % (name, pname)})
        children.append({"name": pname, "tag": "BoomWall", "layer": LAYER_GROUND,
                         "position": vec(-w / 2 + pw * (i + 0.5), 0, 0),
                         "components": [{"type": "Rigidbody", "mass": 0.6, "isKinematic": True, "angularDrag": 0.3},
                                        {"type": "BoxCollider", "size": vec(pw, SLAB_DEPTH, d)},
                                        blocks.renderer(box_mesh((pw - 0.06, SLAB_DEPTH, d - 0.06)),
                                                        mats["Decor" if i % 2 else "DecorAlt"])]})
    # Blasted from above, the planks go down into the pit.
    children.append({"name": "BlastCentre", "position": [0, 1.5, 0]})
    return {"name": name, "position": vec((x0 + x1) / 2, -SLAB_DEPTH / 2, (z0 + z1) / 2),
            "components": [{"type": "WallBoom", "_Rbs": refs, "_Trans": {"ref": name + "/BlastCentre"},
                            "radius": 6, "power": 12, "_ScalePies": True}],
            "children": children}


def _boards(name, rect, n, mats):
    """Each board is a static anchor surface with its two halves waiting inside it, as in the
    breakable box; broken, the halves drop into the pit."""
    x0, x1, z0, z1 = rect
    w, d = x1 - x0, z1 - z0
    bw = w / n
    boards = []
    for i in range(n):
        bname = "Board%d" % i
        halves, refs = [], []
        for k, dz in enumerate((-d / 4, d / 4)):
            hname = "Half%d" % k
            refs.append({"ref": "%s/%s/%s" % (name, bname, hname)})
            halves.append({"name": hname, "layer": blocks.LAYER_PROP, "position": vec(0, 0, dz),
                           "components": [{"type": "Rigidbody", "mass": 0.5, "isKinematic": True, "angularDrag": 0.3},
                                          {"type": "BoxCollider", "size": vec(bw - 0.1, SLAB_DEPTH - 0.04, d / 2 - 0.1),
                                           "isTrigger": True},
                                          blocks.renderer(box_mesh((bw - 0.1, SLAB_DEPTH - 0.04, d / 2 - 0.1)),
                                                          mats["DecorAlt"])]})
        boards.append({"name": bname, "tag": "Static", "layer": LAYER_GROUND,
                       "position": vec(-w / 2 + bw * (i + 0.5), 0, 0),
                       "components": [{"type": "BoxCollider", "size": vec(bw, SLAB_DEPTH, d)},
                                      blocks.renderer(box_mesh((bw - 0.05, SLAB_DEPTH, d - 0.05)),
                                                      mats["Decor" if i % 2 else "DecorAlt"]),
                                      {"type": "Box_SC", "_rb": refs, "_rbcol": refs, "_power": 4, "radius": 2}],
                       "children": halves})
    return {"name": name, "position": vec((x0 + x1) / 2, -SLAB_DEPTH / 2, (z0 + z1) / 2), "children": boards}


# ---- Platforms that slide at a side ----------------------------------------------------------


def _slider_params(kind):
    _, size, dx, dz, period = kind.split(":")
    w, h, d = [float(v) for v in size.split("x")]
    return w, h, d, float(dx), float(dz), float(period)


def build_slider(name, kind, x, z, turn, lift, mats):
    w, h, d, dx, dz, period = _slider_params(kind)
    return [{"name": name, "position": vec(x, h / 2, z), "components": [_slide_track("Slab", dx, dz, period)],
             "children": [_slab_body((w, h, d), mats["Edge"], mats["DecorAlt"])]}]


def slider_footprint(kind):
    """The ground it slides over."""
    w, h, d, dx, dz, _ = _slider_params(kind)
    return (w + abs(dx), d + abs(dz))


blocks.PIECES["Slider"] = blocks.Piece(build_slider, slider_footprint)


def slider_platform(w, h, d, dx, dz, period):
    return "Slider:%gx%gx%g:%g:%g:%g" % (w, h, d, dx, dz, period)


# ---- Ledges ---------------------------------------------------------------------------------


def _ledge_size(kind):
    return [float(v) for v in kind.split(":")[1].split("x")]


def build_ledge(name, kind, x, z, turn, lift, mats):
    """A raised block a gunner can stand on: ground to its balance check (a platform of the prop
    layer is not, and a gunner on one drops its gun at once)."""
    w, h, d = _ledge_size(kind)
    return [blocks.solid(name, (x, h / 2, z), (w, h, d), mats["Edge"], layer=LAYER_GROUND, rot=turn)]


blocks.PIECES["Ledge"] = blocks.Piece(build_ledge, lambda k: (_ledge_size(k)[0], _ledge_size(k)[2]))


# ---- Breakable screens ----------------------------------------------------------------------


def _screen_params(kind):
    w, h = [float(v) for v in kind.split(":")[1].split("x")]
    return w, h


def build_screen(name, kind, x, z, turn, lift, mats):
    """A breakable wall (the BoomWall prop) scaled down to W wide and H high, standing across the
    course at a side: an enemy behind it shows only its head until the web's ball breaks it."""
    w, h = _screen_params(kind)
    wall_w, wall_h = blocks.FOOTPRINTS["BoomWall"][0], 2.5
    o = blocks.instance("BoomWall", name, (x, 0, z), rot=turn)
    o["scale"] = vec(w / wall_w, h / wall_h, 1)
    return [o]


blocks.PIECES["Screen"] = blocks.Piece(build_screen, lambda k: (_screen_params(k)[0], 0.4))


def screen(side, z, w=1.0, h=1.2):
    """A screen at a side, across the course, from the edge of the lane out to the floor's edge."""
    return ("Screen:%gx%g" % (w, h), side * (HALF - w / 2), z)


# ---- Scenery ---------------------------------------------------------------------------------


STYLES = {
    # Tall towers with a lit band near the top.
    "neon_towers": lambda m, r: [("Tower", (0, 2.0, 0), box_mesh((0.9, 4.0, 0.9)), "Decor"),
                            ("Band", (0, 3.4, 0), box_mesh((0.95, 0.25, 0.95)), "DecorAlt")],
    # Tanks on legs, a bubble on top.
    "tanks": lambda m, r: [("Tank", (0, 1.0, 0), blocks.cylinder(0.55, 2.0), "Decor"),
                           ("Bubble", (0, 2.15, 0), blocks.sphere(0.4), "DecorAlt")],
    # Masts with a sail.
    "masts": lambda m, r: [("Mast", (0, 2.0, 0), blocks.cylinder(0.1, 4.0), "Decor"),
                           ("Sail", (0, 2.6, 0), box_mesh((1.4, 1.6, 0.06)), "DecorAlt")],
    # Headstones and crosses.
    "graves": lambda m, r: [("Stone", (0, 0.45, 0), box_mesh((0.7, 0.9, 0.2)), "Decor"),
                            ("Cross", (0.7, 0.6, 0.3), box_mesh((0.12, 1.2, 0.12)), "DecorAlt")],
    # Antennas with a beacon.
    "antennas": lambda m, r: [("Mast", (0, 1.5, 0), blocks.cylinder(0.08, 3.0), "Decor"),
                              ("Beacon", (0, 3.05, 0), blocks.sphere(0.2), "DecorAlt")],
    # Coral: a cone with a sphere of sponge at its foot.
    "coral": lambda m, r: [("Coral", (0, 0.9, 0), blocks.cone(0.4, 1.8), "Decor"),
                           ("Sponge", (0.45, 0.3, 0.2), blocks.sphere(0.35), "DecorAlt")],
    # Clouds drifting level with the course.
    "clouds": lambda m, r: [("Cloud", (0, -0.6, 0), blocks.sphere(0.9), "Decor"),
                            ("Puff", (0.8, -0.4, 0.3), blocks.sphere(0.6), "DecorAlt")],
    # Golden domes on columns.
    "domes": lambda m, r: [("Column", (0, 1.0, 0), blocks.cylinder(0.3, 2.0), "Decor"),
                           ("Dome", (0, 2.2, 0), blocks.sphere(0.45), "DecorAlt")],
    # Snowy firs.
    "firs": lambda m, r: [("Fir", (0, 1.3, 0), blocks.cone(0.6, 2.6), "Decor"),
                          ("Snow", (0, 2.35, 0), blocks.cone(0.28, 0.6), "DecorAlt")],
    # Lava rocks with a glowing vent.
    "vents": lambda m, r: [("Rock", (0, 0.6, 0), box_mesh((1.1, 1.2, 1.1)), "Decor"),
                           ("Vent", (0, 1.45, 0), blocks.cone(0.35, 0.5), "DecorAlt")],
}
blocks.SCENERY_STYLES.update(STYLES)
