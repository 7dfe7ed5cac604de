/*
 * Sorts struck tags into kinds and looks up the pull for a pair of them. Kinds collapse to three
 * roles that index the rule tables, so the order in pullRole must match the tables' rows and
 * columns.
 */
#include "shooting/RopePull.h"

#include <algorithm>

namespace snap {

namespace {

// The pull's rows and columns: walls, enemy parts, and every other kind.
int pullRole(StrikeKind kind) {
    switch (kind) {
        case StrikeKind::Wall:
            return 0;
        case StrikeKind::EnemyPart:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

StrikeKind strikeKindOf(std::string_view tag) {
    if (tag == "Static") return StrikeKind::Wall;
    if (tag == "Energy") return StrikeKind::EnemyPart;
    if (tag == "Barrel") return StrikeKind::Barrel;
    if (tag == "Hostage") return StrikeKind::Hostage;
    if (tag == "Dinamic") return StrikeKind::LooseProp;
    if (tag == "Finish") return StrikeKind::Finish;
    return StrikeKind::Other;
}

float PullThrow::size(float d, float firstMass, float secondMass) const {
    // Fixed throws return here, before distance and mass are used.
    if (min == max) return min;
    // With k 15 and limits 9 and 15, a 1.5 kg body at 1 m gets 10, while at 3 m the 3.3 is raised
    // to 9.
    return std::clamp(k / (d * (massOf == RopeEnd::First ? firstMass : secondMass)), min, max);
}

const PullRule& RopePull::twoTapRule(StrikeKind first, StrikeKind second, bool sameRig) const {
    // Must come before the table, whose enemy-to-enemy rule would throw two parts of one rig at
    // each other.
    if (sameRig && first == StrikeKind::EnemyPart && second == StrikeKind::EnemyPart) return oneRig;
    return twoTap[pullRole(first)][pullRole(second)];
}

const OneTapRule& RopePull::oneTapRule(StrikeKind found) const {
    return oneTap[pullRole(found)];
}

bool RopePull::setsOffBarrels(StrikeKind first, StrikeKind second) {
    return first == StrikeKind::Barrel || second == StrikeKind::Barrel;
}

std::optional<RopeEnd> RopePull::hostageEnd(StrikeKind first, StrikeKind second) {
    if (second == StrikeKind::Hostage) return RopeEnd::Second;
    if (first == StrikeKind::Hostage) return RopeEnd::First;
    return std::nullopt;
}

}  // namespace snap
