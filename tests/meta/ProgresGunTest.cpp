/*
 * Tests the gun panel, which fills a bar after each level and at 100% offers a gun, or coins when
 * no gun is left to offer. Each test prepares the save record, loads a level, opens the panel and
 * waits for the count or the offer. The record must be ready before the level loads, because
 * loading already picks the gun and may reset the stored progress. The record lives on across the
 * levels played within one test.
 */
#include <gtest/gtest.h>

#include "finish/FinishScene.h"

using namespace snap;

namespace {

class GunProgress : public snap::test::FinishScene {
  protected:
    // The panel opens at t0: the count ends at t0 + 1.1 s, the offer's button is up by t0 + 1.5 s
    // and the offer runs out 4 s later.
    static constexpr double kUntilCounted = 1.3, kUntilOfferUp = 1.7, kOfferLength = 4.5;

    // The unlock button is up (it punches while the countdown runs).
    bool offerShown() { return scaleOf(gun()._ADS_Button) > 0.5f; }
    // The click's result is not checked here, so a press that missed shows up only in the caller's
    // later expectations.
    void pressUnlock() { engine->service<UiSystem>()->click(*gun()._ADS_Button); }
    std::shared_ptr<Shop_SO> lastGun() { return record->_Shop_SO.back(); }
};

TEST_F(GunProgress, FillsByFifteenAPlayedLevelAndOffersTheGunAtTheTop) {
    // The last step is capped: 90 + 15 would be 105, but the bar stops at 100 and the record goes
    // back to 0.
    for (int expected : {15, 30, 45, 60, 75, 90, 100}) {
        SCOPED_TRACE(expected);
        play(3, 4);
        gun().OpenGunProgress();
        seconds(kUntilCounted);
        EXPECT_EQ(gun()._TextProgress->text, std::to_string(expected) + "%");
        EXPECT_FLOAT_EQ(gun()._SliceGun->fillAmount, expected / 100.0f);
        EXPECT_EQ(record->_ProgressGun, expected == 100 ? 0 : expected) << "the top starts a new cycle";
        seconds(kUntilOfferUp - kUntilCounted);
        EXPECT_EQ(offerShown(), expected == 100);
    }
}

TEST_F(GunProgress, AStoredValueAtTheTopResetsAtOnceButTheNextLevelStillMakesTheOffer) {
    // Loading clears the record, yet the panel still counts from the old value: 98 + 15 passes the
    // top and shows 100%.
    for (int stored : {98, 99}) {
        SCOPED_TRACE(stored);
        record->_ProgressGun = stored;
        play(3, 4);
        EXPECT_EQ(record->_ProgressGun, 0);
        EXPECT_EQ(gun()._SliceGun->fillAmount, 0);
        gun().OpenGunProgress();
        seconds(kUntilOfferUp);
        EXPECT_EQ(gun()._TextProgress->text, "100%") << "counted from the old value";
        EXPECT_TRUE(offerShown());
    }
}

TEST_F(GunProgress, AGunWhoseOfferRanOutIsNeverOfferedAgain) {
    record->_ProgressGun = 90;
    play(3, 4);
    std::shared_ptr<Shop_SO> offered = gun()._ActiveGun;
    EXPECT_EQ(offered, lastGun()) << "the highest-numbered locked gun comes first";
    gun().OpenGunProgress();
    // This waits 6.2 s in all, past the offer's end at about 5.5 s.
    seconds(kUntilOfferUp + kOfferLength);
    EXPECT_EQ(offered->WasSelect, 1);
    EXPECT_EQ(offered->_BuyActiv, 0);
    EXPECT_TRUE(finish()._TimerBool) << "the panel handed over to the finish's offer";
    play(3, 4);
    EXPECT_NE(gun()._ActiveGun, offered);
    // With the last gun marked as offered, though still locked, the choice moves down to the one
    // before it.
    EXPECT_EQ(gun()._ActiveGun, record->_Shop_SO[record->_Shop_SO.size() - 2]);
}

TEST_F(GunProgress, TakingTheOfferGrantsTheGunOrCoinsWhenEveryGunIsOwned) {
    for (bool allOwned : {false, true}) {
        SCOPED_TRACE(allOwned ? "every gun owned" : "a gun to win");
        if (allOwned)
            for (auto& g : record->_Shop_SO) g->_BuyActiv = 1;
        record->_ProgressGun = 90;
        record->_Money = 40;
        // The first pass leaves the last gun selected, so the skin is reset to let the second pass
        // show that coins change no skin.
        record->ActivSkin = 0;
        play(3, 4);
        EXPECT_EQ(gun()._GunEmpty, allOwned);
        EXPECT_EQ(gun()._MainGun->sprite == gun()._ChestMoney, allOwned) << "the coin chest stands in";
        gun().OpenGunProgress();
        seconds(kUntilOfferUp);
        pressUnlock();
        seconds(1);
        EXPECT_EQ(record->_Money, allOwned ? 40 + gun()._ChestBonus : 40);
        EXPECT_EQ(record->ActivSkin, allOwned ? 0 : static_cast<int>(record->_Shop_SO.size()) - 1);
        EXPECT_EQ(lastGun()->_BuyActiv, 1);
        EXPECT_EQ(lastGun()->WasSelect, 0) << "the countdown stopped with the video";
        // The press was 1 s ago, so a time stored at the press or at any moment since lies within
        // 1.1 s of now.
        EXPECT_NEAR(save->DelayTime, engine->clock().time(), 1.1);
        seconds(2.5);
        EXPECT_TRUE(finish()._TimerBool) << "the panel leaves 2 s after the video";
    }
}

// No gun left to offer while some are still locked (each was offered and not taken): the full
// bar pays coins, as it does once every gun is owned.
TEST_F(GunProgress, WhenEveryLockedGunWasOfferedTheBarFillsTowardCoins) {
    // The loop leaves out gun 0, and the panel is still expected to find nothing to offer.
    for (size_t i = 1; i < record->_Shop_SO.size(); ++i) record->_Shop_SO[i]->WasSelect = 1;
    play(3, 4);
    EXPECT_TRUE(gun()._GunEmpty);
    EXPECT_EQ(gun()._MainGun->sprite, gun()._ChestMoney);
    EXPECT_TRUE(gun()._ChestText->activeSelf());
}

class GunProgressVideoClosedEarly : public GunProgress {
  protected:
    // The publisher settings read this virtual, so the whole suite gets videos closed before the
    // reward.
    AdAutoAnswer videoAnswer() const override { return AdAutoAnswer::CloseEarly; }
};

TEST_F(GunProgressVideoClosedEarly, GrantsNothingAndThePanelStillLeaves) {
    record->_ProgressGun = 90;
    record->_Money = 40;
    play(3, 4);
    gun().OpenGunProgress();
    seconds(kUntilOfferUp);
    pressUnlock();
    seconds(1);
    EXPECT_EQ(lastGun()->_BuyActiv, 0);
    EXPECT_EQ(lastGun()->WasSelect, 0) << "the stopped countdown never marks the gun as offered";
    EXPECT_EQ(record->_Money, 40);
    EXPECT_FALSE(finish()._TimerBool);
    seconds(2.5);
    EXPECT_TRUE(finish()._TimerBool) << "the panel leaves 2 s after the video";
}

}  // namespace
