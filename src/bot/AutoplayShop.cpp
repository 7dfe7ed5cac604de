// The bot in the skin shop: on the start screen, when the coins pay for a skin on some page, it
// opens the shop (or finds it opened by itself), pages to the cheapest page it can pay for,
// buys there, waits for the roulette to land and closes the shop again. One visit a level.
#include <string>

#include "bot/Autoplay.h"
#include "core/PlayerSo.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "meta/ElemementShop.h"
#include "meta/ShopSC.h"

namespace snap {

namespace {

// The cheapest page with a locked tile the coins pay for, or -1.
int cheapestPage(const ShopSC& shop, int money) {
    int best = -1, bestPrice = 0;
    for (int page = 0; page < static_cast<int>(shop._Element_Needs.size()); ++page) {
        int bought = 0, locked = 0;
        for (const Ref<ElemementShop>& tile : shop._Element_Needs[static_cast<size_t>(page)])
            if (tile) ++(tile->bought() ? bought : locked);
        int price = ShopSC::priceFor(page, bought, shop._PlusPrice);
        if (locked > 0 && price <= money && (best < 0 || price < bestPrice)) {
            best = page;
            bestPrice = price;
        }
    }
    return best;
}

const char* kindName(TypeShop kind) {
    switch (kind) {
        case TypeShop::Gun:
            return "gun";
        case TypeShop::Ball:
            return "ball";
        case TypeShop::Rope:
            break;
    }
    return "rope";
}

}  // namespace

bool Autoplay::handleShop(Engine& engine) {
    ShopSC* shop = ShopSC::instance.get();
    if (!shop) return false;
    PlayerSo& p = record(engine);
    if (shop->CasinoActiv && shopPrice_ > 0) {
        // The winner is chosen as the roulette starts; it is already the selected skin.
        TypeShop kind = ShopSC::pageKind(shop->_StateNumb);
        int skin = kind == TypeShop::Gun    ? p.ActivSkin
                   : kind == TypeShop::Ball ? p._ActivBall
                                            : p._ActiveRope;
        current_.shop = std::string("shop: ") + kindName(kind) + " " + std::to_string(skin) + " for " +
                        std::to_string(shopPrice_) + " coins";
        current_.spent += shopPrice_;
        moneyAtStart_ -= shopPrice_;  // the level's coins count what it brought, not what was spent
        log::info("autoplay: " + current_.shop);
        shopPrice_ = 0;
        shopDone_ = true;
    }
    // One press at a time: a press sent while the last one still lands would tap twice, and
    // the start screen waits until the shop has answered.
    if (now(engine) < shopPressAt_) return true;
    if (!shop->Open) {
        if (shopDone_ || cheapestPage(*shop, p._Money) < 0) return false;
        if (!pressNow(engine, "Canvas/ShopButton")) return false;
        log::info("autoplay: opening the shop");
        shopPressAt_ = now(engine) + settings_.buttonDelay;
        return true;
    }
    if (shop->CasinoActiv || shop->_MoveHas) return true;
    shopPressAt_ = now(engine) + settings_.buttonDelay;
    if (!shopDone_) {
        int target = cheapestPage(*shop, p._Money);
        if (target >= 0 && target != shop->_StateNumb) {
            pressNow(engine, target > shop->_StateNumb ? "ShopCanvas/Shop/Next" : "ShopCanvas/Shop/Back");
            return true;
        }
        if (target >= 0 && shop->canBuyWithCoins() && pressNow(engine, "ShopCanvas/Shop/BuyCoins")) {
            shopPrice_ = shop->PriceWheel;
            return true;
        }
    }
    shopDone_ = true;
    shopPrice_ = 0;
    pressNow(engine, "ShopCanvas/Shop/CloseButton");
    return true;
}

}  // namespace snap
