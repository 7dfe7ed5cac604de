// The game's cross-promotion facade (BrennoxSDK::CrossPromo): promotional interstitials and
// squares (the desktop stand-ins log what they would show), and the consent window whose answer
// the library keeps in the preference store.
#pragma once

#include <functional>

#include "publisher/AdScreen.h"

namespace snap {

class PrefStore;
class PublisherLog;

enum class GDPROptInStatus { GDPR_ACCEPTED = 0, GDPR_REFUSED = 1, GDPR_FIRST_LAUNCH = 2 };

class CrossPromoManager {
  public:
    // The preference-store key of the consent status.
    static constexpr const char* kConsentKey = "GDPROptInStatus";

    CrossPromoManager(const CrossPromoSettings& settings, PublisherTimers& timers, AdScreen& screen,
                      PublisherLog& log, PrefStore* prefs);

    // Runs when the consent window closes, after the answer is stored (analytics, mediation).
    std::function<void(bool accepted)> onConsentAnswered;

    void ShowInterstitial(std::function<void()> onClosed = {});
    void ShowGdpr(std::function<void()> onClosed = {});
    bool GetGdprValue() const;
    bool CheckGdprCountry() const { return settings_.consentRegion; }
    void RequestSquare();
    void HideSquare();
    // Shows nothing: only the form with separate coordinates reaches the library.
    void ShowSquare(float x, float y);
    GDPROptInStatus status() const;
    bool squareReady() const { return squareReady_; }

  private:
    CrossPromoSettings settings_;
    PublisherTimers& timers_;
    AdScreen& screen_;
    PublisherLog& log_;
    PrefStore* prefs_;
    bool squareReady_ = false;
    int squareRequests_ = 0;
};

}  // namespace snap
