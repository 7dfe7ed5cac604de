/*
 * Tests the chest room at two levels. The rule tests call static functions with chosen draws, so
 * they cover chance without random numbers. The scene tests play the real finish scene: they open
 * the room, tap chests through the UI system, and let game time pass with seconds() so that keys
 * fly, the offer for extra keys appears and its video pays. Money, skins and saved preferences are
 * then checked against what the chests gave; where the outcome depends on a draw, the test accepts
 * either result.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "finish/ChestRoom.h"
#include "finish/Chest_item.h"
#include "finish/FinishScene.h"

using namespace snap;

namespace {

using S = ChestRoomSettings;

TEST(ChestRoomRules, TheSuperPrizeComesOnlyWithTheExtraKeysAndAtTheLatestInTheirSecondChest) {
    for (int draw = 0; draw < S::kSuperDraw; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw));
        // The third argument is the chest's place in its set of three; without the extra keys no
        // place and no draw gives the prize.
        for (int keys = 1; keys <= 3; ++keys) EXPECT_FALSE(ChestRoom::holdsSuper(false, false, keys, draw));
        // Draws 0 to 5 miss and those from 6 up hit.
        EXPECT_EQ(ChestRoom::holdsSuper(true, false, 1, draw), draw >= 6) << "the first extra chest: 40 %";
        EXPECT_TRUE(ChestRoom::holdsSuper(true, false, 2, draw)) << "the second one always, if still due";
        EXPECT_FALSE(ChestRoom::holdsSuper(true, true, 3, draw)) << "given once";
    }
}

TEST(ChestRoomRules, EachChestPaysAMultipleOfFiveFromTenToFortyFive) {
    std::set<int> seen;
    // Both ends are included, and the set folds equal payouts together, so the comparison fails on
    // a missing amount as well as on an unexpected one.
    for (int draw = Chest_itemSettings::kLeast; draw <= Chest_itemSettings::kMost; ++draw)
        seen.insert(Chest_item::coinsFor(draw));
    EXPECT_EQ(seen, (std::set<int>{10, 15, 20, 25, 30, 35, 40, 45}));
}

TEST(ChestRoomRules, AShownSkinComesAgainOnlyWhenEveryUnownedSkinWasShown) {
    PlayerSo p;
    for (int i = 0; i < 5; ++i) p._Shop_SO.push_back(std::make_shared<Shop_SO>());
    p._Shop_SO[0]->_BuyActiv = 1;
    p._Shop_SO[1]->ChestSelect = 1;
    p._Shop_SO[3]->ChestSelect = 1;
    // Skin 0 is owned and 1 and 3 were already shown, which leaves 2 and 4.
    EXPECT_EQ(ChestRoom::prizeCandidates(p), (std::vector<int>{2, 4}));
    p._Shop_SO[2]->ChestSelect = p._Shop_SO[4]->ChestSelect = 1;
    // Once 1 to 4 have all been shown, the marks no longer count and the four are candidates
    // again; the owned skin 0 stays out.
    EXPECT_EQ(ChestRoom::prizeCandidates(p), (std::vector<int>{1, 2, 3, 4}));
    for (auto& s : p._Shop_SO) s->_BuyActiv = 1;
    EXPECT_TRUE(ChestRoom::prizeCandidates(p).empty());
}

// The game scene after a won level with three keys, the room opened by the finish controller.
class ChestRoomScene : public snap::test::FinishScene {
  protected:
    // Dereferences the instance unchecked, so use it after openRoom() and not once the room may
    // have been left.
    ChestRoom& room() { return *ChestRoom::instance; }
    Chest_item& chest(size_t i) { return *room()._Chests[i]->getComponent<Chest_item>(); }
    // Goes through the UI system's click and not the chest's own method, so the tap takes the path
    // of a player's tap.
    void tapChest(size_t i) { engine->service<UiSystem>()->click(*room()._Chests[i]); }
    void openRoom() {
        play(3, 4);
        seconds(0.2);
        ASSERT_TRUE(ChestRoom::instance);
        finish().OpenChestRoom();
        seconds(1);
        ASSERT_TRUE(room().isOpen());
    }
    int owned() {
        int n = 0;
        // Adds up the _BuyActiv flags, which works as a count because they are 0 or 1.
        for (auto& s : record->_Shop_SO) n += s->_BuyActiv;
        return n;
    }
    void spendFirstSet() {
        for (size_t i = 0; i < 3; ++i) tapChest(i);
        seconds(2.5);  // the keys fly in, then the offer shows
    }
    static constexpr double kOfferUp = 4;  // the offer's button and the no-thanks fade
};

TEST_F(ChestRoomScene, FourQuickTapsOpenThreeChestsAndTheirCoinsAreSavedAtOnce) {
    record->_Money = 100;
    openRoom();
    int paid = 0;
    // No time passes between the taps, so a key has to be claimed at the tap itself; if it were
    // claimed on arrival, the fourth chest would open too.
    for (size_t i = 0; i < 4; ++i) tapChest(i);
    EXPECT_TRUE(chest(0).Opened && chest(1).Opened && chest(2).Opened);
    EXPECT_FALSE(chest(3).Opened) << "three keys, three chests";
    // The coin amounts are read after the keys have landed, since a chest pays when its key
    // arrives.
    seconds(S::kKeyFlyTime + 0.1);
    for (size_t i = 0; i < 3; ++i) paid += chest(i)._Count;
    EXPECT_EQ(record->_Money, 100 + paid);
    EXPECT_EQ(engine->service<PrefStore>()->getInt("Money"), 100 + paid) << "a quit in the room keeps them";
    EXPECT_EQ(owned(), 1) << "no super prize in the first set";
    EXPECT_GT(room()._BG->color.a, 0.7f);
}

TEST_F(ChestRoomScene, TheExtraKeysGrantAndEquipAGunByTheirSecondChestAndThenTheNextLevelStarts) {
    openRoom();
    spendFirstSet();
    seconds(kOfferUp);
    // The offer's button grows into view, so a scale near 1 shows that it is up before it is
    // clicked.
    ASSERT_GT(room()._PlusKeys->transform().localScale().x, 0.9f);
    engine->service<UiSystem>()->click(*room()._PlusKeys);
    seconds(1.5);  // the video plays and pays
    ASSERT_TRUE(room().AddKeyWas);
    EXPECT_EQ(room()._KeysInt, 0);
    // Noted before any extra chest opens, to be compared with the skin that is granted and
    // equipped.
    int prize = room().SkinGunNumb;
    ASSERT_GT(prize, 0);
    tapChest(3);
    // Two chests are enough whatever the draw: if the first misses, the second is certain to hold
    // the prize.
    tapChest(4);  // before the first extra key has arrived
    seconds(S::kKeyFlyTime + 0.1);
    EXPECT_TRUE(room()._SuperBool);
    // The skin owned from the start plus the prize.
    EXPECT_EQ(owned(), 2);
    EXPECT_EQ(record->ActivSkin, prize) << "equipped at once";
    EXPECT_EQ(engine->service<PrefStore>()->getInt("Skin"), prize);
    EXPECT_EQ(GameManager::instance->_RaftMF->mesh, record->_Shop_SO[static_cast<size_t>(prize)]->_mesh);
    // Taken after the first two extra chests have paid, so the difference below is the third
    // chest's coins alone.
    int before = record->_Money;
    tapChest(5);
    seconds(S::kKeyFlyTime + 0.1);
    EXPECT_EQ(owned(), 2) << "the third extra chest pays coins";
    EXPECT_EQ(record->_Money, before + chest(5)._Count);
    int level = record->_LevelProgress;
    (void)level;
    seconds(S::kRestartAfterExtraSet + 1);
    // The room may be gone or merely closed after the restart, so the instance is tested before it
    // is asked.
    EXPECT_FALSE(ChestRoom::instance && ChestRoom::instance->isOpen()) << "the next level has started";
}

TEST_F(ChestRoomScene, WithEveryGunOwnedTheSuperPrizeIsTheCoinBonus) {
    // Has to come before openRoom(), as the room has settled on its prize by the time it is open.
    for (auto& s : record->_Shop_SO) s->_BuyActiv = 1;
    openRoom();
    EXPECT_FALSE(room().HasSuper);
    EXPECT_EQ(room()._ChestText->text, "$500");
    spendFirstSet();
    seconds(kOfferUp);
    engine->service<UiSystem>()->click(*room()._PlusKeys);
    seconds(1.5);
    int before = record->_Money;
    tapChest(3);
    tapChest(4);
    seconds(S::kKeyFlyTime + 0.1);
    ASSERT_TRUE(room()._SuperBool);
    // One of the two chests held the prize; the other paid its own coins.
    bool firstHeldIt = chest(3)._SuperPrize->transform().localScale().x > 0.5f;
    int coins = firstHeldIt ? chest(4)._Count : chest(3)._Count;
    EXPECT_EQ(record->_Money, before + coins + room()._ChestBonus)
        << "first held it " << firstHeldIt << ", chests " << chest(3)._Count << " " << chest(4)._Count;
}

TEST_F(ChestRoomScene, NoThanksLeavesForTheNextLevelAndRemembersThePrizeShown) {
    openRoom();
    int prize = room().SkinGunNumb;
    spendFirstSet();
    seconds(kOfferUp);
    engine->service<UiSystem>()->click(room()._TextNoThanks->gameObject());
    // This mark is what makes prizeCandidates() pass over the skin until the other unowned ones
    // have been shown.
    EXPECT_EQ(record->_Shop_SO[static_cast<size_t>(prize)]->ChestSelect, 1);
    seconds(2);
    EXPECT_FALSE(ChestRoom::instance && ChestRoom::instance->isOpen());
}

class ChestRoomLateVideo : public ChestRoomScene {
    // The video pays only after the player has left the room.
    PublisherSettings publisher() const override {
        PublisherSettings p = ChestRoomScene::publisher();
        // Long enough for the player to leave first: the room is left 0.2 seconds after the click,
        // and the 4 seconds that follow run past the video's end.
        p.ads.rewardedLength = 3;
        return p;
    }
};

TEST_F(ChestRoomLateVideo, AVideoThatPaysAfterTheRoomIsLeftGrantsNothing) {
    openRoom();
    spendFirstSet();
    seconds(kOfferUp);
    engine->service<UiSystem>()->click(*room()._PlusKeys);
    seconds(0.2);
    room().NoThanks();
    seconds(4);
    // Still just the starting skin.
    EXPECT_EQ(owned(), 1);
}

}  // namespace
