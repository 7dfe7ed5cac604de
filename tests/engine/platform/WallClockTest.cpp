/*
 * Checks that seconds since 1970 turn into one fixed UTC text and back, that signed shifts such as
 * "+25h" read as seconds, and that a clock can be pinned, moved and released again. The
 * conversions are static and run over tables of cases, while the clock checks use two separate
 * instances, one pinned and one on system time.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace snap;

namespace {

TEST(WallClock, WritesAndReadsBackOneFixedUniversalForm) {
    struct Case {
        WallClock::Seconds t;
        const char* text;
    };
    // The dates sit at calendar edges: 2000 is a leap year although it divides by 100, 2100 is
    // not, and -1 has to round down to the last second of 1969.
    for (Case c : {Case{0, "1970-01-01T00:00:00Z"}, Case{951782400, "2000-02-29T00:00:00Z"},
                   Case{1798165973, "2026-12-25T02:32:53Z"}, Case{4107542399, "2100-02-28T23:59:59Z"},
                   Case{-1, "1969-12-31T23:59:59Z"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WallClock::format(c.t), c.text);
        EXPECT_EQ(WallClock::parse(c.text), std::optional<WallClock::Seconds>(c.t));
    }
}

TEST(WallClock, AnyOtherTextIsNoTime) {
    for (const char* bad :
         {"", "12/25/2026 2:32:53 AM", "2026-12-25 02:32:53", "2026-12-25T02:32:53",
          "2026-12-25T02:32:53+00:00", "2026-13-01T00:00:00Z", "2026-02-29T00:00:00Z", "2026-12-25T24:00:00Z",
          "2026-12-25T02:60:00Z", "2O26-12-25T02:32:53Z", "2026-12-25T02:32:53Z "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WallClock::parse(bad).has_value());
    }
}

TEST(WallClock, ScriptShiftsReadASignANumberAndAUnit) {
    struct Case {
        const char* text;
        std::optional<WallClock::Seconds> seconds;
    };
    // A day is 86400 seconds, so +1.5d gives 129600. The sign and at least one digit are required,
    // which rules out 25h, +h and +.h.
    for (Case c :
         {Case{"+25h", 90000}, Case{"-1h", -3600}, Case{"+1.5d", 129600}, Case{"+90m", 5400},
          Case{"-30s", -30}, Case{"+0.5h", 1800}, Case{"25h", std::nullopt}, Case{"+h", std::nullopt},
          Case{"+2w", std::nullopt}, Case{"+1,5h", std::nullopt}, Case{"+.h", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WallClock::parseShift(c.text), c.seconds);
    }
}

TEST(WallClock, APinnedClockStandsUntilMovedAndAShiftMovesTheSystemTimeToo) {
    WallClock clock;
    clock.set(1000);
    EXPECT_EQ(clock.now(), 1000);
    clock.shift(-3600);
    EXPECT_EQ(clock.now(), 1000 - 3600);

    WallClock live;
    WallClock::Seconds before = live.now();
    live.shift(25 * 3600);
    EXPECT_GE(live.now(), before + 25 * 3600);
    // Five seconds of slack cover the time that passes between the two readings.
    EXPECT_LE(live.now(), before + 25 * 3600 + 5);
    live.followSystem();
    EXPECT_LE(live.now(), before + 5);
}

}  // namespace
