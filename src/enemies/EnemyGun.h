// The gunner: a ragdoll that stands in place and, once activated, fires its one bullet at the
// player every 4.5 to 4.7 s (the first after 4 to 4.2 s). Its balance loop (every 0.04 s, from
// the first frame until death) knocks it out when the pelvis loses the ground. Knocked out, it
// drops its gun and fires no more; its last bullet still shrinks away 1.5 s after the shot.
#pragma once

#include <memory>
#include <vector>

#include "enemies/EnemyCore.h"
#include "engine/base/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct EnemyGunSettings {
    static constexpr Vec3 kPark{-200, 200, 200};    // bullet and dollars at creation
    static constexpr Vec3 kBulletRest{0, 1000, 0};  // bullet between shots
    static constexpr float kFirstShotMin = 4, kFirstShotMax = 4.2f;
    static constexpr float kShotGapMin = 4.5f, kShotGapMax = 4.7f;
    static constexpr float kBulletLife = 1.5f;
    static constexpr float kBulletShrink = 0.05f, kBulletShrinkTime = 0.2f;
    static constexpr Vec3 kRecoil{0, 2, 0};
    static constexpr float kBalanceInterval = 0.04f;
    static constexpr Quat kHandsUp{0.48f, 0, 0, 0.5f};  // unnormalised, as the rig expects
};

class EnemyGun : public Component, public EnemyCore {
  public:
    std::vector<Ref<Rigidbody>> _TransArray;  // run time: every body in the rig
    Ray _ray;
    float _DistantRay = 1.5f;
    LayerMask _Layer = LayerMask::all();
    std::vector<Ref<MeshRenderer>> _SMR;  // empty: every renderer on the jointed parts
    std::shared_ptr<Material> _DeadMat, _GrayMat;

    Ref<FixedJoint> _Gun;
    TemplateRef _BulletPrefab;
    Ref<Rigidbody> _Bullet;  // run time
    Ref<GameObject> _ShootStart;
    Ref<ConfigurableJoint> _LEftHand, _RightHand;

    static void reflect(Fields<EnemyGun>& f);
    void Awake() override;
    void Start() override;
    // Flung off the course it is beaten: its fall counts as a knock-out (as EnemySC's).
    void Update() override;

    void StartMoveToPlayer();
    void DollarSpawn();
    void _Dead(Vec3 _Vec);

  private:
    Routine balanceLoop();
    void _State();
    Routine MoverEnemy();
    void parkBullet();
    void fire(Vec3 aim, Rigidbody* recoil);
};

}  // namespace snap
