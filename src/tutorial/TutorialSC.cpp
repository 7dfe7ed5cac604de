// Creation, designer fields and the trigger re-arm. The screen's flows, which reach the hub and
// the shooter, are in TutorialSCScene.cpp: Collider.h and Mesh.h (through the hub) both define
// Bounds, so no file may include both.
#include "tutorial/TutorialSC.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace snap {

SNAP_COMPONENT(TutorialSC)

Ref<TutorialSC> TutorialSC::instance;

void TutorialSC::reflect(Fields<TutorialSC>& f) {
    f.add("_Count", &TutorialSC::_Count)
        .add("_NameTutorial1", &TutorialSC::_NameTutorial1)
        .add("_event", &TutorialSC::_event)
        .add("DistantRay", &TutorialSC::DistantRay)
        .add("_Layer", &TutorialSC::_Layer)
        .add("_Layer2", &TutorialSC::_Layer2)
        .add("_Layer3", &TutorialSC::_Layer3)
        .add("_Color", &TutorialSC::_Color)
        .add("_LeanType", &TutorialSC::_LeanType)
        .add("_TapPlay", &TutorialSC::_TapPlay)
        .add("TutorialGO", &TutorialSC::TutorialGO)
        .add("_Shop", &TutorialSC::_Shop)
        .add("ShopButton", &TutorialSC::ShopButton)
        .add("_MissionBut", &TutorialSC::_MissionBut)
        .add("_BG_Mission", &TutorialSC::_BG_Mission)
        .add("_DR_Btn", &TutorialSC::_DR_Btn)
        .add("_ForceBtn", &TutorialSC::_ForceBtn)
        .add("_CancelBut", &TutorialSC::_CancelBut)
        .add("_RestartButt", &TutorialSC::_RestartButt)
        .add("ObjTriger", &TutorialSC::ObjTriger)
        .add("_MainTut1", &TutorialSC::_MainTut1)
        .add("_BG_Hole", &TutorialSC::_BG_Hole)
        .add("_BGRaycast", &TutorialSC::_BGRaycast)
        .add("_BGRacastTop", &TutorialSC::_BGRacastTop);
}

void TutorialSC::Awake() {
    instance = this;
    if (std::optional<Ease> e = easeFromName(_LeanType)) {
        leanEase_ = *e;
    } else {
        log::error("TutorialSC on '" + gameObject().path() + "': field _LeanType \"" + _LeanType +
                   "\" names no ease (expected a name such as \"InBack\"); using InBack");
    }
    bindPlayerCalls();
}

// Heard from Start, after every Awake on the surface: the shooter's own press handler (added
// in its Awake) runs first, so a start tap meets the shooter before the run arms it.
void TutorialSC::listenToSurface() {
    if (Button* surface = getComponent<Button>()) {
        surface->addOnPress([this] { Tap(); });
    } else {
        log::error("TutorialSC on '" + gameObject().path() +
                   "' has no Button beside it: the start screen hears no taps");
    }
}

void TutorialSC::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void TutorialSC::ReArmTriggers() {
    for (const Ref<BoxCollider>& trigger : ObjTriger) {
        if (BoxCollider* c = trigger.get()) {
            c->setEnabled(false);
            c->setEnabled(true);
        }
    }
}

}  // namespace snap
