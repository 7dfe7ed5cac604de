/*
 * Passes the game's advertisement calls through two layers to one network adapter. The outer
 * manager records show requests and results in the publisher log and keeps the banner flag and
 * background in step; the inner one deals with a missing adapter, holds interstitials back and
 * then calls the adapter. Results travel back the same way through wrapped callbacks, and the end
 * of an interstitial or rewarded video restarts the shared delay. A banner needs an initialized
 * adapter, so banner requests wait for one by timer.
 */
#include "publisher/AdvertisementManager.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "publisher/AdvertisementBase.h"
#include "publisher/PublisherLog.h"

namespace snap {
namespace {
// The texts of the "no adapter configured" path, one of them spelled as the network's SDK does.
constexpr const char* kNoConfiguration = "Advertisement configuration not present";
constexpr const char* kNoConfigurationAlt = "Advertisement configuration no present";
constexpr double kBannerRetry = 0.25;  // seconds between looks at a network that is not ready yet
}  // namespace

// Minus infinity makes the time since the last advertisement infinite, so the first interstitial
// is never held back by the delay.
InternalAdManager::InternalAdManager(std::unique_ptr<AdvertisementBase> adapter, int interstitialDelay,
                                     PublisherTimers& timers)
    : _lastInterstitialShowed(-std::numeric_limits<double>::infinity()),
      adapter_(std::move(adapter)),
      interstitialDelay_(interstitialDelay),
      timers_(timers) {}

// Defined here because the header only forward-declares AdvertisementBase, and unique_ptr needs
// the complete type to delete it.
InternalAdManager::~InternalAdManager() = default;

void InternalAdManager::Initialize() {
    if (!adapter_) return log::info(kNoConfiguration);
    adapter_->Initialize();
}

bool InternalAdManager::IsInterstitialAvailable() {
    if (!adapter_) {
        log::info(kNoConfiguration);
        return false;
    }
    return adapter_->IsInterstitialAvailable();
}

// onDone must not be empty, since the refusals call it unchecked; AdvertisementManager passes a
// wrapper that is always set.
void InternalAdManager::ShowInterstitial(std::function<void(bool)> onDone) {
    if (!adapter_) {
        log::info(kNoConfiguration);
        return onDone(false);
    }
    // With a delay of 30 and an advertisement finished at 100, a request at 129 is refused and one
    // at 130 goes on to the availability check.
    if (timers_.now() - _lastInterstitialShowed < interstitialDelay_) return onDone(false);
    if (!adapter_->IsInterstitialAvailable()) {
        log::info("Interstitial is not ready");
        return onDone(false);
    }
    adapter_->ShowInterstitial([this, onDone = std::move(onDone)](bool shown) {
        onDone(shown);
        // Stamped at the end rather than the start, so time spent watching does not count towards
        // the delay. A failed display stamps it too.
        _lastInterstitialShowed = timers_.now();
    });
}

bool InternalAdManager::IsRewardedVideoAvailable() {
    if (!adapter_) {
        log::info(kNoConfiguration);
        return false;
    }
    return adapter_->IsRewardedVideoAvailable();
}

void InternalAdManager::ShowRewardedVideo(std::function<void(bool)> rewardedFinished) {
    if (!adapter_) {
        log::info(kNoConfigurationAlt);
        return rewardedFinished(false);
    }
    adapter_->ShowRewardedVideo([this, cb = std::move(rewardedFinished)](bool rewarded) {
        cb(rewarded);
        _lastInterstitialShowed = timers_.now();  // a rewarded video starts the interstitial delay too
    });
}

void InternalAdManager::ShowBanner(std::function<void()> onDone) {
    if (!adapter_) {
        log::info(kNoConfiguration);
        if (onDone) onDone();
        return;
    }
    adapter_->ShowBanner(std::move(onDone));
}

void InternalAdManager::HideBanner() {
    if (!adapter_) return log::info(kNoConfiguration);
    adapter_->HideBanner({});
}

void InternalAdManager::ShowTestSuite() {
    if (!adapter_) return log::info(kNoConfigurationAlt);
    adapter_->ShowTestSuite();
}

void InternalAdManager::RefreshUserConsent(bool consent) {
    if (adapter_) adapter_->RefreshUserConsent(consent);
}

AdvertisementManager::AdvertisementManager(InternalAdManager& internal, PublisherLog& log,
                                           PublisherTimers& timers)
    : internal_(internal), log_(log), timers_(timers) {}

void AdvertisementManager::setBannerDisplayed(bool shown) {
    BannerDisplayed = shown;
    // The background may be unset; the flag changes regardless.
    if (GameObject* bg = BannerBackground.get()) bg->setActive(shown);
}

void AdvertisementManager::ShowBanner(std::function<void()> onDone) {
    log_.record(timers_.now(), "Advertisement.ShowBanner");
    showBannerWhenReady(std::move(onDone));
}

void AdvertisementManager::showBannerWhenReady(std::function<void()> onDone) {
    AdvertisementBase* a = internal_.adapter();
    // An adapter that becomes ready 0.6 seconds after the request is noticed at the third look,
    // about 0.75 seconds in. A null adapter skips the wait and is answered by internal_.
    if (a && !a->IsInitialized) {
        // The network shows its banner once it is ready.
        timers_.after(kBannerRetry, [this, onDone = std::move(onDone)]() mutable {
            // The lambda is mutable so that the callback can move on to the next attempt instead
            // of being copied each time.
            showBannerWhenReady(std::move(onDone));
        });
        return;
    }
    internal_.ShowBanner(std::move(onDone));
    // Without an adapter the callback has run but no banner exists, so the flag stays false.
    if (a) setBannerDisplayed(true);
}

void AdvertisementManager::HideBanner() {
    log_.record(timers_.now(), "Advertisement.HideBanner");
    internal_.HideBanner();
    setBannerDisplayed(false);
}

bool AdvertisementManager::IsInterstitialAvailable() {
    return internal_.IsInterstitialAvailable();
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onDone) {
    log_.record(timers_.now(), "Advertisement.ShowInterstitial");
    internal_.ShowInterstitial([this, onDone = std::move(onDone)](bool shown) {
        // Logged before the caller's callback, so the result precedes anything that callback
        // records.
        log_.record(timers_.now(), "Advertisement.InterstitialDone", {{"result", shown}});
        if (onDone) onDone(shown);
    });
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    return internal_.IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> rewardedFinished) {
    log_.record(timers_.now(), "Advertisement.ShowRewardedVideo");
    internal_.ShowRewardedVideo([this, cb = std::move(rewardedFinished)](bool rewarded) {
        log_.record(timers_.now(), "Advertisement.RewardedVideoDone", {{"result", rewarded}});
        if (cb) cb(rewarded);
    });
}

void AdvertisementManager::Initialize() {
    log_.record(timers_.now(), "Advertisement.Initialize");
    internal_.Initialize();
}

void AdvertisementManager::ShowTestSuite() {
    log_.record(timers_.now(), "Advertisement.ShowTestSuite");
    internal_.ShowTestSuite();
}

}  // namespace snap
