// Every shipped course built in a physics world: ground under the walking line from the start to
// the finish with no step a walking figure cannot take (ramps, bridges, pits, sliding slabs, at
// every moment of a slide), and every enemy standing on the floor or a platform, not over a pit.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Content.h"

using namespace snap;
using snap::test::EnemyWorld;
using snap::test::kGroundLayer;

namespace {

constexpr int kPropLayer = 12;
constexpr float kProbeStep = 0.25f;  // m between two probes along the walking line
constexpr float kMostRise = 0.12f;   // m between two probes: a slope of about 25 degrees
constexpr float kCourseStart = -11;  // just past the wall that closes the start
// The player walks within this of the centre line (the lane spring holds it there).
constexpr float kWalkHalfWidth = 0.5f;
// Long enough for the slowest sliding slab to go there and back.
constexpr float kWatch = 3.5f, kWatchGap = 0.25f;

class CourseGround : public EnemyWorld {
  protected:
    std::optional<float> groundBelow(Vec3 from, float reach, LayerMask mask) {
        auto hit = physics.raycast(from, Vec3{0, -1, 0}, reach, mask);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }
    // How far the player walks: past the finish line or onto the bonus platform, or on a boss
    // level to the boss's stop, whose arena may close the way (the boss's defeat ends the level).
    static float wayEnd(GameObject& level) {
        if (Transform* boss = level.transform().find("BossStop")) return boss->position().z;
        for (const char* name : {"FinishLine", "FinishBonus"})
            if (Transform* t = level.transform().find(name)) return t->position().z + 2;
        ADD_FAILURE() << level.name() << ": no finish";
        return 0;
    }
    // Where each enemy's feet stand as the course is built.
    static std::vector<std::pair<std::string, Vec3>> enemyFeet(GameObject& level) {
        std::vector<std::pair<std::string, Vec3>> out;
        auto add = [&](Component* e) { out.emplace_back(e->gameObject().path(), e->transform().position()); };
        for (auto* e : level.getComponentsInChildren<EnemySC>()) add(e);
        for (auto* e : level.getComponentsInChildren<EnemyGun>()) add(e);
        for (auto* e : level.getComponentsInChildren<Boss_SC>()) add(e);
        return out;
    }
};

TEST_F(CourseGround, TheWayIsGroundToTheFinishAtEveryMomentAndEveryEnemyStandsOnSomething) {
    scene().destroy(scene().find("Floor"));  // the fixture's own floor would fill every pit
    std::ifstream in(std::string(SNAPLINE_CONTENT_DIR) + "/data/Level_Arry.json");
    nlohmann::json catalogue = nlohmann::json::parse(in);
    struct Course {
        std::string path;
        GameObject* level;
        float x;
    };
    std::vector<Course> courses;
    float apart = 0;  // each course is laid beside the last, so that none fills another's pits
    for (const nlohmann::json& path : catalogue["_Levels"]) {
        auto tpl = engine.content().loadTemplate(path.get<std::string>());
        courses.push_back({path.get<std::string>(),
                           instantiate(*tpl, scene(), Vec3{apart, 0, 0}, Quat::identity()), apart});
        apart += 50;
    }
    ASSERT_FALSE(courses.empty());
    steps(1);

    LayerMask standing{LayerMask::only(kGroundLayer).bits | LayerMask::only(kPropLayer).bits};
    for (const Course& c : courses) {
        SCOPED_TRACE(c.path);
        for (const auto& [name, at] : enemyFeet(*c.level))
            EXPECT_TRUE(groundBelow(at + Vec3{0, 1, 0}, 1.3f, standing)) << name << " stands on nothing";
    }

    // Sliding slabs move under the way: the way must hold at every moment of their slide.
    for (float t = 0; t < kWatch; t += kWatchGap) {
        for (const Course& c : courses) {
            SCOPED_TRACE(c.path + " at " + std::to_string(t) + " s");
            const float end = wayEnd(*c.level);
            bool broken = false;
            for (float x : {-kWalkHalfWidth, 0.0f, kWalkHalfWidth}) {
                float last = 0;
                for (float z = kCourseStart; z < end && !broken; z += kProbeStep) {
                    std::optional<float> y = groundBelow({c.x + x, 6, z}, 20, LayerMask::only(kGroundLayer));
                    if (!y || std::abs(*y - last) > kMostRise) {
                        ADD_FAILURE()
                            << "at x " << x << ", z " << z << ": "
                            << (y ? "a step from " + std::to_string(last) + " to " + std::to_string(*y)
                                  : std::string("no ground"));
                        broken = true;
                    }
                    last = y.value_or(last);
                }
            }
        }
        seconds(kWatchGap);
    }
}

}  // namespace
