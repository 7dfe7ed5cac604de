/*
 * Turns anchors, pivot and offsets into a rectangle inside a parent. localRect() gives the extents
 * with the pivot at the origin, and pivotInParent() says where that pivot sits, so both are needed
 * to place it.
 */
#include "engine/ui/RectTransform.h"

namespace snap {

UiRect RectTransform::localRect(const UiRect& parentRect) const {
    Vec2 span = parentRect.at(anchorMax) - parentRect.at(anchorMin);
    // In a parent 1000 wide, anchors 0 and 1 with sizeDelta -40 give 960.
    Vec2 size = span + sizeDelta;
    Vec2 lo{-size.x * pivot.x, -size.y * pivot.y};
    return {lo, lo + size};
}

Vec2 RectTransform::pivotInParent(const UiRect& parentRect) const {
    Vec2 lo = parentRect.at(anchorMin);
    Vec2 span = parentRect.at(anchorMax) - lo;
    return lo + Vec2{span.x * pivot.x, span.y * pivot.y} + anchoredPosition;
}

RectTransform& RectTransform::stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    // Insets of 10 and 30 shift the centre by -10, so a 1000-wide parent gives 10 to 970.
    anchoredPosition = {(insetMin.x - insetMax.x) * 0.5f, (insetMin.y - insetMax.y) * 0.5f};
    return *this;
}

// Leaves the pivot as it was, so position places that pivot, not necessarily the centre.
RectTransform& RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

void RectTransform::reflect(Fields<RectTransform>& f) {
    f.add("anchorMin", &RectTransform::anchorMin)
        .add("anchorMax", &RectTransform::anchorMax)
        .add("pivot", &RectTransform::pivot)
        .add("sizeDelta", &RectTransform::sizeDelta)
        .add("anchoredPosition", &RectTransform::anchoredPosition);
}

SNAP_COMPONENT(RectTransform)

}  // namespace snap
