// The game's analytics facade (BrennoxSDK::Analytics): level objects named "Level_0007" that
// report starts, completions, failures, scores and custom events to every analytics service.
// In a consent region nothing reaches a service before the player has said yes: until then the
// events wait in memory, and a refusal throws them away.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Reflect.h"
#include "publisher/PublisherTimers.h"

namespace snap {

class PublisherLog;

// One analytics service: the desktop build has one that appends JSON lines to a file.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void send(const Json& event) = 0;
};

class JsonLinesAnalytics : public AnalyticsService {
  public:
    explicit JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
    void send(const Json& event) override;

  private:
    std::filesystem::path file_;
    bool warned_ = false;
};

class AnalyticsManager;

class ILevel {
  public:
    virtual ~ILevel() = default;
    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& Score(int score) = 0;
    virtual ILevel& CustomEvent(const std::string& eventName) = 0;
};

class Level : public ILevel {
  public:
    Level(AnalyticsManager& analytics, std::string levelNumber);
    std::string LevelNumber;
    std::string _formattedLevelNumber;
    float _levelStartedDate = 0;  // unscaled seconds since launch

    ILevel& ProgressionStart() override;
    ILevel& ProgressionComplete() override;
    ILevel& ProgressionFailed() override;
    ILevel& Score(int score) override;
    ILevel& CustomEvent(const std::string& eventName) override;

    // "7" -> "Level_0007"; "12345" -> "Level_12345"; other texts are kept as they are.
    static std::string formatName(const std::string& levelNumber);

  private:
    void sendTime();
    AnalyticsManager& analytics_;
};

// Whether the player lets the analytics services have events. Outside a consent region they
// always may.
enum class AnalyticsConsent { Given, Pending, Refused };

class AnalyticsManager {
  public:
    // Events kept in memory while the consent window waits for its answer, rather than dropped:
    // the window opens over the first level, and after a yes that level's completion should not
    // arrive without its start. The window stops play, so few come; past this the oldest stay.
    static constexpr std::size_t kHeldMax = 256;

    AnalyticsManager(PublisherLog& log, PublisherTimers& timers);
    ~AnalyticsManager();
    void addService(std::unique_ptr<AnalyticsService> s) { services_.push_back(std::move(s)); }
    // The same object for the same number for the rest of the run.
    ILevel& GetLevel(int levelNumber);

    // Every report goes into the run's log; to all services once consent is given.
    void report(const std::string& kind, Json fields);
    void revenue(const std::string& adKind, double value);
    double now() const { return timers_.now(); }
    bool initialized = false;

    // Given: the kept events go out first, in the order they happened, with their own times.
    // Refused: the kept events are gone and later ones are never kept.
    void setConsent(AnalyticsConsent consent);
    AnalyticsConsent consent() const { return consent_; }
    std::size_t heldCount() const;

  private:
    PublisherLog& log_;
    PublisherTimers& timers_;
    std::vector<std::unique_ptr<AnalyticsService>> services_;
    std::map<int, std::unique_ptr<Level>> levels_;
    AnalyticsConsent consent_ = AnalyticsConsent::Given;
    std::vector<Json> held_;  // out-of-line members: Json is only declared here
    bool overflowWarned_ = false;
};

}  // namespace snap
