// One chest of the chest room: a closed chest that wobbles, opened by a tap while a key is left;
// it holds a few coins (a multiple of 5 from 10 to 45) or the room's super prize.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiText.h"

namespace snap {

struct Chest_itemSettings {
    static constexpr int kStep = 5, kLeast = 2, kMost = 9;  // coins: 5 x 2..9
};

class Chest_item : public Component {
  public:
    Ref<UiText> _Text;  // "+{0}"
    Ref<GameObject> _Icon;
    int _Count = 0;  // run time
    Ref<GameObject> _ChestIcon;
    Ref<UiImage> _SuperPrize;
    Ref<UiModel> _SuperModel;  // the prize gun inside _SuperPrize
    bool Opened = false;       // run time

    static void reflect(Fields<Chest_item>& f);
    void Awake() override;
    void Open();
    void OpenChest();

    // The coins of a chest for a draw in [kLeast, kMost].
    static int coinsFor(int draw) { return Chest_itemSettings::kStep * draw; }
};

}  // namespace snap
