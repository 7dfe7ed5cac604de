/*
 * Answers each full-screen request from a timer instead of drawing it, with fixed settings
 * choosing between the full and the early-closed outcome.
 */
#include "publisher/AdScreen.h"

namespace snap {

void AutoAdScreen::showInterstitial(const std::string&, float closeAfter, std::function<void()> onClosed) {
    // The automatic viewer closes it as soon as the close button appears.
    timers_.after(closeAfter, std::move(onClosed));
}

void AutoAdScreen::showRewarded(float length, std::function<void()> onReward,
                                std::function<void()> onClosed) {
    // Halfway is before the reward is due: a 30-second video closes at 15 seconds and onReward is
    // dropped uncalled.
    if (ads_ == AdAutoAnswer::CloseEarly) {
        timers_.after(length * 0.5, std::move(onClosed));
        return;
    }
    timers_.after(length, [onReward = std::move(onReward), onClosed = std::move(onClosed)] {
        onReward();
        onClosed();
    });
}

void AutoAdScreen::showConsent(std::function<void(bool)> onClosed) {
    bool accept = consent_ != AdAutoAnswer::CloseEarly;
    timers_.after(0.5, [onClosed = std::move(onClosed), accept] { onClosed(accept); });
}

}  // namespace snap
