// Every catalogue level's floor under the player's way: courses with pits, sliding slabs and
// breakable planks still carry the player from the start to the finish along the centre line,
// at every moment of a slab's slide.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/Level_Arry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

constexpr int kGroundLayer = 10;
constexpr float kStep = 0.02f;
// The player walks within this of the centre line (the lane spring holds it there).
constexpr float kWalkHalfWidth = 0.5f;
constexpr float kCourseStart = -10;
constexpr float kProbeGap = 0.5f;
// Long enough for the slowest slab to slide there and back.
constexpr float kWatch = 3.5f;
constexpr float kWatchGap = 0.25f;

// A ray's hit on a long box far from the origin lies a little off its face (the collision margin
// and rounding); a pit has no face at all, a housing in the way stands 0.3 m up.
constexpr float kSurfaceGive = 0.2f;

// How far the player walks: to the finish line or the bonus platform, or on a boss level to the
// boss's stop, whose arena may stand in the way (the boss's defeat ends the level).
float wayLength(GameObject& level) {
    float z = -1;
    for (Transform* child : level.transform().children()) {
        const std::string& name = child->gameObject().name();
        if (name == "BossStop") return child->position().z;
        if (name == "FinishLine" || name == "FinishBonus") z = child->position().z;
    }
    return z;
}

// The first spot along the lane (from the course's origin) with no ground at the floor's surface.
std::optional<Vec3> gapInTheWay(PhysicsWorld& physics, Vec3 origin, float length) {
    for (float z = kCourseStart; z <= length; z += kProbeGap)
        for (float x : {-kWalkHalfWidth, 0.0f, kWalkHalfWidth}) {
            Vec3 from = origin + Vec3{x, 1, z};
            auto hit =
                physics.raycast(from, {0, -1, 0}, 2, LayerMask::only(kGroundLayer), QueryTriggers::Ignore);
            if (!hit || std::abs(hit->point.y) > kSurfaceGive) return Vec3{x, 0, z};
        }
    return std::nullopt;
}

TEST(CourseFloor, TheWayFromStartToFinishIsFloorAtEveryMoment) {
    Engine engine{snap::test::testConfig(SNAPLINE_CONTENT_DIR)};
    PhysicsWorld& physics = engine.addService<PhysicsWorld>(PhysicsSettings::load(engine.content()));
    auto catalogue = engine.content().loadAsset<Level_Arry>("data/Level_Arry.json");
    ASSERT_FALSE(catalogue->_Levels.empty());
    std::vector<GameObject*> levels;
    float apart = 0;  // each course beside the last, so that none fills another's pits
    for (const TemplateRef& ref : catalogue->_Levels) {
        ASSERT_NE(ref.get(), nullptr) << ref.path;
        levels.push_back(instantiate(*ref.get(), engine.scene(), Vec3{apart, 0, 0}, Quat::identity()));
        apart += 50;
    }
    for (float t = 0; t < kWatch; t += kWatchGap) {
        for (int i = 0; i < static_cast<int>(kWatchGap / kStep); ++i) engine.frame(kStep);
        for (size_t l = 0; l < levels.size(); ++l) {
            SCOPED_TRACE(catalogue->_Levels[l].path + " at " + std::to_string(t) + " s");
            GameObject& level = *levels[l];
            float length = wayLength(level);
            ASSERT_GT(length, 0) << "a course with no finish";
            std::optional<Vec3> gap = gapInTheWay(physics, level.transform().position(), length);
            EXPECT_FALSE(gap.has_value()) << "no floor under the way at x " << gap->x << ", z " << gap->z;
            if (gap) break;
        }
    }
}

}  // namespace
