/*
 * Turns world targets into screen taps, and accepts a tap only once a cast through it strikes the
 * wanted collider first. choosePlan walks the enemies and their anchors in order of preference,
 * firstAim the colliders of one candidate, aimPoints proposes points on a collider, and aimAt
 * filters those points and casts. Nothing is kept between calls: the view, the lists and the count
 * of earlier tries come from the caller. An empty result sends the level above on to its next
 * candidate, and from choosePlan it means that no shot can be planned.
 */
#include "bot/Aiming.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace snap {

std::optional<RaycastHit> castAt(const AimView& view, Vec2 pixel) {
    Ray ray = view.camera->screenPointToRay(pixel, view.screen);
    return view.physics->sphereCast(ray.origin, view.cast.radius, ray.direction, view.cast.reach,
                                    view.cast.mask, view.cast.triggers);
}

std::optional<Vec2> aimAt(const AimView& view, const Collider& intended, const std::vector<Vec3>& points) {
    const Vec2 screen = view.screen;
    for (Vec3 p : points) {
        // The comparison is strict, so a clearance of 0 rules out no point.
        bool nearHostage = std::any_of(view.hostages.begin(), view.hostages.end(),
                                       [&](Vec3 h) { return distance(h, p) < view.hostageClearance; });
        if (nearHostage) continue;
        Vec3 s = view.camera->worldToScreenPoint(p, screen);
        // The depth test is needed because a point behind the camera can still project to x and y
        // inside the screen.
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) continue;
        Vec2 pixel{s.x, s.y};
        if (view.reachesShooter && !view.reachesShooter(pixel)) continue;
        if (view.refusedAt && view.refusedAt(pixel)) continue;
        std::optional<RaycastHit> hit = castAt(view, pixel);
        // Compared by address: another part of the same enemy in front also fails this point.
        if (hit && hit->collider == &intended) return pixel;
    }
    return std::nullopt;
}

std::vector<Vec3> aimPoints(const Collider& c, Vec3 toward) {
    constexpr float kInset = 0.6f;  // of the half size, so the point stays on the face
    Bounds b = c.bounds();
    // With extents of 1 and the centre at x = 0, the corner points below sit at x = -0.6 and 0.6.
    Vec3 centre = b.center(), half = b.extents() * kInset;
    Vec3 near = closestPoint({centre - half, centre + half}, toward);
    std::vector<Vec3> out{centre, near, {near.x, centre.y, near.z}, {centre.x, near.y, centre.z}};
    for (float dx : {-1.0f, 1.0f})
        for (float dy : {-1.0f, 1.0f}) out.push_back(centre + Vec3{half.x * dx, half.y * dy, 0});
    return out;
}

std::optional<Aim> firstAim(const AimView& view, const std::vector<Collider*>& colliders, Vec3 toward) {
    for (Collider* c : colliders)
        if (auto pixel = aimAt(view, *c, aimPoints(*c, toward))) return Aim{c, *pixel};
    return std::nullopt;
}

std::optional<ShotPlan> choosePlan(const AimView& view, const std::vector<EnemyView>& enemies,
                                   const std::vector<Collider*>& surfaces, Vec3 player, bool oneTap,
                                   const AutoplaySettings& s,
                                   const std::function<int(const GameObject*, const void*)>& tries) {
    Vec3 eye = view.camera->transform().position();
    for (const EnemyView* target : targetOrder(enemies, player)) {
        // An empty `tries` counts every pair as untried.
        auto triedWith = [&](const void* key) { return tries ? tries(target->root, key) : 0; };
        std::vector<AnchorView> anchors = anchorOrder(*target, enemies, surfaces, player, s, triedWith);
        if (oneTap) {
            // One tap finds its own second end: a barrel beside the enemy is simply shot, and a
            // wall struck first ropes the enemy near it into the wall.
            for (const AnchorView& a : anchors)
                if (a.kind == AnchorView::Kind::Barrel && triedWith(anchorKey(a)) == 0)
                    if (auto barrel = firstAim(view, a.colliders, eye))
                        return ShotPlan{target->root, *barrel, {}, anchorKey(a)};
            for (const AnchorView& a : anchors) {
                // Reads the first collider unchecked, so a Surface anchor must come with at least
                // one.
                bool wall =
                    a.kind == AnchorView::Kind::Surface && a.colliders[0]->gameObject().compareTag("Static");
                if (!wall || triedWith(anchorKey(a)) >= s.oneTapWallTries ||
                    distance(a.position, target->position) > s.oneTapWallReach)
                    continue;
                if (auto aim = firstAim(view, a.colliders, target->position))
                    return ShotPlan{target->root, *aim, {}, anchorKey(a)};
            }
            // No anchor is involved here, so the plan's key stays null.
            if (auto first = firstAim(view, target->parts, eye))
                return ShotPlan{target->root, *first, {}, nullptr};
            continue;
        }
        // Two taps need an enemy part that can be struck now; otherwise the next target gets its
        // turn.
        std::optional<Aim> first = firstAim(view, target->parts, eye);
        if (!first) continue;
        // This aim only proves that the anchor can be struck at present. The pixel is dropped and
        // the plan carries the colliders.
        for (const AnchorView& a : anchors)
            if (firstAim(view, a.colliders, target->position))
                return ShotPlan{target->root, *first, a.colliders, anchorKey(a)};
    }
    return std::nullopt;
}

// With a shot loaded, sub 1 and busy false, two taps give WaitingForSecond and one tap gives
// Ready.
ShooterState shooterState(bool shot, int sub, bool busy, bool oneTap) {
    // One tap: a loaded shot is ready whatever the reset flag says (a barrel shot leaves it up).
    if (!shot || (busy && !oneTap)) return ShooterState::Busy;
    // One tap starts every shot afresh; two taps wait with one end held.
    if (oneTap || sub == 0) return ShooterState::Ready;
    return ShooterState::WaitingForSecond;
}

}  // namespace snap
