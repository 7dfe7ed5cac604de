// What several props share: the explosives' fuse (blacken and swell, then go off), the blast
// itself (one sphere query that pushes, retags and, for TNT, kills what is near), debris that
// shrinks away, and the pulsing hint some props show in tutorial courses.
#pragma once

#include <functional>

#include "engine/base/Ease.h"
#include "engine/base/Math.h"

namespace snap {

class GameObject;
class MeshRenderer;
class Transform;

struct BlastSettings {
    static constexpr float kBlackenTime = 0.3f;
    static constexpr float kSwellTime = 0.6f;
    static constexpr float kSwellScale = 1.3f;
    static constexpr float kUpwardsModifier = 6;
    static constexpr float kTrashDelayMin = 0.6f, kTrashDelayMax = 1;
    static constexpr float kTrashScale = 0.02f;
    static constexpr float kTrashShrinkTime = 1;
};

struct HintSettings {
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseTime = 1;
    static constexpr float kDropTime = 0.4f;
};

// How the two explosives differ inside the blast radius.
struct BlastRules {
    bool killsEnemies = false;
    bool pushesDollars = false;
};

// Blackens the renderer and swells the charge, then calls explode when the swelling ends.
void lightFuse(MeshRenderer* renderer, Transform& charge, std::function<void()> explode);
// Pushes every body within radius of centre except the player's (and, unless the rules say so,
// dollars), turns obstacles into "Ventil", sends "Trash" shrinking away and, for TNT, kills
// every enemy a collider in range belongs to. `self` is left alone.
void blast(const GameObject& self, Vec3 centre, float radius, float power, BlastRules rules);
// After a random wait in [delayMin, delayMax], scales t to `scale` over `duration`, ease in-quad.
void shrinkAway(Transform& t, float delayMin, float delayMax, float scale, float duration);
// A tutorial hint that pulses for ever, and its exit when the prop is used.
void pulseHint(GameObject* hint);
void dropHint(GameObject* hint);

}  // namespace snap
