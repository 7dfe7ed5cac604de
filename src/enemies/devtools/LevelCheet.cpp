/*
 * Edits the shared test-level settings from a panel of buttons, swatches and toggles. Each button
 * name carries its own argument, and the registered action passes it to the panel found in the
 * scene. A handler changes the settings first and then redraws from them, so the settings stay the
 * single source for the counts, swatches and materials. Most handlers do nothing when no settings
 * are attached. The colour parser and the text formatter hold no state, and the formatter also
 * serves the cheat menu.
 */
#include "enemies/devtools/LevelCheet.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/UiActions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"

namespace snap {

SNAP_COMPONENT(LevelCheet)

using S = LevelCheetSettings;

namespace {

// Searched for at each press, since the actions are registered once and the panel belongs to a
// scene.
LevelCheet* panelOf(Button& b) {
    return b.engine().scene().findObjectOfType<LevelCheet>(true);
}

// The panel's buttons, each with the argument it passes.
const bool kActions = [] {
    UiActions::add("LevelCheet.Open", [](Button& b) {
        if (LevelCheet* p = panelOf(b)) p->Open();
    });
    for (int step : {-1, 1}) {
        // Forms the end of the action name, so a button must spell out "+1" or "-1"; the lambdas
        // capture the number itself.
        std::string sign = step > 0 ? "+1" : "-1";
        UiActions::add("LevelCheet.ChangeCountEnemy." + sign, [step](Button& b) {
            if (LevelCheet* p = panelOf(b)) p->ChangeCountEnemy(step);
        });
        UiActions::add("LevelCheet.ChangeCountObstacle." + sign, [step](Button& b) {
            if (LevelCheet* p = panelOf(b)) p->ChangeCountObstacle(step);
        });
        UiActions::add("LevelCheet.ChangeCountBoss." + sign, [step](Button& b) {
            if (LevelCheet* p = panelOf(b)) p->ChangeCountBoss(step);
        });
    }
    // The swatch buttons: "LevelCheet._ColorWallChange.#8fa3bf" passes "#8fa3bf".
    for (const char* value : LevelCheetSettings::kPalette) {
        // Each lambda captures its own copy of this string, which has to outlive the loop.
        std::string v = value;
        UiActions::add("LevelCheet._ColorEnemyChange." + v, [v](Button& b) {
            if (LevelCheet* p = panelOf(b)) p->_ColorEnemyChange(v);
        });
        UiActions::add("LevelCheet._ColorObstacleChange." + v, [v](Button& b) {
            if (LevelCheet* p = panelOf(b)) p->_ColorObstacleChange(v);
        });
        UiActions::add("LevelCheet._ColorWallChange." + v, [v](Button& b) {
            if (LevelCheet* p = panelOf(b)) p->_ColorWallChange(v);
        });
    }
    return true;
}();

// Packed as 0xRRGGBB. Names are in lower case because the lookup lowers its input before
// comparing.
const std::pair<const char*, uint32_t> kNamedColors[] = {
    {"red", 0xff0000},       {"cyan", 0x00ffff},    {"blue", 0x0000ff},   {"darkblue", 0x0000a0},
    {"lightblue", 0xadd8e6}, {"purple", 0x800080},  {"yellow", 0xffff00}, {"lime", 0x00ff00},
    {"fuchsia", 0xff00ff},   {"magenta", 0xff00ff}, {"white", 0xffffff},  {"silver", 0xc0c0c0},
    {"grey", 0x808080},      {"gray", 0x808080},    {"black", 0x000000},  {"orange", 0xffa500},
    {"brown", 0xa52a2a},     {"maroon", 0x800000},  {"green", 0x008000},  {"olive", 0x808000},
    {"navy", 0x000080},      {"teal", 0x008080},    {"aqua", 0x00ffff},
};

// Gives 0 to 15, or -1 for a character that is no hex digit. 'F' is lowered to 'f' and gives 5 +
// 10 = 15. The unsigned char cast matters because tolower is undefined for negative char values.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Accepts a colour name in either case, or '#' with 3, 4, 6 or 8 hex digits; the 4 and 8 digit
// forms end with alpha. Other input gives nullopt, so callers can keep the colour they have.
std::optional<Color> LevelCheet::parseHtmlColor(const std::string& value) {
    // Protects the look at value[0] below.
    if (value.empty()) return std::nullopt;
    if (value[0] != '#') {
        std::string lower = value;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Each byte is shifted down and scaled to 0 to 1: "orange", 0xffa500, becomes 1, 165 / 255
        // = 0.647 and 0, always with full alpha.
        for (const auto& [name, rgb] : kNamedColors)
            if (lower == name)
                return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f,
                             (rgb & 0xff) / 255.0f, 1};
        return std::nullopt;
    }
    const std::string hex = value.substr(1);
    std::vector<int> d;
    for (char c : hex) {
        int v = hexDigit(c);
        // One bad character rejects the whole value, so no half-read colour gets through.
        if (v < 0) return std::nullopt;
        d.push_back(v);
    }
    // Alpha stays 1 unless the digits supply a fourth channel.
    float ch[4] = {1, 1, 1, 1};
    if (d.size() == 3 || d.size() == 4) {
        // Times 17 repeats the digit, so 8 becomes 136, the same as "88", and f becomes 255.
        for (size_t i = 0; i < d.size(); ++i) ch[i] = static_cast<float>(d[i] * 17) / 255.0f;
    } else if (d.size() == 6 || d.size() == 8) {
        // Two digits make one channel: "8f" is 8 * 16 + 15 = 143, or about 0.561.
        for (size_t i = 0; i < d.size() / 2; ++i)
            ch[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    } else {
        // A lone '#' ends here too, having no digits.
        return std::nullopt;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

// Replaces only the first "{0}", so "FOV:{0}" with 60 becomes "FOV:60"; a pattern without the mark
// comes back unchanged.
std::string LevelCheet::format(const char* pattern, int value) {
    std::string s = pattern;
    if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}

void LevelCheet::reflect(Fields<LevelCheet>& f) {
    f.add("_ColorEnemys", &LevelCheet::_ColorEnemys)
        .add("_ColorWall", &LevelCheet::_ColorWall)
        .add("_ColorObstacle", &LevelCheet::_ColorObstacle)
        .add("_NumberEnemy", &LevelCheet::_NumberEnemy)
        .add("_NumberObstacke", &LevelCheet::_NumberObstacke)
        .add("_BossNumber", &LevelCheet::_BossNumber)
        .add("_So_Test", &LevelCheet::_So_Test)
        .add("_Bomb", &LevelCheet::_Bomb)
        .add("_Guns", &LevelCheet::_Guns)
        .add("_MatEnemy", &LevelCheet::_MatEnemy)
        .add("_MatObstacle", &LevelCheet::_MatObstacle)
        .add("_MatWall", &LevelCheet::_MatWall)
        .add("Act", &LevelCheet::Act);
}

void LevelCheet::Awake() {
    // The widgets take the stored values before the change handlers are attached below, so filling
    // them in cannot write back to the settings.
    if (_So_Test) {
        const SO_TestLevel& s = *_So_Test;
        if (_ColorEnemys) _ColorEnemys->color = s._EnemyColor;
        if (_ColorWall) _ColorWall->color = s._WallColor;
        if (_ColorObstacle) _ColorObstacle->color = s._ObstacleColor;
        if (_Bomb) _Bomb->setIsOn(s._Bomb, false);
        if (_Guns) _Guns->setIsOn(s._Guns, false);
    }
    if (_Bomb) _Bomb->onValueChanged.push_back([this](bool) { ChangeBomb(); });
    if (_Guns) _Guns->onValueChanged.push_back([this](bool) { ChangeGuns(); });
    showCounts();
    // The panel starts scaled to nothing, and Act has to match so that the first Open grows it.
    gameObject().transform().setLocalScale(Vec3::zero());
    Act = false;
    applyColors();
}

// Copies the three colours into the shared materials, which recolours whatever is drawn with them.
// Unset materials are skipped.
void LevelCheet::applyColors() {
    if (!_So_Test) return;
    // The engine's materials have one main colour: it is both the main colour and "Color".
    if (_MatEnemy) _MatEnemy->color = _So_Test->_EnemyColor;
    if (_MatWall) _MatWall->color = _So_Test->_WallColor;
    if (_MatObstacle) _MatObstacle->color = _So_Test->_ObstacleColor;
}

void LevelCheet::showCounts() {
    if (!_So_Test) return;
    if (_NumberEnemy) _NumberEnemy->text = format(S::kEnemyText, _So_Test->_EnemyCount);
    if (_NumberObstacke) _NumberObstacke->text = format(S::kObstacleText, _So_Test->_ObstaclCount);
    if (_BossNumber) _BossNumber->text = format(S::kBossText, _So_Test->_BossNumb);
}

// The member pointer picks which of the three colours to write, so one body serves all three
// handlers. A value that fails to parse leaves both setting and swatch as they were; the materials
// are then simply given their current colours again.
void LevelCheet::changeColor(const std::string& value, Color SO_TestLevel::*setting, UiImage* swatch) {
    if (std::optional<Color> c = parseHtmlColor(value); c && _So_Test) {
        (*_So_Test).*setting = *c;
        if (swatch) swatch->color = *c;
    }
    applyColors();
}

void LevelCheet::_ColorEnemyChange(const std::string& value) {
    changeColor(value, &SO_TestLevel::_EnemyColor, _ColorEnemys.get());
}
void LevelCheet::_ColorObstacleChange(const std::string& value) {
    changeColor(value, &SO_TestLevel::_ObstacleColor, _ColorObstacle.get());
}
void LevelCheet::_ColorWallChange(const std::string& value) {
    changeColor(value, &SO_TestLevel::_WallColor, _ColorWall.get());
}

void LevelCheet::ChangeCountEnemy(int Count) {
    if (!_So_Test) return;
    // At the limit a press leaves the count unchanged. The same holds for the obstacle and boss
    // counts, each with its own bounds.
    _So_Test->_EnemyCount =
        std::clamp(_So_Test->_EnemyCount + Count, SO_TestLevel::kMinEnemies, SO_TestLevel::kMaxEnemies);
    showCounts();
}
void LevelCheet::ChangeCountObstacle(int Count) {
    if (!_So_Test) return;
    _So_Test->_ObstaclCount =
        std::clamp(_So_Test->_ObstaclCount + Count, SO_TestLevel::kMinObstacles, SO_TestLevel::kMaxObstacles);
    showCounts();
}
void LevelCheet::ChangeCountBoss(int Count) {
    if (!_So_Test) return;
    _So_Test->_BossNumb =
        std::clamp(_So_Test->_BossNumb + Count, SO_TestLevel::kMinBoss, SO_TestLevel::kMaxBoss);
    showCounts();
}

// Reads the toggle instead of the value passed to the handler, so it relies on isOn being up to
// date when the handler runs.
void LevelCheet::ChangeBomb() {
    if (_So_Test && _Bomb) _So_Test->_Bomb = _Bomb->isOn;
}
void LevelCheet::ChangeGuns() {
    if (_So_Test && _Guns) _So_Test->_Guns = _Guns->isOn;
}

void LevelCheet::Open() {
    // Flipped first, so both the target scale and the easing follow the new state: overshoot on
    // opening, pull back on closing.
    Act = !Act;
    tweenScale(gameObject().transform(), Act ? 1.0f : 0.0f, S::kPanelTime)
        .ease(Act ? Ease::OutBack : Ease::InBack);
}

}  // namespace snap
