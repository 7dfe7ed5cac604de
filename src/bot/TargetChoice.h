// What the bot reads off the scene at a stop, and the order it tries things in: the standing
// enemies (gunners first, then the nearest) and, for each, the second ends worth roping it to:
// a wall or crate on its far side or flank, another enemy, or a barrel beside it, preferring
// ends that leave the remains off the player's way. Hostages, and anything bound to one, are
// never among them.
#pragma once

#include <functional>
#include <vector>

#include "bot/AutoplaySettings.h"
#include "engine/base/Math.h"

namespace snap {

class Collider;
class GameObject;
class Scene;

// A standing enemy: its parts still tagged "Energy".
struct EnemyView {
    GameObject* root = nullptr;    // the object carrying EnemySC, EnemyGun or Boss_SC
    std::vector<Collider*> parts;  // head, chest, pelvis first
    Vec3 position;                 // of its pelvis (or root)
    bool gunner = false, boss = false;
};
std::vector<EnemyView> standingEnemies(Scene& scene);

// A possible second rope end.
struct AnchorView {
    enum class Kind { Surface, Enemy, Barrel };
    Kind kind = Kind::Surface;
    std::vector<Collider*> colliders;  // what may be struck (an enemy's parts, or one surface)
    Vec3 position;
    float score = 0;  // lower is better
};

// Colliders tagged "Static", "Dinamic" or "Barrel" (active, not triggers, not on a hostage).
std::vector<Collider*> anchorSurfaces(Scene& scene);
// Hostage positions (objects tagged "Hostage").
std::vector<Vec3> hostagePositions(Scene& scene);
// The enabled colliders of the keys on the course (objects tagged "Key").
std::vector<Collider*> keyColliders(Scene& scene);
// True when the collider is a hostage, hangs under one or carries one below it (bodies tied to
// a hostage by a joint are found by anchorSurfaces and standingEnemies).
bool boundToHostage(const Collider& c);

// Targets in the order to try: gunners first, then by distance to the player.
std::vector<const EnemyView*> targetOrder(const std::vector<EnemyView>& enemies, Vec3 player);
// Second ends for this target, best first: surfaces on its far side or flank, other enemies
// near it, barrels beside it. `tries(anchorKey)` says how often the pair was tried already.
std::vector<AnchorView> anchorOrder(const EnemyView& target, const std::vector<EnemyView>& enemies,
                                    const std::vector<Collider*>& surfaces, Vec3 player,
                                    const AutoplaySettings& s,
                                    const std::function<int(const void* anchorKey)>& tries = {});
// Loose bodies lying on the player's line at most s.blockerReach ahead, nearest first: no
// standing enemy's part, no hostage nor what holds one, nothing under `playerRoot`.
std::vector<Collider*> bodiesAhead(Scene& scene, Vec3 player, const GameObject* playerRoot,
                                   const AutoplaySettings& s);
// Surfaces to rope a body at `body` aside to, nearest first: beside the way (twice the path's
// half width off the player's line), not behind the player, within s.anchorMaxDistance.
std::vector<Collider*> wallsBeside(const std::vector<Collider*>& surfaces, Vec3 body, Vec3 player,
                                   const AutoplaySettings& s);
// The enemies whose pelvis lies in the box (the stop checker's hold box).
std::vector<EnemyView> insideBox(const std::vector<EnemyView>& enemies, Vec3 centre, Vec3 halfExtents);
// The key that identifies an anchor in the tried-pairs memory.
const void* anchorKey(const AnchorView& a);
// The point of the box nearest to p.
Vec3 closestPoint(const Bounds& b, Vec3 p);

}  // namespace snap
