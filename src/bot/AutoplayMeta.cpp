// The bot at the daily reward and the mission board, on the start screen before the shop: it
// claims the daily reward when its day is ready, and collects every finished goal on the board
// (which may have opened by itself), then closes each panel again. One visit of each a level;
// the level's line names what they paid. A run of a chosen course (--level) skips both.
#include <string>

#include "bot/Autoplay.h"
#include "core/MissonSO.h"
#include "core/PlayerSo.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "meta/DR_prefab.h"
#include "meta/DailyReword_SC.h"
#include "meta/MissionPref.h"
#include "meta/MissionSC.h"
#include "meta/ShopSC.h"

namespace snap {

namespace {

float scaleOf(const GameObject* o) {
    return o ? o->transform().localScale().x : 0;
}

// A panel growing or shrinking: its buttons are not where they will be.
bool moving(const GameObject* panel) {
    float s = scaleOf(panel);
    return s > 0.001f && s < 0.999f;
}

bool ready(const MissionPref& row) {
    return row._Compl && row._SO && row._SO->ClaimWas == 0;
}

}  // namespace

bool Autoplay::handleMeta(Engine& engine) {
    // A chosen course is a designer's test run: played straight from the start screen.
    if (!engine.config().levelOverride.empty()) return false;
    MissionSC* board = MissionSC::instance.get();
    DailyReword_SC* daily = DailyReword_SC::instance.get();
    ShopSC* shop = ShopSC::instance.get();
    // A shop that opened by itself and was closed again covers the buttons until it has shrunk
    // away (it first swells past its full size).
    if ((board && moving(board->_MissBG.get())) || (daily && moving(daily->_BG_DR.get())) ||
        (shop && !shop->Open && scaleOf(shop->Shop.get()) > 0.001f))
        return true;
    if (board && board->Act && !missionsDone_) return handleMissions(engine);
    if (shop && shop->Open) return false;
    return handleDaily(engine) || handleMissions(engine);
}

bool Autoplay::handleDaily(Engine& engine) {
    DailyReword_SC* daily = DailyReword_SC::instance.get();
    if (!daily || dailyDone_) return false;
    if (now(engine) < metaPressAt_) return true;
    PlayerSo& p = record(engine);
    bool open = scaleOf(daily->_BG_DR.get()) >= 0.999f;
    metaPressAt_ = now(engine) + settings_.buttonDelay;
    if (dailyStreak_ >= 0 || !daily->_canClaimReword) {
        if (dailyStreak_ >= 0) {
            int paid = p._Money - dailyMoney_;
            current_.daily =
                "daily: day " + std::to_string(dailyStreak_ + 1) + " for " + std::to_string(paid) + " coins";
            current_.dailyPaid = paid;
            moneyAtStart_ += paid;  // the level's coins count what it brought
            log::info("autoplay: " + current_.daily);
        }
        dailyDone_ = true;
        if (open) pressNow(engine, "DailyCanvas/Panel/CloseButton");
        return open;
    }
    if (!open) {
        if (pressNow(engine, "Canvas/DailyButton")) return true;
        dailyDone_ = true;
        return false;
    }
    int day = daily->streak();
    std::string claim = "DailyCanvas/Panel/Days/Day" + std::to_string(day) + "/Claim";
    dailyMoney_ = p._Money;
    if (!pressNow(engine, claim.c_str())) {
        dailyDone_ = true;
        pressNow(engine, "DailyCanvas/Panel/CloseButton");
        return true;
    }
    dailyStreak_ = day;
    return true;
}

bool Autoplay::handleMissions(Engine& engine) {
    MissionSC* board = MissionSC::instance.get();
    if (!board || missionsDone_) return false;
    if (now(engine) < metaPressAt_) return true;
    PlayerSo& p = record(engine);
    int next = -1;
    for (size_t i = 0; i < board->_MissPref.size() && next < 0; ++i)
        if (MissionPref* row = board->_MissPref[i].get(); row && ready(*row)) next = static_cast<int>(i);
    bool open = scaleOf(board->_MissBG.get()) >= 0.999f;
    metaPressAt_ = now(engine) + settings_.buttonDelay;
    if (next < 0) {
        if (missionsCollected_ > 0) {
            int paid = p._Money - missionMoney_;
            current_.missions = "missions: " + std::to_string(missionsCollected_) + " collected for " +
                                std::to_string(paid) + " coins";
            if (board->_CellCount >= static_cast<int>(board->_Cells.size()) && !board->_Cells.empty())
                current_.missions += " and the super prize";
            current_.missionsCollected = missionsCollected_;
            current_.missionsPaid = paid;
            moneyAtStart_ += paid;
            log::info("autoplay: " + current_.missions);
        }
        missionsDone_ = true;
        if (board->Act) pressNow(engine, "MissionCanvas/Board/CloseButton");
        return board->Act;
    }
    if (!board->Act) {
        if (pressNow(engine, "Canvas/MissionButton")) return true;
        missionsDone_ = true;
        return false;
    }
    if (!open) return true;
    if (missionsCollected_ == 0) missionMoney_ = p._Money;
    std::string collect = "MissionCanvas/Board/Row" + std::to_string(next) + "/Collect";
    if (!pressNow(engine, collect.c_str())) {
        missionsDone_ = true;
        pressNow(engine, "MissionCanvas/Board/CloseButton");
        return true;
    }
    ++missionsCollected_;
    return true;
}

}  // namespace snap
