// The adapter base of the advertisement layer: one mediation network behind these operations.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Reflect.h"

namespace snap {

class AdvertisementBase {
  public:
    virtual ~AdvertisementBase() = default;

    std::string ConfigurationType;
    Json Configuration;
    bool IsInitialized = false;

    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    // onShown(true) once the advertisement closed, (false) if it could not be displayed.
    virtual void ShowInterstitial(std::function<void(bool)> onShown) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    // onRewardedFinished once: true when the reward was earned, false when closed early or not
    // displayed. Nothing loaded: no call at all.
    virtual void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) = 0;
    virtual void ShowBanner(std::function<void()> onShown) = 0;
    virtual void HideBanner(std::function<void()> onHidden) = 0;
    virtual void ShowTestSuite() = 0;
    virtual void RefreshUserConsent(bool result) = 0;
};

}  // namespace snap
