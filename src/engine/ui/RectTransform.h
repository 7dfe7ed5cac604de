// Where a UI element sits inside its parent's rectangle. Sits beside the object's Transform:
// the anchors pick a region of the parent rect (0..1), sizeDelta grows it, anchoredPosition
// moves the pivot from its anchored spot. The Transform's local rotation and scale turn and
// scale the element about its pivot, and its local position adds an offset in reference
// pixels, so tweens of the Transform open panels and fly, spin and shrink texts.
// Objects under a canvas without a RectTransform fill their parent's rect.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiGeometry.h"

namespace snap {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition;

    // This element's rectangle in its own space (pivot at the origin), given the parent's.
    UiRect localRect(const UiRect& parentRect) const;
    // Where the pivot lands in the parent's space, before the Transform's own offset.
    Vec2 pivotInParent(const UiRect& parentRect) const;

    // Shorthands for code-built layouts.
    RectTransform& stretch(Vec2 insetMin = {}, Vec2 insetMax = {});
    RectTransform& place(Vec2 anchor, Vec2 position, Vec2 size);

    static void reflect(Fields<RectTransform>& f);
};

}  // namespace snap
