// A course for the player's movement tests: a floor, a game manager, and the player as the game
// scene builds it (body, mover, contact handler, checker 2.5 m ahead, stop sensor), at 0.02 s a
// frame. Objects are placed relative to the player, who starts at the origin facing +z.
//   MovementWorld fixture:  player->StartKor();  stopAt(5);  seconds(3);
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MoverCheck.h"
#include "shooting/MovingPlayer.h"
#include "shooting/PlayerDamage.h"
#include "support/EngineFixture.h"

namespace snap::test {

inline constexpr float kMoveStep = 0.02f;

class MovementWorld : public ::testing::Test {
  protected:
    Engine engine{testConfig(SNAPLINE_CONTENT_DIR)};
    PhysicsWorld& physics = engine.addService<PhysicsWorld>(PhysicsSettings::load(engine.content()));
    std::shared_ptr<PlayerSo> record = std::make_shared<PlayerSo>();
    GameManager* gm = nullptr;
    GameObject* playerObject = nullptr;
    MovingPlayer* player = nullptr;
    CheckMoveContinue* checker = nullptr;
    MoverCheck* sensor = nullptr;
    PlayerDamage* damage = nullptr;
    GameObject* camera = nullptr;

    void SetUp() override;
    Scene& scene() { return engine.scene(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kMoveStep);
    }
    void seconds(float s) { steps(static_cast<int>(s / kMoveStep + 0.5f)); }
    // Steps until the stop releases the player (its speed above 0), at most `limit` seconds;
    // answers the seconds it took, or a negative number when it never did.
    float secondsUntilReleased(float limit);

    // The course's stop trigger template at this distance ahead.
    GameObject* stopAt(float z);
    // A trigger box tagged "Finish", as the finish line has.
    GameObject* finishAt(float z);
    // A box tagged `tag`: a still body on the Enemy layer, or a static one on the Prop layer.
    GameObject* part(const std::string& tag, Vec3 at, bool body = true);
    float z() const;
};

}  // namespace snap::test
