"""Part builders and the material table shared by the gun, ball and rope looks.

Every part is a dict in the engine's composite-mesh format (see src/engine/render/Mesh.h).
Cylinders, capsules and cones stand along +Y; rotation [90, 0, 0] lays them along +Z (the
barrel axis), so a cone turned that way points its tip forward and [-90, 0, 0] backward.
"""

MATERIALS = {}  # name -> material record, written to content/materials/skins/NAME.json

ALONG_Z = (90, 0, 0)
BACK_Z = (-90, 0, 0)
ALONG_X = (0, 0, 90)


def r3(v):
    return round(float(v), 4)


def vec(v):
    return [r3(x) for x in v]


def mat(name, color, emission=None, unlit=False, transparent=False):
    """Registers a material and returns its content path; a name means one look only."""
    rec = {"type": "Material", "color": color}
    if emission:
        rec["emission"] = emission
    if unlit:
        rec["unlit"] = True
    if transparent:
        rec["transparent"] = True
    old = MATERIALS.get(name)
    if old is not None and old != rec:
        raise ValueError(f"material {name} defined twice with different looks")
    MATERIALS[name] = rec
    return f"materials/skins/{name}.json"


def _part(shape, pos, material, rot=None, scale=None, **size):
    p = {"shape": shape}
    for k, v in size.items():
        p[k] = vec(v) if isinstance(v, (list, tuple)) else (v if k == "segments" else r3(v))
    p["position"] = vec(pos)
    if rot is not None and any(rot):
        p["rotation"] = vec(rot)
    if scale is not None:
        p["scale"] = vec(scale)
    if material:
        p["material"] = material
    return p


def box(pos, size, material, rot=None, scale=None):
    return _part("box", pos, material, rot, scale, size=size)


def sphere(pos, radius, material, segments=12, rot=None, scale=None):
    return _part("sphere", pos, material, rot, scale, radius=radius, segments=segments)


def cylinder(pos, radius, height, material, rot=ALONG_Z, segments=12, scale=None):
    return _part("cylinder", pos, material, rot, scale, radius=radius, height=height, segments=segments)


def capsule(pos, radius, height, material, rot=ALONG_Z, segments=12, scale=None):
    return _part("capsule", pos, material, rot, scale, radius=radius, height=height, segments=segments)


def cone(pos, radius, height, material, rot=ALONG_Z, segments=12, scale=None):
    return _part("cone", pos, material, rot, scale, radius=radius, height=height, segments=segments)


# ---- Triangle counts, as the engine builds the primitives -----------------------------------

def _bands(segments):
    return 2 * (segments // 4 + 1)  # latitude bands of a sphere; a capsule has one more


def triangles(part):
    s = part.get("segments", 12)
    shape = part["shape"]
    if shape == "box":
        return 12
    if shape == "cylinder":
        return 4 * s
    if shape == "cone":
        return 2 * s
    if shape == "sphere":
        return 2 * s * _bands(s)
    if shape == "capsule":
        return 2 * s * (_bands(s) + 1)
    return 2
