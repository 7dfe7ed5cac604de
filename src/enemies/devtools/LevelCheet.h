// The test level's settings panel: three colour swatches with the colours the test level's
// enemies, walls and obstacles are drawn in, the counts of enemies, obstacle tenths and the boss
// (each with its caption), and the TNT and gunner toggles. Every choice goes straight into the
// settings record; the next build of the test level uses it. Colours come as HTML colour strings
// ("#ff8800", "#f80", "#ff8800cc", "red"); one that does not parse changes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "enemies/devtools/SO_TestLevel.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

namespace snap {

struct LevelCheetSettings {
    static constexpr const char* kEnemyText = "COUNT \nEnemy\n {0}";
    static constexpr const char* kObstacleText = "COUNT \nOBSTACLE\n {0}";
    static constexpr const char* kBossText = "NUMBER \nBOSS\n {0}";
    static constexpr float kPanelTime = 0.3f;
    // The colours the panel's swatch buttons offer, as the strings they pass.
    static constexpr const char* kPalette[] = {"red",     "#ff8c1a", "yellow", "#3ddc84",
                                               "#4aa3ff", "purple",  "white",  "#2b2b2b"};
};

class LevelCheet : public Component {
  public:
    Ref<UiImage> _ColorEnemys, _ColorWall, _ColorObstacle;
    Ref<UiText> _NumberEnemy, _NumberObstacke, _BossNumber;
    std::shared_ptr<SO_TestLevel> _So_Test;
    Ref<UiToggle> _Bomb, _Guns;
    std::shared_ptr<Material> _MatEnemy, _MatObstacle, _MatWall;
    bool Act = false;  // run time: the panel is open

    static void reflect(Fields<LevelCheet>& f);
    void Awake() override;

    void _ColorEnemyChange(const std::string& value);
    void _ColorObstacleChange(const std::string& value);
    void _ColorWallChange(const std::string& value);
    void ChangeCountEnemy(int Count);
    void ChangeCountObstacle(int Count);
    void ChangeCountBoss(int Count);
    void ChangeBomb();
    void ChangeGuns();
    // Opens the panel, or closes it when open.
    void Open();

    // An HTML colour string: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name; nothing otherwise.
    static std::optional<Color> parseHtmlColor(const std::string& value);
    // "{0}" in a caption replaced by a number.
    static std::string format(const char* pattern, int value);

  private:
    void applyColors();
    void showCounts();
    void changeColor(const std::string& value, Color SO_TestLevel::*setting, UiImage* swatch);
};

}  // namespace snap
