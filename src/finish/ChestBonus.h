// A breakable treasure chest placed on bonus courses as a target worth roping. It holds a few
// dollars parked out of sight; a contact at kBurstSpeed or more bursts it: the whole chest
// hides, its pre-cut pieces fall apart and shrink away, ropes on it are released and the
// dollars spray out to be collected like an enemy's. The pieces are children of the chest,
// kinematic triggers with their renderers off until the burst.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct ChestBonusSettings {
    static constexpr float kBurstSpeed = 8;  // relative speed of a contact that bursts the chest
    static constexpr int kDollarsFrom = 5, kDollarsTo = 8;  // [from, to) dollars inside
    static constexpr Vec3 kDollarPark{20, 20, 20};
    static constexpr float kPieceDelayMin = 0.6f, kPieceDelayMax = 1;
    static constexpr float kPieceScale = 0.02f, kPieceShrinkTime = 0.8f;
};

class ChestBonus : public Component {
  public:
    TemplateRef _DollarPrefab;
    std::vector<Ref<Rigidbody>> Dollars;  // run time: parked at creation
    Ref<GameObject> _TransPelvis;         // run time: the chest itself, centre of the spray
    Ref<MeshRenderer> _main;              // the intact chest
    std::vector<Ref<Rigidbody>> _FractCells;
    std::vector<Ref<MeshRenderer>> _FractCellsMesh;  // same order as _FractCells
    std::vector<Ref<Collider>> _FractCellsColl;      // same order as _FractCells
    Ref<Rigidbody> _Rb;
    Ref<BoxCollider> _BoxCollider;  // run time
    bool _BoolDoolarWas = false;    // run time: the chest has burst

    static void reflect(Fields<ChestBonus>& f);
    void Awake() override;
    void OnCollisionEnter(const Collision& c) override;

    void BoomMoney();
    void ScalePies(GameObject* GO);
    void DollarSpawn();

  private:
    void breakPiece(size_t i);
};

}  // namespace snap
