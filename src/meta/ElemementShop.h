// One tile of the skin shop: the model of its item turning in a frame. A bought item shows in
// its own look, a locked one in the shop's locked look with a padlock; the selected skin of
// its kind carries a tick. Tapping a bought tile selects it.
#pragma once

#include <memory>

#include "core/Shop_SO.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"

namespace snap {

class ElemementShop : public Component {
  public:
    int Index = 0;  // the item's place in the catalogue
    Ref<UiImage> Border;
    Ref<UiModel> MR;  // takes the item's look
    Ref<UiModel> MF;  // takes the item's model (the same model in the shop's tiles)
    std::shared_ptr<Shop_SO> _Shop_SO;
    Ref<GameObject> _Lock, _Tick;  // padlock on a locked tile, tick on the selected one

    static void reflect(Fields<ElemementShop>& f);
    void Start() override;

    void Active();
    void Refresh();
    // A composite model carries its own colours part by part; an item without one (a rope, shown
    // on the tile's sample) lays its material over the whole model.
    static bool hasOwnLook(const std::shared_ptr<Mesh>& mesh);
    bool bought() const { return _Shop_SO && _Shop_SO->_BuyActiv != 0; }
};

}  // namespace snap
