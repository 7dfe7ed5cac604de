// Real-time moments kept in the preference store ("lastClaimedTime", "lastClaimedTimeDR"): the
// wall clock's now, and a stored time read back. A stored text that is not a time the wall clock
// wrote counts as no time: it is reported once and removed, so the rule that reads it goes on as
// if nothing had been stored.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/WallClock.h"

namespace snap {

class Engine;
class PrefStore;

// The wall clock service's time; the system's when the engine has none.
WallClock::Seconds wallNow(Engine& engine);
std::optional<WallClock::Seconds> readStoredTime(PrefStore& prefs, const std::string& key);
void writeStoredTime(PrefStore& prefs, const std::string& key, WallClock::Seconds t);
// Hours from a stored time to now.
inline double hoursSince(WallClock::Seconds then, WallClock::Seconds now) {
    return static_cast<double>(now - then) / 3600.0;
}

}  // namespace snap
