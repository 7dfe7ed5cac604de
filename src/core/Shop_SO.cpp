/*
 * Registers the shop item as a data asset and names its fields for the data, with a range of 0 to
 * 1 for the flags and 0 to 0.5 for the rope width.
 */
#include "core/Shop_SO.h"

namespace snap {

SNAP_DATA_ASSET(Shop_SO)

void Shop_SO::reflect(Fields<Shop_SO>& f) {
    f.add("_mesh", &Shop_SO::_mesh)
        .add("_Sprite", &Shop_SO::_Sprite)
        .add("_Material", &Shop_SO::_Material)
        .add("_BuyActiv", &Shop_SO::_BuyActiv, 0, 1)
        .add("WasSelect", &Shop_SO::WasSelect, 0, 1)
        .add("ChestSelect", &Shop_SO::ChestSelect, 0, 1)
        .add("_Type", &Shop_SO::_Type)
        .add("_Name", &Shop_SO::_Name)
        .add("_Width", &Shop_SO::_Width, 0.0f, 0.5f);
}

}  // namespace snap
