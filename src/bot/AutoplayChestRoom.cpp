// The bot in the chest room: it spends the keys on the chests in the room's own order, then
// takes the offer of three more keys in every other room (declining in the others), spends
// those too and waits for the next level. Its level line names what the room paid.
#include <string>

#include "bot/Autoplay.h"
#include "core/PlayerSo.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "finish/ChestRoom.h"
#include "finish/Chest_item.h"

namespace snap {

bool Autoplay::handleChestRoom(Engine& engine) {
    ChestRoom* room = ChestRoom::instance.get();
    if (!room || !room->isOpen()) return false;
    PlayerSo& p = record(engine);
    if (!roomSeen_) {
        roomSeen_ = true;
        takeKeys_ = ++rooms_ % 2 == 1;
        roomMoney_ = p._Money;
        log::info(std::string("autoplay: the chest room, ") +
                  (takeKeys_ ? "taking the offer of more keys" : "declining more keys"));
    }
    std::string line = "chest room: " + std::to_string(roomChests_) + " chests, " +
                       std::to_string(p._Money - roomMoney_) + " coins";
    if (room->_SuperBool)
        line += room->HasSuper ? ", super prize gun " + std::to_string(room->SkinGunNumb)
                               : ", super prize " + std::to_string(room->_ChestBonus) + " coins";
    current_.chestRoom = line;

    if (room->_KeysInt < ChestRoomSettings::kKeysPerSet) {
        for (const Ref<GameObject>& chest : room->_Chests) {
            Chest_item* item = chest ? chest->getComponent<Chest_item>() : nullptr;
            if (!item || item->Opened) continue;
            if (pressWhenReady(engine, chest.get())) ++roomChests_;
            return true;
        }
        return true;
    }
    if (room->AddKeyWas || !room->_WasKey) return true;  // the next level or the offer is on its way
    GameObject* plus = room->_PlusKeys.get();
    if (takeKeys_ && keysAskedAt_ < 0 && pressWhenReady(engine, plus)) keysAskedAt_ = now(engine);
    bool refused = keysAskedAt_ >= 0 && now(engine) - keysAskedAt_ > settings_.videoPatience;
    if (!takeKeys_ || refused) {
        UiImage* no = room->_TextNoThanks.get();
        pressWhenReady(engine, no ? &no->gameObject() : nullptr);
    }
    return true;
}

}  // namespace snap
