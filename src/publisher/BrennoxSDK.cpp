/*
 * Builds the publisher services in dependency order, publishes them through static pointers and
 * ties the player's consent to analytics and mediation. launch attaches the component and calls
 * start, which picks the screen, creates the managers, settles consent and then schedules the
 * advertisement start. From then on Update drives the shared timers on which the delayed steps
 * depend, and OnDestroy withdraws the static pointers.
 */
#include "publisher/BrennoxSDK.h"

#include "engine/scene/Engine.h"
#include "engine/scene/StateDump.h"
#include "engine/store/PrefStore.h"
#include "publisher/LocalMediation.h"
#include "publisher/PublisherLog.h"

namespace snap {

SNAP_COMPONENT(BrennoxSDK)

AdvertisementManager* BrennoxSDK::Advertisement = nullptr;
// Like the other static pointers, this borrows an object owned by the running instance: null
// before start has set it and again after OnDestroy.
AnalyticsManager* BrennoxSDK::Analytics = nullptr;
CrossPromoManager* BrennoxSDK::CrossPromo = nullptr;
RemoteConfig* BrennoxSDK::Remote = nullptr;
BrennoxSDK* BrennoxSDK::instance = nullptr;

BrennoxSDK::BrennoxSDK() : log_(std::make_unique<PublisherLog>()) {}

BrennoxSDK::~BrennoxSDK() = default;

BrennoxSDK& BrennoxSDK::launch(Engine& engine, LaunchOptions options) {
    GameObject* o = engine.persistentScene().createObject("BrennoxSDK");
    auto* sdk = o->addComponent<BrennoxSDK>();
    sdk->start(std::move(options));
    return *sdk;
}

void BrennoxSDK::start(LaunchOptions options) {
    instance = this;
    settings_ = options.settings;
    Engine& e = engine();
    const AdvertisementSettings& ads = settings_.ads;
    // An explicit setting wins. Only when it is None and no player can be shown anything does the
    // headless answer take over.
    AdAutoAnswer answer = ads.autoAnswer;
    if (answer == AdAutoAnswer::None && (options.headless || !options.screen))
        answer = ads.headlessAutoAnswer;
    AdAutoAnswer consent = settings_.crossPromo.consentAuto == AdAutoAnswer::None
                               ? AdAutoAnswer::Watch
                               : settings_.crossPromo.consentAuto;
    // A screen passed in together with headless is ignored. The screen has to exist before the
    // mediation and cross-promotion objects, which are given a reference to it.
    screen_ = options.screen && !options.headless ? std::move(options.screen)
                                                  : std::make_unique<AutoAdScreen>(timers_, answer, consent);

    analytics_ = std::make_unique<AnalyticsManager>(*log_, timers_);
    if (!options.dataDir.empty())
        analytics_->addService(std::make_unique<JsonLinesAnalytics>(options.dataDir / "analytics.jsonl"));

    std::unique_ptr<AdvertisementBase> adapter;
    if (ads.configured) {
        // A copy, so that the mediation sees the resolved answer while settings() still returns
        // what was configured.
        AdvertisementSettings effective = ads;
        effective.autoAnswer = answer;
        auto local = std::make_unique<LocalMediation>(
            effective, timers_, *screen_, e.random(),
            [this](const std::string& kind, double v) { analytics_->revenue(kind, v); });
        local->ConfigurationType = "local";
        // crossPromo_ is created further down, so it is looked up when the mediation asks, not
        // now. Until it exists the answer counts as no consent.
        local->consentSource = [this] { return crossPromo_ && crossPromo_->GetGdprValue(); };
        // Ownership moves to the adapter on the next line; this plain pointer stays for
        // mediation() and is null when advertisements are not configured.
        mediation_ = local.get();
        adapter = std::move(local);
    }
    internal_ = std::make_unique<InternalAdManager>(std::move(adapter), settings_.InterstitialDelay, timers_);
    ads_ = std::make_unique<AdvertisementManager>(*internal_, *log_, timers_);
    crossPromo_ = std::make_unique<CrossPromoManager>(settings_.crossPromo, timers_, *screen_, *log_,
                                                      e.service<PrefStore>());
    remote_ = std::make_unique<RemoteConfig>(
        options.dataDir.empty() ? std::filesystem::path() : options.dataDir / "remote_config.json",
        settings_.remoteConfigDelay);

    GameObject* banner = e.persistentScene().createObject("BannerBackground", &transform());
    banner->setActive(false);
    ads_->BannerBackground = banner;

    Advertisement = ads_.get();
    Analytics = analytics_.get();
    CrossPromo = crossPromo_.get();
    Remote = remote_.get();

    startConsent();
    // The cross-promotion library starts first and fetches a square; then ads, then analytics.
    crossPromo_->RequestSquare();
    // The delay equals the one RequestSquare has just used for its own timer. adsStarted_ is set
    // here so that a consent answer arriving earlier does not refresh a mediation that was never
    // initialized.
    timers_.after(settings_.crossPromo.squareDelay, [this] {
        adsStarted_ = true;
        internal_->Initialize();
        analytics_->initialized = true;
    });
    // The callback captures this object, which is why OnDestroy must remove the section.
    StateDump::addSection("publisher", [this](Engine&) { return log_->entries(); });
}

// In a consent region analytics wait for the stored answer; a first launch has none, so the
// consent window opens at once and the events of the launch wait for it.
void BrennoxSDK::startConsent() {
    GDPROptInStatus status = crossPromo_->status();
    if (!crossPromo_->CheckGdprCountry())
        analytics_->setConsent(AnalyticsConsent::Given);
    else if (status == GDPROptInStatus::GDPR_ACCEPTED)
        analytics_->setConsent(AnalyticsConsent::Given);
    else if (status == GDPROptInStatus::GDPR_REFUSED)
        analytics_->setConsent(AnalyticsConsent::Refused);
    else
        analytics_->setConsent(AnalyticsConsent::Pending);
    // Assigned before ShowGdpr is called below, so that an answer given at once is not lost. It
    // stays in place for consent windows opened later.
    crossPromo_->onConsentAnswered = [this](bool accepted) {
        // Read before setConsent overwrites it. In a consent region, going from Given to a refusal
        // makes refresh true and passes false on to the mediation; a refusal on first launch
        // starts from Pending, so had is false and nothing is refreshed.
        bool had = analytics_->consent() == AnalyticsConsent::Given;
        // Outside a region the answer binds nothing: analytics go on either way.
        if (crossPromo_->CheckGdprCountry())
            analytics_->setConsent(accepted ? AnalyticsConsent::Given : AnalyticsConsent::Refused);
        if (accepted) analytics_->initialized = true;
        // Mediation that has not started yet reads the stored answer when it does. A refusal
        // after a yes from the settings panel takes the mediation's consent back too.
        bool refresh = accepted || (had && crossPromo_->CheckGdprCountry());
        if (adsStarted_ && refresh) internal_->RefreshUserConsent(accepted);
    };
    if (analytics_->consent() == AnalyticsConsent::Pending) crossPromo_->ShowGdpr();
}

void BrennoxSDK::Update() {
    // Unscaled time keeps delays and countdowns running while the game's time scale is zero.
    timers_.advanceTo(engine().clock().unscaledTime());
}

void BrennoxSDK::OnDestroy() {
    // If a newer instance has taken over, the static pointers and the dump section are its own,
    // and an older object's end must leave them alone.
    if (instance != this) return;
    StateDump::removeSection("publisher");
    instance = nullptr;
    Advertisement = nullptr;
    Analytics = nullptr;
    CrossPromo = nullptr;
    Remote = nullptr;
}

}  // namespace snap
