// How the local advertisement and cross-promotion services show themselves to the player: a
// full-screen interstitial with a close button, a rewarded video with a countdown, a banner,
// the consent window. The UI version draws them; AutoAdScreen answers by itself (headless
// runs, or a configuration that asks for it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "publisher/PublisherConfig.h"
#include "publisher/PublisherTimers.h"

namespace snap {

class AdScreen {
  public:
    virtual ~AdScreen() = default;
    // closeAfter: seconds until the close button appears. onClosed once, when it is closed.
    virtual void showInterstitial(const std::string& title, float closeAfter,
                                  std::function<void()> onClosed) = 0;
    // A countdown of length seconds; onReward once if it runs out; onClosed once when closed.
    virtual void showRewarded(float length, std::function<void()> onReward,
                              std::function<void()> onClosed) = 0;
    virtual void setBannerVisible(bool visible, int height) = 0;
    // accepted: true when consent was given.
    virtual void showConsent(std::function<void(bool accepted)> onClosed) = 0;
    // The network's test screen: one line per advertisement unit and its state. Screens that
    // answer by themselves show nothing.
    virtual void showTestSuite(const std::vector<std::string>& lines) { (void)lines; }
};

class AutoAdScreen : public AdScreen {
  public:
    AutoAdScreen(PublisherTimers& timers, AdAutoAnswer ads, AdAutoAnswer consent)
        : timers_(timers), ads_(ads), consent_(consent) {}
    void showInterstitial(const std::string&, float closeAfter, std::function<void()> onClosed) override;
    void showRewarded(float length, std::function<void()> onReward, std::function<void()> onClosed) override;
    void setBannerVisible(bool visible, int) override { bannerVisible = visible; }
    void showConsent(std::function<void(bool)> onClosed) override;
    bool bannerVisible = false;

  private:
    PublisherTimers& timers_;
    AdAutoAnswer ads_;
    AdAutoAnswer consent_;
};

}  // namespace snap
