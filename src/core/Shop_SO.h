// One shop item: a gun, ball or rope skin, with its bought, offered and chest-shown flags.
#pragma once

#include "platform/Reflect.h"

namespace snap {

enum class TypeShop { Gun = 0, Ball = 1, Rope = 2 };

struct Shop_SO {
    int _BuyActiv = 0;    // 1 when bought
    int WasSelect = 0;    // 1 once the gun progress offered it and the offer ran out
    int ChestSelect = 0;  // used by the chest room
    TypeShop _Type = TypeShop::Gun;
    std::string _Name;  // shown in the shop and the gun-progress panel

    static void reflect(Fields<Shop_SO>& f);
};

}  // namespace snap
SNAP_ENUM(snap::TypeShop, {"Gun", snap::TypeShop::Gun}, {"Ball", snap::TypeShop::Ball},
          {"Rope", snap::TypeShop::Rope})
