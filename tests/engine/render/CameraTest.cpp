/*
 * Checks which camera counts as the main one, and how world points map to screen pixels and back
 * to rays. The tests build their cameras through one helper, which places and aims them in the
 * fixture's scene. The screen size is an argument of each projection call, so one camera can be
 * tried on any aspect. A destroyed camera's object is followed by one frame before the tests go
 * on, to let the removal take effect.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using namespace snap;
using snap::test::EngineTest;

namespace {

class CameraMath : public EngineTest {
  protected:
    Camera* makeCamera(const char* name, Vec3 at, Vec3 lookAt, const char* tag = "Untagged") {
        GameObject* o = scene().createObject(name);
        o->setTag(tag);
        // The position comes first, because the direction to the target is worked out from it.
        o->transform().setPosition(at);
        o->transform().lookAt(lookAt);
        return o->addComponent<Camera>();
    }
};

TEST_F(CameraMath, MainPrefersTheEnabledMainCameraTag) {
    Camera* first = makeCamera("First", {}, {0, 0, 1});
    Camera* tagged = makeCamera("Tagged", {}, {0, 0, 1}, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // An inactive object rules out its camera even though the component itself is still enabled.
    first->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again before it is destroyed, so the null below can only come from its removal and
    // not from its being switched off.
    tagged->setEnabled(true);
    scene().destroy(&tagged->gameObject());
    frames(1);
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera must leave the list";
}

struct ScreenCase {
    Vec2 screen;
    float fov;
    Vec3 eye, target, world;
};

TEST_F(CameraMath, ProjectionAndRayAreInversesOnAnyAspect) {
    const ScreenCase cases[] = {
        {{1080, 1920}, 60, {0, 5, -6}, {0, 0, 3}, {1.2f, 0.4f, 4}},
        {{1242, 2688}, 45, {2, 3, -2}, {0, 1, 5}, {-0.5f, 1.5f, 7}},
        {{2048, 2732}, 70, {0, 1.6f, 0}, {0, 1.6f, 10}, {3, 0, 12}},
        {{1920, 1080}, 30, {-4, 8, 0}, {0, 0, 0}, {0.1f, 0.2f, -0.3f}},
    };
    for (const ScreenCase& c : cases) {
        Camera* cam = makeCamera("Cam", c.eye, c.target);
        cam->fieldOfView = c.fov;
        Vec3 sp = cam->worldToScreenPoint(c.world, c.screen);
        // The z of a screen point is the depth along the camera's forward axis, not the straight
        // distance from the eye.
        EXPECT_NEAR(sp.z, dot(c.world - c.eye, cam->transform().forward()), 1e-3f);
        Ray r = cam->screenPointToRay({sp.x, sp.y}, c.screen);
        // As the direction has unit length, the dot product gives the point of the ray nearest to
        // the world point. The two coincide if the ray undoes the projection.
        Vec3 onRay = r.at(dot(c.world - r.origin, r.direction));
        EXPECT_NEAR(distance(onRay, c.world), 0.0f, 2e-3f) << "screen " << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(r.direction.length(), 1.0f, 1e-5f);
        scene().destroy(&cam->gameObject());
        frames(1);
    }
}

TEST_F(CameraMath, ScreenOriginIsTopLeftWithYDown) {
    Camera* cam = makeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    Vec2 screen{1000, 2000};
    Vec3 centre = cam->worldToScreenPoint({0, 0, 10}, screen);
    EXPECT_NEAR(centre.x, 500, 1e-2f);
    EXPECT_NEAR(centre.y, 1000, 1e-2f);
    Vec3 upRight = cam->worldToScreenPoint({1, 1, 10}, screen);
    EXPECT_GT(upRight.x, 500);
    EXPECT_LT(upRight.y, 1000) << "world up must go toward the top of the screen";
    // The top edge of the picture lies half the vertical field of view above the axis.
    Ray top = cam->screenPointToRay({500, 0}, screen);
    // The camera looks along +z and the pixel is centred in x, so this angle is the ray's pure
    // elevation. The field of view is vertical, also on this portrait screen.
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * kRad2Deg, cam->fieldOfView / 2, 1e-2f);
    EXPECT_NEAR(top.origin.z, cam->nearClip, 1e-4f) << "rays start on the near plane";
}

}  // namespace
