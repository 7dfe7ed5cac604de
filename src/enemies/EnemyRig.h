// Helpers the enemy kinds and the props share: the numbers every enemy kind writes, joint
// drives, parked dollars, the rig's limb copiers and body renderers, the game manager's
// shared effects and sounds, and the kill feedback an enemy sends to the multi-kill pop-up
// and the player mover.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "settings/SoundFX.h"

namespace snap {

class ConfigurableJoint;
class CopyAnimation;
class GameManager;
struct Material;
class MeshRenderer;
struct PlayerSo;
class Rigidbody;

// The numbers every enemy kind writes; the rig's own standing drives live in its template.
struct EnemyTuning {
    static constexpr int kDollarMin = 3;         // dollars drawn from [kDollarMin, _maxMoney)
    static constexpr float kDollarImpulse = 3;   // along each dollar's forward at the burst
    static constexpr float kDollarScale = 0.2f;  // burst dollars shrink to this
    static constexpr float kDollarScaleTime = 0.1f;
    // Dollars of a body that fell off the course burst back on it, beside where it went over:
    // this far to either side of the player at most, this high over the player's feet.
    static constexpr float kFallDollarSide = 2.0f, kFallDollarHeight = 1.0f;
    static constexpr float kPitProbe = 3.0f;     // no ground this far under the pelvis: over a pit
    static constexpr float kLimpLimbSpring = 2;  // every joint once knocked out
    static constexpr float kLimpPelvisSpring = 0.01f;
    static constexpr float kDeadSpring = 0.1f;  // pelvis once dead; also "already off the ground"
    static constexpr float kKeptSpring = 10;    // a pelvis spring the balance check leaves alone
    static constexpr float kRunFactor = 0.4f;   // run force = _forceMove * kRunFactor
    // Once it has struck the player, a running enemy makes for a stand this far (m) down the
    // course from its target and stops pushing within kStandSlack of it: from the camera
    // behind the player, a figure standing nearer than about 3.6 m shows above the player's
    // head only (it would be hidden to the player and to aim).
    static constexpr float kStandOff = 4;
    static constexpr float kStandSlack = 0.3f;
    // A running enemy that has gained less than kStuckGain (m) on its goal in kStuckTime (s)
    // is held by something in its way (a wall between it and the player, a crate): it then
    // steps sideways toward the course's middle line, at kDetourShare of its run force, until it
    // gains ground again. Without it a figure behind a wall pushes there for good and the stop
    // never clears.
    static constexpr float kStuckTime = 1;
    static constexpr float kStuckGain = 0.2f;
    static constexpr float kDetourShare = 1.5f;
    // What holds a figure within this (m) of the player is the player: no detour around it.
    static constexpr float kDetourNear = 2.5f;
    static constexpr float kGatherWait = 0.2f;  // first-frame wait before the balance loop
    static constexpr float kBalanceStartWait = 1;
    static constexpr float kBalanceInterval = 0.1f;
    static constexpr float kRunDelayMax = 0.1f;  // activation jitter so a group does not move as one
    // Every course's floor has its underside at y -1: a pelvis below this has left the course
    // (flung over an edge) and falls for ever, out of the web's reach.
    static constexpr float kBelowCourse = -2;
};

// Spring and maximum force `spring`, damper 0, on both angular drives.
void setBothDrives(ConfigurableJoint& joint, float spring);
// Creates [kDollarMin, maxMoney) dollars at `park`, randomly turned, kinematic.
std::vector<Ref<Rigidbody>> parkDollars(const TemplateRef& dollar, int maxMoney, Vec3 park);

// Every T on `root` and below, in hierarchy order.
template <class T>
std::vector<Ref<T>> refsInChildren(GameObject& root) {
    std::vector<Ref<T>> out;
    for (T* c : root.getComponentsInChildren<T>()) out.push_back(c);
    return out;
}
// The renderers on the rig's jointed parts: the body, without the faces or a weapon.
std::vector<Ref<MeshRenderer>> jointedRenderers(GameObject& root);
void swapMaterial(const std::vector<Ref<MeshRenderer>>& renderers, const std::shared_ptr<Material>& material);
// Limb copiers: reset stops them in their rest pose, start sets them copying the shared walk.
void resetLimbs(const std::vector<Ref<CopyAnimation>>& limbs);
void startLimbs(const std::vector<Ref<CopyAnimation>>& limbs);

GameManager* gameManager();
PlayerSo* playerRecord();
void playEffect(Ref<ParticleSystem> GameManager::*effect, Vec3 at);
void playSound(SoundFX::Clip SoundFX::*clip);

// Multi-kill feedback of an activated enemy's knock-out: MultyKill_SC::_Kill() on the game
// manager's _MultKill, when the scene has one.
void callMultiKill();
// The knock-out pop-up of an activated enemy's death: MovingPlayer::KOVOid() on the game
// manager's _MovingPlayer, when the scene has one.
void callKnockOutPopup();

}  // namespace snap
