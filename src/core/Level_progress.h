// The progress bar at the top of the screen: where this level stands in its block of five
// (normal levels, a bonus level third from the second block on, a boss level fifth). It fixes
// the level's kind for the rest of the scene and offers the auto-shoot power-up.
#pragma once

#include <memory>
#include <vector>

#include "core/PlayerSo.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace snap {

class GameManager;

class Level_progress : public Component {
  public:
    static Ref<Level_progress> instance;
    static constexpr int kBlock = 5;

    std::vector<Ref<UiImage>> _Steps;
    std::shared_ptr<Sprite> _LevelNormalCellSprite;
    // Exactly one of them shows; one left out shows nothing for its kind of level (the game
    // scene names normal levels in the top caption alone).
    Ref<UiText> _LevelName, _LevelBonusName, _LevelBossName, _LevelTutorialName;
    std::vector<Color> _ColorCell;
    Ref<UiImage> ActStyle, NextStyle, BossImg;
    Ref<ParticleSystem> _PartBonus;
    std::vector<std::shared_ptr<Sprite>> _LevelsIcons;
    std::vector<std::shared_ptr<Sprite>> _BossImage;
    Ref<GameObject> _BossDefeat;
    Ref<GameObject> _LevelGOMain;
    bool _BossLevel = false;
    int Index = 0;
    int StepInt = 0;
    Ref<GameObject> _BonusIcon;
    Ref<GameObject> ForceButton;
    bool _BonusActive = false;
    Ref<GameManager> _GM;
    std::shared_ptr<PlayerSo> _Player;

    static void reflect(Fields<Level_progress>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CompleteLevel();
    void AutoShootADS();
    void AutoShoot(bool Act);

  private:
    void showCaption(UiText* shown);
    void setUpIcons(int block);
    void setUpOffer(const PlayerSo& p);
    void setUpCells();
    Color cellColor(size_t i) const { return i < _ColorCell.size() ? _ColorCell[i] : Color::white(); }
};

}  // namespace snap
