#!/usr/bin/env python3
"""Writes the skin shop's UI: the shop canvas (content/templates/shop/Shop.json) and its three
tile templates (content/templates/shop/Tile{Gun,Ball,Rope}.json). The shop builds its 36
tiles from the tile templates when it wakes, six to a page.

Run from anywhere: python3 tools/shop/make.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from uikit import (BLUE, GOLD, GREEN, INK, PANEL, TAB_OFF, TAB_ON, WELL, button, close_button,  # noqa: E402
                   coin_counter, dim_background, icon, image, model, obj, rect, stretch, text, write)

PANEL_W, PANEL_H = 980, 1780
TILE_W, TILE_H = 280, 290


# ---- Tiles ------------------------------------------------------------------------------------

def tile(name, mesh, material=None, tilt=(15, 0, 0), fill=0.85):
    return {
        "comment": "One tile of the skin shop: the item's model turning in a frame, a padlock while locked, a "
                   "tick on the selected skin; a tap on a bought tile selects it. Written by tools/shop/make.py.",
        "root": obj(name, [
            rect((0, 0), (TILE_W, TILE_H)),
            image("ui/panel", "#ffffff", raycast=True, sliced=True),
            button("ElemementShop.Active"),
            {"type": "ElemementShop", "Border": {"ref": ""}, "MR": {"ref": "Model"}, "MF": {"ref": "Model"},
             "_Lock": {"ref": "Lock"}, "_Tick": {"ref": "Tick"}},
        ], [
            obj("Inner", [rect((0, 0), (TILE_W - 24, TILE_H - 24)), image("ui/panel", WELL, sliced=True)]),
            model("Model", mesh, (0, 6), 236, fill=fill, tilt=tilt, material=material),
            obj("Lock", [rect((-88, -92), (84, 84)), image("ui/circle", INK)],
                [icon("Icon", "icons/lock", (0, 2), 56, "#c9d2e3")]),
            obj("Tick", [rect((92, 96), (78, 78)), image("ui/circle", GREEN)],
                [icon("Icon", "icons/tick", (0, 0), 54)], active=False),
        ]),
    }


# ---- The shop canvas --------------------------------------------------------------------------

TOP = PANEL_H / 2
PAGES_Y = -150
DOTS_Y = -505
BUY_Y = -700
TAB_Y = 212
PREVIEW_Y = 555
RARITY_Y = 318

KINDS = (("Gun", "icons/gun", 0), ("Ball", "icons/ball", 3), ("Rope", "icons/rope", 5))


def shop():
    pages = [obj("Page%d" % p, [rect((0, 0), (3 * 300, 2 * 310))]) for p in range(6)]
    burst = obj("Burst", [rect((0, 0), (360, 360)), image("ui/rays", "#ffe27acc")],
                [icon("Star", "icons/star", (0, 0), 150, GOLD)],
                comment="Flashes over the tile the roulette lands on.", active=False)
    tabs = [obj("Tab" + kind, [rect(((i - 1) * 310, TAB_Y), (290, 130)), image("ui/button", TAB_OFF, True, True),
                               button("ShopSC.ChangeStateBase.%d" % page)],
                [icon("Icon", sprite, (0, 6), 96)])
            for i, (kind, sprite, page) in enumerate(KINDS)]
    dots = [obj("Dot%d" % p, [rect(((p - 2.5) * 60, DOTS_Y), (34, 34)), image("ui/circle", "#ffffff")])
            for p in range(6)]
    arrows = [
        obj("Back", [rect((-330, DOTS_Y), (120, 110)), image("ui/button", BLUE, True, True),
                     button("ShopSC.ClassChange.-1")],
            [obj("Icon", [rect((0, 4), (70, 70)), image("icons/arrow", "#ffffff")], )]),
        obj("Next", [rect((330, DOTS_Y), (120, 110)), image("ui/button", BLUE, True, True),
                     button("ShopSC.ClassChange.1")],
            [obj("Icon", [rect((0, 4), (70, 70)), image("icons/arrow", "#ffffff")])]),
    ]
    # The back arrow's icon points the other way.
    arrows[0]["children"][0]["scale"] = [-1, 1, 1]
    buy = obj("BuyCoins", [rect((-235, BUY_Y), (440, 150)), image("ui/button", GREEN, True, True),
                           button("ShopSC.Prise")],
              [icon("Coin", "icons/coin", (-120, 6), 84, GOLD),
               obj("Price", [rect((50, 6), (250, 120)), text("400", 72, best_fit=True)])],
              comment="Buys a random locked skin of the page for its price; flat while the coins fall short.")
    video = obj("BuyVideo", [rect((235, BUY_Y), (440, 150)), image("ui/button", BLUE, True, True),
                             button("ShopSC.PriseADS")],
                [icon("Play", "icons/play", (-120, 6), 80),
                 obj("Label", [rect((50, 6), (250, 120)), text("FREE", 72, best_fit=True)])],
                comment="Buys a random locked skin of the page for a rewarded video; flat while none is ready.")
    preview = obj("Preview", [rect((0, PREVIEW_Y), (420, 420)), image("ui/circle", WELL)], [
        obj("Glow", [rect((0, 0), (520, 520)), image("ui/rays", "#ffffff18")]),
        model("Gun", None, (0, 0), 400, fill=0.9, tilt=(12, 0, 0)),
        model("Ball", None, (0, 0), 400, fill=0.7, tilt=(15, 0, 0)),
        model("Rope", "meshes/skins/RopeSample.json", (0, 0), 400, fill=0.9, tilt=(20, 0, 0)),
    ], comment="The selected skin of the page's kind, turning.")
    panel = obj("Shop", [rect((0, 0), (PANEL_W, PANEL_H)), image("ui/panel", PANEL, True, True)], [
        obj("Title", [rect((0, TOP - 85), (520, 130)), text("SHOP", 100, GOLD)]),
        coin_counter(TOP),
        close_button("ShopSC.OpenClose"),
        preview,
        obj("Rarity", [rect((0, RARITY_Y), (700, 90)), text("COMMON", 64, "#c9d2e3")]),
        *tabs,
        obj("Pages", [rect((0, PAGES_Y), (0, 0))], pages + [burst]),
        *dots, *arrows, buy, video,
    ], comment="The panel: grows in when the shop opens.")
    bg = dim_background("ShopSC.OpenClose", "shop")
    page_refs = [{"ref": "Shop/Pages/Page%d" % p} for p in range(6)]
    return {
        "comment": "The skin shop's canvas: the dimmed background, the panel with its preview, kind tabs, six "
                   "pages of tiles, page dots and arrows, and the two buy buttons. Written by tools/shop/make.py.",
        "root": obj("ShopCanvas", [
            {"type": "Canvas", "layer": "Menu", "sortOrder": 1, "fitInside": True},
            stretch(),
            {"type": "ShopSC",
             "PriceText": {"ref": "Shop/BuyCoins/Price"},
             "Shop": {"ref": "Shop"}, "BGCancel": {"ref": "BGCancel"},
             "Prefab": "templates/shop/TileGun.json", "PrefabBall": "templates/shop/TileBall.json",
             "PrefabRope": "templates/shop/TileRope.json",
             "_mat": ["materials/skins/shared/LockedGun.json"],
             "_materialBallDefault": "materials/skins/shared/LockedBall.json",
             "_ColorBorder": ["#5b6b8c", "#ffd23f", "#39435a"],
             "_ButtPrice": {"ref": "Shop/BuyCoins"}, "_ButtPriceADS": {"ref": "Shop/BuyVideo"},
             "_ButSprite": ["ui/panel", "ui/button"],
             "_PartFx": {"ref": "Shop/Pages/Burst"},
             "_PlusPrice": 100,
             "_Player_SO": "data/PlayerSo.json",
             "_PresentGun": {"ref": "Shop/Preview/Gun"}, "_PresentBall": {"ref": "Shop/Preview/Ball"},
             "_PresentRope": {"ref": "Shop/Preview/Rope"},
             "_ParentShop": page_refs,
             "ButtonTop": [{"ref": "Shop/Tab" + k} for k, _, _ in KINDS],
             "_ButtColors": [TAB_OFF, TAB_ON],
             "_Text_State": {"ref": "Shop/Rarity"},
             "_StateImage": [{"ref": "Shop/Dot%d" % p} for p in range(6)],
             "_StateColor": ["#ffffff55", GOLD],
             "_HasRV": "ui/button", "_No_RV": "ui/panel",
             "_RarityColors": ["#c9d2e3", "#5fc8ff", GOLD],
             "_CoinText": {"ref": "Shop/Coins/Count"},
             "_GunPreviewScale": 1, "_BallPreviewScale": 1},
        ], [bg, panel]),
    }


def main():
    write("templates/shop/Shop.json", shop())
    write("templates/shop/TileGun.json", tile("TileGun", "meshes/skins/Gun00.json", tilt=(12, 0, 0)))
    write("templates/shop/TileBall.json", tile("TileBall", "meshes/skins/Ball00.json", fill=0.7))
    write("templates/shop/TileRope.json", tile("TileRope", "meshes/skins/RopeSample.json", tilt=(20, 0, 0), fill=0.9))


if __name__ == "__main__":
    main()
