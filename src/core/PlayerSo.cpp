/*
 * Names the record's fields for loading and tests its list lengths in two ways. check runs on the
 * loaded asset and reports through the load context, while shapeProblem examines a record on
 * request and answers with the first problem as text. Both demand the exact counts held in
 * PlayerSo's constants and refuse null entries, so a new list length is changed there.
 */
#include "core/PlayerSo.h"

namespace snap {

SNAP_DATA_ASSET(PlayerSo)

void PlayerSo::reflect(Fields<PlayerSo>& f) {
    // _Level carries no bounds, unlike this field; Level_Arry::courseFor moves out-of-range values
    // into the catalogue.
    f.add("_TutorialLevel", &PlayerSo::_TutorialLevel, 0, 3)
        .add("_Level", &PlayerSo::_Level)
        .add("_LevelProgress", &PlayerSo::_LevelProgress)
        .add("_Money", &PlayerSo::_Money)
        .add("ActivSkin", &PlayerSo::ActivSkin)
        .add("_ActivBall", &PlayerSo::_ActivBall)
        .add("_ActiveRope", &PlayerSo::_ActiveRope)
        .add("_Shop_SO", &PlayerSo::_Shop_SO)
        .add("_BallWebSO", &PlayerSo::_BallWebSO)
        .add("_RopeWebSO", &PlayerSo::_RopeWebSO)
        .add("Screen", &PlayerSo::Screen)
        .add("_KeyHave", &PlayerSo::_KeyHave, 0, 3)
        .add("_MechAnics", &PlayerSo::_MechAnics)
        .add("_Shooting", &PlayerSo::_Shooting)
        .add("_ProgressGun", &PlayerSo::_ProgressGun)
        .add("DistantLevel", &PlayerSo::DistantLevel)
        .add("_missions", &PlayerSo::_missions)
        .add("_MissKey", &PlayerSo::_MissKey)
        .add("_MissHead", &PlayerSo::_MissHead)
        .add("_MissKnock", &PlayerSo::_MissKnock)
        .add("_MissLevel", &PlayerSo::_MissLevel)
        .add("_MissBoss", &PlayerSo::_MissBoss)
        .add("_MissBomb", &PlayerSo::_MissBomb)
        .add("_MissMoney", &PlayerSo::_MissMoney)
        .add("_MissWall", &PlayerSo::_MissWall)
        .add("_MissHostage", &PlayerSo::_MissHostage)
        .add("MissionWeb", &PlayerSo::MissionWeb)
        .add("_AllBallBauth", &PlayerSo::_AllBallBauth);
}

namespace {

template <class T>
void checkList(const std::vector<std::shared_ptr<T>>& list, const char* name, int need, const char* what,
               LoadContext& ctx) {
    LoadContext::Scope s(ctx, name);
    // The match is exact, so a longer list fails too: its extra entries would lie outside the
    // range the save store keeps. For 18 guns that range is 0 to 17.
    if (list.size() != static_cast<size_t>(need))
        ctx.fail("expected " + std::to_string(need) + " " + what + " (the save store keeps entries 0 to " +
                 std::to_string(need - 1) + "), found " + std::to_string(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            // Nested inside the list's scope, so a null fifth gun is reported under _Shop_SO and
            // then 4.
            LoadContext::Scope si(ctx, std::to_string(i));
            ctx.fail("expected an entry, found null");
        }
}

}  // namespace

void PlayerSo::check(const PlayerSo& p, LoadContext& ctx) {
    checkList(p._Shop_SO, "_Shop_SO", kGuns, "guns", ctx);
    checkList(p._BallWebSO, "_BallWebSO", kBalls, "balls", ctx);
    checkList(p._RopeWebSO, "_RopeWebSO", kRopes, "ropes", ctx);
    checkList(p._missions, "_missions", kMissions, "missions", ctx);
}

std::string PlayerSo::shapeProblem() const {
    auto count = [](const char* name, size_t have, int need) {
        return have == static_cast<size_t>(need) ? std::string()
                                                 : std::string(name) + ": expected " + std::to_string(need) +
                                                       " entries, found " + std::to_string(have);
    };
    // An empty string from count means the length is right. The first other answer wins in this
    // order, so wrong balls hide wrong missions until they are put right.
    for (std::string p :
         {count("_Shop_SO", _Shop_SO.size(), kGuns), count("_BallWebSO", _BallWebSO.size(), kBalls),
          count("_RopeWebSO", _RopeWebSO.size(), kRopes), count("_missions", _missions.size(), kMissions)})
        if (!p.empty()) return p;
    for (auto* list : {&_Shop_SO, &_BallWebSO, &_RopeWebSO})
        for (auto& e : *list)
            if (!e) return "a skin entry is null";
    // Missions hold a different element type, so they cannot share the loop over the three skin
    // lists.
    for (auto& m : _missions)
        if (!m) return "a mission entry is null";
    return {};
}

}  // namespace snap
