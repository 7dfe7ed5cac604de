/*
 * Keeps the key icons in step with the player record and animates each newly collected key. Awake
 * publishes the instance and stores every icon's home, Start shows the keys already held, and
 * _KeyMove counts a new key and flies its icon from the start marker to its home. homes_ runs
 * parallel to _Keys, so both are indexed by the same slot.
 */
#include "enemies/KeyCollector.h"

#include <algorithm>

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "engine/base/Math.h"
#include "engine/scene/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

namespace snap {

SNAP_COMPONENT(KeyCollector)

Ref<KeyCollector> KeyCollector::instance;

void KeyCollector::reflect(Fields<KeyCollector>& f) {
    f.add("_Keys", &KeyCollector::_Keys)
        .add("_KeyStart", &KeyCollector::_KeyStart)
        .add("_KeyPart", &KeyCollector::_KeyPart)
        .add("_KeyCanvasFX", &KeyCollector::_KeyCanvasFX)
        .add("_KeyGO", &KeyCollector::_KeyGO);
}

void KeyCollector::Awake() {
    instance = this;
    homes_.clear();
    // A null icon still gets an entry, or the homes after it would shift by one slot.
    for (const Ref<GameObject>& k : _Keys) homes_.push_back(k ? k->transform().localPosition() : Vec3{});
}

void KeyCollector::Start() {
    PlayerSo* p = playerRecord();
    int held = p ? p->_KeyHave : 0;
    for (int i = 0; i < static_cast<int>(_Keys.size()); ++i)
        if (GameObject* k = _Keys[i].get()) {
            // With two keys held, icons 0 and 1 are shown and the rest are scaled to nothing until
            // _KeyMove swells them.
            k->transform().setLocalScale(i < held ? Vec3::one() : Vec3::zero());
            // A new key's icon swells to five times its size over the middle of the screen on
            // its way home: it must not swallow the taps aimed at the enemies behind it.
            for (UiImage* image : k->getComponentsInChildren<UiImage>()) image->raycastTarget = false;
        }
    if (GameObject* root = _KeyGO.get(); root && p && p->_TutorialLevel <= settings.lastTutorialLevel)
        root->transform().setLocalScale(Vec3::zero());
    if (UiImage* glow = _KeyCanvasFX.get()) glow->color = glow->color.withAlpha(0);
}

void KeyCollector::OnDestroy() {
    // A collector that woke later may have taken over the instance; that one must stay.
    if (instance.get() == this) instance.reset();
}

// The icon's local offset that puts it where _KeyStart shows.
Vec3 KeyCollector::startOffsetFor(const GameObject& icon) const {
    const GameObject* start = _KeyStart.get();
    if (!start) return icon.transform().localPosition();
    const RectTransform* from = start->getComponent<RectTransform>();
    const RectTransform* to = icon.getComponent<RectTransform>();
    Vec2 shift = from && to ? from->anchoredPosition - to->anchoredPosition : Vec2{};
    // An icon shows at its anchored position plus its local offset. With the marker anchored at x
    // 0 and the icon at x 300, a shift of -300 puts the icon on the marker.
    return start->transform().localPosition() + Vec3{shift.x, shift.y, 0};
}

void KeyCollector::flashGlow() {
    UiImage* glow = _KeyCanvasFX.get();
    if (!glow) return;
    glow->color = glow->color.withAlpha(1);
    tweenFade(*glow, 0, settings.glowTime);
}

void KeyCollector::_KeyMove() {
    PlayerSo* p = playerRecord();
    if (p) p->_MissKey = saturatedAdd(p->_MissKey, 1);
    // Read before the increment, since the old count is the new key's slot: holding one key fills
    // slot 1. The record is updated even when there are no icons to animate.
    int held = p ? p->_KeyHave : 0;
    if (p) p->_KeyHave = saturatedAdd(p->_KeyHave, 1);
    if (_Keys.empty()) return;
    // Keys beyond the last slot reuse it: five held with three icons gives slot 2.
    int slot = std::clamp(held, 0, static_cast<int>(_Keys.size()) - 1);
    GameObject* icon = _Keys[slot].get();
    if (!icon) return;
    Transform& t = icon->transform();
    // A reused slot's icon may still be in flight, and its old tweens would fight the new ones.
    killTweens(t);
    t.setLocalPosition(startOffsetFor(*icon));
    flashGlow();
    playSound(&SoundFX::_MagicBomb);
    const KeyCollectorSettings& c = settings;
    // With the default settings the swell ends at 0.3 s and the settling at 1.0 s, while the
    // flight runs from 0.2 s to 1.7 s. The landing punch therefore starts from a settled scale of
    // 1. The callbacks hold their own copy of the settings.
    tweenScale(t, c.swellScale, c.swellTime).ease(Ease::OutBack).onComplete([&t, c] {
        tweenScale(t, 1.0f, c.settleTime);
    });
    tweenLocalMove(t, homes_[slot], c.flyTime).ease(Ease::InOutCubic).delay(c.flyDelay).onComplete([&t, c] {
        tweenPunchScale(t, Vec3::one() * c.landPunch, c.landTime);
    });
}

}  // namespace snap
