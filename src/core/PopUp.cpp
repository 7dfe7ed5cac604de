#include "core/PopUp.h"

#include "platform/Ease.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace snap {

void popUp(Transform& t, const PopUpStyle& s, Random& random) {
    t.setLocalPosition({static_cast<float>(random.range(s.minX, s.maxX)), s.startY, 0});
    killTweens(t);
    t.setLocalRotation(Quat::identity());
    tweenPunchRotation(t, {0, 0, random.range(-s.spin, s.spin)}, s.spinTime);
    tweenLocalMoveY(t, s.endY, s.rise);
    t.setLocalScale(Vec3::zero());
    tweenScale(t, 1.0f, s.grow).ease(Ease::OutBounce).onComplete([&t, s] {
        tweenScale(t, 0.0f, s.shrink).delay(s.hold);
    });
}

}  // namespace snap
