/*
 * Turns level progress and advertisement revenue into JSON events and decides, by the player's
 * consent, where they go. Level methods fill in the event's fields and pass them to report, which
 * stamps name and time, then sends, holds or withholds the event, and logs it in all three cases.
 * A later setConsent either delivers what was held or discards it.
 */
#include "publisher/AnalyticsManager.h"

#include <algorithm>
#include <fstream>

#include "engine/base/Log.h"
#include "publisher/PublisherLog.h"

namespace snap {

void JsonLinesAnalytics::send(const Json& event) {
    std::ofstream out(file_, std::ios::app);
    out << event.dump() << "\n";
    // A failed open also makes the write fail, so this one test covers both. The warning comes
    // once, but each later event still tries the file again.
    if (!out && !warned_) {
        warned_ = true;
        log::warning("analytics: cannot append to " + file_.string() + "; events are kept in memory only");
    }
}

Level::Level(AnalyticsManager& analytics, std::string levelNumber)
    : LevelNumber(std::move(levelNumber)),
      _formattedLevelNumber(formatName(LevelNumber)),
      analytics_(analytics) {}

std::string Level::formatName(const std::string& n) {
    bool digits = !n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return "Level_" + n;
    // "12" has two characters, so two zeros go in front: "Level_0012". The size test must come
    // before the subtraction, which is unsigned and would wrap for texts longer than four.
    return "Level_" + std::string(n.size() < 4 ? 4 - n.size() : 0, '0') + n;
}

ILevel& Level::ProgressionStart() {
    _levelStartedDate = static_cast<float>(analytics_.now());
    analytics_.report("level_start", {{"level", _formattedLevelNumber}});
    return *this;
}

ILevel& Level::ProgressionComplete() {
    analytics_.report("level_complete", {{"level", _formattedLevelNumber}, {"score", 0}});
    sendTime();
    return *this;
}

ILevel& Level::ProgressionFailed() {
    analytics_.report("level_fail", {{"level", _formattedLevelNumber}, {"score", 0}});
    sendTime();
    return *this;
}

ILevel& Level::Score(int score) {
    analytics_.report("custom", {{"name", _formattedLevelNumber}, {"value", score}});
    return *this;
}

ILevel& Level::CustomEvent(const std::string& eventName) {
    analytics_.report("custom", {{"name", _formattedLevelNumber + ":" + eventName}});
    return *this;
}

void Level::sendTime() {
    // A start at 12.5 and an end at 72.5 report 60. If ProgressionStart never ran, the start is 0
    // and the value is the whole clock reading.
    analytics_.report("custom", {{"name", "Time:" + _formattedLevelNumber},
                                 {"value", analytics_.now() - _levelStartedDate}});
}

AnalyticsManager::AnalyticsManager(PublisherLog& log, PublisherTimers& timers) : log_(log), timers_(timers) {}

AnalyticsManager::~AnalyticsManager() = default;

std::size_t AnalyticsManager::heldCount() const {
    return held_.size();
}

ILevel& AnalyticsManager::GetLevel(int levelNumber) {
    auto& slot = levels_[levelNumber];
    // The map holds pointers, so a returned reference stays valid while other levels are added.
    if (!slot) slot = std::make_unique<Level>(*this, std::to_string(levelNumber));
    return *slot;
}

void AnalyticsManager::report(const std::string& kind, Json fields) {
    fields["event"] = kind;
    fields["t"] = timers_.now();
    // Copied before the switch because the pending case moves fields away, and because the consent
    // mark belongs in the log alone, not in what a service receives later.
    Json logged = fields;
    switch (consent_) {
        case AnalyticsConsent::Given:
            for (auto& s : services_) s->send(fields);
            break;
        case AnalyticsConsent::Pending:
            logged["consent"] = "pending";
            if (held_.size() < kHeldMax) {
                held_.push_back(std::move(fields));
            } else if (!overflowWarned_) {
                overflowWarned_ = true;
                log::warning("analytics: " + std::to_string(kHeldMax) +
                             " events wait for the player's consent; later ones are dropped");
            }
            break;
        case AnalyticsConsent::Refused:
            logged["consent"] = "refused";
            break;
    }
    log_.record(timers_.now(), "Analytics." + kind, std::move(logged));
}

void AnalyticsManager::setConsent(AnalyticsConsent consent) {
    consent_ = consent;
    if (consent == AnalyticsConsent::Pending) return;
    std::vector<Json> held;
    // Emptying the member first serves both answers: after a refusal the local list simply dies on
    // return, after a yes it is sent below.
    held.swap(held_);
    overflowWarned_ = false;
    if (consent == AnalyticsConsent::Refused) return;
    for (const Json& event : held)
        for (auto& s : services_) s->send(event);
}

void AnalyticsManager::revenue(const std::string& adKind, double value) {
    report("ad_revenue", {{"ad", adKind}, {"value", value}});
}

}  // namespace snap
