// Settings of the publisher layer's local services, from content/publisher.json, overridden by
// publisher.json in the data folder (or the file named by --publisher).
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/Reflect.h"

namespace snap {

// How the local ad screens answer without a player (headless runs take every path this way).
enum class AdAutoAnswer { None, Watch, CloseEarly, NeverFill };

struct AdvertisementSettings {
    bool configured = true;            // false: the "no adapter configured" path
    float initDelay = 1.0f;            // seconds until the mediation service reports ready
    float loadDelay = 2.0f;            // seconds to load one advertisement
    float fillRate = 1.0f;             // chance that a load succeeds
    float interstitialCloseAfter = 3;  // seconds before the interstitial's close button appears
    float rewardedLength = 15;         // seconds of the rewarded video's countdown
    AdAutoAnswer autoAnswer = AdAutoAnswer::None;
    AdAutoAnswer headlessAutoAnswer = AdAutoAnswer::Watch;  // used headless when autoAnswer is None
    float bannerRevenue = 0.0005f, interstitialRevenue = 0.012f, rewardedRevenue = 0.025f;
};

struct CrossPromoSettings {
    bool consentRegion = true;     // the library's answer to "is the user in a consent region"
    float squareDelay = 0.5f;      // seconds to fetch a square
    float interstitialLength = 2;  // seconds a promotional interstitial stays up
    AdAutoAnswer consentAuto = AdAutoAnswer::None;  // Watch = accept, CloseEarly = refuse
};

struct PublisherSettings {
    // Publisher constants.
    int InterstitialDelay = 30;
    int BannerHeight = 200;
    AdvertisementSettings ads;
    CrossPromoSettings crossPromo;
    float remoteConfigDelay = 1.0f;  // seconds until the remote configuration is ready
};

// Throws DataError naming the file and field.
PublisherSettings loadPublisherSettings(const Json& base, const std::string& baseName, const Json* overrides,
                                        const std::string& overridesName);

}  // namespace snap
