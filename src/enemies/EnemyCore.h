// What the three enemy kinds (EnemySC, EnemyGun, Boss_SC) are alike in: the rig's pelvis and
// faces, the dollars parked at creation, the run's flag and force, the activation, knock-out
// and death flags, and the steps they take the same way: activation, the run toward the
// player, the pelvis balance check, the first steps of a knock-out and of a death and the last
// steps of a death. Each kind keeps its own steps in between.
//
// A kind derives from Component and from this plain struct. A field list binds members of the
// component itself, which a base's members are and a member struct's are not; reflect() adds
// every shared designer key to the kind's list under its own name.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"

namespace snap {

struct PlayerSo;

// Sprays parked dollars: each leaves kinematic parking from a random point in the unit sphere
// around `centre` with a push along its forward, and pops in from nothing to its shown size.
void burstDollars(const std::vector<Ref<Rigidbody>>& dollars, Vec3 centre);

struct EnemyCore {
    // Designer-set.
    Ref<MeshRenderer> _MimikNorm, _MimikNotGood;  // the normal and the hurt face
    int _maxMoney = 5;                            // exclusive upper bound of the dollar count
    Ref<GameObject> _TransPelvis;                 // origin of the ground ray and of the burst
    Ref<ConfigurableJoint> _PelvisCJ;             // its body is the one pushed at the player
    float SpringForce = 20;  // the pelvis drives while grounded; EnemyTuning::kDeadSpring once down
    TemplateRef _DollarPrefab;
    bool _GoToPlayerBool = true;  // the run (the gunner: its shooting) goes on while set
    float _forceMove = 6;         // run force factor (the gunner: the bullet's force)

    // Run time.
    JointDrive secondBoneJointDrive;      // scratch
    std::vector<Ref<Rigidbody>> Dollars;  // parked at creation, thrown out at the knock-out
    bool _BoolCor = false;                // activated
    bool _BoolDoolarWas = false;          // knocked out
    bool _DeadBool = false;
    // It has struck the player (game time of the last strike, below 0 before the first): from
    // then on its run takes it to kStandOff ahead of the target, in front of the player where
    // the camera shows it, and holds it there instead of charging again.
    double struckAt = -1;

    template <class C>
    static void reflect(Fields<C>& f);

    // The pelvis, or the owner's root when the rig has none.
    Vec3 pelvisPosition(const Component& owner) const;
    Rigidbody* pelvisBody() const;
    // The pelvis has fallen below every course (EnemyTuning::kBelowCourse).
    bool belowCourse(const Component& owner) const;
    // Where the dollars burst: at the pelvis, or back on the course for a body below it or
    // over a pit (no `ground` under it; none given: only below the course counts).
    Vec3 dollarBurstPoint(const Component& owner, LayerMask ground) const;
    void setPelvisSpring(float spring);
    void showFaces(bool normal, bool hurt);

    // Marks the enemy running and switches off the box collider on its root, the volume the
    // stop checker finds.
    void activate(GameObject& root);
    // From the next frame on, pushes the pelvis toward _TargetEnemyMove (the player when the
    // scene has none) every frame while _GoToPlayerBool is set; once it has struck the player,
    // toward its stand kStandOff further down the course from the target, in its own lane, and
    // not at all while within kStandSlack of it. Awaited inside the kind's activation sequence,
    // so it ends with the kind's sequences. With detours, a run held by something in its way
    // steps around it (EnemyTuning::kStuckTime); a boss, which stands between its blocks,
    // runs without.
    Routine runAtTarget(bool detours = true);

    enum class Footing { NoPelvis, Grounded, AlreadyDown, LostGround };
    // One pelvis balance check: grounded, the pelvis takes SpringForce (a kKeptSpring pelvis
    // is left alone); on losing the ground it drops to kDeadSpring once, and the kind then
    // knocks the enemy out.
    Footing checkFooting(float rayLength, LayerMask ground, Ray& ray);

    // The knock-out's first steps: the multi-kill of an activated enemy when `multiKill`, the
    // run stopped, the sound, the dollar burst (dollarBurstPoint), SpringForce down. False,
    // having done nothing, when the enemy was already knocked out.
    bool beginKnockOut(const Component& owner, bool multiKill, LayerMask ground = LayerMask::none());
    // The death's first steps: the knock-out pop-up and count of an activated enemy, MoneyFX
    // at the blow, every sequence of `owner` stopped, the record's `mission` counter raised.
    // False, having done nothing, when already dead. The kind then knocks the enemy out if it
    // is not yet and ends with endDeath().
    bool beginDeath(Component& owner, Vec3 blow, int PlayerSo::*mission);
    // The pelvis and SpringForce at kDeadSpring, the normal and hurt faces off.
    void endDeath();

    // The enemy of any kind that a body part belongs to, and the object that carries it;
    // none for a part of no enemy (the gunner's bullet).
    struct Owner {
        EnemyCore* enemy = nullptr;
        GameObject* root = nullptr;
    };
    static Owner ofPart(GameObject& part);

  private:
    // A member of this base as a member of the kind, as the kind's field list takes it.
    template <class C, class T>
    static constexpr T C::*of(T EnemyCore::*member) {
        return member;
    }
};

template <class C>
void EnemyCore::reflect(Fields<C>& f) {
    static_assert(std::is_base_of_v<EnemyCore, C> && std::is_base_of_v<Component, C>,
                  "EnemyCore::reflect lists the shared keys of a component that derives from EnemyCore");
    f.add("_MimikNorm", of<C>(&EnemyCore::_MimikNorm))
        .add("_MimikNotGood", of<C>(&EnemyCore::_MimikNotGood))
        .add("_maxMoney", of<C>(&EnemyCore::_maxMoney))
        .add("_TransPelvis", of<C>(&EnemyCore::_TransPelvis))
        .add("_PelvisCJ", of<C>(&EnemyCore::_PelvisCJ))
        .add("SpringForce", of<C>(&EnemyCore::SpringForce))
        .add("_DollarPrefab", of<C>(&EnemyCore::_DollarPrefab))
        .add("_GoToPlayerBool", of<C>(&EnemyCore::_GoToPlayerBool))
        .add("_forceMove", of<C>(&EnemyCore::_forceMove));
}

}  // namespace snap
