// The game's advertisement facade (BrennoxSDK::Advertisement). Pacing: an interstitial is held
// back for InterstitialDelay seconds after the last interstitial or rewarded video finished.
// Without a configured adapter every request answers at once, as a missing network would.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Handle.h"
#include "publisher/PublisherTimers.h"

namespace snap {

class AdvertisementBase;
class GameObject;
class PublisherLog;

// Holds the adapter and the pacing clock.
class InternalAdManager {
  public:
    InternalAdManager(std::unique_ptr<AdvertisementBase> adapter, int interstitialDelay,
                      PublisherTimers& timers);
    ~InternalAdManager();
    AdvertisementBase* adapter() const { return adapter_.get(); }

    void Initialize();
    bool IsInterstitialAvailable();
    void ShowInterstitial(std::function<void(bool)> onDone);
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo(std::function<void(bool)> rewardedFinished);
    void ShowBanner(std::function<void()> onDone);
    void HideBanner();
    void ShowTestSuite();
    void RefreshUserConsent(bool consent);

    // Seconds (publisher clock) of the last finished interstitial or rewarded video.
    double _lastInterstitialShowed;

  private:
    std::unique_ptr<AdvertisementBase> adapter_;
    int interstitialDelay_;
    PublisherTimers& timers_;
};

class AdvertisementManager {
  public:
    AdvertisementManager(InternalAdManager& internal, PublisherLog& log, PublisherTimers& timers);

    bool BannerDisplayed = false;
    // Kept across scene loads; shown whenever the banner is.
    Ref<GameObject> BannerBackground;

    void ShowBanner(std::function<void()> onDone = {});
    void HideBanner();
    bool IsInterstitialAvailable();
    void ShowInterstitial(std::function<void(bool)> onDone);
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo(std::function<void(bool)> rewardedFinished);
    void Initialize();
    void ShowTestSuite();

  private:
    void setBannerDisplayed(bool shown);
    void showBannerWhenReady(std::function<void()> onDone);
    InternalAdManager& internal_;
    PublisherLog& log_;
    PublisherTimers& timers_;
};

}  // namespace snap
