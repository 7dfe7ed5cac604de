/*
 * Turns wall-clock moments into preference text through WallClock::format and back through
 * WallClock::parse, and picks the clock that supplies now.
 */
#include "meta/StoredTime.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"

namespace snap {

WallClock::Seconds wallNow(Engine& engine) {
    if (WallClock* clock = engine.service<WallClock>()) return clock->now();
    // Built on the first call that finds no clock service, then reused.
    static const WallClock systemTime;
    return systemTime.now();
}

std::optional<WallClock::Seconds> readStoredTime(PrefStore& prefs, const std::string& key) {
    if (!prefs.hasKey(key)) return std::nullopt;
    std::string text = prefs.getString(key);
    if (std::optional<WallClock::Seconds> t = WallClock::parse(text)) return t;
    log::warning("prefs: \"" + key + "\" holds \"" + text +
                 "\", not a time like 2026-01-31T12:00:00Z; it counts as no time and is removed");
    // With the key gone, the next read leaves at the hasKey test, so the warning does not repeat.
    prefs.deleteKey(key);
    return std::nullopt;
}

void writeStoredTime(PrefStore& prefs, const std::string& key, WallClock::Seconds t) {
    prefs.setString(key, WallClock::format(t));
}

}  // namespace snap
