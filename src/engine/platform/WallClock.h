// The wall clock: universal time as the player's phone tells it, for the rules that run on real
// days and hours (cool-downs, streaks). It is apart from the game clock, which is scaled, stops
// while the game is paused and starts at 0 every run.
//
// The clock follows the system's time, moved by an offset that a headless script or a developer
// shifts ("+25h"); tests pin it to a time of their choosing, and it then stands still until it is
// set or shifted again. Times are whole seconds since 1970-01-01 00:00:00 UTC.
//
// Stored times are written in one fixed, locale-free form, ISO 8601 in UTC:
// "2026-12-25T02:32:53Z". parse() reads exactly that form back and answers nothing for any other
// text, so a damaged or foreign value is noticed instead of misread.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Service.h"

namespace snap {

class WallClock : public Service {
  public:
    using Seconds = int64_t;

    Seconds now() const;
    // Pins the clock at t: it stands there until set or shifted again (tests).
    void set(Seconds t);
    // Moves the clock by a number of seconds, forward or back, pinned or not.
    void shift(Seconds by);
    // Back to the system's time with no offset.
    void followSystem();
    bool pinned() const { return pinned_.has_value(); }

    static std::string format(Seconds t);
    static std::optional<Seconds> parse(std::string_view text);
    // A shift as scripts write it: a sign, a number and a unit of d, h, m or s ("+25h", "-1h",
    // "+1.5d", "-90s"). Nothing for any other text.
    static std::optional<Seconds> parseShift(std::string_view text);

    // {"now": "...Z", "pinned": bool, "offset_s": n}
    nlohmann::json dump() const;

  private:
    std::optional<Seconds> pinned_;
    Seconds offset_ = 0;
};

}  // namespace snap
