#include "finish/Chest_item.h"

#include <string>

#include "core/UiActions.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTween.h"
#include "finish/ChestRoom.h"

namespace snap {

SNAP_COMPONENT(Chest_item)

using S = Chest_itemSettings;

namespace {

const bool kActions = [] {
    UiActions::add("Chest_item.Open", [](Button& b) {
        if (Chest_item* c = b.getComponent<Chest_item>()) c->Open();
    });
    return true;
}();

void hide(GameObject* o) {
    if (o) o->transform().setLocalScale(Vec3::zero());
}

}  // namespace

void Chest_item::reflect(Fields<Chest_item>& f) {
    f.add("_Text", &Chest_item::_Text)
        .add("_Icon", &Chest_item::_Icon)
        .add("_ChestIcon", &Chest_item::_ChestIcon)
        .add("_SuperPrize", &Chest_item::_SuperPrize)
        .add("_SuperModel", &Chest_item::_SuperModel);
}

void Chest_item::Awake() {
    _Count = coinsFor(engine().random().range(S::kLeast, S::kMost + 1));
    if (UiText* t = _Text.get()) {
        t->text = formatCount("+{0}", _Count);
        hide(&t->gameObject());
    }
    hide(_Icon.get());
    if (UiImage* prize = _SuperPrize.get()) hide(&prize->gameObject());
}

void Chest_item::Open() {
    if (ChestRoom* room = ChestRoom::instance.get()) room->openChest(*this);
}

void Chest_item::OpenChest() {
    if (ChestRoom* room = ChestRoom::instance.get()) room->revealChest(*this);
}

}  // namespace snap
