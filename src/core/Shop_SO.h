// One shop item: a gun, ball or rope skin, with its bought, offered and chest-shown flags.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"

namespace snap {

enum class TypeShop { Gun = 0, Ball = 1, Rope = 2 };

struct Shop_SO {
    std::shared_ptr<Mesh> _mesh;          // the gun's or ball's model
    std::shared_ptr<Sprite> _Sprite;      // icon (gun progress, chest room)
    std::shared_ptr<Material> _Material;  // ball, rope, and the tile's look when bought
    int _BuyActiv = 0;                    // 1 when bought
    int WasSelect = 0;                    // 1 once the gun progress offered it and the offer ran out
    int ChestSelect = 0;                  // used by the chest room
    TypeShop _Type = TypeShop::Gun;
    std::string _Name;  // shown in the shop and the gun-progress panel
    float _Width = 0;   // ropes: line width in metres; 0 keeps the line's own

    static void reflect(Fields<Shop_SO>& f);
};

}  // namespace snap
SNAP_ENUM(snap::TypeShop, {"Gun", snap::TypeShop::Gun}, {"Ball", snap::TypeShop::Ball},
          {"Rope", snap::TypeShop::Rope})
