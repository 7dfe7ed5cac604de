// The player's whole progress, one record shared by every scene for the whole run. Only the
// save store copies it to and from the preference store; everything else reads and changes it
// directly. The authored values in content/data/PlayerSo.json are the first-launch defaults.
#pragma once

#include <memory>
#include <vector>

#include "core/MissonSO.h"
#include "core/Shop_SO.h"
#include "engine/scene/Reflect.h"

namespace snap {

// The one record of the run, as designer data authors it.
inline constexpr const char* kPlayerRecordPath = "data/PlayerSo.json";

struct PlayerSo {
    // Array lengths the save store addresses: guns 0-17, balls and ropes 0-11, missions 0-2.
    static constexpr int kGuns = 18, kBalls = 12, kRopes = 12, kMissions = 3;

    int _TutorialLevel = 0;  // tutorial levels finished, 0 to 3
    int _Level = 0;          // index of the current normal level template
    int _LevelProgress = 0;  // the level number shown to the player; never wraps
    int _Money = 0;
    int ActivSkin = 0;    // selected gun
    int _ActivBall = 0;   // selected ball
    int _ActiveRope = 0;  // selected rope
    std::vector<std::shared_ptr<Shop_SO>> _Shop_SO;
    std::vector<std::shared_ptr<Shop_SO>> _BallWebSO;
    std::vector<std::shared_ptr<Shop_SO>> _RopeWebSO;
    int Screen = 0;  // numbers developer screenshots
    int _KeyHave = 0;
    bool _MechAnics = false;
    int _Shooting = 0;  // 1 selects the one-tap shot pipeline
    int _ProgressGun = 0;
    int DistantLevel = 0;
    std::vector<std::shared_ptr<MissonSO>> _missions;
    int _MissKey = 0, _MissHead = 0, _MissKnock = 0, _MissLevel = 0, _MissBoss = 0, _MissBomb = 0,
        _MissMoney = 0, _MissWall = 0, _MissHostage = 0;
    int MissionWeb = 0;
    int _AllBallBauth = 0;

    static void reflect(Fields<PlayerSo>& f);
    // At load: every list the save store addresses is whole, so saved progress always has a
    // place to go back to (a short list would hide it and stop the game saving).
    static void check(const PlayerSo& p, LoadContext& ctx);
    // Empty when the record has the shape saving relies on; otherwise what is wrong.
    std::string shapeProblem() const;
};

}  // namespace snap
