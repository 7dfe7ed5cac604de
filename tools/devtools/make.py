#!/usr/bin/env python3
"""Writes the developer tools' canvas into the game scene (content/scenes/Game.json, object
"DevCanvas"): the two hidden developer buttons, the cheat menu (CheetMenu), the test-level
settings panel (LevelCheet) and the frame counter (FPS_counter). It also makes the level caption
a button (five quick taps show the developer buttons) and gives the play screen's canvases the
canvas groups the cheat menu's "HIDE UI" fades. Run again after editing: it replaces what it
wrote before.

Run from anywhere: python3 tools/devtools/make.py
"""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from uikit import CONTENT, INK, WELL, GOLD, GREEN, BLUE, RED, TAB_OFF, TAB_ON, obj, rect, stretch, image, text, button  # noqa: E402,E501

SCENE = os.path.join(CONTENT, "scenes/Game.json")
SETTINGS = "data/SO_TestLevel.json"
PALETTE = ["red", "#ff8c1a", "yellow", "#3ddc84", "#4aa3ff", "purple", "white", "#2b2b2b"]  # LevelCheet's
NAMED = {"red": "#ff0000", "yellow": "#ffff00", "purple": "#800080", "white": "#ffffff"}  # as LevelCheet reads them
PANEL_W, PANEL_H = 1000, 1560
# Canvases whose alpha "HIDE UI" takes to 0 (and back): the play screen, the shooter's pop-ups,
# and this one.
FADED = ["Canvas", "Shooter", "DevCanvas"]


def btn(name, label, pos, size, action, color=BLUE, font=44, comment=None):
    return obj(name, [rect(pos, size), image("ui/button", color, True, True), button(action)],
               [obj("Label", [rect((0, 4), (size[0] - 20, size[1] - 14)), text(label, font, best_fit=True)])],
               comment=comment)


def label(name, value, pos, size, font=44, color="#ffffff"):
    return obj(name, [rect(pos, size), text(value, font, color, best_fit=True)])


def close(name, action):
    return obj(name, [rect((-34, -34), (110, 110), anchor=(1, 1)), image("ui/button", RED, True, True),
                               button(action)], [label("Label", "X", (0, 6), (110, 110), 64)])


def cheat_menu():
    top = PANEL_H / 2
    rows = [
        label("Title", "DEVELOPER", (0, top - 90), (640, 110), 76, GOLD),
        # Level: where the next load goes (the player's level index).
        label("Level", "LEVEL \n 0", (-300, 520), (240, 150), 46),
        btn("LevelDown", "-1", (-90, 520), (140, 120), "CheetMenu.Levelchangr.-1", TAB_OFF),
        btn("LevelUp", "+1", (70, 520), (140, 120), "CheetMenu.Levelchangr.+1", TAB_OFF),
        btn("LevelUp5", "+5", (230, 520), (140, 120), "CheetMenu.Levelchangr.+5", TAB_OFF),
        btn("Play", "PLAY", (390, 520), (150, 120), "CheetMenu.Reload", GREEN),
        # Coins.
        btn("MoneyDown", "-10000", (-300, 360), (280, 120), "CheetMenu.MoneySet.-10000", TAB_OFF),
        btn("MoneyUp", "+1000", (0, 360), (280, 120), "CheetMenu.MoneySet.+1000", TAB_ON),
        btn("MoneyUp10", "+10000", (300, 360), (280, 120), "CheetMenu.MoneySet.+10000", TAB_ON),
        btn("AllSkins", "ALL SKINS", (-225, 200), (430, 120), "CheetMenu.AllSkin", TAB_ON),
        obj("Mechanic", [rect((225, 200), (430, 120)), image("ui/button", BLUE, True, True), button("CheetMenu.Mechanic")],
            [label("Caption", "SHOT", (-120, 4), (150, 100), 40), label("Label", "Old", (70, 4), (240, 100), 44, GOLD)],
            comment="Switches the shooting mode: Random (one tap) or Old (two taps)."),
        btn("TestLevel", "TEST LEVEL", (-225, 40), (430, 120), "CheetMenu.TestLevelSpawn", GREEN,
            comment="Builds the generated test level (shown while the player's own levels play)."),
        btn("Normal", "NORMAL LEVELS", (-225, 40), (430, 120), "CheetMenu.ReturnNormal", RED,
            comment="Back to the player's own levels (shown while the test level plays)."),
        btn("Settings", "TEST SETUP", (225, 40), (430, 120), "LevelCheet.Open", BLUE),
        label("Fov", "FOV:60", (-330, -120), (240, 100), 44),
        obj("FovSlider", [rect((110, -120), (600, 60)), image("ui/bar_bg", WELL, True, True),
                          {"type": "UiSlider", "minValue": 30, "maxValue": 100, "value": 60, "wholeNumbers": True,
                           "fill": {"ref": "DevCanvas/CheatMenu/FovSlider/Fill"},
                           "handle": {"ref": "DevCanvas/CheatMenu/FovSlider/Handle"}}],
            [obj("Fill", [stretch(), {"type": "UiImage", "sprite": "ui/bar_fill", "color": BLUE, "raycastTarget": False,
                                      "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.43}]),
             obj("Handle", [rect((0, 0), (70, 90), anchor=(0.43, 0.5)), image("ui/circle", "#ffffff")])],
            comment="The main camera's field of view, 30 to 100 degrees."),
        btn("HideUI", "HIDE UI", (-300, -290), (280, 120), "CheetMenu.UI_OFF", TAB_OFF,
            comment="Fades every canvas of the play screen out for a clean capture; a tap on the same spot brings "
                    "them back."),
        btn("Ads", "ADS TEST", (0, -290), (280, 120), "CheetMenu.Mediation", TAB_OFF),
        btn("FpsButton", "FPS", (300, -290), (280, 120), "CheetMenu._FpsOpen", TAB_OFF),
        label("Hint", "Level, coins and skins are saved\nwith the next level or on pause.", (0, -470), (900, 140), 38,
              "#c9d2e3"),
        close("CheatClose", "CheetMenu.Open"),
    ]
    comp = {"type": "CheetMenu", "Level": {"ref": "DevCanvas/CheatMenu/Level"},
            "_Buttest": {"ref": "DevCanvas/CheatMenu/TestLevel"}, "ButNormal": {"ref": "DevCanvas/CheatMenu/Normal"},
            "_Fps": {"ref": "DevCanvas/Fps"}, "_MechText": {"ref": "DevCanvas/CheatMenu/Mechanic/Label"},
            "_So_testlevel": SETTINGS, "_TextFov": {"ref": "DevCanvas/CheatMenu/Fov"},
            "_CanGroup": [{"ref": c} for c in FADED], "_Player": "data/PlayerSo.json",
            "_LevelArry": "data/Level_Arry.json", "_FovSlider": {"ref": "DevCanvas/CheatMenu/FovSlider"},
            "_DevButtons": {"ref": "DevCanvas/DevButtons"}}
    return obj("CheatMenu", [rect((0, 0), (PANEL_W, PANEL_H)), image("ui/panel", INK, True, True), comp], rows,
               comment="The cheat menu; scaled to 0 while closed.")


def color_row(name, caption, y, op):
    swatches = []
    for i, c in enumerate(PALETTE):
        swatches.append(obj("Swatch%d" % i, [rect((-200 + i * 86, 0), (72, 72)), image("ui/square", NAMED.get(c, c), True),
                                             button("LevelCheet.%s.%s" % (op, c))]))
    return obj(name, [rect((0, y), (PANEL_W - 40, 130))], [
        label("Caption", caption, (-360, 30), (200, 60), 40),
        obj("Swatch", [rect((-360, -30), (180, 60)), image("ui/square", "#ffffff")],
            comment="The colour in use."),
    ] + swatches)


def count_column(name, caption, x, op):
    return obj(name, [rect((x, -100), (300, 300))], [
        label("Text", caption, (0, 60), (280, 170), 42),
        btn("Minus", "-", (-70, -90), (120, 100), "LevelCheet.%s.-1" % op, TAB_OFF, 60),
        btn("Plus", "+", (70, -90), (120, 100), "LevelCheet.%s.+1" % op, TAB_ON, 60),
    ])


def toggle(name, caption, x):
    return obj(name, [rect((x, -370), (380, 110)), image("ui/button", WELL, True, True),
                      {"type": "UiToggle", "isOn": True, "checkmark": {"ref": "DevCanvas/LevelSettings/%s/Box/Tick" % name}}], [
        obj("Box", [rect((-130, 0), (80, 80)), image("ui/square", "#ffffff")],
            [obj("Tick", [rect((0, 0), (56, 56)), image("icons/tick", GREEN)])]),
        label("Label", caption, (50, 4), (230, 90), 46),
    ])


def level_settings():
    top = PANEL_H / 2
    rows = [
        label("Title", "TEST LEVEL", (0, top - 90), (640, 110), 76, GOLD),
        color_row("EnemyColor", "ENEMY", 520, "_ColorEnemyChange"),
        color_row("WallColor", "WALL", 370, "_ColorWallChange"),
        color_row("ObstacleColor", "OBSTACLE", 220, "_ColorObstacleChange"),
        count_column("Enemies", "COUNT \nEnemy\n 2", -320, "ChangeCountEnemy"),
        count_column("Obstacles", "COUNT \nOBSTACLE\n 10", 0, "ChangeCountObstacle"),
        count_column("Boss", "NUMBER \nBOSS\n 0", 320, "ChangeCountBoss"),
        toggle("BombToggle", "BOMBS", -210),
        toggle("GunsToggle", "GUNNERS", 210),
        btn("Build", "PLAY TEST LEVEL", (0, -560), (600, 130), "CheetMenu.TestLevelSpawn", GREEN, 52),
        close("SetupClose", "LevelCheet.Open"),
    ]
    base = "DevCanvas/LevelSettings/"
    comp = {"type": "LevelCheet", "_ColorEnemys": {"ref": base + "EnemyColor/Swatch"},
            "_ColorWall": {"ref": base + "WallColor/Swatch"}, "_ColorObstacle": {"ref": base + "ObstacleColor/Swatch"},
            "_NumberEnemy": {"ref": base + "Enemies/Text"}, "_NumberObstacke": {"ref": base + "Obstacles/Text"},
            "_BossNumber": {"ref": base + "Boss/Text"}, "_So_Test": SETTINGS,
            "_Bomb": {"ref": base + "BombToggle"}, "_Guns": {"ref": base + "GunsToggle"},
            "_MatEnemy": "materials/TestEnemy.json", "_MatObstacle": "materials/TestObstacle.json",
            "_MatWall": "materials/TestWall.json"}
    return obj("LevelSettings", [rect((0, 0), (PANEL_W, PANEL_H)), image("ui/panel", INK, True, True), comp], rows,
               comment="The test level's settings; scaled to 0 while closed.")


def dev_canvas():
    dev_buttons = obj("DevButtons", [rect((-170, -475), (300, 110), anchor=(1, 1))], [
        btn("CheatButton", "DEV", (-80, 0), (140, 110), "CheetMenu.Open", "#8a5cf6", 44),
        btn("TestButton", "TEST", (80, 0), (140, 110), "LevelCheet.Open", "#8a5cf6", 40),
    ], comment="Hidden from players: five quick taps on the level caption show them for the rest of the run. "
               "Between the frame counter and the daily reward button, clear of the boss caption.",
        active=False)
    fps = obj("Fps", [rect((-90, -365), (180, 80), anchor=(1, 1)), text("60", 56, GREEN), {"type": "FPS_counter"}],
              comment="Frames per second, over each half second of real time.", active=False)
    return obj("DevCanvas", [{"type": "Canvas", "layer": "Menu", "sortOrder": 9, "fitInside": True}, stretch(),
                             {"type": "CanvasGroup"}],
               [dev_buttons, fps, cheat_menu(), level_settings()],
               comment="The developer tools; written by tools/devtools/make.py.")


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objs = scene["objects"]
    objs[:] = [o for o in objs if o["name"] != "DevCanvas"]
    objs.append(dev_canvas())
    by_name = {o["name"]: o for o in objs}
    for name in FADED[:-1]:
        comps = by_name[name]["components"]
        if not any(c.get("type") == "CanvasGroup" for c in comps):
            comps.append({"type": "CanvasGroup"})
    caption = next(c for c in by_name["Canvas"]["children"] if c["name"] == "LevelText")
    for c in caption["components"]:
        if c["type"] == "UiText":
            c["raycastTarget"] = True
    if not any(c["type"] == "Button" for c in caption["components"]):
        caption["components"].append({"type": "Button", "onClickName": "CheetMenu.CaptionTap", "punchOnPress": False})
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote the developer tools into the game scene")


if __name__ == "__main__":
    main()
