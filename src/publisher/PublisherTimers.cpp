/*
 * Runs due delayed actions one at a time until none is left.
 */
#include "publisher/PublisherTimers.h"

namespace snap {

void PublisherTimers::advanceTo(double now) {
    now_ = now;
    for (bool ran = true; ran;) {
        ran = false;
        for (size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].due > now_ + 1e-9) continue;
            // Taken out before it runs, as the action may append to pending_; the scan then
            // restarts from index 0.
            std::function<void()> action = std::move(pending_[i].action);
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            action();
            ran = true;
            break;
        }
    }
}

}  // namespace snap
