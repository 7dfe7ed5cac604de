// The desktop build's advertisement network: it loads advertisements after a delay with a
// fill rate, shows them full-screen through an AdScreen, loads the next one when one closes,
// and reports each loaded and shown advertisement's revenue. Not here: the pacing rules (the
// internal ad manager) or the game's buttons.
#pragma once

#include <functional>

#include "engine/base/Random.h"
#include "publisher/AdScreen.h"
#include "publisher/AdvertisementBase.h"

namespace snap {

class LocalMediation : public AdvertisementBase {
  public:
    // revenue(kind, value): "banner", "interstitial" or "rewarded_video".
    LocalMediation(const AdvertisementSettings& settings, PublisherTimers& timers, AdScreen& screen,
                   Random& random, std::function<void(const std::string&, double)> revenue);

    void Initialize() override;
    bool IsInterstitialAvailable() override { return interstitial_ == Load::Ready; }
    void ShowInterstitial(std::function<void(bool)> onShown) override;
    bool IsRewardedVideoAvailable() override { return rewarded_ == Load::Ready; }
    void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) override;
    void ShowBanner(std::function<void()> onShown) override;
    void HideBanner(std::function<void()> onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool result) override;

    // Read at set-up: the consent value the network is started with.
    std::function<bool()> consentSource;
    bool consent() const { return consent_; }
    bool bannerCreated() const { return bannerCreated_; }

  private:
    enum class Load { None, Loading, Ready, Failed };
    void onReady();
    void load(Load& slot, const char* kind, double revenue);
    void createBanner();

    AdvertisementSettings settings_;
    PublisherTimers& timers_;
    AdScreen& screen_;
    Random& random_;
    std::function<void(const std::string&, double)> revenue_;
    Load interstitial_ = Load::None;
    Load rewarded_ = Load::None;
    bool bannerCreated_ = false;
    bool consent_ = false;
    int setUps_ = 0;
};

}  // namespace snap
