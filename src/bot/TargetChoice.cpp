/*
 * Reads enemies, anchor surfaces, keys, hostages and loose bodies from the scene, then filters and
 * ranks them for the bot. standingEnemies yields the views that targetOrder sorts; for a chosen
 * target, anchorOrder scores surfaces and other enemies as second rope ends, lowest first.
 * bodiesAhead and wallsBeside do the like for a body blocking the walk. No state is kept between
 * calls, and the results hold raw pointers into the scene, so they are good only while those
 * objects live. Ahead means towards +z, and x is the sideways offset.
 */
#include "bot/TargetChoice.h"

#include <algorithm>
#include <cmath>

#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace snap {

namespace {

// Parts worth striking first: the head scores a headshot, chest and pelvis carry the body.
int partRank(const std::string& name) {
    if (name == "Head") return 0;
    if (name == "Chest") return 1;
    if (name == "Pelvis") return 2;
    return 3;
}

bool taggedInTree(const GameObject& o, const char* tag) {
    if (o.compareTag(tag)) return true;
    for (Transform* child : o.transform().children())
        if (taggedInTree(child->gameObject(), tag)) return true;
    return false;
}

bool hasTaggedAncestor(const GameObject& o, const char* tag) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().compareTag(tag)) return true;
    return false;
}

// Bodies held to a hostage by a joint (either side of it).
std::vector<const Rigidbody*> hostageBoundBodies(Scene& scene) {
    // A joint is checked from both ends, and the body recorded is the one opposite the hostage; if
    // both ends belong to hostages, both are recorded. Repeats do no harm because the list is only
    // searched. The link goes one joint deep: being tied to a bound body is not enough to be
    // added.
    std::vector<const Rigidbody*> out;
    for (Joint* j : scene.findObjectsOfType<Joint>()) {
        Rigidbody* other = j->connectedBody();
        if (!other) continue;
        Rigidbody* own = j->gameObject().getComponent<Rigidbody>();
        if (hasTaggedAncestor(j->gameObject(), "Hostage")) out.push_back(other);
        if (hasTaggedAncestor(other->gameObject(), "Hostage") && own) out.push_back(own);
    }
    return out;
}

bool heldByHostage(const Collider& c, const std::vector<const Rigidbody*>& bound) {
    const Rigidbody* body = c.attachedRigidbody();
    return body && std::find(bound.begin(), bound.end(), body) != bound.end();
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

template <class Enemy>
void addEnemies(Scene& scene, std::vector<EnemyView>& out, bool gunner, bool boss,
                const std::vector<const Rigidbody*>& bound) {
    for (Enemy* e : scene.findObjectsOfType<Enemy>()) {
        if (e->_DeadBool || e->_BoolDoolarWas) continue;
        EnemyView v;
        v.root = &e->gameObject();
        v.gunner = gunner;
        v.boss = boss;
        for (Collider* c : v.root->getComponentsInChildren<Collider>())
            if (c->enabled() && !c->isTrigger() && c->gameObject().compareTag("Energy") &&
                !heldByHostage(*c, bound))
                v.parts.push_back(c);
        // An enemy with nothing left to strike is dropped, so each view has a non-empty parts list
        // that anchorKey can take a key from.
        if (v.parts.empty()) continue;
        std::stable_sort(v.parts.begin(), v.parts.end(), [](Collider* a, Collider* b) {
            return partRank(a->gameObject().name()) < partRank(b->gameObject().name());
        });
        GameObject* pelvis = e->_TransPelvis.get();
        v.position = pelvis ? pelvis->transform().position() : v.root->transform().position();
        out.push_back(std::move(v));
    }
}

}  // namespace

// Clamps each axis on its own: with x from -1 to 1, a p.x of 3 gives 1. A point inside the box
// comes back unchanged, so its distance to the box is 0.
Vec3 closestPoint(const Bounds& b, Vec3 p) {
    return {std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y),
            std::clamp(p.z, b.min.z, b.max.z)};
}

std::vector<EnemyView> standingEnemies(Scene& scene) {
    std::vector<const Rigidbody*> bound = hostageBoundBodies(scene);
    std::vector<EnemyView> out;
    addEnemies<EnemySC>(scene, out, false, false, bound);
    addEnemies<EnemyGun>(scene, out, true, false, bound);
    addEnemies<Boss_SC>(scene, out, false, true, bound);
    return out;
}

bool boundToHostage(const Collider& c) {
    const GameObject& o = c.gameObject();
    return hasTaggedAncestor(o, "Hostage") || taggedInTree(o, "Hostage");
}

std::vector<Collider*> anchorSurfaces(Scene& scene) {
    std::vector<const Rigidbody*> bound = hostageBoundBodies(scene);
    std::vector<Collider*> out;
    for (Collider* c : scene.findObjectsOfType<Collider>()) {
        const GameObject& o = c->gameObject();
        bool anchor = o.compareTag("Static") || o.compareTag("Dinamic") || o.compareTag("Barrel");
        if (anchor && c->enabled() && !c->isTrigger() && !boundToHostage(*c) && !heldByHostage(*c, bound))
            out.push_back(c);
    }
    return out;
}

std::vector<Collider*> keyColliders(Scene& scene) {
    std::vector<Collider*> out;
    for (GameObject* key : scene.findAllWithTag("Key"))
        for (Collider* c : key->getComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<Vec3> hostagePositions(Scene& scene) {
    std::vector<Vec3> out;
    for (GameObject* h : scene.findAllWithTag("Hostage")) out.push_back(h->transform().position());
    return out;
}

// The result points into enemies, so that vector must outlive it and not be resized meanwhile.
std::vector<const EnemyView*> targetOrder(const std::vector<EnemyView>& enemies, Vec3 player) {
    std::vector<const EnemyView*> out;
    for (const EnemyView& e : enemies) out.push_back(&e);
    std::stable_sort(out.begin(), out.end(), [player](const EnemyView* a, const EnemyView* b) {
        // A gunner goes before a nearer enemy that isn't one; distance decides only within each
        // group.
        if (a->gunner != b->gunner) return a->gunner;
        return distance(a->position, player) < distance(b->position, player);
    });
    return out;
}

std::vector<EnemyView> insideBox(const std::vector<EnemyView>& enemies, Vec3 centre, Vec3 halfExtents) {
    std::vector<EnemyView> out;
    for (const EnemyView& e : enemies) {
        Vec3 d = e.position - centre;
        if (std::abs(d.x) <= halfExtents.x && std::abs(d.y) <= halfExtents.y &&
            std::abs(d.z) <= halfExtents.z)
            out.push_back(e);
    }
    return out;
}

std::vector<Collider*> bodiesAhead(Scene& scene, Vec3 player, const GameObject* playerRoot,
                                   const AutoplaySettings& s) {
    std::vector<Collider*> out;
    for (Collider* c : scene.findObjectsOfType<Collider>()) {
        const Rigidbody* body = c->attachedRigidbody();
        const GameObject& o = c->gameObject();
        // Without a body, or with a kinematic one, a rope's pull can't move the collider, so there
        // is nothing to drag aside.
        if (!c->isActiveAndEnabled() || c->isTrigger() || !body || body->isKinematic()) continue;
        if (o.compareTag("Energy") || boundToHostage(*c) ||
            (playerRoot && o.transform().isChildOf(playerRoot->transform())))
            continue;
        // The box centre decides, so a wide body whose centre is off the line is left out even if
        // an edge sticks into it.
        Vec3 at = c->bounds().center();
        float beyond = at.z - player.z;
        if (beyond >= 0 && beyond <= s.blockerReach && std::abs(at.x - player.x) <= s.pathHalfWidth)
            out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [player](const Collider* a, const Collider* b) {
        return distance(a->bounds().center(), player) < distance(b->bounds().center(), player);
    });
    return out;
}

std::vector<Collider*> wallsBeside(const std::vector<Collider*>& surfaces, Vec3 body, Vec3 player,
                                   const AutoplaySettings& s) {
    std::vector<Collider*> out;
    auto gap = [body](const Collider* c) { return distance(closestPoint(c->bounds(), body), body); };
    for (Collider* c : surfaces) {
        Vec3 at = closestPoint(c->bounds(), body);
        // Sideways distance is taken at the point nearest the body, not at the surface's centre.
        // With pathHalfWidth 1, that point must be at least 2 from the player's line. A floor
        // stretching under the body clamps to the body's own x, and so drops out when the body
        // lies near the line.
        if (std::abs(at.x - player.x) >= 2 * s.pathHalfWidth && at.z >= player.z &&
            gap(c) <= s.anchorMaxDistance)
            out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [&gap](const Collider* a, const Collider* b) { return gap(a) < gap(b); });
    return out;
}

// An enemy is known by its first-ranked part and a surface by its one collider; the address serves
// as identity and is not followed.
const void* anchorKey(const AnchorView& a) {
    return a.colliders.empty() ? nullptr : static_cast<const void*>(a.colliders.front());
}

namespace {

// Where the remains come to rest matters: on the player's walking line they block the way on.
float onPathCost(Vec3 restsAt, Vec3 player, const AutoplaySettings& s) {
    float lateral = std::abs(restsAt.x - player.x);
    // Full penalty on the line, fading evenly to 0 at pathHalfWidth: with a half width of 2, a
    // sideways offset of 0.5 costs 0.75 of it. Spots level with or behind the player cost nothing.
    return restsAt.z > player.z && lateral < s.pathHalfWidth
               ? s.onPathPenalty * (1 - lateral / s.pathHalfWidth)
               : 0;
}

// Lower is better: near the ideal throw length, not between the player and the enemy, and off
// the player's way.
float placementScore(const EnemyView& target, Vec3 at, Vec3 player, const AutoplaySettings& s) {
    constexpr float kIdealThrow = 3.0f, kThrowWeight = 0.4f;
    Vec3 away = flat(target.position - player).normalized();
    Vec3 offset = flat(at - target.position);
    // along is 1 straight behind the enemy as seen from the player, 0 at its flank and -1 on the
    // player's side. An offset too short to have a direction counts as flank.
    float along = offset.length() > 1e-3f ? dot(offset.normalized(), away) : 0;
    float throwLength = distance(at, target.position);
    // A throw of 5 costs |5 - 3| * 0.4 = 0.8. The near side adds to that, but the far side earns
    // no bonus.
    return std::abs(throwLength - kIdealThrow) * kThrowWeight + std::max(0.0f, -along) * s.nearSidePenalty +
           onPathCost(at, player, s);
}

void addSurfaceAnchors(const EnemyView& target, const std::vector<Collider*>& surfaces, Vec3 player,
                       const AutoplaySettings& s, std::vector<AnchorView>& out) {
    constexpr float kBarrelBonus = 3.0f;
    for (Collider* c : surfaces) {
        Bounds b = c->bounds();
        bool barrel = c->gameObject().compareTag("Barrel");
        // A crate or box is worth yanking into however low it stands; only wider things are floor.
        constexpr float kBlockMaxSize = 1.5f;
        // extents are half sizes: 0.7 makes a block 1.4 wide, while 0.8 makes 1.6 and has to pass
        // the height test below.
        bool block = std::max(b.extents().x, b.extents().z) * 2 < kBlockMaxSize;
        if (!barrel && !block && b.max.y < target.position.y + s.floorClearance) continue;  // floor
        Vec3 near = closestPoint(b, target.position);
        float d = distance(near, target.position);
        // The condition splits by kind: a barrel only has a farthest reach, while a surface must
        // lie between both limits.
        if (barrel ? d > s.barrelReach : d < s.anchorMinDistance || d > s.anchorMaxDistance) continue;
        AnchorView a;
        a.kind = barrel ? AnchorView::Kind::Barrel : AnchorView::Kind::Surface;
        a.colliders = {c};
        a.position = near;
        a.score = placementScore(target, near, player, s) - (barrel ? kBarrelBonus : 0);
        out.push_back(std::move(a));
    }
}

void addEnemyAnchors(const EnemyView& target, const std::vector<EnemyView>& enemies, Vec3 player,
                     const AutoplaySettings& s, std::vector<AnchorView>& out) {
    // Pairing has a fixed cost plus one for distance: at 4 apart, 1 + 4 * 0.3 = 2.2 before the
    // path cost.
    constexpr float kPairCost = 1.0f, kPairWeight = 0.3f;
    if (target.boss) return;  // the boss goes into walls
    for (const EnemyView& other : enemies) {
        float d = distance(other.position, target.position);
        if (other.root == target.root || other.boss || d > s.partnerMaxDistance || d < s.anchorMinDistance)
            continue;
        AnchorView a;
        a.kind = AnchorView::Kind::Enemy;
        a.colliders = other.parts;
        a.position = other.position;
        // The two meet halfway.
        a.score =
            kPairCost + d * kPairWeight + onPathCost((other.position + target.position) * 0.5f, player, s);
        out.push_back(std::move(a));
    }
}

}  // namespace

// Gathers both sorts of anchor, then sorts once. Each earlier try adds triedPenalty, so with a
// positive penalty a tried pair sinks in the order but is not removed; ties keep surfaces ahead of
// enemies.
std::vector<AnchorView> anchorOrder(const EnemyView& target, const std::vector<EnemyView>& enemies,
                                    const std::vector<Collider*>& surfaces, Vec3 player,
                                    const AutoplaySettings& s,
                                    const std::function<int(const void* anchorKey)>& tries) {
    std::vector<AnchorView> out;
    addSurfaceAnchors(target, surfaces, player, s, out);
    addEnemyAnchors(target, enemies, player, s, out);
    // tries is empty by default, and calling an empty std::function throws.
    if (tries)
        for (AnchorView& a : out) a.score += s.triedPenalty * static_cast<float>(tries(anchorKey(a)));
    std::stable_sort(out.begin(), out.end(),
                     [](const AnchorView& a, const AnchorView& b) { return a.score < b.score; });
    return out;
}

}  // namespace snap
