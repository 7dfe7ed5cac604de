// The rope's rules by what its two ends struck. Each strike's kind is read from the struck
// object's tag once, when it is anchored (a first end is read again when the rope binds, in case
// its body was retagged while it waited); the rules look only at kinds. For the two-tap rope one
// table over the pair (first end's row, second end's column) says which anchor carries the
// spring, what the spring becomes at completion and how hard each bound body is thrown; barrels
// and hostages add their own effects beside it. The one-tap rope has a smaller table over the
// found end.
//
// Tags and kinds: "Static" a wall, "Energy" an enemy part, "Barrel", "Hostage", "Dinamic" a loose
// prop, "Finish" the finish line; any other tag is Other. The pull tells only walls, enemy parts
// and the rest apart.
#pragma once

#include <optional>
#include <string_view>

namespace snap {

enum class StrikeKind { Wall, EnemyPart, Barrel, Hostage, LooseProp, Finish, Other };

StrikeKind strikeKindOf(std::string_view tag);

enum class RopeEnd { First, Second };

// How hard the pull throws one bound body: clamp(k / (d × m), min, max), with d the rope's
// length when its second end was fired and m the mass of the body at massOf.
struct PullThrow {
    float k = 0, min = 0, max = 0;
    RopeEnd massOf = RopeEnd::First;

    static constexpr PullThrow fixed(float size) { return {0, size, size, RopeEnd::First}; }
    float size(float d, float firstMass, float secondMass) const;
};

// What a two-tap rope does by the kinds of its ends. Values left unset keep what the settling
// (and a hostage end) gave the spring.
struct PullRule {
    RopeEnd springOn;  // the anchor carrying the spring; it pulls toward the other end
    std::optional<float> spring, damper, maxDistance;
    std::optional<float> massScale;   // both of the spring's mass scales
    std::optional<PullThrow> first;   // the first end's body, thrown toward the second end
    std::optional<PullThrow> second;  // the second end's body, thrown toward the first end
    bool targetAtFirstHit;            // the spring's target starts on the first hit point
};

// What a one-tap rope does by the kind of the end its search found.
struct OneTapRule {
    RopeEnd springOn;
    bool held;  // target on the found point and no slack; else on the first hit, slack
};

struct RopePull {
    // Every completed two-tap rope settles to these before its rule.
    float settleSpring = 18, settleDamper = 1, settleMaxDistance = 0.01f;
    // An end on a hostage fails the level and stiffens the settled spring.
    float hostageSpring = 80;

    using enum RopeEnd;
    static constexpr std::nullopt_t kKeep = std::nullopt, kNone = std::nullopt;
    // Rows: the first end on a wall, an enemy part, anything else; columns: the second end, in
    // the same order. Each rule: spring on, spring, damper, maximum distance, mass scale, the
    // first body's throw, the second body's throw, target starting on the first hit.
    // clang-format off
    PullRule twoTap[3][3] = {
        {
            {Second, 35, kKeep, kKeep, kKeep, PullThrow{1, 9, 15, First}, kNone, false},
            {Second, 25, kKeep, kKeep, kKeep, kNone, PullThrow{15, 9, 15, Second}, false},
            {Second, 35, kKeep, kKeep, kKeep, PullThrow{1, 9, 15, First}, kNone, false},
        }, {
            {First, 25, kKeep, kKeep, kKeep, PullThrow{15, 9, 15, First}, kNone, false},
            // One k, from the second body's mass, throws both.
            {First, 35, kKeep, 0.5f, 2, PullThrow{10, 6, 8, Second}, PullThrow{10, 6, 8, Second}, false},
            {Second, 35, kKeep, kKeep, kKeep, kNone, PullThrow{1, 9, 15, Second}, false},
        }, {
            {First, 35, kKeep, kKeep, kKeep, PullThrow{1, 9, 15, First}, kNone, false},
            {First, 35, kKeep, kKeep, kKeep, PullThrow{1, 9, 15, First}, kNone, false},
            {Second, kKeep, kKeep, kKeep, kKeep, PullThrow::fixed(8), PullThrow::fixed(8), true},
        },
    };
    // Both ends on parts of one enemy: tied, never pulled.
    PullRule oneRig{First, 0, 0, kKeep, kKeep, kNone, kNone, false};
    // clang-format on

    // The one-tap rope: its spring at completion; a rope not held hangs with its length over
    // the slack divisor as slack.
    float oneTapSpring = 30, oneTapSlackDivisor = 80;
    // By the found end: a wall, an enemy part, anything else.
    OneTapRule oneTap[3] = {{First, true}, {Second, true}, {Second, false}};

    // sameRig matters only between two enemy parts; binding, which needs only springOn, may
    // leave it unset.
    const PullRule& twoTapRule(StrikeKind first, StrikeKind second, bool sameRig = false) const;
    const OneTapRule& oneTapRule(StrikeKind found) const;
    static bool setsOffBarrels(StrikeKind first, StrikeKind second);
    // The end whose hostage fails the level, the second end's if both are on one.
    static std::optional<RopeEnd> hostageEnd(StrikeKind first, StrikeKind second);
};

}  // namespace snap
