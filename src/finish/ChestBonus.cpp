/*
 * Parks a random number of dollars when the chest wakes and releases them when something hits it
 * hard enough. The burst runs in a fixed order: the whole chest stops colliding and moving, the
 * pieces come loose, the intact mesh hides, and the dollars spray from the chest's position.
 * Dollars is filled in Awake and used by DollarSpawn, and _BoolDoolarWas keeps collisions from
 * starting a second burst.
 */
#include "finish/ChestBonus.h"

#include "core/GameManager.h"
#include "enemies/EnemyCore.h"
#include "enemies/EnemyRig.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(ChestBonus)

using S = ChestBonusSettings;

namespace {

// The object and every active one below it.
void tagTree(GameObject& root, const std::string& tag) {
    // An inactive child is skipped together with everything below it.
    root.setTag(tag);
    for (Transform* child : root.transform().children())
        if (child->gameObject().activeSelf()) tagTree(child->gameObject(), tag);
}

}  // namespace

void ChestBonus::reflect(Fields<ChestBonus>& f) {
    f.add("_DollarPrefab", &ChestBonus::_DollarPrefab)
        .add("_main", &ChestBonus::_main)
        .add("_FractCells", &ChestBonus::_FractCells)
        .add("_FractCellsMesh", &ChestBonus::_FractCellsMesh)
        .add("_FractCellsColl", &ChestBonus::_FractCellsColl)
        .add("_Rb", &ChestBonus::_Rb);
}

void ChestBonus::Awake() {
    _BoxCollider = getComponent<BoxCollider>();
    _TransPelvis = &gameObject();
    // The chest's own body and renderer unless the designer named others.
    if (!_Rb) _Rb = getComponent<Rigidbody>();
    if (!_main) _main = getComponent<MeshRenderer>();
    Random& rng = engine().random();
    int count = rng.range(S::kDollarsFrom, S::kDollarsTo);
    for (int i = 0; i < count; ++i) {
        GameObject* o = instantiate(_DollarPrefab, S::kDollarPark, rng.rotationUniform());
        // A copy that could not be made or has no Rigidbody is left out, so Dollars holds only
        // bodies that can be thrown.
        Rigidbody* body = o ? o->getComponent<Rigidbody>() : nullptr;
        if (!body) continue;
        // Kinematic bodies ignore gravity, so the dollars stay at the parking spot until the
        // burst.
        body->setIsKinematic(true);
        Dollars.push_back(body);
    }
}

void ChestBonus::OnCollisionEnter(const Collision& c) {
    // Once burst the chest has nothing left to give: a later contact of a piece's neighbour
    // must not spray the same dollars again.
    if (_BoolDoolarWas || c.relativeVelocity.length() < S::kBurstSpeed) return;
    // Set before the burst; BoomMoney does not test the flag itself.
    _BoolDoolarWas = true;
    BoomMoney();
    stopAllRoutines();
}

void ChestBonus::BoomMoney() {
    ShootWeb* shooter = ShootWeb::instance.get();
    if (shooter && shooter->_IntSub == 1) shooter->Reset();
    // Goes off before breakPiece makes the pieces solid, since they sit inside this box and would
    // collide with it.
    if (BoxCollider* whole = _BoxCollider.get()) whole->setEnabled(false);
    // With its collider off the empty chest would fall through the floor, dragging its pieces.
    if (Rigidbody* body = _Rb.get()) {
        body->setVelocity(Vec3::zero());
        body->setIsKinematic(true);
    }
    for (size_t i = 0; i < _FractCells.size(); ++i) breakPiece(i);
    if (MeshRenderer* r = _main.get()) r->setEnabled(false);
    DollarSpawn();
}

void ChestBonus::breakPiece(size_t i) {
    Rigidbody* body = _FractCells[i].get();
    if (body) body->setIsKinematic(false);
    // The mesh and collider lists are matched by index but may be shorter than _FractCells, so
    // each is checked on its own.
    if (i < _FractCellsMesh.size())
        if (MeshRenderer* r = _FractCellsMesh[i].get()) r->setEnabled(true);
    if (i < _FractCellsColl.size())
        if (Collider* col = _FractCellsColl[i].get()) {
            col->setIsTrigger(false);
            col->gameObject().setTag("BallWeb");
        }
    if (body) ScalePies(&body->gameObject());
}

void ChestBonus::ScalePies(GameObject* GO) {
    if (!GO) return;
    // Each piece draws its own wait, so they shrink away at different moments.
    float wait = engine().random().range(S::kPieceDelayMin, S::kPieceDelayMax);
    tweenScale(GO->transform(), S::kPieceScale, S::kPieceShrinkTime).delay(wait).ease(Ease::InCirc);
}

void ChestBonus::DollarSpawn() {
    GameManager* gm = gameManager();
    if (gm) gm->DelRope(_Rb ? &_Rb->gameObject() : nullptr);
    playSound(&SoundFX::_MagicBomb);
    Vec3 centre = transform().position();
    burstDollars(Dollars, centre);
    // Comes after breakPiece, so active pieces below the chest end up tagged "Enemy" instead of
    // "BallWeb".
    tagTree(gameObject(), "Enemy");
    if (gm) playEffect(&GameManager::BonusFX, centre);
}

}  // namespace snap
