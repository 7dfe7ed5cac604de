/*
 * Animates the hints at the finish and makes each arriving colour block swell. Start either hides
 * the hints or sets them moving in endless loops; the first block to enter the trigger removes
 * them, and _Was records that. Every block that still has the "FinColor" tag is then passed to
 * grow.
 */
#include "finish/FinColorActivate.h"

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tween.h"
#include "settings/SoundFX.h"

namespace snap {

SNAP_COMPONENT(FinColorActivate)

using S = FinColorActivateSettings;

void FinColorActivate::reflect(Fields<FinColorActivate>& f) {
    f.add("_T_up", &FinColorActivate::_T_up)
        .add("_T_Down", &FinColorActivate::_T_Down)
        .add("_Tutorial", &FinColorActivate::_Tutorial);
}

void FinColorActivate::Start() {
    Level_progress* bar = Level_progress::instance.get();
    if (bar && bar->_BossLevel) {
        for (Ref<GameObject>* hint : {&_T_up, &_T_Down, &_Tutorial})
            if (*hint) (*hint)->transform().setLocalScale(Vec3::zero());
        // Returns before the loops start, so no tween brings the hints back from zero scale.
        return;
    }
    for (Ref<GameObject>* arrow : {&_T_up, &_T_Down})
        if (GameObject* a = arrow->get()) {
            Transform& t = a->transform();
            tweenPunchScale(t, t.localScale() * S::kHintShrink, S::kHintTime).loops(-1);
        }
    if (_Tutorial) tweenPunchPosition(_Tutorial->transform(), {0, S::kHintLift, 0}, S::kHintTime).loops(-1);
}

void FinColorActivate::OnTriggerEnter(Collider& other) {
    GameObject& block = other.gameObject();
    if (block.tag() != "FinColor") return;
    if (!_Was) hideHints();
    grow(block);
}

void FinColorActivate::hideHints() {
    _Was = true;
    for (Ref<GameObject>* hint : {&_T_up, &_T_Down, &_Tutorial})
        if (GameObject* h = hint->get()) {
            // The arrows' endless punch writes the same scale as the shrink below, so it has to be
            // stopped first.
            killTweens(h->transform());
            tweenScale(h->transform(), 0.0f, S::kHintHideTime).ease(Ease::InQuad);
        }
}

void FinColorActivate::grow(GameObject& block) {
    // Retagged at once, not when the delayed tween starts, so entering the trigger again in the
    // meantime cannot start a second one.
    block.setTag("Player");
    Ref<GameObject> self = &gameObject();
    tweenScale(block.transform(), S::kGrown, S::kGrowTime)
        .delay(S::kGrowDelay)
        .ease(Ease::OutElastic)
        .onUpdate([self, started = false]() mutable {
            if (started) return;
            started = true;
            GameManager* gm = GameManager::instance.get();
            if (self && gm && gm->_SoundFX) gm->_SoundFX->SoundFX_Void(gm->_SoundFX->_AC_Bulk);
        });
}

}  // namespace snap
