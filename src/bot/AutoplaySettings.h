// The bot's tuning: how often it looks, how long it waits, and how it weighs targets and ends.
#pragma once

#include <cstdint>
#include <vector>

namespace snap {

struct AutoplaySettings {
    float decideEvery = 0.2f;      // seconds between looks at a stop
    float settleAfterRope = 1.0f;  // after a rope completes, before the next shot
    float stallAfter = 3.5f;       // a shot that shows no progress this long is cancelled
    float levelTimeout = 180;      // a level still running after this is counted lost and restarted
    // A player walking this long without getting this much further is stuck: lost, restarted.
    float stuckAfter = 15, stuckDistance = 0.3f;
    // Walking this long without getting further, the bot lets a rope go, one every unblockEvery.
    float unblockAfter = 3, unblockEvery = 1;
    // Still held this long, it ropes what lies on the line just ahead (up to blockerReach beyond
    // the player) to a wall beside the way, a body at a time, blockerTries shots each.
    float clearWayAfter = 6, blockerReach = 2;
    int blockerTries = 2;
    float startTapDelay = 0.6f;  // after the level loads, before the start screen's tap
    // Where on the start screen to tap, as shares of the screen height (the first that reaches
    // the tap surface).
    std::vector<float> startTapHeights{0.5f, 0.62f, 0.38f, 0.75f};
    float buttonDelay = 0.4f;  // a button must stay clickable this long before it is pressed
    float retryDelay = 1.0f;   // after the fail screen shows, before retry
    float videoPatience = 20;  // a rewarded video (15 s) asked for that has not paid by then was refused
    float anchorMinDistance = 1.0f, anchorMaxDistance = 14;
    float partnerMaxDistance = 7;   // another enemy roped to the target
    float barrelReach = 3.5f;       // a barrel this close to an enemy is worth roping
    float hostageClearance = 1.0f;  // no aim point this close to a hostage
    float floorClearance = 0.3f;    // a surface whose top lies below pelvis + this is floor
    float nearSidePenalty = 6;      // anchors between the player and the enemy are poor
    float triedPenalty = 4;         // per earlier try of the same pair
    // Remains resting within this of the player's line, ahead of it, block the walk on.
    float pathHalfWidth = 1.0f, onPathPenalty = 3;
    // One tap: a wall this close to the enemy is struck first (the shooter then looks for an
    // enemy part around the struck point), this many times before the enemy itself is tried.
    float oneTapWallReach = 6;
    int oneTapWallTries = 2;
    float statusEvery = 5;        // seconds between --verbose status lines
    float tutorialTapGap = 0.8f;  // tutorial levels: seconds between two taps on step targets
    float keyReach = 12;          // keys farther than this from the camera are left for later
    float wheelSwing = 2.5f;      // the wheel's arrow swings this long before the bot chooses
    float chestReach = 3.0f;      // a chest this close to a standing enemy is roped to it
    int chestTries = 2;           // shots at one chest before it is left alone
    // After each won normal level the wall clock moves on this many seconds (a day), so the
    // daily reward and the mission board's cool-down come round within one run.
    int64_t dayAfterWin = 24 * 3600;
};

}  // namespace snap
