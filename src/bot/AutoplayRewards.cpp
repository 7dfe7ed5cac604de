// The bot on bonus levels: the treasure chests of the course and the multiplier wheel at its end.
#include <algorithm>

#include "bot/Autoplay.h"
#include "bot/TargetChoice.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "finish/ChestBonus.h"
#include "finish/RoundArrow.h"

namespace snap {

// Every treasure chest of the active scene, active or not; gathered again only when a
// component has joined the scene since (the search looks at every component).
const std::vector<Ref<ChestBonus>>& Autoplay::chestsOf(Scene& scene) {
    if (chestScene_ != &scene || chestsJoined_ != scene.componentsJoined()) {
        chestScene_ = &scene;
        chestsJoined_ = scene.componentsJoined();
        chests_.clear();
        for (ChestBonus* c : scene.findObjectsOfType<ChestBonus>(true)) chests_.push_back(c);
    }
    return chests_;
}

void Autoplay::sampleRewards(Engine& engine) {
    Scene& scene = engine.scene();
    int shown = 0, burst = 0;
    for (const Ref<ChestBonus>& ref : chestsOf(scene)) {
        ChestBonus* c = ref.get();
        if (!c || &c->gameObject().scene() != &scene || !c->gameObject().activeInHierarchy()) continue;
        ++shown;
        burst += c->_BoolDoolarWas ? 1 : 0;
    }
    if (shown > 0) {
        current_.chests = std::max(current_.chests, shown);
        current_.chestsBurst = std::max(current_.chestsBurst, burst);
    }
    GameManager* gm = GameManager::instance.get();
    RoundArrow* wheel = gm ? gm->_RoundArrow.get() : nullptr;
    if (!wheel || !wheel->chosen()) return;
    if (!wheel->_WasClick) {
        current_.wheel = "wheel declined";
        return;
    }
    std::string sector = wheel->BonusHave ? "chest x" : "x";
    current_.wheel =
        "wheel " + sector + std::to_string(wheel->Multipl) + " paid " + std::to_string(wheel->Money);
}

// Once the wheel shows: the arrow swings a while, then the rewarded button or no-thanks, by
// turns (the first wheel of a run is taken). A button that offers no video is declined.
bool Autoplay::handleWheel(Engine& engine) {
    GameManager* gm = GameManager::instance.get();
    RoundArrow* wheel = gm ? gm->_RoundArrow.get() : nullptr;
    if (!wheel || !wheel->started()) return false;
    if (wheelSince_ < 0) {
        wheelSince_ = now(engine);
        takeWheel_ = ++wheels_ % 2 == 1;
        log::info(std::string("autoplay: the wheel, ") + (takeWheel_ ? "taking the video" : "declining"));
    }
    if (wheel->chosen() || now(engine) - wheelSince_ < settings_.wheelSwing) return true;
    GameObject* spin = engine.find("BonusCanvas/SpinButton");
    GameObject* no = engine.find("BonusCanvas/NoThanks");
    bool offered = spin && tapPointOf(*spin);
    if (takeWheel_ && offered) {
        pressWhenReady(engine, spin);
        return true;
    }
    pressWhenReady(engine, no);
    return true;
}

// On a one-tap level, a chest beside a standing enemy is struck first: the shooter ropes it to
// the enemy, and the yank smashes the two together.
bool Autoplay::shootChest(Engine& engine) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->_PlayerSO || gm->_PlayerSO->_Shooting != 1) return false;
    StopView v = lookAtStop(engine);
    if (!v.ready()) return false;
    std::vector<EnemyView> enemies = standingEnemies(engine.scene());
    for (ChestBonus* chest : engine.scene().findObjectsOfType<ChestBonus>()) {
        if (chest->_BoolDoolarWas) continue;
        auto shots = std::find_if(chestShots_.begin(), chestShots_.end(),
                                  [&](auto& s) { return s.first.get() == &chest->gameObject(); });
        if (shots != chestShots_.end() && shots->second >= settings_.chestTries) continue;
        Vec3 at = chest->transform().position();
        // Only the chests of this stop: a far one's enemy is not yet running at the player.
        if (distance(at, v.player) > settings_.anchorMaxDistance) continue;
        const EnemyView* near = nullptr;
        for (const EnemyView& e : enemies)
            if (distance(e.position, at) < settings_.chestReach &&
                (!near || distance(e.position, at) < distance(near->position, at)))
                near = &e;
        Collider* body = chest->_BoxCollider.get();
        if (!near || !body) continue;
        std::optional<Aim> aim = firstAim(v.aim, {body}, near->position);
        if (!aim) continue;
        if (shots == chestShots_.end())
            chestShots_.push_back({&chest->gameObject(), 1});
        else
            ++shots->second;
        log::info("autoplay: roping the chest " + chest->gameObject().path() + " to " + near->root->path());
        pair_ = Pair{near->root, {}, chest};
        tap(engine, aim->pixel);
        shot_ = Shot::SecondFlying;
        shotSince_ = now(engine);
        return true;
    }
    return false;
}

}  // namespace snap
