"""Small builders for UI templates in the engine's JSON form (RectTransform, UiImage, UiText,
Button, UiModel objects), shared by the tools that write the game's panels.

    import sys, os; sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
    from uikit import obj, rect, image, text, button, icon, model, write

The menu panels (shop, mission board, daily reward) share their close button, their coin
counter and the dimmed background that closes them: close_button, coin_counter, dim_background.
"""

import json
import os

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
CONTENT = os.path.join(REPO, "content")

INK = "#1c2433"  # text outlines and the panel
PANEL = "#1c2433f4"
WELL = "#27324a"  # tile and preview backgrounds
GOLD = "#ffd23f"
GREEN = "#3ddc84"
BLUE = "#4aa3ff"
RED = "#ff5a5a"
TAB_OFF, TAB_ON = "#3a4866", "#ffb02e"


def write(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite, color, raycast=False, sliced=False):
    c = {"type": "UiImage", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(value, size, color="#ffffff", outline=6, align="MiddleCenter", best_fit=False):
    c = {"type": "UiText", "text": value, "fontSize": size, "color": color, "outlineWidth": outline,
         "outlineColor": INK, "alignment": align, "wrap": False, "raycastTarget": False}
    if best_fit:
        c.update({"bestFit": True, "minFontSize": size // 2})
    return c


def button(action):
    return {"type": "Button", "onClickName": action, "punchOnPress": False}


def obj(name, components, children=None, comment=None, active=None):
    o = {"name": name}
    if comment:
        o["comment"] = comment
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def icon(name, sprite, pos, size, color="#ffffff"):
    return obj(name, [rect(pos, (size, size)), image(sprite, color)])


def model(name, mesh, pos, size, fill=0.85, tilt=(15, 0, 0), material=None):
    c = {"type": "UiModel", "fill": fill, "tilt": list(tilt)}
    if mesh:
        c["mesh"] = mesh
    if material:
        c["material"] = material
    return obj(name, [rect(pos, (size, size)), c])


def close_button(action):
    """The red X at the panel's top-right corner."""
    return obj("CloseButton", [rect((-34, -34), (120, 120), anchor=(1, 1)), image("ui/button", RED, True, True),
                               button(action)],
               [obj("Label", [rect((0, 6), (120, 120)), text("X", 72)])])


def coin_counter(top):
    """The panel's own coin read-out at its top-left, level with a title at `top`."""
    return obj("Coins", [rect((-320, top - 85), (280, 100)), image("ui/panel", "#0b1220c0", sliced=True)],
               [icon("Icon", "icons/coin", (-95, 0), 72, GOLD),
                obj("Count", [rect((35, 2), (180, 90)), text("0", 60, align="MiddleLeft", best_fit=True)])])


def dim_background(action, what):
    """Dims the game behind an open panel; a tap beside the panel closes it."""
    return obj("BGCancel", [stretch(), image(None, "#0b1220c8", raycast=True), button(action)],
               comment="Dims the game while the %s is open; a tap beside it closes it." % what)
