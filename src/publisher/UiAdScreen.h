// The local advertisement screens as the player sees them in a window: a full-screen
// interstitial whose close button appears after a few seconds, a rewarded video with a
// countdown whose close button forfeits the reward until it runs out, a banner at the bottom
// centre, and the consent window. Drawn on a canvas of their own above the game, on unscaled time.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "publisher/AdScreen.h"

namespace snap {

class Engine;
class UiText;

class UiAdScreen : public AdScreen {
  public:
    UiAdScreen(Engine& engine, int bannerHeight);
    void showInterstitial(const std::string& title, float closeAfter,
                          std::function<void()> onClosed) override;
    void showRewarded(float length, std::function<void()> onReward, std::function<void()> onClosed) override;
    void setBannerVisible(bool visible, int height) override;
    void showConsent(std::function<void(bool)> onClosed) override;
    void showTestSuite(const std::vector<std::string>& lines) override;

  private:
    GameObject* panel(const std::string& name, Color background);
    GameObject* button(GameObject& parent, const std::string& label, Vec2 position, Color color,
                       std::function<void()> onClick);
    UiText* text(GameObject& parent, const std::string& content, Vec2 position, float size);

    Engine& engine_;
    Ref<GameObject> canvas_;
    Ref<GameObject> banner_;
};

// Counts a full-screen advertisement down on unscaled time.
class AdCountdown : public Component {
  public:
    static void reflect(Fields<AdCountdown>&) {}
    float remaining = 0;
    std::function<void(float)> onTick;  // seconds left, rounded up
    std::function<void()> onDone;
    void Update() override;
};

}  // namespace snap
