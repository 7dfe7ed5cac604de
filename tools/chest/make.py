#!/usr/bin/env python3
"""Writes the chest room's UI: the room canvas (content/templates/chest/ChestRoom.json) with its
nine chests, the super prize at the top, the three keys and the offer of three more, and the
flying coin (content/templates/chest/Coin.json).

Run from anywhere: python3 tools/chest/make.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from uikit import BLUE, GOLD, INK, WELL, button, icon, image, model, obj, rect, stretch, text, write  # noqa: E402

CHEST = 280
COLUMNS_X = (-310, 0, 310)
ROWS_Y = (150, -160, -470)
PRIZE_Y = 560
PROMPT_Y = 350
KEYS_Y = -720
NO_THANKS_Y = -870


def chest(i, x, y):
    at = "Pool/Chest%d/" % i  # refs in a template run from below its root

    def ref(path):
        return {"ref": at + path}

    return obj("Chest%d" % i, [
        rect((x, y), (CHEST, CHEST)),
        image("ui/circle", "#ffffff14", raycast=True),
        button("Chest_item.Open"),
        {"type": "Chest_item", "_Text": ref("Amount"), "_Icon": ref("Coin"), "_ChestIcon": ref("Closed"),
         "_SuperPrize": ref("Prize"), "_SuperModel": ref("Prize/Model")},
    ], [
        icon("Closed", "icons/chest", (0, 0), 250),
        icon("Coin", "icons/coin", (0, 35), 120, GOLD),
        obj("Amount", [rect((0, -75), (260, 90)), text("+25", 76, GOLD)]),
        obj("Prize", [rect((0, 0), (300, 300)), image("ui/rays", "#ffe27ae0")],
            [model("Model", None, (0, 0), 250, fill=0.95, tilt=(12, 0, 0))]),
    ])


def room():
    chests = [chest(r * 3 + c, x, y) for r, y in enumerate(ROWS_Y) for c, x in enumerate(COLUMNS_X)]
    burst = obj("Burst", [rect((0, 0), (420, 420)), image("ui/rays", "#fff1a8e0")],
                [icon("Star", "icons/star", (0, 0), 170, GOLD)],
                comment="Flashes where the super prize comes out.", active=False)
    prize = obj("SuperPrize", [rect((0, PRIZE_Y), (330, 330)), image("ui/circle", WELL)], [
        obj("Glow", [rect((0, 0), (440, 440)), image("ui/rays", "#ffd23f30")]),
        model("Model", None, (0, 0), 320, fill=0.95, tilt=(12, 0, 0)),
        obj("Bonus", [rect((0, -10), (340, 130)), text("$500", 96, GOLD, outline=8)]),
    ], comment="The prize of the extra keys: the gun's model turning, or the coin sum once every gun is owned.")
    keys = [icon("Key%d" % k, "icons/key", ((k - 1) * 170, KEYS_Y), 150, GOLD) for k in range(3)]
    plus = obj("PlusKeys", [rect((0, KEYS_Y), (620, 170)), image("ui/button", BLUE, True, True),
                            button("ChestRoom.ADSKey")],
               [icon("Play", "icons/play", (-205, 6), 86),
                obj("Label", [rect((40, 6), (420, 130)), text("+3 KEYS", 80, best_fit=True)])],
               comment="Three more keys for a rewarded video, after the first three are spent.")
    no_thanks = obj("NoThanks", [rect((0, NO_THANKS_Y), (440, 110)), image("ui/panel", "#0b1220a0", True, True),
                                 button("ChestRoom.NoThanks")],
                    [obj("Label", [rect((0, 2), (420, 100)), text("No, thanks", 58, "#e6ebf5", outline=4)])],
                    comment="Leaves the room for the next level; fades in a moment after the offer.")
    coins = obj("Coins", [rect((-46, -50), (300, 90), anchor=(1, 1)), image("ui/panel", "#0b1220e0", sliced=True)],
                [icon("Icon", "icons/coin", (-100, 0), 78, GOLD),
                 obj("Count", [rect((40, 2), (190, 96)), text("0", 64, align="MiddleLeft", best_fit=True)])])
    # Over the game's own counter (top right), which lies under the dimmed background.
    coins["components"][0]["pivot"] = [1, 1]
    pool = obj("Pool", [rect((0, 0), (1080, 1920))], [
        obj("Title", [rect((0, PRIZE_Y + 212), (700, 100)), text("SUPER PRIZE", 80, GOLD, outline=8)]),
        prize,
        obj("Prompt", [rect((0, PROMPT_Y), (900, 110)), text("TAP A CHEST!", 84, outline=8)]),
        *chests, burst, *keys, plus, no_thanks,
    ], comment="Grows in when the room opens.")
    return {
        "comment": "The chest room's canvas: a dimmed background, the super prize, nine chests that wobble in "
                   "turn, three keys, the offer of three more and the no-thanks button; coins fly from the "
                   "chests into the room's counter. Written by tools/chest/make.py.",
        "root": obj("ChestCanvas", [
            {"type": "Canvas", "layer": "Screen", "sortOrder": 1, "fitInside": True, "enabled": False},
            stretch(),
            {"type": "ChestRoom",
             "_BG": {"ref": "BG"}, "_Pool": {"ref": "Pool"},
             "_Chests": [{"ref": "Pool/Chest%d" % i} for i in (0, 1, 2, 5, 4, 3, 6, 7, 8)],
             "_TextSelect": {"ref": "Pool/Prompt"},
             "Keys": [{"ref": "Pool/Key%d" % k} for k in range(3)],
             "_PlusKeys": {"ref": "Pool/PlusKeys"}, "_TextNoThanks": {"ref": "Pool/NoThanks"},
             "_HasRV": "ui/button", "NoHasRV": "ui/panel",
             "_MoeyPrefab": "templates/chest/Coin.json", "_PoolMoney": {"ref": "FlyingCoins"},
             "N": 3, "M": 6,
             "_SuperPrize": {"ref": "Pool/SuperPrize"}, "_SuperModel": {"ref": "Pool/SuperPrize/Model"},
             "_ChestMoney": "icons/coin", "_ChestText": {"ref": "Pool/SuperPrize/Bonus"}, "_ChestBonus": 500,
             "SuperFX": {"ref": "Pool/Burst"},
             "_CoinText": {"ref": "Coins/Count"}, "_CoinTarget": {"ref": "Coins/Icon"}},
        ], [
            obj("BG", [stretch(), image(None, "#0b1220", raycast=True)],
                comment="Dims the finish screen and catches taps beside the chests."),
            pool, coins,
            obj("FlyingCoins", [stretch()]),
        ]),
    }


def coin():
    return {"comment": "One coin flying from an opened chest into the counter. Written by tools/chest/make.py.",
            "root": obj("Coin", [rect((0, 0), (90, 90)), image("icons/coin", GOLD)])}


def main():
    write("templates/chest/ChestRoom.json", room())
    write("templates/chest/Coin.json", coin())


if __name__ == "__main__":
    main()
