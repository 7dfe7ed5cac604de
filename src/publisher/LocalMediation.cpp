/*
 * Plays an advertisement network locally: timers stand for set-up and loading, a random draw
 * decides whether a request is filled, and the screen does the showing. Initialize leads to
 * onReady, which creates the banner and loads both full-screen kinds. Showing one uses up its
 * slot, and closing it requests the next. Revenue is reported when a banner is created or a
 * full-screen advertisement starts.
 */
#include "publisher/LocalMediation.h"

#include <memory>

#include "engine/base/Log.h"

namespace snap {

LocalMediation::LocalMediation(const AdvertisementSettings& settings, PublisherTimers& timers,
                               AdScreen& screen, Random& random,
                               std::function<void(const std::string&, double)> revenue)
    : settings_(settings), timers_(timers), screen_(screen), random_(random), revenue_(std::move(revenue)) {}

void LocalMediation::Initialize() {
    // Calling Initialize again before the delay is over makes the earlier timer's number stale, so
    // onReady runs for the latest call alone.
    int setUp = ++setUps_;
    // With no source set, consent is false.
    consent_ = consentSource && consentSource();
    timers_.after(settings_.initDelay, [this, setUp] {
        if (setUp == setUps_) onReady();
    });
}

void LocalMediation::onReady() {
    IsInitialized = true;
    createBanner();
    // A repeated set-up keeps an advertisement that is loaded or on its way; a failed or empty
    // slot gets a new request.
    if (interstitial_ != Load::Ready && interstitial_ != Load::Loading)
        load(interstitial_, "interstitial", settings_.interstitialRevenue);
    if (rewarded_ != Load::Ready && rewarded_ != Load::Loading)
        load(rewarded_, "rewarded_video", settings_.rewardedRevenue);
}

void LocalMediation::createBanner() {
    bannerCreated_ = true;
    revenue_("banner", settings_.bannerRevenue);
}

void LocalMediation::load(Load& slot, const char* kind, double) {
    slot = Load::Loading;
    // The outcome is drawn now and revealed after the delay. At a rate of 0.8 a draw of 0.5 fills
    // and 0.9 does not. The separate test for a rate above zero is needed because a draw of
    // exactly 0 would otherwise pass at rate 0.
    bool fills = settings_.autoAnswer != AdAutoAnswer::NeverFill && random_.value() <= settings_.fillRate &&
                 settings_.fillRate > 0;
    // The timer writes through the reference after load has returned, so slot must be a member,
    // not a local.
    timers_.after(settings_.loadDelay, [&slot, fills, kind] {
        slot = fills ? Load::Ready : Load::Failed;  // failed loads are not retried
        if (!fills) log::info(std::string("local ads: no ") + kind + " to fill this request");
    });
}

void LocalMediation::ShowInterstitial(std::function<void(bool)> onShown) {
    if (interstitial_ != Load::Ready) {
        onShown(false);  // display failed
        return;
    }
    // Emptied before showing, so the same advertisement cannot be shown twice. The slot stays
    // empty until the close callback loads another.
    interstitial_ = Load::None;
    revenue_("interstitial", settings_.interstitialRevenue);
    screen_.showInterstitial("Advertisement", settings_.interstitialCloseAfter,
                             [this, onShown = std::move(onShown)] {
                                 onShown(true);
                                 load(interstitial_, "interstitial", settings_.interstitialRevenue);
                             });
}

void LocalMediation::ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) {
    if (rewarded_ != Load::Ready) return;  // nothing loaded: the network never answers
    rewarded_ = Load::None;
    revenue_("rewarded_video", settings_.rewardedRevenue);
    // The first of reward-received and hidden answers; the other is ignored.
    auto answered = std::make_shared<bool>(false);
    // Both screen callbacks hold a copy of this lambda, so the flag is shared through a pointer; a
    // bool captured by value would be separate in each.
    auto answer = [answered, cb = std::move(onRewardedFinished)](bool rewarded) {
        if (*answered) return;
        *answered = true;
        cb(rewarded);
    };
    screen_.showRewarded(
        settings_.rewardedLength, [answer] { answer(true); },
        [this, answer] {
            // After a full countdown true has already been given and this false is ignored. Closed
            // early, this is the first answer, so no reward is earned.
            answer(false);
            load(rewarded_, "rewarded_video", settings_.rewardedRevenue);
        });
}

void LocalMediation::ShowBanner(std::function<void()> onShown) {
    // Before set-up is complete the request is dropped and onShown is not called.
    if (!IsInitialized) return;
    screen_.setBannerVisible(true, 0);
    if (onShown) timers_.after(0, std::move(onShown));  // the banner-expanded event
}

void LocalMediation::HideBanner(std::function<void()> onHidden) {
    screen_.setBannerVisible(false, 0);
    if (onHidden) onHidden();
}

void LocalMediation::ShowTestSuite() {
    auto state = [](Load l) {
        switch (l) {
            case Load::Ready:
                return "ready";
            case Load::Loading:
                return "loading";
            case Load::Failed:
                return "failed";
            case Load::None:
                break;
        }
        // Reached by None, which leaves the switch through its break.
        return "not requested";
    };
    screen_.showTestSuite(
        {"Local network, fill rate " + std::to_string(static_cast<int>(settings_.fillRate * 100)) + "%",
         std::string("Banner: ") + (bannerCreated_ ? "created" : "none"),
         std::string("Interstitial: ") + state(interstitial_),
         std::string("Rewarded video: ") + state(rewarded_),
         std::string("Consent: ") + (consent_ ? "given" : "not given")});
    log::info("local ads: interstitial " + std::to_string(static_cast<int>(interstitial_)) + ", rewarded " +
              std::to_string(static_cast<int>(rewarded_)) + ", banner " +
              (bannerCreated_ ? "created" : "none"));
}

void LocalMediation::RefreshUserConsent(bool result) {
    consent_ = result;
    createBanner();
    // Unlike onReady, this does not look at the slots first: even a Ready one goes back to Loading
    // and is drawn again, so nothing is available until loadDelay has passed.
    load(interstitial_, "interstitial", settings_.interstitialRevenue);
    load(rewarded_, "rewarded_video", settings_.rewardedRevenue);
}

}  // namespace snap
