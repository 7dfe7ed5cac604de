/*
 * Pins the yaw direction: +90 degrees about up takes forward to +x.
 */
#include <gtest/gtest.h>

#include "engine/base/Math.h"

using namespace snap;

TEST(Math, QuaternionRotatesForwardByYaw) {
    Vec3 v = Quat::angleAxis(90, Vec3::up()) * Vec3::forward();
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
}
