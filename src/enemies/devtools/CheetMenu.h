// The developer's cheat menu: jump to any level, give or take coins, unlock every skin, switch
// between the player's levels and the generated test level, switch the shooting mode, change
// the camera's field of view, hide the interface for clean captures, open the advertising test
// screen and show the frame counter. Hidden from players: five quick taps on the level caption
// show the developer buttons for the rest of the run.
#pragma once

#include <memory>
#include <vector>

#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "enemies/devtools/SO_TestLevel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace snap {

struct CheetMenuSettings {
    static constexpr const char* kLevelText = "LEVEL \n {0}";
    static constexpr const char* kFovText = "FOV:{0}";
    static constexpr const char *kRandom = "Random", *kOld = "Old";
    static constexpr float kPanelTime = 0.3f;
    static constexpr int kGameScene = 1;
    // Taps on the level caption, each within this many seconds of the first, that show the
    // developer buttons.
    static constexpr int kRevealTaps = 5;
    static constexpr float kRevealWindow = 3.0f;
};

class CheetMenu : public Component {
  public:
    Ref<UiText> Level;
    Ref<GameObject> _Buttest, ButNormal;
    Ref<GameObject> _Fps;
    bool Act = false;  // run time: the menu is open
    Ref<UiText> _MechText;
    std::shared_ptr<SO_TestLevel> _So_testlevel;
    float _Fov = 60;
    Ref<UiText> _TextFov;
    bool UI_Activ = true;
    std::vector<Ref<CanvasGroup>> _CanGroup;
    // What the operations change and read.
    std::shared_ptr<PlayerSo> _Player;
    std::shared_ptr<Level_Arry> _LevelArry;
    Ref<UiSlider> _FovSlider;
    Ref<GameObject> _DevButtons;  // the buttons that open this menu and the test-level panel

    // Set once a tester has asked for the developer buttons; kept for the rest of the run.
    static bool revealed;

    static void reflect(Fields<CheetMenu>& f);
    void Awake() override;
    void Start() override;

    void Open();
    void _FpsOpen();
    void Levelchangr(int Count);
    void MoneySet(int Count);
    void AllSkin();
    void Reload();
    void TestLevelSpawn();
    void ReturnNormal();
    void Mechanic();
    void FovChanger(float value);
    void Mediation();
    void UI_OFF();
    // One tap on the level caption; the fifth in a row shows the developer buttons.
    void CaptionTap();

  private:
    void showLevel();
    double firstTap_ = -1;
    int taps_ = 0;
};

}  // namespace snap
