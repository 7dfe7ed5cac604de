/*
 * Plays one pop-up by setting its start pose and launching spin, rise and growth together, with
 * the shrink chained to the end of the growth.
 */
#include "core/PopUp.h"

#include "engine/base/Ease.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Tween.h"

namespace snap {

void popUp(Transform& t, const PopUpStyle& s, Random& random) {
    t.setLocalPosition({static_cast<float>(random.range(s.minX, s.maxX)), s.startY, 0});
    killTweens(t);
    t.setLocalRotation(Quat::identity());
    tweenPunchRotation(t, {0, 0, random.range(-s.spin, s.spin)}, s.spinTime);
    tweenLocalMoveY(t, s.endY, s.rise);
    t.setLocalScale(Vec3::zero());
    // The style is captured by copy because the callback runs after popUp has returned. With the
    // defaults the text is full size at 0.5 s and starts to shrink at 0.9 s.
    tweenScale(t, 1.0f, s.grow).ease(Ease::OutBounce).onComplete([&t, s] {
        tweenScale(t, 0.0f, s.shrink).delay(s.hold);
    });
}

}  // namespace snap
