// The boss: a large ragdoll with a health bar that follows it. Each web hit (DamageBoss, from
// the shooter) takes 25 of its 100; below 5 it is defeated: it falls apart (every joint
// breaks), tints to _ColorBoss, shows the boss-defeat banner and, 1.2 s later, starts the
// level's finish. Once activated, its limbs and head break off under a hard pull.
#pragma once

#include <memory>
#include <vector>

#include "enemies/EnemyCore.h"
#include "engine/base/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"

namespace snap {

class CopyAnimation;

struct Boss_SCSettings {
    static constexpr float kHitDamage = 25;
    static constexpr float kFullHealth = 100;  // the bar's fill is health / this
    static constexpr float kDefeatedBelow = 5;
    static constexpr float kHealthTweenTime = 0.2f;
    static constexpr float kBarShowTime = 0.3f, kBarHideTime = 0.2f;
    static constexpr float kBannerTime = 0.2f;
    static constexpr float kTintTime = 0.6f;
    static constexpr float kRetagDelay = 1.3f;
    static constexpr float kFinishDelay = 1.2f;
    static constexpr float kLimbBreak = 10, kPointBreak = 50;
    static constexpr float kActivateWaitMin = 0.8f, kActivateWaitMax = 1.2f;
    static constexpr float kDefeatedMass = 1;
    // Just over the helmet: four metres up put the bar at the top edge of the view, behind
    // the level caption.
    static constexpr Vec3 kBarAbove{0, 1.45f, 0};
    // A boss is heavy: no part of it moves faster than this. Its light rig took a rope's yank
    // (an impulse of 9 to 15) at 60 m/s or more, out of the arena and out of the camera.
    static constexpr float kMostSpeed = 9;
    static constexpr Vec3 kDollarPark{20, 20, 20};
};

class Boss_SC : public Component, public EnemyCore {
  public:
    std::vector<Ref<Rigidbody>> _TransArray;       // run time
    std::vector<Ref<ConfigurableJoint>> _CJ_Boss;  // run time
    std::vector<Ref<CopyAnimation>> _CopyAnim;     // run time

    std::vector<Ref<ConfigurableJoint>> _LegArmHeadBoss;
    Ref<ConfigurableJoint> _TransPoint;
    std::vector<Ref<MeshRenderer>> _BossMR;
    Color _ColorBoss = Color(0.3f, 0.3f, 0.3f);
    Ref<UiImage> _BarLoad;  // a screen bar's fill, when the boss has one
    // The world-space bar's fill object: its local x scale shows the health (the engine's
    // canvases are screen-space only, so the bar over the boss is made of meshes).
    Ref<GameObject> _BarFill;
    Ref<GameObject> BarGO;
    Ref<GameObject> _canvas;  // kept above the pelvis, turned to face the camera
    float _BossHealth = 100;

    static void reflect(Fields<Boss_SC>& f);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void StartMoveToPlayer();
    void DamageBoss();
    void _Dead(Vec3 _Vec);
    void DollarSpawn();

  private:
    Routine startSequence();
    Routine _StateCheck();
    Routine CanvasFill();
    Routine MoverEnemy();
    void setBarFill(float fill);
    void healthTweenDone();
    void fallApart();
    static void callFinish();
};

}  // namespace snap
