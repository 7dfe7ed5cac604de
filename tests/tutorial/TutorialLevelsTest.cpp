// The three guided levels in the real game scene, played by tapping what each step points at.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "finish/FinishSC.h"
#include "shooting/ShootWeb.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialSC.h"

using namespace snap;

namespace {

enum class Stray { Floor, Sky, Player, Wrong };

class TutorialLevels : public snap::test::GameSessionTest {
  protected:
    void play(int tutorialLevel) {
        record->_TutorialLevel = tutorialLevel;
        record->_Shooting = 0;
        engine->loadSceneNow(1);
        seconds(0.3);
        ASSERT_TRUE(screen()._Hand_Botton || screen()._AimEnemy || screen()._AimBomb)
            << "the guided level found its markers";
    }
    void tapScreen(Vec2 at) {
        input->pushPointer({PointerEvent::Phase::Down, at});
        engine->frame(1 / 60.0f);
        input->pushPointer({PointerEvent::Phase::Up, at});
        engine->frame(1 / 60.0f);
    }
    GameObject& object(const char* name) {
        GameObject* o = engine->scene().find(name);
        EXPECT_TRUE(o) << name;
        return o ? *o : *engine->scene().find("Shooter");
    }
    Vec2 onScreen(Vec3 world) {
        Vec3 p = Camera::main()->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    GameObject& part(const char* name) {
        for (Collider* c : engine->scene().findObjectsOfType<Collider>())
            if (c->gameObject().name() == name) return c->gameObject();
        ADD_FAILURE() << "no body part " << name;
        return *engine->scene().find("Shooter");
    }
    void tapAt(Vec3 world) { tapScreen(onScreen(world)); }
    void tap(const char* name, Vec3 offset = {}) { tapAt(object(name).transform().position() + offset); }
    TutorialSC& screen() { return *TutorialSC::instance; }
    bool finished() { return FinishSC::instance && FinishSC::instance->_WinWas; }
    // How far the lesson is: the step, one more once the last step is taken.
    int progress() { return screen()._Count + (screen().guidedStepLive() ? 0 : 1); }
    // Where each step of a level is tapped, in order.
    std::vector<Vec3> targets(int level) {
        switch (level) {
            case 0:
                return {object("_Crate").transform().position(),
                        object("_Post").transform().position()};  // its middle, not where the hand points
            case 1:
                return {part("Head").transform().position(), object("_Wall1").transform().position(),
                        object("_FinishTarget").transform().position(),
                        object("_TopBlock").transform().position()};
            default:
                return {object("BombTarget").transform().position(), part("Chest").transform().position()};
        }
    }
    void tapStray(Stray stray, const std::vector<Vec3>& all, size_t step) {
        Vec3 player = object("Player").transform().position();
        switch (stray) {
            case Stray::Floor: {  // the low corner, beside the player's feet
                Vec2 screen = Camera::screenSize();
                return tapScreen({screen.x * 0.85f, screen.y * 0.92f});
            }
            case Stray::Sky:
                return tapScreen({15, 300});
            case Stray::Player:
                return tapAt(player + Vec3{0, 1.2f, 0});
            case Stray::Wrong:  // another step's target
                return tapAt(all[step + 1 < all.size() ? step + 1 : 0]);
        }
    }
    bool waitForFinish(double limit) {
        for (double t = 0; t < limit && !finished(); t += 0.1) seconds(0.1);
        return finished();
    }
};

TEST_F(TutorialLevels, LevelZeroIsPlayedFromWhereThePlayerStands) {
    play(0);
    Vec3 start = object("Player").transform().position();
    tap("_Crate");
    EXPECT_EQ(screen()._Count, 1);
    EXPECT_EQ(screen()._NameTutorial1, "Static");
    seconds(1);
    tap("_Post", {0, 1.6f, 0});
    EXPECT_TRUE(waitForFinish(6)) << "the crate is dragged through the finish line";
    EXPECT_LT((object("Player").transform().position() - start).length(), 0.5f);
}

TEST_F(TutorialLevels, LevelOneRopesTheEnemyToTheWallThenWalksToTheFinish) {
    play(1);
    tapAt(part("Head").transform().position());
    EXPECT_EQ(screen()._Count, 1);
    seconds(0.5);
    tap("_Wall1");
    EXPECT_EQ(screen()._Count, 2);
    EXPECT_EQ(screen()._NameTutorial1, "Finish");
    for (int i = 0; i < 40 && object("Player").transform().position().z < 14; ++i) seconds(0.25);
    EXPECT_GT(object("Player").transform().position().z, 14) << "the walk started on the wall tap";
    tap("_FinishTarget");
    EXPECT_EQ(screen()._Count, 3);
    seconds(0.5);
    tap("_TopBlock");
    EXPECT_TRUE(waitForFinish(20));
}

TEST_F(TutorialLevels, LevelTwoRopesTheBombToTheEnemyThenWalksToTheFinish) {
    play(2);
    tap("BombTarget");
    EXPECT_EQ(screen()._Count, 1);
    EXPECT_EQ(screen()._NameTutorial1, "Energy");
    seconds(0.5);
    tapAt(part("Chest").transform().position());
    EXPECT_TRUE(waitForFinish(25));
}

// The step reads the press's own point, also when the finger moves on within the same frame.
TEST_F(TutorialLevels, AStepTakesThePressWhereItWentDown) {
    play(1);
    constexpr Vec2 kSky{15, 300};
    input->pushPointer({PointerEvent::Phase::Down, onScreen(part("Head").transform().position())});
    input->pushPointer({PointerEvent::Phase::Move, kSky});
    engine->frame(1 / 60.0f);
    input->pushPointer({PointerEvent::Phase::Up, kSky});
    engine->frame(1 / 60.0f);
    EXPECT_EQ(screen()._Count, 1);
}

// The enemy goes down 0.7 s after the wall tap, also when the rope is cancelled and the player
// keeps tapping meanwhile. It is held in place, so that no rope or blow takes it down first.
TEST_F(TutorialLevels, LevelOneKnocksTheEnemyOutOnTimeAfterTheWallTap) {
    play(1);
    GameObject* head = &part("Head");  // a headshot renames it
    EnemySC* enemy = head->getComponentInParent<EnemySC>();
    ASSERT_TRUE(enemy);
    for (Rigidbody* body : enemy->gameObject().getComponentsInChildren<Rigidbody>(true))
        body->setIsKinematic(true);
    tapAt(head->transform().position());
    seconds(0.5);  // the first ball lands
    tap("_Wall1");
    ASSERT_EQ(screen()._Count, 2);
    ShootWeb::instance->Reset();
    tapScreen({15, 300});
    tap("_Wall1");
    seconds(0.55);
    EXPECT_FALSE(enemy->_BoolDoolarWas);
    seconds(0.2);
    EXPECT_TRUE(enemy->_BoolDoolarWas) << "burst into dollars";
}

// Off-target taps: the sky, the wall before the enemy, a target of a later step.
TEST_F(TutorialLevels, TapsOnNothingOrTheWrongTargetChangeNothing) {
    play(1);
    GameObject& aimWall = object("_AimWall");
    Vec3 start = object("Player").transform().position();
    tapScreen({15, 300});
    tap("_Wall1");
    tap("_FinishTarget");
    tap("_TopBlock");
    seconds(0.6);
    EXPECT_EQ(screen()._Count, 0);
    EXPECT_EQ(screen()._NameTutorial1, "Tutorial");
    EXPECT_EQ(aimWall.transform().localScale().x, 0) << "the wall marker waits for the enemy tap";
    EXPECT_GT(object("_AimEnemy").transform().localScale().x, 0);
    EXPECT_LT((object("Player").transform().position() - start).length(), 0.1f) << "no walk";
}

// Taps that miss the step's target fire nothing and move nothing on, wherever they land, and
// so do taps on the target while a ball flies; then the right taps still finish each level.
enum class Style { Single, Double, DuringFlight };  // how the step's own target is tapped

TEST_F(TutorialLevels, StrayTapsNeverKeepALevelFromFinishing) {
    struct Case {
        int level;
        std::vector<Stray> before;  // before every step
        Style style;
    };
    const Case cases[] = {
        {0, {Stray::Floor}, Style::Single},
        {0, {Stray::Sky, Stray::Player, Stray::Wrong}, Style::Double},
        {0, {Stray::Floor, Stray::Floor}, Style::DuringFlight},
        {1, {Stray::Floor, Stray::Sky, Stray::Wrong}, Style::Single},
        {1, {Stray::Player}, Style::Double},
        {1, {}, Style::DuringFlight},
        {2, {Stray::Floor, Stray::Wrong, Stray::Sky}, Style::Single},
        {2, {Stray::Player}, Style::DuringFlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tutorial level " + std::to_string(c.level) + ", style " +
                     std::to_string(static_cast<int>(c.style)));
        play(c.level);
        ShootWeb& web = *ShootWeb::instance;
        const std::vector<Vec3> steps = targets(c.level);
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            if (c.level == 1 && i == 2)  // the walk to the crate
                for (int k = 0; k < 40 && object("Player").transform().position().z < 14; ++k) seconds(0.25);
            seconds(0.6);
            int sub = web._IntSub, ball = web._SpherInt;
            for (Stray stray : c.before) {
                tapStray(stray, steps, i);
                seconds(0.1);
            }
            EXPECT_EQ(progress(), static_cast<int>(i)) << "a stray tap moved the step on";
            EXPECT_EQ(web._IntSub, sub) << "a stray tap fired a rope end";
            EXPECT_EQ(web._SpherInt, ball) << "a stray tap threw a ball";
            tapAt(steps[i]);
            if (c.style == Style::Double) tapAt(steps[i]);
            if (c.style == Style::DuringFlight && i + 1 < steps.size()) tapAt(steps[i + 1]);
            EXPECT_EQ(progress(), static_cast<int>(i) + 1) << "one step per tap on the target";
        }
        EXPECT_FALSE(screen().guidedStepLive());
        EXPECT_TRUE(waitForFinish(25)) << "the level finishes";
    }
}

// Each step says what to tap, and nothing of the start screen's menu shows on a guided level;
// the caption leaves with the lesson.
TEST_F(TutorialLevels, EachStepNamesItsTargetAndNoMenuButtonShows) {
    auto caption = [&] { return engine->scene().find("Canvas/TutorialCaption"); };
    auto captionText = [&] { return caption()->getComponent<UiText>()->text; };
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE("tutorial level " + std::to_string(level));
        play(level);
        for (const char* menu :
             {"Canvas/ShopButton", "Canvas/MissionButton", "Canvas/DailyButton", "Canvas/AutoShoot"}) {
            GameObject* o = engine->scene().findIncludingInactive(menu);
            ASSERT_TRUE(o) << menu;
            EXPECT_TRUE(!o->activeInHierarchy() || o->transform().localScale().x == 0) << menu;
        }
        EXPECT_FALSE(captionText().empty());
        EXPECT_GT(caption()->transform().localScale().x, 0);
    }
    play(0);
    EXPECT_EQ(captionText(), "Tap the crate");
    tap("_Crate");
    EXPECT_EQ(captionText(), "Now tap the post");
    seconds(0.6);
    tap("_Post");
    seconds(0.5);
    EXPECT_EQ(caption()->transform().localScale().x, 0) << "the lesson is over";
    EXPECT_EQ(object("Canvas/ShopButton").transform().localScale().x, 0);
}

// A target moved before its step is tapped: the hand pointing at it goes along, and a tap on
// the target where it now is takes the step.
TEST_F(TutorialLevels, AMovedTargetIsTappedWhereItNowIs) {
    struct Case {
        int level;
        const char* target;
        const char* hand;
        Vec3 shift;  // past the reach of a tap test that still looked where the target was
    };
    for (Case c : {Case{0, "_Crate", "Hand_BottonRig", {0.8f, 0, 0}},
                   Case{1, "_FinishCrate", "_FinishHandRig", {1.5f, 0, 0}}}) {
        SCOPED_TRACE(c.target);
        play(c.level);
        if (c.level == 1) {  // up to the crate before the finish
            tapAt(part("Head").transform().position());
            seconds(0.5);
            tap("_Wall1");
            for (int k = 0; k < 40 && object("Player").transform().position().z < 14; ++k) seconds(0.25);
            ASSERT_EQ(screen()._Count, 2);
        }
        int step = screen()._Count;
        GameObject& target = object(c.target);
        Vec3 hand = object(c.hand).transform().position();
        Vec3 shift = c.shift;
        Rigidbody* body = target.getComponent<Rigidbody>();
        ASSERT_TRUE(body);
        body->setPosition(target.transform().position() + shift);
        seconds(0.2);
        EXPECT_NEAR(object(c.hand).transform().position().x, hand.x + shift.x, 0.05f)
            << "the hand went along";
        tap(c.target);
        EXPECT_EQ(screen()._Count, step + 1);
    }
}

// Level one's last two markers point at their targets all the way to the finish: the hand stays
// over the crate (a small sweep about it, not across the course), and the beam's ring shows
// whole below the top bar (the coins, the level's name, the settings button) however close the
// player has walked.
TEST_F(TutorialLevels, LevelOnesFinishMarkersStayOnTheirTargetsBelowTheTopBar) {
    auto* ui = engine->service<UiSystem>();
    ASSERT_TRUE(ui);
    struct Box {
        Vec2 min, max;
    };
    auto uiBox = [&](const char* name) {
        Vec2 c[4];
        EXPECT_TRUE(ui->screenCorners(*engine, object(name), c)) << name;
        return Box{{c[3].x, c[3].y}, {c[1].x, c[1].y}};  // upper-left, lower-right (y down)
    };
    // The ring's square on screen: its centre and the billboard's half size, measured upward.
    auto ringBox = [&](GameObject& marker) {
        SpriteRenderer* ring = marker.getComponentInChildren<SpriteRenderer>();
        Vec3 at = ring->transform().position();
        float half = ring->size().y * ring->transform().lossyScale().y / 2;
        Vec2 c = onScreen(at), top = onScreen(at + Vec3{0, half, 0});
        float r = c.y - top.y;
        return Box{{c.x - r, c.y - r}, {c.x + r, c.y + r}};
    };
    play(1);
    const std::vector<Box> bar = {uiBox("Canvas/CoinPanel"), uiBox("Canvas/LevelText"),
                                  uiBox("Canvas/SettingsButton")};
    tapAt(part("Head").transform().position());
    seconds(0.5);
    tap("_Wall1");
    ASSERT_EQ(screen()._Count, 2);
    GameObject& hand = object("_FinishHand");
    GameObject& crate = object("_FinishCrate");
    float furthest = 0;
    for (int k = 0; k < 30; ++k) {
        seconds(0.1);
        float off = std::abs(hand.transform().position().x - crate.transform().position().x);
        furthest = std::max(furthest, off);
    }
    EXPECT_LT(furthest, 0.5f) << "the hand keeps to the crate";
    for (int k = 0; k < 40 && object("Player").transform().position().z < 14; ++k) seconds(0.25);
    tap("_FinishTarget");
    ASSERT_EQ(screen()._Count, 3);
    seconds(1);  // the ring has grown in
    GameObject& ring = object("_FinishAimTop");
    while (!finished() && object("Player").transform().position().z < 24) {
        Box r = ringBox(ring);
        for (const Box& b : bar) {
            if (r.max.x > b.min.x && r.min.x < b.max.x) {
                ASSERT_GT(r.min.y, b.max.y) << "the ring is behind the top bar, the player at z "
                                            << object("Player").transform().position().z;
            }
        }
        Vec2 beam = onScreen(object("_TopBlock").transform().position());
        EXPECT_LT(std::abs((r.min.y + r.max.y) / 2 - beam.y), (r.max.y - r.min.y) / 4) << "on the beam";
        seconds(0.1);
    }
}

// The rings that blink from the set-up on sit over their targets on screen, and clear the floor
// even at the largest of their pulse.
TEST_F(TutorialLevels, TheFirstRingsSitOnTheirTargetsAboveTheFloor) {
    struct Case {
        int level;
        const char* marker;
        const char* target;  // a body part or a prop with a collider
    };
    for (Case c : {Case{1, "_AimEnemy", "Head"}, Case{2, "_AimBomb", "BombTarget"}}) {
        SCOPED_TRACE(c.marker);
        play(c.level);
        GameObject& marker = object(c.marker);
        SpriteRenderer* ring = marker.getComponentInChildren<SpriteRenderer>();
        ASSERT_TRUE(ring);
        Collider* body = part(c.target).getComponent<Collider>();
        ASSERT_TRUE(body);
        float lowest = 1e9f, furthest = 0;
        for (int k = 0; k < 30; ++k) {  // a whole pulse
            seconds(0.1);
            Vec3 at = ring->transform().position();
            float half = ring->size().y * ring->transform().lossyScale().y / 2;
            lowest = std::min(lowest, at.y - half);
            Vec2 centre = onScreen(at), top = onScreen(at + Vec3{0, half, 0});
            float radius = centre.y - top.y;
            Vec2 aim = onScreen(body->bounds().center());
            furthest = std::max(furthest, (centre - aim).length() / radius);
        }
        EXPECT_LT(furthest, 0.75f)
            << "the target's middle well inside the ring, in ring radii from its centre";
        EXPECT_GT(lowest, 0.05f) << "the ring's lowest point above the floor";
    }
}

// A step whose target is gone, or has fallen off the course, cannot go on: the level loads
// anew at its first step, and the save keeps the same tutorial level.
TEST_F(TutorialLevels, ALevelThatCannotGoOnStartsAgain) {
    struct Case {
        int level;
        const char* target;
        bool destroy;  // otherwise it drops below the course
    };
    for (Case c : {Case{0, "_Post", true}, Case{2, "BombTarget", false}}) {
        SCOPED_TRACE(c.target);
        play(c.level);
        if (c.level == 0) {
            tap("_Crate");
            ASSERT_EQ(screen()._Count, 1);
        }
        Ref<TutorialSC> before = TutorialSC::instance;
        GameObject& target = object(c.target);
        if (c.destroy) {
            engine->scene().destroy(&target);
        } else {
            for (Rigidbody* body : target.getComponentsInChildren<Rigidbody>()) body->setIsKinematic(true);
            target.transform().setPosition({0, -30, 0});
        }
        seconds(1);
        EXPECT_TRUE(before) << "a short wait is no reason to start again";
        seconds(4);
        EXPECT_FALSE(before) << "the level was loaded anew";
        ASSERT_TRUE(TutorialSC::instance);
        seconds(0.3);
        EXPECT_EQ(screen()._Count, 0);
        EXPECT_TRUE(screen().guidedStepLive());
        EXPECT_EQ(record->_TutorialLevel, c.level);
        EXPECT_TRUE(engine->scene().find(c.target)) << "the target is back";
    }
}

}  // namespace
