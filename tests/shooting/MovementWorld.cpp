/*
 * Builds the course the movement tests run on and the helpers that place and time things there.
 * SetUp creates the player and wires manager, mover, checker, sensor and contact handler to each
 * other by hand, before any frame runs. Camera, checker and sensor are children of the player and
 * travel with it. The placing helpers take world coordinates, which match distances from the
 * player only while it stands at the origin.
 */
#include "shooting/MovementWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"

namespace snap::test {

namespace {

constexpr int kPlayerLayer = 8, kEnemyLayer = 9, kGroundLayer = 10, kPropLayer = 12, kAnchorLayer = 14,
              kTriggerLayer = 15;

GameObject* box(Scene& scene, const std::string& name, Vec3 at, Vec3 size, int layer) {
    GameObject* o = scene.createObject(name);
    o->setLayer(layer);
    o->transform().setPosition(at);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
}

}  // namespace

void MovementWorld::SetUp() {
    // Centred half its thickness below zero, so the top of the floor is at y 0, and it reaches 100
    // m ahead of the player.
    box(scene(), "Floor", {0, -0.5f, 0}, {20, 1, 200}, kGroundLayer)->setTag("Static");
    gm = scene().createObject("GameManager")->addComponent<GameManager>();
    gm->_PlayerSO = record;

    playerObject = scene().createObject("Player");
    playerObject->setTag("Player");
    playerObject->setLayer(kPlayerLayer);
    Rigidbody* rb = playerObject->addComponent<Rigidbody>();
    rb->setMass(1);
    rb->setDrag(4);
    // Keeps shoves and contacts from toppling the capsule.
    rb->setFreezeRotation(true);
    CapsuleCollider* capsule = playerObject->addComponent<CapsuleCollider>();
    // Half of the height of 1.9, which puts the feet at the object's own origin.
    capsule->setCenter({0, 0.95f, 0});
    capsule->setRadius(0.3f);
    capsule->setHeight(1.9f);
    capsule->setFriction(0);
    player = playerObject->addComponent<MovingPlayer>();
    gm->_MovingPlayer = player;

    camera = scene().createObject("Camera");
    camera->transform().setParent(&playerObject->transform(), false);
    player->_CameraTrans = camera;

    GameObject* checkerObject = scene().createObject("Checker");
    checkerObject->transform().setParent(&playerObject->transform(), false);
    checkerObject->transform().setLocalPosition({0, 1, 2.5f});
    checker = checkerObject->addComponent<CheckMoveContinue>();
    checker->_VecLap = {4, 3, 8};
    checker->_VecLapPos = {0, 0, 0.5f};
    checker->_VecLapObjScale = {2.5f, 2, 3};
    checker->TestDel = {4, 3, 8};
    checker->_MovingPlayer = player;
    player->_CMC = checker;

    GameObject* sensorObject = scene().createObject("StopSensor");
    sensorObject->setTag("Finish");
    sensorObject->setLayer(kAnchorLayer);
    sensorObject->transform().setParent(&playerObject->transform(), false);
    sensorObject->transform().setLocalPosition({0, 1, 0});
    Rigidbody* sensorBody = sensorObject->addComponent<Rigidbody>();
    // Kinematic and free of gravity, so the sensor keeps its place on the player instead of
    // falling or being knocked away.
    sensorBody->setIsKinematic(true);
    sensorBody->setUseGravity(false);
    sensorObject->addComponent<BoxCollider>()->setSize({0.3f, 0.6f, 0.3f});
    sensor = sensorObject->addComponent<MoverCheck>();
    sensor->_CheckerBox = checker;

    damage = playerObject->addComponent<PlayerDamage>();
    damage->_CheckerBox = checker;
}

float MovementWorld::secondsUntilReleased(float limit) {
    // The small addition keeps rounding from dropping the last frame of the limit. Speed is read
    // after each step, so the shortest answer is one frame, 0.02.
    for (int i = 1; i * kMoveStep <= limit + 1e-4f; ++i) {
        steps(1);
        if (player->_Speed > 0) return i * kMoveStep;
    }
    return -1;
}

GameObject* MovementWorld::stopAt(float at) {
    auto stop = engine.content().loadTemplate("templates/course/StopTrigger.json");
    return instantiate(*stop, scene(), Vec3{0, 0, at});
}

GameObject* MovementWorld::finishAt(float at) {
    GameObject* o = box(scene(), "FinishMain", {0, 1, at}, {6, 2, 0.5f}, kTriggerLayer);
    o->setTag("Finish");
    // A solid box would stop the player by collision; as a trigger it lets the body in and just
    // reports the contact.
    o->getComponent<BoxCollider>()->setIsTrigger(true);
    return o;
}

GameObject* MovementWorld::part(const std::string& tag, Vec3 at, bool body) {
    GameObject* o = box(scene(), tag + "Part", at, {0.3f, 0.3f, 0.3f}, body ? kEnemyLayer : kPropLayer);
    o->setTag(tag);
    // Kinematic, so the part hangs where it was put, even a metre up with nothing under it.
    if (body) o->addComponent<Rigidbody>()->setIsKinematic(true);
    return o;
}

float MovementWorld::z() const {
    return playerObject->transform().position().z;
}

}  // namespace snap::test
