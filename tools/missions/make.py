#!/usr/bin/env python3
"""Writes the mission board's UI: the board canvas (content/templates/missions/Missions.json) and
its row template (content/templates/missions/MissionRow.json), instanced three times on the board.
The UI helpers are tools/uikit.py's, shared with the skin shop, so the panels read alike.

Run from anywhere: python3 tools/missions/make.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from uikit import (BLUE, GOLD, GREEN, PANEL, RED, WELL, button, close_button, coin_counter,
                   dim_background, icon, image, model, obj, rect, stretch, text, write)  # noqa: E402

PANEL_W, PANEL_H = 980, 1700
ROW_W, ROW_H = 900, 240
ROWS_Y = (-125, -395, -665)
PRIZE_Y = 480
COINS = 8


def bar(name, pos, size, fill_color):
    return obj(name, [rect(pos, size), image("ui/bar_bg", "#0b1220", sliced=True)], [
        obj("Fill", [stretch(), {"type": "UiImage", "sprite": "ui/bar_fill", "color": fill_color,
                                 "raycastTarget": False, "imageType": "Filled", "fillMethod": "Horizontal",
                                 "fillOrigin": "Left", "fillAmount": 0.4}]),
        obj("Count", [stretch(), text("2/5", 40, best_fit=True)]),
    ])


def row():
    x_button = 300
    return {
        "comment": "One goal on the mission board: its text, a bar with the count, the reward, and the skip "
                   "(video), collect or done face. Written by tools/missions/make.py.",
        "root": obj("MissionRow", [
            rect((0, 0), (ROW_W, ROW_H)),
            image("ui/panel", WELL, sliced=True),
            {"type": "MissionPref", "_Bar": {"ref": "Bar/Fill"}, "_BarText": {"ref": "Bar/Count"},
             "_Reword": {"ref": "Reward/Amount"}, "_Name": {"ref": "Name"},
             "_Skip": {"ref": "Skip"}, "_Collect": {"ref": "Collect"}, "_Complite": {"ref": "Done"},
             "_transMoney": {"ref": "Reward/Coin"}},
        ], [
            obj("Name", [rect((-130, 60), (560, 70)), text("Headshots", 50, align="MiddleLeft", best_fit=True)]),
            bar("Bar", (-130, -40), (560, 64), GREEN),
            obj("Reward", [rect((x_button, 66), (220, 70))], [
                icon("Coin", "icons/coin", (-70, 0), 60, GOLD),
                obj("Amount", [rect((30, 0), (150, 70)), text("150", 48, GOLD, align="MiddleLeft", best_fit=True)]),
            ]),
            obj("Skip", [rect((x_button, -38), (230, 110)), image("ui/button", BLUE, True, True),
                         button("MissionPref.ADS_Skip")],
                [icon("Play", "icons/play", (-70, 4), 56),
                 obj("Label", [rect((28, 4), (140, 90)), text("SKIP", 44, best_fit=True)])],
                comment="Completes the goal at once for a rewarded video."),
            obj("Collect", [rect((x_button, -38), (230, 110)), image("ui/button", GREEN, True, True),
                            button("MissionPref.Claim")],
                [obj("Label", [rect((0, 4), (210, 90)), text("COLLECT", 44, best_fit=True)])],
                comment="Shown once the count reaches the target; pays the reward."),
            obj("Done", [rect((x_button, -38), (110, 110)), image("ui/circle", GREEN)],
                [icon("Icon", "icons/tick", (0, 0), 76)], comment="The goal was collected."),
        ]),
    }


def cells():
    out = []
    for i in range(3):
        x = (i - 1) * 130
        out.append(obj("Slot%d" % i, [rect((x, PRIZE_Y - 270), (110, 110)), image("ui/square", "#0b1220", sliced=True)],
                       [icon("Dim", "icons/star", (0, 0), 64, "#ffffff30"),
                        obj("Lit", [rect((0, 0), (88, 88)), image("ui/square", GOLD, sliced=True)],
                            [icon("Star", "icons/star", (0, 0), 64, "#ffffff")])]))
    return out


def board():
    top = PANEL_H / 2
    rows = [{"template": "templates/missions/MissionRow.json", "name": "Row%d" % i,
             "overrides": [{"type": "RectTransform", "anchoredPosition": [0, y]}]}
            for i, y in enumerate(ROWS_Y)]
    coins = [obj("Coin%d" % i, [rect((0, 0), (70, 70)), image("icons/coin", GOLD)]) for i in range(COINS)]
    prize = obj("Prize", [rect((0, PRIZE_Y), (360, 360)), image("ui/circle", WELL)], [
        obj("Glow", [rect((0, 0), (470, 470)), image("ui/rays", "#ffd23f22")]),
        model("Model", "meshes/skins/Ball00.json", (0, 0), 330, fill=0.7, tilt=(15, 0, 0)),
        obj("Burst", [rect((0, 0), (420, 420)), image("ui/rays", "#ffe27acc")],
            [icon("Star", "icons/star", (0, 0), 160, GOLD)], active=False,
            comment="Flashes when the super prize is won."),
        obj("NextSkin", [rect((0, -150), (300, 70)), image("ui/button", RED, sliced=True)],
            [obj("Label", [stretch(), text("NEXT SKIN", 40)])],
            comment="Announces that the next prize is a new skin."),
    ], comment="The super prize: a skin the player does not own yet, turning.")
    caption = obj("PrizeCaption", [rect((0, PRIZE_Y + 215), (700, 70)), text("SUPER PRIZE", 54, GOLD)])
    goals = obj("Continue", [rect((0, PRIZE_Y - 390), (900, 70)),
                             text("Complete 3 missions to win the skin!", 42, "#c9d2e3", best_fit=True)],
                comment="Shown while goals are active.")
    timer = obj("Timer", [rect((-200, PRIZE_Y - 395), (420, 110)), image("ui/panel", "#0b1220c0", sliced=True)], [
        obj("Caption", [rect((0, 30), (400, 46)), text("NEW MISSIONS IN", 32, "#c9d2e3")]),
        obj("Time", [rect((0, -18), (400, 60)), text("03:00", 54, GOLD)]),
    ], comment="The cool-down after a super prize.")
    reset = obj("ResetAds", [rect((220, PRIZE_Y - 395), (360, 110)), image("ui/button", BLUE, True, True),
                             button("MissionSC.ADS_Reset")],
                [icon("Play", "icons/play", (-120, 4), 60),
                 obj("Label", [rect((30, 4), (260, 90)), text("NEW NOW", 44, best_fit=True)])],
                comment="New goals at once for a rewarded video.")
    panel = obj("Board", [rect((0, 0), (PANEL_W, PANEL_H)), image("ui/panel", PANEL, True, True)], [
        obj("Title", [rect((60, top - 85), (480, 130)), text("MISSIONS", 88, GOLD, best_fit=True)]),
        coin_counter(top),
        close_button("MissionSC.Open"),
        caption, prize, *cells(), goals, timer, reset, *rows, *coins,
    ], comment="The board: grows in when it opens.")
    bg = dim_background("MissionSC.Open", "board")
    return {
        "comment": "The mission board's canvas: three goals, the super prize turning over three cells, the "
                   "cool-down timer and its video button. Written by tools/missions/make.py.",
        "root": obj("MissionCanvas", [
            {"type": "Canvas", "layer": "Menu", "sortOrder": 2, "fitInside": True},
            stretch(),
            {"type": "MissionSC",
             "_MissPref": [{"ref": "Board/Row%d" % i} for i in range(3)],
             "_MissBG": {"ref": "Board"}, "_MeshPresent": {"ref": "Board/Prize/Model"},
             "_TimerGO": {"ref": "Board/Timer"}, "_TimerMissions": {"ref": "Board/Timer/Time"},
             "_ResetAds": {"ref": "Board/ResetAds"}, "_nextSkinGO": {"ref": "Board/Prize/NextSkin"},
             "_Coninue": {"ref": "Board/Continue"},
             "_Cells": [{"ref": "Board/Slot%d/Lit" % i} for i in range(3)],
             "Money": [{"ref": "Board/Coin%d" % i} for i in range(COINS)],
             "_PartWin": {"ref": "Board/Prize/Burst"},
             "claimCoolDown": 0.05, "claimDeatLine": 48,
             "_CoinTarget": {"ref": "Board/Coins/Icon"}, "_BGCancel": {"ref": "BGCancel"},
             "_CoinText": {"ref": "Board/Coins/Count"},
             "_PlayerSO": "data/PlayerSo.json"},
        ], [bg, panel]),
    }


def main():
    write("templates/missions/Missions.json", board())
    write("templates/missions/MissionRow.json", row())


if __name__ == "__main__":
    main()
