#include "engine/ui/UiModel.h"
namespace snap {
SNAP_COMPONENT(UiModel)
void UiModel::reflect(Fields<UiModel>& f) {
    f.add("mesh", &UiModel::mesh)
        .add("material", &UiModel::material)
        .add("fill", &UiModel::fill)
        .add("tilt", &UiModel::tilt);
}
}  // namespace snap
