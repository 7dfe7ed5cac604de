#include "engine/ui/UiModel.h"

namespace snap {

SNAP_COMPONENT(UiModel)

void UiModel::reflect(Fields<UiModel>& f) {
    f.add("mesh", &UiModel::mesh)
        .add("material", &UiModel::material)
        .add("fill", &UiModel::fill)
        .add("tilt", &UiModel::tilt);
}

bool uiModelMatrix(const Bounds& bounds, const UiAffine& toScreen, const UiRect& rect, Quat spin, Vec3 tilt,
                   float fill, Mat4& out) {
    const float radius = bounds.extents().length();
    const Vec2 size = rect.size();
    const float side = std::min(size.x, size.y);
    // Element units to pixels along z: the geometric mean of the 2D map's scale.
    const float depthScale = std::sqrt(std::fabs(toScreen.determinant()));
    if (!(radius > 1e-6f) || !(side > 0) || !(fill > 0) || !(depthScale > 1e-6f)) return false;
    const float units = fill * side * 0.5f / radius;  // mesh units to element units
    // The view tilt turns the camera, so the model turns the other way.
    const Quat turn = Quat::euler(tilt).inverse() * spin;
    const Mat4 local =
        Mat4::trs(Vec3::zero(), turn, Vec3::one() * units) * Mat4::translation(-bounds.center());
    // Element space (y up, z into the screen) to screen pixels (y down, z toward the viewer).
    const Vec2 centre = toScreen.apply(rect.at({0.5f, 0.5f}));
    Mat4 place;
    place.at(0, 0) = toScreen.a;
    place.at(1, 0) = toScreen.b;
    place.at(0, 1) = toScreen.c;
    place.at(1, 1) = toScreen.d;
    place.at(2, 2) = -depthScale;
    place.at(0, 3) = centre.x;
    place.at(1, 3) = centre.y;
    out = place * local;
    return true;
}

}  // namespace snap
