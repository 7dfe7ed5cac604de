/*
 * Dresses one shop tile from its item's data and the shop's palettes, and turns a tap on it into a
 * selection. Start puts the item's model in place, then Refresh sets the look, border, padlock and
 * tick from the purchase flag and the player record. Active hands the choice to the shop and
 * saves; it does no redrawing itself.
 */
#include "meta/ElemementShop.h"

#include <algorithm>

#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Button.h"
#include "meta/ShopSC.h"

namespace snap {

SNAP_COMPONENT(ElemementShop)

namespace {

const bool kActions = [] {
    UiActions::add("ElemementShop.Active", [](Button& b) {
        if (ElemementShop* tile = b.getComponentInParent<ElemementShop>()) tile->Active();
    });
    return true;
}();

}  // namespace

void ElemementShop::reflect(Fields<ElemementShop>& f) {
    f.add("Index", &ElemementShop::Index, 0, ShopSCSettings::kItems - 1)
        .add("Border", &ElemementShop::Border)
        .add("MR", &ElemementShop::MR)
        .add("MF", &ElemementShop::MF)
        .add("_Lock", &ElemementShop::_Lock)
        .add("_Tick", &ElemementShop::_Tick);
}

bool ElemementShop::hasOwnLook(const std::shared_ptr<Mesh>& mesh) {
    // A null mesh, or one whose parts have no material, gives false, so Refresh lays the item's
    // single material over the model.
    return mesh && std::any_of(mesh->subMeshes.begin(), mesh->subMeshes.end(),
                               [](const SubMesh& s) { return s.material != nullptr; });
}

void ElemementShop::Start() {
    if (_Shop_SO && _Shop_SO->_mesh && MF) MF->mesh = _Shop_SO->_mesh;
    Refresh();
}

void ElemementShop::Active() {
    ShopSC* shop = ShopSC::instance.get();
    if (!shop || !bought() || shop->CasinoActiv) return;
    shop->selectItem(Index);
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get()) save->Save();
}

void ElemementShop::Refresh() {
    ShopSC* shop = ShopSC::instance.get();
    if (!_Shop_SO || !shop) return;
    bool own = bought();
    if (MR) {
        if (own)
            MR->material = hasOwnLook(_Shop_SO->_mesh) ? nullptr : _Shop_SO->_Material;
        else
            MR->material = _Shop_SO->_Type == TypeShop::Gun && !shop->_mat.empty()
                               ? shop->_mat[0]
                               : shop->_materialBallDefault;
    }
    const auto& colours = shop->_ColorBorder;
    // Entry 0 frames a bought tile and entry 2 a locked one, so fewer than three colours leave the
    // border as it is.
    if (Border && colours.size() > 2) Border->color = colours[own ? 0 : 2];
    if (_Lock) _Lock->setActive(!own);
    if (_Tick) {
        PlayerSo* p = shop->_Player_SO.get();
        bool selected = false;
        if (p && own) {
            switch (_Shop_SO->_Type) {
                case TypeShop::Gun:
                    selected = p->ActivSkin == Index;
                    break;
                case TypeShop::Ball:
                    // Index runs through the whole catalogue while the record counts balls from 0:
                    // with kFirstBall at 10, tile 12 is ticked when _ActivBall is 2.
                    selected = p->_ActivBall == Index - ShopSCSettings::kFirstBall;
                    break;
                case TypeShop::Rope:
                    selected = p->_ActiveRope == Index - ShopSCSettings::kFirstRope;
                    break;
            }
        }
        _Tick->setActive(selected);
    }
}

}  // namespace snap
