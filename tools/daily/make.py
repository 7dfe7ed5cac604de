#!/usr/bin/env python3
"""Writes the daily reward's UI: the panel canvas (content/templates/daily/Daily.json) and its day
tile (content/templates/daily/DayTile.json), seven tiles paying more each day. The UI helpers are
tools/uikit.py's, shared with the skin shop, so the panels read alike.

Run from anywhere: python3 tools/daily/make.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from uikit import (GOLD, GREEN, PANEL, WELL, button, close_button, dim_background, icon, image,
                   obj, rect, stretch, text, write)  # noqa: E402

REWARDS = [100, 150, 200, 300, 400, 500, 1000]  # coins of days 1 to 7; the seventh is the big one
PANEL_W, PANEL_H = 980, 1500
TILE_W, TILE_H = 280, 330
BIG_W = 880


def tile(name, width):
    return {
        "comment": "One day of the daily reward: its coins, and the claim button on the day that is ready. "
                   "Written by tools/daily/make.py.",
        "root": obj(name, [
            rect((0, 0), (width, TILE_H)),
            image("ui/panel", WELL, sliced=True),
            {"type": "DR_prefab", "_RewordText": {"ref": "Amount"}, "_Button": {"ref": "Claim"},
             "_Bg": {"ref": ""}, "_CurrentBG": ["ui/panel", "ui/panel"], "_Colors": [WELL, "#3d5a8f"], "_DayText": {"ref": "Day"},
             "_Done": {"ref": "Done"}},
        ], [
            obj("Day", [rect((0, 125), (width - 20, 60)), text("DAY 1", 44)]),
            icon("Coin", "icons/coin", (0, 42), 100, GOLD),
            obj("Amount", [rect((0, -35), (width - 20, 62)), text("$100", 52, GOLD, best_fit=True)]),
            obj("Done", [rect((width / 2 - 40, TILE_H / 2 - 40), (64, 64)), image("ui/circle", GREEN)],
                [icon("Icon", "icons/tick", (0, 0), 46)], active=False),
            obj("Claim", [rect((0, -118), (min(width - 30, 320), 90)),
                          image("ui/button", GREEN, True, True), button("DR_prefab.Claim")],
                [obj("Label", [rect((0, 4), (min(width - 50, 300), 76)), text("CLAIM", 44, best_fit=True)])],
                comment="Shown on the day that is ready; pays the day's coins."),
        ]),
    }


def panel():
    top = PANEL_H / 2
    tiles = []
    for day in range(7):
        if day < 6:
            col, row_ = day % 3, day // 3
            pos = [(col - 1) * 300, 330 - row_ * 370]
            tpl = "templates/daily/DayTile.json"
        else:
            pos = [0, 330 - 2 * 370]
            tpl = "templates/daily/DayTileBig.json"
        tiles.append({"template": tpl, "name": "Day%d" % day,
                      "overrides": [{"type": "RectTransform", "anchoredPosition": pos}]})
    burst = obj("Burst", [rect((0, 0), (380, 380)), image("ui/rays", "#ffe27acc")],
                [icon("Star", "icons/star", (0, 0), 150, GOLD)], active=False,
                comment="Flashes over the day just claimed.")
    board = obj("Panel", [rect((0, 0), (PANEL_W, PANEL_H)), image("ui/panel", PANEL, True, True)], [
        obj("Title", [rect((0, top - 85), (640, 130)), text("DAILY REWARD", 84, GOLD, best_fit=True)]),
        close_button("DailyReword_SC.OpenClose"),
        obj("Status", [rect((0, top - 200), (900, 80)), text("Claim your reward!", 46, "#c9d2e3", best_fit=True)]),
        obj("Days", [rect((0, -40), (0, 0))], tiles + [burst]),
    ], comment="The panel: grows in when it opens.")
    bg = dim_background("DailyReword_SC.OpenClose", "panel")
    return {
        "comment": "The daily reward's canvas: seven days of growing coins, the status line and the claim "
                   "button of the day that is ready. Written by tools/daily/make.py.",
        "root": obj("DailyCanvas", [
            {"type": "Canvas", "layer": "Menu", "sortOrder": 2, "fitInside": True},
            stretch(),
            {"type": "DailyReword_SC",
             "_DR_Prefabs": [{"ref": "Panel/Days/Day%d" % d} for d in range(7)],
             "_RewordsCount": REWARDS,
             "_FX_part": {"ref": "Panel/Days/Burst"},
             "_TextTime": {"ref": "Panel/Status"},
             "_maxStreakCount": 7, "_claimCooldown": 24, "_claimDeadline": 48,
             "_BG_DR": {"ref": "Panel"}, "_BGCancel": {"ref": "BGCancel"}},
        ], [bg, board]),
    }


def main():
    write("templates/daily/Daily.json", panel())
    write("templates/daily/DayTile.json", tile("DayTile", TILE_W))
    write("templates/daily/DayTileBig.json", tile("DayTileBig", BIG_W))


if __name__ == "__main__":
    main()
