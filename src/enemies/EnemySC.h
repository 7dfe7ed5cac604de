// The ordinary ragdoll enemy: it stands on its joint drives until the stop activates it, then
// stumbles toward the player while its limbs copy the shared walk. A hard collision (EnemyDamag
// on every body part), an explosion, a fan or the tutorial knocks it out: it goes limp and grey
// and bursts into the dollars it parked at creation. Dying also swaps in the dead material and
// counts the kill. On bonus levels, and with _Boss set, it is knocked out as soon as its pelvis
// loses the ground. One that falls below the course (into a pit, over an edge) dies there, so
// it still counts. States, in order: waiting, running (_BoolCor), knocked out (_BoolDoolarWas),
// dead (_DeadBool); nothing leads back.
#pragma once

#include <memory>
#include <vector>

#include "enemies/EnemyCore.h"
#include "engine/base/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class CopyAnimation;

class EnemySC : public Component, public EnemyCore {
  public:
    std::vector<TemplateRef> _PrefabWeapon;
    std::vector<Ref<GameObject>> _TransPlaceWeapon;  // hand attachment points
    Ref<MeshRenderer> _MimikDead;                    // beside the normal and hurt faces of EnemyCore
    Ray _ray;                                        // run time: the last ground ray
    float _DistantRay = 1.5f;
    LayerMask _Layer = LayerMask::all();
    bool _Boss = false;
    std::vector<Ref<ConfigurableJoint>> _CJ_Boss;  // run time: every joint in the rig
    bool _WasHit = false;                          // the smash effect was shown (EnemyDamag)
    std::shared_ptr<Material> _DeadMat, _GreyMan;
    // The body's renderers whose material is swapped; empty in data means every renderer on
    // the rig's jointed parts (the faces and weapons are left alone).
    std::vector<Ref<MeshRenderer>> _SMR;
    std::vector<Ref<CopyAnimation>> _CopyAnim;  // run time

    static void reflect(Fields<EnemySC>& f);
    void Awake() override;
    void Start() override;
    // Flung off the course (over the edge, into a pit beside a bridge) it is beaten: its fall
    // counts as a knock-out, whatever it struck before. Not a routine: a knock-out stops the
    // enemy's routines, and a limp body may fall later.
    void Update() override;

    void StartMoveToPlayer();
    void DollarSpawn();
    void _Dead(Vec3 _Vec);

  private:
    void placeWeapon();
    void gatherRig();
    bool onBonusLevel() const;
    Routine startSequence();
    Routine _StateCheck();
    void _State();
    Routine MoverEnemy();
};

}  // namespace snap
