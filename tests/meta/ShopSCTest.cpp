/*
 * Checks the shop from its price and roulette rules up to a purchase in the running game. The
 * fixture loads the scene with a chosen number of coins and opens the shop by its button; the
 * tests then tap and compare the record, the store and the tiles. A purchase is settled and saved
 * at the tap, and the roulette afterwards only shows the result, so the tests read the winner
 * first and then wait for the show to end. The last test repeats the purchase through the command
 * line and reopens the store.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PrefStore.h"
#include "meta/ElemementShop.h"
#include "meta/ShopSC.h"
#include "shooting/ShootWeb.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

using namespace snap;

namespace {

TEST(ShopPages, PriceRarityAndKindFollowThePage) {
    struct Case {
        int page, bought;
        int price;
        const char* rarity;
        TypeShop kind;
    };
    // The expected prices are a base for the rarity plus 100 for each item bought on the page: 400
    // for COMMON, 800 for PREMIUM, 1200 for LEGENDARY. Page 1 with three bought costs 800 + 300 =
    // 1100.
    for (Case c : {Case{0, 1, 500, "COMMON", TypeShop::Gun}, Case{1, 3, 1100, "PREMIUM", TypeShop::Gun},
                   Case{2, 0, 1200, "LEGENDARY", TypeShop::Gun}, Case{3, 1, 500, "COMMON", TypeShop::Ball},
                   Case{4, 2, 1000, "PREMIUM", TypeShop::Ball}, Case{5, 5, 900, "COMMON", TypeShop::Rope}}) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        EXPECT_EQ(ShopSC::priceFor(c.page, c.bought, 100), c.price);
        EXPECT_STREQ(ShopSC::rarity(c.page), c.rarity);
        EXPECT_EQ(ShopSC::pageKind(c.page), c.kind);
    }
}

TEST(ShopRoulette, NeverLightsTheSameTileTwiceInARowAndGrowsItsWaitsToAnEnd) {
    // A picker that keeps answering the tile already lit must still move on.
    std::vector<int> ticks = ShopSC::rouletteTicks(4, [](int) { return 0; });
    ASSERT_EQ(ticks.size(), 11u) << "the waits grow until the eleventh tick, which wins";
    EXPECT_NE(ticks.front(), 0) << "the first light leaves the tile lit before the roulette";
    for (size_t k = 1; k < ticks.size(); ++k) EXPECT_NE(ticks[k], ticks[k - 1]) << "tick " << k;
    for (int t : ticks) EXPECT_TRUE(t >= 0 && t < 4);

    EXPECT_EQ(ShopSC::rouletteTicks(1, [](int) { return 0; }), std::vector<int>{0})
        << "one tile wins at once";
    // With no tile to win there are no ticks, and the caller gets an empty list.
    EXPECT_TRUE(ShopSC::rouletteTicks(0, [](int) { return 0; }).empty());
}

// The real game scene on a level past the tutorial, with the shop open on the first gun page.
class Shop : public snap::test::GameSessionTest {
  protected:
    // Virtual so that a derived fixture can change how the video ends while sharing the rest of
    // the setup.
    virtual AdAutoAnswer videoAnswer() const { return AdAutoAnswer::Watch; }
    PublisherSettings publisher() const override {
        PublisherSettings p = snap::test::fastPublisher();
        p.ads.headlessAutoAnswer = videoAnswer();
        return p;
    }
    ShopSC& shop() { return *ShopSC::instance; }
    PrefStore& prefs() { return *engine->service<PrefStore>(); }
    void press(const char* path) {
        GameObject* button = engine->find(path);
        ASSERT_NE(button, nullptr) << path;
        // The click's result is not checked, because some tests tap buttons that must do nothing.
        engine->service<UiSystem>()->click(*button);
    }
    // Changes to the record, such as skins already owned, belong before this call, since the scene
    // loads here.
    void openWith(int money) {
        prefs().setInt("Shop", 1);  // no opening by itself
        record->_Money = money;
        play(3, 4);
        seconds(0.2);
        press("Canvas/ShopButton");
        seconds(0.6);
        ASSERT_TRUE(shop().Open);
    }
    // Counts owned guns only, by adding up their 0 or 1 flags; balls and ropes are in other lists.
    int guns() {
        int n = 0;
        for (const auto& item : record->_Shop_SO) n += item->_BuyActiv;
        return n;
    }
    static constexpr double kRoulette = 4;  // the longest roulette and its pause after the win
};

TEST_F(Shop, CoinsEqualToThePriceBuyAGunThatTheRouletteSelectsAndTheStoreKeeps) {
    openWith(500);
    // One gun owned gives 400 + 100 = 500, so the coins match the price exactly and end at 0.
    ASSERT_EQ(shop().PriceWheel, 500) << "page one with the first gun owned";
    press("ShopCanvas/Shop/BuyCoins");
    EXPECT_TRUE(shop().CasinoActiv);
    EXPECT_EQ(record->_Money, 0);
    EXPECT_EQ(guns(), 2);
    // Read while the roulette still turns, to be compared with the tile it stops on.
    int won = record->ActivSkin;
    EXPECT_NE(won, 0);
    EXPECT_EQ(prefs().getInt("Raft" + std::to_string(won)), 1) << "bought and saved before the show";
    EXPECT_EQ(prefs().getInt("Skin"), won);

    // While the roulette turns nothing else answers.
    press("ShopCanvas/Shop/Next");
    press("ShopCanvas/Shop/CloseButton");
    press("ShopCanvas/Shop/BuyCoins");
    seconds(0.1);
    // Page, shop and gun count are unchanged after the three taps.
    EXPECT_EQ(shop()._StateNumb, 0);
    EXPECT_TRUE(shop().Open);
    EXPECT_EQ(guns(), 2);

    seconds(kRoulette);
    EXPECT_FALSE(shop().CasinoActiv);
    EXPECT_EQ(record->ActivSkin, won) << "the roulette lands on the tile already won";
    ASSERT_TRUE(GameManager::instance->_RaftMF);
    EXPECT_EQ(GameManager::instance->_RaftMF->mesh, record->_Shop_SO[static_cast<size_t>(won)]->_mesh)
        << "the won gun is in the player's hand";
    EXPECT_TRUE(shop().PrefabsActiv[static_cast<size_t>(won)]->_Tick->activeSelf());
    // Two guns are owned now: 400 + 2 * 100.
    EXPECT_EQ(shop().PriceWheel, 600) << "the next gun on the page costs a hundred more";
    press("ShopCanvas/Shop/BuyCoins");
    EXPECT_FALSE(shop().CasinoActiv) << "no coins left";
}

TEST_F(Shop, TheLastLockedSkinOfAPageIsWonAfterTheShortWaitWithoutTicks) {
    // With the first gun that makes five of the page's six, so the price is 400 + 500 = 900 and
    // skin 5 is the one left.
    for (int i = 1; i < 5; ++i) record->_Shop_SO[static_cast<size_t>(i)]->_BuyActiv = 1;
    openWith(900);
    ASSERT_EQ(shop().PriceWheel, 900);
    press("ShopCanvas/Shop/BuyCoins");
    // Ticks index the tiles still locked, not the skins: the single locked tile is 0 although its
    // skin is 5.
    EXPECT_EQ(shop().lastTicks(), std::vector<int>{0});
    EXPECT_EQ(record->ActivSkin, 5);
    seconds(ShopSCSettings::kAfterWin + 0.1);
    EXPECT_FALSE(shop().CasinoActiv);
    EXPECT_TRUE(shop().PrefabsActiv[5]->_Tick->activeSelf());
    EXPECT_EQ(engine->find("ShopCanvas/Shop/BuyCoins/Price")->getComponent<UiText>()->text, "ALL OWNED")
        << "nothing is left to buy on the page";
}

TEST_F(Shop, ABoughtBallIsTheBallOfTheNextShot) {
    record->_BallWebSO[3]->_BuyActiv = 1;
    openWith(0);
    press("ShopCanvas/Shop/TabBall");
    seconds(0.6);
    // Tabs lead to the first page of their kind, here the first ball's index divided by the tiles
    // on a page.
    ASSERT_EQ(shop()._StateNumb, ShopSCSettings::kFirstBall / ShopSCSettings::kPerPage);
    // The tiles of all pages sit in one list, with the balls starting at kFirstBall, while the
    // record counts balls from 0.
    ElemementShop& tile = *shop().PrefabsActiv[ShopSCSettings::kFirstBall + 3];
    engine->service<UiSystem>()->click(tile.gameObject());
    EXPECT_EQ(record->_ActivBall, 3);
    EXPECT_EQ(prefs().getInt("SkinBall"), 3);
    ShootWeb& web = *GameManager::instance->_ShootSC;
    // Keeps the loop below from passing on an empty list.
    ASSERT_FALSE(web._MaterialsBall.empty());
    for (auto& ball : web._MaterialsBall) EXPECT_EQ(ball->mesh, record->_BallWebSO[3]->_mesh);

    // A locked tile does not select.
    engine->service<UiSystem>()->click(shop().PrefabsActiv[ShopSCSettings::kFirstBall + 4]->gameObject());
    EXPECT_EQ(record->_ActivBall, 3);
}

TEST_F(Shop, OpensByItselfOnceWhenASkinIsFirstWithinReach) {
    // One coin short of the 500 that the first page asks. The Shop key is left unset here, unlike
    // in openWith(), so the shop is free to open by itself.
    record->_Money = 499;
    play(3, 4);
    seconds(0.5);
    EXPECT_FALSE(shop().Open) << "nothing affordable yet";
    record->_Money = 500;
    play(3, 4);
    seconds(0.5);
    EXPECT_TRUE(shop().Open);
    play(3, 4);
    seconds(0.5);
    EXPECT_FALSE(shop().Open) << "only once";

    // Forgetting that the shop has opened leaves the hidden button as the reason it stays closed;
    // the coins still suffice.
    prefs().deleteKey("Shop");
    play(3, 2);
    seconds(0.5);
    EXPECT_FALSE(shop().Open) << "not before its button shows";
    EXPECT_EQ(engine->find("Canvas/ShopButton")->transform().localScale().x, 0);
}

// The same shop, with the video broken off before its reward.
class ShopVideoClosedEarly : public Shop {
    AdAutoAnswer videoAnswer() const override { return AdAutoAnswer::CloseEarly; }
};

TEST_F(ShopVideoClosedEarly, UnlocksNothing) {
    openWith(0);
    press("ShopCanvas/Shop/BuyVideo");
    seconds(2);
    EXPECT_FALSE(shop().CasinoActiv);
    EXPECT_EQ(guns(), 1);
    EXPECT_EQ(record->ActivSkin, 0);
}

TEST_F(Shop, AWatchedVideoBuysThroughTheRoulette) {
    openWith(0);
    press("ShopCanvas/Shop/BuyVideo");
    seconds(1.5);
    // The gun is owned before the roulette has finished.
    EXPECT_EQ(guns(), 2);
    EXPECT_EQ(record->_Money, 0) << "the video costs no coins";
    seconds(kRoulette);
    EXPECT_FALSE(shop().CasinoActiv);
}

// A player's road through the shop, by taps: the shop opens by itself once the coins pay for a
// skin, the coin button buys, and the store holds the skin as bought and in use.
TEST(ShopScript, ABuyFromTheStartScreenReachesTheStore) {
    snap::test::TempDir dir;
    auto first = snap::test::runGame("--headless --data-dir data --quit-after 1", dir.path);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::filesystem::path store = dir.path / "data/prefs.db";
    {
        // The Shop key is not set, and 520 coins cover the first price of 500, so the shop opens
        // by itself and the script needs just one tap. The handle goes out of scope before the
        // game runs.
        auto prefs = PrefStore::open(store);
        prefs->setInt("_TutorialLevel", 3);
        prefs->setInt("Level", 2);
        prefs->setInt("LevelProgress", 4);
        prefs->setInt("Money", 520);
        prefs->save();
    }
    std::ofstream(dir.path / "buy.json") << R"([{"t": 5, "click": "BuyCoins"}])";
    auto run = snap::test::runGame("--headless --data-dir data --script buy.json --quit-after 9", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto prefs = PrefStore::open(store);
    // 520 - 500 leaves 20.
    EXPECT_EQ(prefs->getInt("Money"), 20);
    int skin = prefs->getInt("Skin");
    // Skin 0 was owned from the start, so a win lies between 1 and 5.
    EXPECT_GT(skin, 0);
    EXPECT_LT(skin, 6) << "a gun of the first page";
    EXPECT_EQ(prefs->getInt("Raft" + std::to_string(skin)), 1);
}

}  // namespace
