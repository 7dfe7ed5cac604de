/*
 * Splits the player's level number into a block and a step within it, and shows that place through
 * captions, style icons and a row of cells. Awake works out the step that the offer in Start
 * depends on, and past the tutorial setUpCells copies it to StepInt for CompleteLevel. The
 * shooting mode is passed on through two fields of the player record, which both a bonus level and
 * an earned rewarded video switch on.
 */
#include "core/Level_progress.h"

#include "core/GameManager.h"
#include "core/UiActions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTween.h"
#include "publisher/BrennoxSDK.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(Level_progress)

Ref<Level_progress> Level_progress::instance;

namespace {

// Step indexes count from zero, so these are the third and fifth cells.
constexpr int kBonusIndex = 2;
constexpr int kBossIndex = 4;
constexpr int kFirstLevelWithBonus = 5;  // the first block has no bonus level
constexpr int kOfferFromLevel = 6;
constexpr int kBossAward = 300;

const bool kActions = [] {
    UiActions::add("Level_progress.AutoShootADS", [](Button&) {
        if (Level_progress* p = Level_progress::instance.get()) p->AutoShootADS();
    });
    return true;
}();

// The tween is keyed to the image, which lets CompleteLevel stop it through the cell. The getter
// falls back to white if the image is gone.
Tween colourPunch(UiImage& image, Color toward, float duration) {
    Ref<UiImage> ref = &image;
    return Engine::current()
        .tweens()
        .to(
            &image, [ref] { return ref ? ref->color : Color::white(); },
            [ref](Color c) {
                if (UiImage* i = ref.get()) i->color = c;
            },
            toward, duration)
        .ease(Ease::Punch);
}

}  // namespace

void Level_progress::reflect(Fields<Level_progress>& f) {
    f.add("_Steps", &Level_progress::_Steps)
        .add("_LevelNormalCellSprite", &Level_progress::_LevelNormalCellSprite)
        .add("_LevelName", &Level_progress::_LevelName)
        .add("_LevelBonusName", &Level_progress::_LevelBonusName)
        .add("_LevelBossName", &Level_progress::_LevelBossName)
        .add("_LevelTutorialName", &Level_progress::_LevelTutorialName)
        .add("_ColorCell", &Level_progress::_ColorCell)
        .add("ActStyle", &Level_progress::ActStyle)
        .add("NextStyle", &Level_progress::NextStyle)
        .add("BossImg", &Level_progress::BossImg)
        .add("_PartBonus", &Level_progress::_PartBonus)
        .add("_LevelsIcons", &Level_progress::_LevelsIcons)
        .add("_BossImage", &Level_progress::_BossImage)
        .add("_BossDefeat", &Level_progress::_BossDefeat)
        .add("_LevelGOMain", &Level_progress::_LevelGOMain)
        .add("_BonusIcon", &Level_progress::_BonusIcon)
        .add("ForceButton", &Level_progress::ForceButton)
        .add("_GM", &Level_progress::_GM)
        .add("_Player", &Level_progress::_Player);
}

void Level_progress::Awake() {
    instance = this;
    if (_BossDefeat) _BossDefeat->transform().setLocalScale(Vec3::zero());
    if (!_Player) return;
    PlayerSo& p = *_Player;
    // Quotient and remainder: if kBlock is 5, level 7 is block 1, step 2.
    setUpIcons(p._Level / kBlock);
    Index = p._Level % kBlock;
    // Tutorial levels stop here, leaving the shooting mode, cells and finish award untouched.
    if (p._TutorialLevel < 3) {
        showCaption(_LevelTutorialName.get());
        return;
    }
    showCaption(_LevelName.get());
    // The bonus cell is made to look normal here, since these levels give no bonus at that step.
    if (p._Level <= 4) {
        if (_BonusIcon) _BonusIcon->setActive(false);
        if (_Steps.size() > kBonusIndex && _Steps[kBonusIndex] && _LevelNormalCellSprite)
            _Steps[kBonusIndex]->sprite = _LevelNormalCellSprite;
    }
    // The step alone is not enough: level 2 also sits on it but is below kFirstLevelWithBonus.
    _BonusActive = Index == kBonusIndex && p._Level >= kFirstLevelWithBonus;
    // Written for both outcomes, so a mode won through AutoShoot does not carry over into the next
    // ordinary level.
    p._Shooting = _BonusActive ? 1 : 0;
    p._MechAnics = _BonusActive;
    if (_BonusActive) {
        showCaption(_LevelBonusName.get());
        if (_PartBonus) _PartBonus->play();
    }
    if (Index == kBossIndex) showCaption(_LevelBossName.get());
    setUpCells();
    // StepInt is set by setUpCells, so this test must follow that call. The award replaces the
    // manager's finish score.
    if (StepInt == kBossIndex) {
        if (_GM) _GM->_FinishScoreInt = kBossAward;
        _BossLevel = true;
    }
}

// The offer asks the advertisement layer, which is ready by the first frame.
void Level_progress::Start() {
    if (_Player && _Player->_TutorialLevel >= 3) setUpOffer(*_Player);
}

void Level_progress::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Hides by scale, leaving the text objects active. The last call wins, which lets Awake show the
// normal caption first and replace it later; null hides all four.
void Level_progress::showCaption(UiText* shown) {
    for (Ref<UiText>* c : {&_LevelName, &_LevelBonusName, &_LevelBossName, &_LevelTutorialName})
        if (UiText* t = c->get()) t->transform().setLocalScale(t == shown ? Vec3::one() : Vec3::zero());
}

// A block past the end of the icons falls back to the first one, while the boss picture then stays
// as the scene has it.
void Level_progress::setUpIcons(int block) {
    auto inside = [](const auto& list, int i) { return i >= 0 && i < static_cast<int>(list.size()); };
    if (inside(_LevelsIcons, block)) {
        if (ActStyle) ActStyle->sprite = _LevelsIcons[static_cast<size_t>(block)];
        if (BossImg && inside(_BossImage, block)) BossImg->sprite = _BossImage[static_cast<size_t>(block)];
    } else if (ActStyle && !_LevelsIcons.empty()) {
        ActStyle->sprite = _LevelsIcons[0];
    }
    // The next style wraps round: with three icons, block 2 looks for index 3, finds none and
    // shows icon 0.
    if (NextStyle && !_LevelsIcons.empty())
        NextStyle->sprite =
            _LevelsIcons[inside(_LevelsIcons, block + 1) ? static_cast<size_t>(block + 1) : 0];
}

void Level_progress::setUpOffer(const PlayerSo& p) {
    GameObject* button = ForceButton.get();
    if (!button) return;
    // A bonus level already has the mode the video would give, so nothing is offered there.
    if (p._LevelProgress < kOfferFromLevel || Index == kBonusIndex) {
        button->setActive(false);
        return;
    }
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    button->setActive(true);
    Ref<GameObject> ref = button;
    engine().tweens().delayedCall(
        button, 2.4f,
        [ref] {
            // The negative factor makes the button dip inwards. Each 1.2 second pulse ends before
            // the next begins at 2.4.
            if (ref) tweenPunchScale(ref->transform(), ref->transform().localScale() * -0.2f, 1.2f);
        },
        -1);
}

// At step 2, cells 0 and 1 take the finished colour and cell 2 pulses; later cells are left alone.
// Beyond the row, nothing pulses.
void Level_progress::setUpCells() {
    StepInt = Index;
    for (int i = 0; i < StepInt && i < static_cast<int>(_Steps.size()); ++i)
        if (UiImage* cell = _Steps[static_cast<size_t>(i)].get())
            for (UiImage* img : cell->gameObject().getComponentsInChildren<UiImage>(true))
                img->color = cellColor(1);
    if (StepInt >= static_cast<int>(_Steps.size())) return;
    UiImage* current = _Steps[static_cast<size_t>(StepInt)].get();
    if (!current) return;
    tweenPunchScale(current->transform(), {-0.1f, 0.3f, 0}, 1.0f).delay(1).loops(-1);
    current->color = Color::white();
    colourPunch(*current, cellColor(2), 1.0f).delay(1).loops(-1);
}

void Level_progress::CompleteLevel() {
    if (StepInt < 0 || StepInt >= static_cast<int>(_Steps.size())) return;
    UiImage* cell = _Steps[static_cast<size_t>(StepInt)].get();
    if (!cell) return;
    // The colour pulse is keyed to the image and the scale pulse to its transform, so both need
    // stopping. They loop endlessly and would fight the completion tweens.
    engine().tweens().killTweens(cell);
    killTweens(cell->transform());
    tweenPunchScale(cell->transform(), {-0.1f, 0.5f, 0}, 0.4f).delay(0.3f);
    cell->color = Color::white();
    tweenColor(*cell, cellColor(3), 0.2f).delay(0.3f).ease(Ease::InOutCubic);
}

void Level_progress::AutoShootADS() {
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The level may be gone when the video ends, so the callback holds a Ref and checks it.
    Ref<Level_progress> self = this;
    ads->ShowRewardedVideo([self](bool earned) {
        if (Level_progress* p = self.get()) p->AutoShoot(earned);
    });
}

// Without an earned reward nothing changes and the button stays for another try.
void Level_progress::AutoShoot(bool Act) {
    if (!Act) return;
    if (GameObject* button = ForceButton.get()) {
        // Stops the repeating call as well as a pulse in progress, which would disturb the
        // shrinking button.
        engine().tweens().killTweens(button);
        killTweens(button->transform());
        tweenScale(button->transform(), Vec3::zero(), 0.3f).ease(Ease::InBack);
    }
    if (ShootWeb* shooter = ShootWeb::instance.get()) shooter->_IntSub = 0;
    if (_Player) {
        _Player->_Shooting = 1;
        _Player->_MechAnics = true;
    }
}

}  // namespace snap
