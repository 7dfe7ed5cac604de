"""Writes the skin art: gun and web-ball models, the rope sample strand, their materials, and
the shop records' look fields in content/data/PlayerSo.json.

Run from the repo root: python3 tools/skins/make.py
Output is stable: running it twice changes nothing.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from balls import BALLS  # noqa: E402
from guns import GUNS  # noqa: E402
from shapes import MATERIALS, cylinder, mat, sphere, triangles  # noqa: E402

CONTENT = "content"
MESHES = "meshes/skins"
PLAYER = os.path.join(CONTENT, "data", "PlayerSo.json")
ROPE_DEFAULT = "materials/Rope.json"  # today's white line; Silk keeps it

# name in the shop -> (material name, colour, emission, width in metres)
ROPES = [
    ("Silk", None, None, None, 0.06),
    ("Cord", "RopeCord", "#c98a4a", None, 0.075),
    ("Chain", "RopeChain", "#9aa3b2", None, 0.085),
    ("Vine", "RopeVine", "#3fbf3a", None, 0.07),
    ("Laser", "RopeLaser", "#ff2a3a", "#ff0a1a", 0.04),
    ("Candy Cane", "RopeCandy", "#ff5a78", None, 0.07),
    ("Electric", "RopeElectric", "#5ad8ff", "#1a90ff", 0.05),
    ("Ribbon", "RopeRibbon", "#ff7ad0", None, 0.1),
    ("Neon", "RopeNeon", "#b6ff3a", "#60c000", 0.05),
    ("Gold", "RopeGold", "#ffc928", "#4a3000", 0.07),
    ("Ice", "RopeIce", "#bff4ff", "#3a90b0", 0.065),
    ("Fire", "RopeFire", "#ff7a1a", "#ff4000", 0.08),
]


def mesh_text(data):
    """The layout of the hand-written meshes: header fields, then one part a line."""
    head = [f'  "{k}": {json.dumps(v)}' for k, v in data.items() if k != "parts"]
    parts = ",\n".join("    " + json.dumps(p) for p in data["parts"])
    return "{\n" + ",\n".join(head) + ',\n  "parts": [\n' + parts + "\n  ]\n}\n"


def scene_text(scene):
    objs = ",\n".join("    " + json.dumps(o) for o in scene["objects"])
    return '{\n  "comment": ' + json.dumps(scene["comment"]) + ',\n  "objects": [\n' + objs + "\n  ]\n}\n"


def dump(path, data, text=None):
    if text is None:
        text = json.dumps(data, indent=1) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if old != text:
        with open(path, "w") as f:
            f.write(text)


def mesh_file(name, comment, parts):
    return {"type": "Mesh", "name": name, "comment": comment, "parts": parts}


PENDING = []  # (content path, data, text maker): written once every material has its folder


def dump_mesh(path, data):
    PENDING.append((path, data, mesh_text))


def folders(users):
    """Each material's folder under materials/skins: guns/, balls/ or ropes/ when one kind of
    skin uses it, shared/ when several do (keeps every folder small)."""
    out = {}
    for name in MATERIALS:
        kinds = users.get(name, set())
        out[name] = next(iter(kinds)) if len(kinds) == 1 else "shared"
    return out


def relocate(data, where):
    """Rewrites "materials/skins/NAME.json" references to the material's folder."""
    if isinstance(data, dict):
        return {k: relocate(v, where) for k, v in data.items()}
    if isinstance(data, (list, tuple)):
        return type(data)(relocate(v, where) for v in data)
    if isinstance(data, str) and data.startswith("materials/skins/") and data.count("/") == 2:
        name = data[len("materials/skins/"):-len(".json")]
        return f"materials/skins/{where[name]}/{name}.json"
    return data


def note_users(users, kind, data):
    if isinstance(data, dict):
        for v in data.values():
            note_users(users, kind, v)
    elif isinstance(data, (list, tuple)):
        for v in data:
            note_users(users, kind, v)
    elif isinstance(data, str) and data.startswith("materials/skins/") and data.count("/") == 2:
        users.setdefault(data[len("materials/skins/"):-len(".json")], set()).add(kind)


def rope_sample():
    """A wavy strand about 0.5 m along X, made of short overlapping links; no materials."""
    parts = []
    n = 14
    length, amp, r = 0.5, 0.035, 0.022
    pts = []
    for k in range(n + 1):
        x = -length / 2 + length * k / n
        pts.append((x, amp * math.sin(2 * math.pi * 1.5 * k / n), 0.0))
    for a, b in zip(pts, pts[1:]):
        mid = tuple((p + q) / 2 for p, q in zip(a, b))
        dx, dy = b[0] - a[0], b[1] - a[1]
        seg = math.hypot(dx, dy)
        roll = -math.degrees(math.atan2(dx, dy))  # turns +Y onto the segment
        parts.append(cylinder(mid, r, seg * 1.08, None, rot=(0, 0, roll), segments=10))
    for p in pts:  # round joints so the bends read as one tube
        parts.append(sphere(p, r, None, segments=8))
    return mesh_file("RopeSample", "A short wavy rope strand, painted by the rope look's material.", parts)


def check_gun(name, parts):
    for p in parts:
        if not p.get("material"):
            raise ValueError(f"gun {name}: every part needs its own material")


def check_ball(name, parts):
    own = [bool(p.get("material")) for p in parts]
    if any(own) and not all(own):
        raise ValueError(f"ball {name}: give every part a material, or none")


def main():
    if not os.path.isdir(CONTENT):
        sys.exit("run from the repo root")
    gun_looks, ball_looks = [], []
    for i, (name, build, main_colour) in enumerate(GUNS):
        comment, parts = build()
        check_gun(name, parts)
        path = f"{MESHES}/Gun{i:02d}.json"
        dump_mesh(path, mesh_file(f"Gun{i:02d}", f"{name}: {comment}", parts))
        accent = f"materials/skins/{main_colour}.json"
        if main_colour not in MATERIALS:
            raise ValueError(f"gun {name}: main colour {main_colour} is no material")
        gun_looks.append((name, path, accent, sum(triangles(p) for p in parts)))
    for i, (name, build) in enumerate(BALLS):
        comment, parts, main_material = build()
        check_ball(name, parts)
        path = f"{MESHES}/Ball{i:02d}.json"
        dump_mesh(path, mesh_file(f"Ball{i:02d}", f"{name}: {comment}", parts))
        painted = not parts[0].get("material")  # the renderer's material paints a bare mesh
        ball_looks.append((name, path, main_material, sum(triangles(p) for p in parts), painted))
    dump_mesh(f"{MESHES}/RopeSample.json", rope_sample())

    rope_looks = []
    for name, mname, colour, emission, width in ROPES:
        material = mat(mname, colour, emission=emission) if mname else ROPE_DEFAULT
        rope_looks.append((name, material, width))
    mat("LockedGun", "#3a4252")
    mat("LockedBall", "#3a4252")
    users = {"LockedGun": {"shared"}, "LockedBall": {"shared"}}
    for path, data, _ in PENDING:
        note_users(users, "guns" if "/Gun" in path else "balls" if "/Ball" in path else "ropes", data)
    for look in gun_looks:
        note_users(users, "guns", look[2])
    for look in ball_looks:
        note_users(users, "balls", look[2])
    for look in rope_looks:
        note_users(users, "ropes", look[1])
    where = folders(users)
    for path, data, text in PENDING:
        data = relocate(data, where)
        dump(os.path.join(CONTENT, path), data, text(data))
    gun_looks = relocate(gun_looks, where)
    ball_looks = relocate(ball_looks, where)
    rope_looks = relocate(rope_looks, where)
    for mname, rec in MATERIALS.items():
        dump(os.path.join(CONTENT, "materials", "skins", where[mname], mname + ".json"), rec,
             json.dumps(rec) + "\n")

    with open(PLAYER) as f:
        player = json.load(f)
    for key, looks in (("_Shop_SO", gun_looks), ("_BallWebSO", ball_looks)):
        records = player[key]
        if len(records) != len(looks):
            raise ValueError(f"{key} has {len(records)} records, the art has {len(looks)}")
        for rec, look in zip(records, looks):
            set_look(rec, look[1], look[2], look[0])
    records = player["_RopeWebSO"]
    if [r["_Name"] for r in records] != [r[0] for r in rope_looks]:
        raise ValueError("_RopeWebSO names differ from the rope looks")
    for rec, (name, material, width) in zip(records, rope_looks):
        set_look(rec, f"{MESHES}/RopeSample.json", material, name, width)
    dump(PLAYER, player)
    scene = gallery(gun_looks, ball_looks, rope_looks)
    dump(os.path.join(CONTENT, "scenes", "SkinGallery.json"), scene, scene_text(scene))

    for look in gun_looks + ball_looks:
        print(f"{look[1]:28} {look[0]:10} {look[3]:5} triangles")


def gallery(gun_looks, ball_looks, rope_looks):
    """A portrait viewer scene: the guns side-on in a 3 x 6 grid, the balls below, then the
    shop's first six ropes as a sample strand beside a line as it draws in play."""
    cam = {"name": "Main Camera", "tag": "MainCamera", "position": [0, -0.12, -5.0],
           "components": [{"type": "Camera", "fieldOfView": 60, "fog": False,
                           "skyTop": "#5a6a86", "skyHorizon": "#a9b7cc"}]}
    sun = {"name": "Sun", "rotation": [40, 35, 0],
           "components": [{"type": "Light", "shadows": False, "ambientSky": "#8a94a8",
                           "ambientGround": "#5a5448"}]}
    objects = [cam, sun]
    for i, (name, path, _, _) in enumerate(gun_looks):
        x, y = (i % 3 - 1) * 0.92, 2.3 - (i // 3) * 0.52
        objects.append({"name": f"Gun{i:02d} {name}", "position": [x, y, 0], "rotation": [0, -70, 0],
                        "scale": [1.3, 1.3, 1.3],
                        "components": [{"type": "MeshRenderer", "mesh": path, "castShadows": False}]})
    for i, (name, path, material, _, painted) in enumerate(ball_looks):
        x, y = (i % 6 - 2.5) * 0.46, -0.85 - (i // 6) * 0.4
        renderer = {"type": "MeshRenderer", "mesh": path, "castShadows": False}
        if painted:  # a renderer's material wins over the parts' own, so only a bare mesh gets one
            renderer["material"] = material
        objects.append({"name": f"Ball{i:02d} {name}", "position": [x, y, 0], "rotation": [10, 15, 0],
                        "scale": [1.4, 1.4, 1.4], "components": [renderer]})
    for i, (name, material, width) in enumerate(rope_looks[:6]):
        y = -1.65 - i * 0.17
        objects.append({"name": f"Rope{i:02d} {name}", "position": [-0.75, y, 0], "rotation": [0, 0, 0],
                        "scale": [1.6, 1.6, 1.6],
                        "components": [{"type": "MeshRenderer", "mesh": f"{MESHES}/RopeSample.json",
                                        "material": material, "castShadows": False}]})
        objects.append({"name": f"Line{i:02d} {name}",
                        "components": [{"type": "LineRenderer", "material": material, "width": width,
                                        "color": "#f4f7ff",
                                        "positions": [[0.15, y, 0], [0.65, y + 0.03, 0], [1.3, y, 0]]}]})
    return {"comment": "The skin art side by side (tools/skins/make.py writes it): the 18 guns, the 12 web "
                       "balls and the shop's first six rope looks, each as a strand and as a line in play.",
            "objects": objects}


def set_look(rec, mesh, material, name, width=None):
    """Sets the look fields, keeping every other field where it is; new ones go after "type"."""
    new = {"_mesh": mesh, "_Material": material}
    if width is not None:
        new["_Width"] = width
    if all(k in rec for k in new):
        rec.update(new)
    else:
        items = [(k, v) for k, v in rec.items() if k not in new]
        head = items[:1] + list(new.items())
        rec.clear()
        rec.update(head + items[1:])
    rec["_Name"] = name


if __name__ == "__main__":
    main()
