// What a player halted at a stop sees: the game's own camera rig (read from the game scene) at
// the stop, and the boss, its health bar, bursting dollars and the courses' keys in front of it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "enemies/Boss_SC.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"
#include "engine/render/Camera.h"
#include "shooting/ShootWeb.h"

using namespace snap;
using snap::test::EnemyWorld;

namespace {

const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (const nlohmann::json& child : node)
            if (const nlohmann::json* found = findNode(child, name)) return found;
    return nullptr;
}

Vec3 vec3(const nlohmann::json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

nlohmann::json readContent(const std::string& rel) {
    std::ifstream in(std::string(SNAPLINE_CONTENT_DIR) + "/" + rel);
    return nlohmann::json::parse(in);
}

class SeenAtAStop : public EnemyWorld {
  protected:
    static constexpr Vec2 kScreen{540, 960};
    // The player's body halts about this far past a stop's trigger.
    static constexpr float kHaltPast = 0.5f;
    // The level caption, the coin counter and the key counter fill the top of the screen.
    static constexpr float kTopBand = 0.15f;
    Camera* camera = nullptr;

    // The game's camera mount and camera, placed as they stand when the player's body is at
    // `body`.
    void cameraAt(Vec3 body) {
        nlohmann::json game = readContent("scenes/Game.json");
        const nlohmann::json* mountNode = findNode(game, "CameraMount");
        const nlohmann::json* camNode = findNode(game, "Main Camera");
        ASSERT_TRUE(mountNode && camNode);
        Vec3 offset{};
        for (const nlohmann::json& c : (*mountNode)["components"])
            if (c["type"] == "CameraFollow") offset = vec3(c["_Offset"]);
        GameObject* mount = scene().createObject("CameraMount");
        mount->transform().setPosition(body + offset);
        mount->transform().setRotation(Quat::euler(vec3((*mountNode)["rotation"])));
        GameObject* cam = scene().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setParent(&mount->transform(), false);
        cam->transform().setLocalPosition(vec3((*camNode)["position"]));
        cam->transform().setLocalRotation(Quat::euler(vec3((*camNode)["rotation"])));
        camera = cam->addComponent<Camera>();
        camera->fieldOfView = (*camNode)["components"][0].value("fieldOfView", 60.0f);
    }
    Vec3 onScreen(Vec3 world) const { return camera->worldToScreenPoint(world, kScreen); }
    // In front of the camera, inside the picture and below the counters at its top.
    bool inPlainView(Vec3 s) const {
        return s.z > 0 && s.x > 0.05f * kScreen.x && s.x < 0.95f * kScreen.x && s.y > kTopBand * kScreen.y &&
               s.y < 0.7f * kScreen.y;
    }
};

TEST_F(SeenAtAStop, TheBossBarShowsOverItsHelmetOnceItWakes) {
    const float stopZ = 20, bossPast = 8;  // the boss levels stand it 8 m past the trigger
    cameraAt({0, 0, stopZ + kHaltPast});
    target->transform().setPosition({0, 0, stopZ + kHaltPast});
    Boss_SC* boss = spawn<Boss_SC>("Boss", {0, 0, stopZ + bossPast});
    seconds(1);
    EXPECT_EQ(boss->BarGO->transform().lossyScale().x, 0) << "hidden until it wakes";
    boss->StartMoveToPlayer();
    seconds(0.5);
    Transform& fill = boss->_BarFill->transform();
    Transform& back = *boss->BarGO->transform().find("Back");
    EXPECT_GT(fill.lossyScale().x, 0.5f);
    Vec3 s = onScreen(fill.position());
    EXPECT_TRUE(inPlainView(s)) << "the bar's fill shows at " << s.x << ", " << s.y;
    Vec3 head = boss->transform().find("Pelvis/Chest/Head")->position();
    EXPECT_LT(s.y, onScreen(head).y) << "above the head";
    Vec3 forward = camera->transform().forward();
    EXPECT_LT(dot(fill.position() - back.position(), forward), 0) << "the fill lies in front of its back";
}

TEST_F(SeenAtAStop, AYankedBossStaysInTheArena) {
    Boss_SC* boss = spawn<Boss_SC>("Boss", {0, 0, 0});
    seconds(1);
    boss->StartMoveToPlayer();
    seconds(1.5);
    // The hardest pull a rope gives, straight up.
    Rigidbody* pelvis = boss->_TransPelvis->getComponent<Rigidbody>();
    pelvis->addForce(Vec3::up() * 15, ForceMode::Impulse);
    float fastest = 0;
    for (int i = 0; i < 25; ++i) {
        steps(1);
        for (auto* b : boss->gameObject().getComponentsInChildren<Rigidbody>())
            fastest = std::max(fastest, b->velocity().length());
    }
    EXPECT_LE(fastest, Boss_SCSettings::kMostSpeed * 1.5f);
    EXPECT_LT(boss->_TransPelvis->transform().position().y, 6) << "flung over the arena walls";
}

TEST_F(SeenAtAStop, BurstDollarsNeverShowLargerThanTheyLand) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 6});
    seconds(1);
    e->DollarSpawn();
    float largest = 0;
    for (int i = 0; i < 15; ++i) {
        steps(1);
        for (auto& d : e->Dollars) largest = std::max(largest, d->transform().localScale().x);
    }
    EXPECT_LE(largest, EnemyTuning::kDollarScale + 1e-4f);
    for (auto& d : e->Dollars) EXPECT_NEAR(d->transform().localScale().x, EnemyTuning::kDollarScale, 1e-4f);
}

// Every course that names a key spot shows it at its stop, where a tap reaches the key first.
TEST_F(SeenAtAStop, KeysFloatInPlainViewAtTheirStop) {
    nlohmann::json game = readContent("scenes/Game.json");
    const nlohmann::json* shooter = nullptr;
    if (const nlohmann::json* node = findNode(game, "Shooter"))
        for (const nlohmann::json& c : (*node)["components"])
            if (c["type"] == "ShootWeb") shooter = &c;
    ASSERT_TRUE(shooter);
    LayerMask mask{(*shooter)["_Layer"].get<uint32_t>()};
    float reach = (*shooter)["_DistantRay"].get<float>();
    auto key = engine.content().loadTemplate("templates/finish/Key.json");
    nlohmann::json catalogue = readContent("data/Level_Arry.json");
    int spots = 0;
    float apart = 0;  // each course is laid beside the last, so they never meet
    for (const nlohmann::json& path : catalogue["_Levels"]) {
        std::string name = path.get<std::string>();
        SCOPED_TRACE(name);
        GameObject* level =
            instantiate(*engine.content().loadTemplate(name), scene(), Vec3{apart, 0, 0}, Quat::identity());
        Transform* spot = nullptr;
        for (Transform* stop : level->transform().children())
            if (Transform* s = stop->find("KeySpot")) spot = s;
        apart += 50;
        if (!spot) continue;
        ++spots;
        Vec3 at = spot->position();
        cameraAt({level->transform().position().x, 0, spot->parent()->position().z + kHaltPast});
        instantiate(*key, scene(), at, Quat::identity());
        steps(1);
        Vec3 s = onScreen(at);
        EXPECT_TRUE(inPlainView(s)) << "the key floats at " << s.x << ", " << s.y;
        Ray ray = camera->screenPointToRay({s.x, s.y}, kScreen);
        auto hit = physics.sphereCast(ray.origin, ShootWebSettings{}.tapRadius, ray.direction, reach, mask,
                                      QueryTriggers::Ignore);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->gameObject().tag(), "Key")
            << "struck " << hit->collider->gameObject().path();
        camera->gameObject().setTag("Untagged");
    }
    EXPECT_GE(spots, 7) << "every course that may hold a key names its spot";
}

}  // namespace
