// Small helpers the finish screens share: a button's image taking taps or not, and scaling an
// element that may be missing (a template without it) now or over a tween.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Tween.h"
#include "engine/ui/UiImage.h"

namespace snap {

inline void setClickable(UiImage* image, bool on) {
    if (image) image->raycastTarget = on;
}

inline void setClickable(GameObject* object, bool on) {
    if (object) setClickable(object->getComponent<UiImage>(), on);
}

template <class T>
void scaleNow(Ref<T>& ref) {
    if (T* o = ref.get()) o->transform().setLocalScale(Vec3::zero());
}

template <class T>
Tween scaleTo(Ref<T>& ref, float end, float duration, Ease ease) {
    if (T* o = ref.get()) return tweenScale(o->transform(), end, duration).ease(ease);
    return {};
}

}  // namespace snap
