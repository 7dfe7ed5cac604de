// The publisher layer's entry: made by the app at launch on its own object, kept across scene
// loads, it creates the advertisement, analytics and cross-promotion managers once and runs
// their local services on unscaled time.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "publisher/AdScreen.h"
#include "publisher/AdvertisementManager.h"
#include "publisher/AnalyticsManager.h"
#include "publisher/CrossPromoManager.h"
#include "publisher/PublisherConfig.h"
#include "publisher/RemoteConfig.h"

namespace snap {

class Engine;
class LocalMediation;
class PublisherLog;

class BrennoxSDK : public Component {
  public:
    static AdvertisementManager* Advertisement;
    static AnalyticsManager* Analytics;
    static CrossPromoManager* CrossPromo;
    static RemoteConfig* Remote;
    static BrennoxSDK* instance;

    struct LaunchOptions {
        PublisherSettings settings;
        std::filesystem::path dataDir;  // analytics.jsonl and remote_config.json live here
        bool headless = false;
        // Shows advertisements to the player; null: they answer by themselves (AutoAdScreen).
        std::unique_ptr<AdScreen> screen;
    };
    // Creates the SDK's object in the persistent scene and starts the services.
    static BrennoxSDK& launch(Engine& engine, LaunchOptions options);

    BrennoxSDK();
    ~BrennoxSDK() override;
    static void reflect(Fields<BrennoxSDK>&) {}
    void Update() override;
    void OnDestroy() override;

    PublisherTimers& timers() { return timers_; }
    PublisherLog& calls() { return *log_; }
    const PublisherSettings& settings() const { return settings_; }
    LocalMediation* mediation() const { return mediation_; }

  private:
    void start(LaunchOptions options);
    void startConsent();

    PublisherSettings settings_;
    PublisherTimers timers_;
    std::unique_ptr<PublisherLog> log_;  // behind a pointer: its JSON stays out of the game's headers
    std::unique_ptr<AdScreen> screen_;
    std::unique_ptr<InternalAdManager> internal_;
    std::unique_ptr<AdvertisementManager> ads_;
    std::unique_ptr<AnalyticsManager> analytics_;
    std::unique_ptr<CrossPromoManager> crossPromo_;
    std::unique_ptr<RemoteConfig> remote_;
    LocalMediation* mediation_ = nullptr;
    bool adsStarted_ = false;
};

}  // namespace snap
