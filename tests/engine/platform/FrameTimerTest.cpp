// Frame times of a loop that waits for the display: whole refreshes, keeping up with the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/Window.h"

namespace snap {
namespace {

TEST(FrameTimer, JitteredRefreshesCountAsWholeOnesAndGameTimeKeepsUpWithTheClock) {
    for (int hz : {60, 90, 120}) {
        SCOPED_TRACE(hz);
        const double period = 1.0 / hz;
        FrameTimer timer;
        double measured = 0, given = 0;
        for (int i = 0; i < 240; ++i) {
            // Up to a tenth of a refresh early or late, and one missed refresh now and then.
            double frame = period * ((i % 37 == 5 ? 2 : 1) + 0.1 * std::sin(i * 1.7));
            double out = timer.next(frame, hz);
            double refreshes = out / period;
            EXPECT_NEAR(refreshes, std::round(refreshes), 1e-9) << "frame " << i;
            measured += frame;
            given += out;
            EXPECT_LT(std::fabs(given - measured), period * FrameTimer::kSnapShare + 1e-9) << "frame " << i;
        }
    }
}

TEST(FrameTimer, HitchesAndUnknownRatesPassThroughAsMeasured) {
    FrameTimer timer;
    EXPECT_DOUBLE_EQ(timer.next(0.0171, 0), 0.0171);       // the platform names no rate
    EXPECT_DOUBLE_EQ(timer.next(0.25, 60), 0.25);          // far beyond a few refreshes
    EXPECT_DOUBLE_EQ(timer.next(0.025, 60), 0.025);        // half way between one and two
    EXPECT_DOUBLE_EQ(timer.next(1.0 / 60, 60), 1.0 / 60);  // nothing carried over from those
}

}  // namespace
}  // namespace snap
