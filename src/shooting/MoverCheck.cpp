/*
 * Turns tagged contacts into a halted player by writing its speed directly, and leaves giving the
 * speed back to the checker's sequence.
 */
#include "shooting/MoverCheck.h"

#include "core/GameManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"

namespace snap {

SNAP_COMPONENT(MoverCheck)

void MoverCheck::reflect(Fields<MoverCheck>& f) {
    f.add("_MovingPlayer", &MoverCheck::_MovingPlayer)
        .add("_CheckerBox", &MoverCheck::_CheckerBox)
        .add("_NameTag", &MoverCheck::_NameTag);
}

void MoverCheck::Start() {
    if (_MovingPlayer) return;
    if (GameManager* gm = GameManager::instance.get()) _MovingPlayer = gm->_MovingPlayer;
}

void MoverCheck::OnTriggerEnter(Collider& other) {
    const std::string& tag = other.gameObject().tag();
    MovingPlayer* player = _MovingPlayer.get();
    CheckMoveContinue* checker = _CheckerBox.get();
    // StartCheker raises `_Stop` before it returns, so a second stop collider met straight
    // afterwards starts no second sequence.
    if (tag == _NameTag && checker && !checker->_Stop) {
        if (player) player->_Speed = 0;
        checker->StartCheker();
    }
    // No check is started here, so this branch never leads to the speed being restored.
    if (tag == kFinishTag && player) player->_Speed = 0;
}

}  // namespace snap
