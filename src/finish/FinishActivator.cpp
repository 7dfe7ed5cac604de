/*
 * Prepares the banner and captions at start, then runs the finish once when the player arrives.
 * Start shrinks the banner to nothing and hides one caption; the trigger grows the banner back,
 * plays the effects and calls the finish controller. _FinBool is set first and blocks later
 * entries.
 */
#include "finish/FinishActivator.h"

#include "core/GameManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "finish/FinishSC.h"

namespace snap {

SNAP_COMPONENT(FinishActivator)

void FinishActivator::reflect(Fields<FinishActivator>& f) {
    f.add("OneFx", &FinishActivator::OneFx)
        .add("TwoFX", &FinishActivator::TwoFX)
        .add("_Text", &FinishActivator::_Text)
        .add("_TextWin1", &FinishActivator::_TextWin1)
        .add("_TextWin2", &FinishActivator::_TextWin2);
}

void FinishActivator::Start() {
    if (_Text) _Text->transform().setLocalScale(Vec3::zero());
    // The draw is 0 to 9 and the split is 5, so both captions are equally likely: 3 hides
    // _TextWin2, 7 hides _TextWin1.
    bool hideSecond = engine().random().range(0, FinishActivatorSettings::kCaptionDraw) <
                      FinishActivatorSettings::kCaptionSplit;
    Ref<GameObject>& hidden = hideSecond ? _TextWin2 : _TextWin1;
    if (hidden) hidden->setActive(false);
}

// The player's sensor carries the "Finish" tag. Two triggers never meet, so a sensor built as
// a trigger cannot be seen here: the player's own body entering counts as well.
bool FinishActivator::isPlayerSensor(const Collider& other) {
    if (other.gameObject().tag() == "Finish") return true;
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->_TransPlayer) return false;
    // Compares the body's object, not the collider's, so a collider on a child of the player
    // counts too.
    const Rigidbody* body = other.attachedRigidbody();
    return body && &body->gameObject() == gm->_TransPlayer.get();
}

void FinishActivator::OnTriggerEnter(Collider& other) {
    if (_FinBool || !isPlayerSensor(other)) return;
    _FinBool = true;
    if (OneFx) OneFx->play();
    if (TwoFX) TwoFX->play();
    if (_Text)
        tweenScale(_Text->transform(), 1.0f, FinishActivatorSettings::kBannerTime).ease(Ease::OutBounce);
    if (FinishSC* finish = FinishSC::instance.get()) finish->_FinishGO();
}

}  // namespace snap
