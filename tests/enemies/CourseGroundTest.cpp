// Every shipped course built in a physics world: ground under the walking line from the start to
// the finish with no step a walking figure cannot take (ramps, bridges), and every enemy standing
// on the floor or a platform, not over a pit.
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

class CourseGround : public EnemyWorld {
  protected:
    std::optional<float> groundBelow(Vec3 from, float reach, LayerMask mask) {
        auto hit = physics.raycast(from, Vec3{0, -1, 0}, reach, mask);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }
    static float finishZ(GameObject& level) {
        for (const char* name : {"FinishLine", "FinishBonus"})
            if (Transform* t = level.transform().find(name)) return t->position().z;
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

TEST_F(CourseGround, TheWalkingLineIsGroundToTheFinishAndEveryEnemyStandsOnSomething) {
    scene().destroy(scene().find("Floor"));  // the fixture's own floor would fill every pit
    std::ifstream in(std::string(SNAPLINE_CONTENT_DIR) + "/data/Level_Arry.json");
    nlohmann::json catalogue = nlohmann::json::parse(in);
    float apart = 0;  // each course is laid beside the last, so they never meet
    for (const nlohmann::json& path : catalogue["_Levels"]) {
        SCOPED_TRACE(path.get<std::string>());
        auto tpl = engine.content().loadTemplate(path.get<std::string>());
        GameObject* level = instantiate(*tpl, scene(), Vec3{apart, 0, 0}, Quat::identity());
        auto feet = enemyFeet(*level);
        steps(1);

        float last = 0, end = finishZ(*level) + 2;
        for (float z = kCourseStart; z < end; z += kProbeStep) {
            std::optional<float> y = groundBelow({apart, 6, z}, 20, LayerMask::only(kGroundLayer));
            if (!y || std::abs(*y - last) > kMostRise) {
                ADD_FAILURE() << "at z " << z << ": "
                              << (y ? "a step from " + std::to_string(last) + " to " + std::to_string(*y)
                                    : std::string("no ground"));
                break;
            }
            last = *y;
        }
        EXPECT_NEAR(last, 0, 1e-3f) << "the finish stands at the height the course starts";

        LayerMask standing{LayerMask::only(kGroundLayer).bits | LayerMask::only(kPropLayer).bits};
        for (const auto& [name, at] : feet)
            EXPECT_TRUE(groundBelow(at + Vec3{0, 1, 0}, 1.3f, standing)) << name << " stands on nothing";
        apart += 50;
    }
}

}  // namespace
