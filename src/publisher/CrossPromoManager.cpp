/*
 * Simulates the cross-promotion library with log entries and timers, and keeps the consent answer
 * in the preference store. ShowGdpr writes the answer that status and GetGdprValue read back, and
 * tells its listeners only afterwards.
 */
#include "publisher/CrossPromoManager.h"

#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "publisher/PublisherLog.h"

namespace snap {

CrossPromoManager::CrossPromoManager(const CrossPromoSettings& settings, PublisherTimers& timers,
                                     AdScreen& screen, PublisherLog& log, PrefStore* prefs)
    : settings_(settings), timers_(timers), screen_(screen), log_(log), prefs_(prefs) {}

GDPROptInStatus CrossPromoManager::status() const {
    // Without a store no answer can be remembered, so the status stays at first launch even after
    // the window was answered.
    if (!prefs_ || !prefs_->hasKey(kConsentKey)) return GDPROptInStatus::GDPR_FIRST_LAUNCH;
    int v = prefs_->getInt(kConsentKey);
    // Any stored number other than 0 or 1 counts as unanswered.
    return v == 0   ? GDPROptInStatus::GDPR_ACCEPTED
           : v == 1 ? GDPROptInStatus::GDPR_REFUSED
                    : GDPROptInStatus::GDPR_FIRST_LAUNCH;
}

bool CrossPromoManager::GetGdprValue() const {
    return status() == GDPROptInStatus::GDPR_ACCEPTED;
}

void CrossPromoManager::ShowInterstitial(std::function<void()> onClosed) {
    log_.record(timers_.now(), "CrossPromo.ShowInterstitial");
    // The desktop stand-in only says what the library would show, and closes on its own.
    log::info("cross-promotion: would show a promotional interstitial");
    timers_.after(settings_.interstitialLength, [onClosed = std::move(onClosed)] {
        if (onClosed) onClosed();
    });
}

void CrossPromoManager::ShowGdpr(std::function<void()> onClosed) {
    log_.record(timers_.now(), "CrossPromo.ShowGdpr");
    screen_.showConsent([this, onClosed = std::move(onClosed)](bool accepted) {
        if (prefs_) {
            // The same 0 and 1 that status() decodes. Stored before the callbacks run, so a
            // listener that asks for the status gets the new answer.
            prefs_->setInt(kConsentKey, accepted ? 0 : 1);
            prefs_->save();
        }
        log_.record(timers_.now(), "CrossPromo.GdprClosed", {{"accepted", accepted}});
        if (onConsentAnswered) onConsentAnswered(accepted);
        if (onClosed) onClosed();
    });
}

void CrossPromoManager::RequestSquare() {
    log_.record(timers_.now(), "CrossPromo.RequestSquare");
    // The number marks the latest request. If a second request comes before the first timer fires,
    // that timer holds 1 while the counter is 2 and does nothing; only the second marks a square
    // ready.
    int request = ++squareRequests_;
    timers_.after(settings_.squareDelay, [this, request] {
        if (request == squareRequests_) squareReady_ = true;
    });
}

void CrossPromoManager::HideSquare() {
    log_.record(timers_.now(), "CrossPromo.HideSquare");
    // Cleared before the new request, so squareReady() is false until the next square's delay has
    // passed.
    squareReady_ = false;
    RequestSquare();  // removing a square fetches the next
}

void CrossPromoManager::ShowSquare(float x, float y) {
    log_.record(timers_.now(), "CrossPromo.ShowSquare", {{"x", x}, {"y", y}});
}

}  // namespace snap
