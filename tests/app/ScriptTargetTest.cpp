// Which object a script's tap_object entry names: a bare name prefers what is not the player's
// own figure, a path picks the object inside the ancestors it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

class ScriptTarget : public snap::test::EngineTest {
  protected:
    GameObject* playerHead = nullptr;
    GameObject* head1 = nullptr;
    GameObject* head2 = nullptr;
    GameObject* bossHead = nullptr;

    void SetUp() override {
        // The player's figure comes first in the scene, as in the game.
        GameObject* player = scene().createObject("Player");
        player->setTag("Player");
        playerHead = scene().createObject("Head", &player->transform());
        GameObject* level = scene().createObject("Level01");
        GameObject* stop = scene().createObject("Stop1", &level->transform());
        head1 = ragdoll("Enemy1", stop);
        head2 = ragdoll("Enemy2", stop);
        bossHead = ragdoll("EnemyBoss", stop);
    }
    GameObject* ragdoll(const char* name, GameObject* parent) {
        GameObject* enemy = scene().createObject(name, &parent->transform());
        GameObject* pelvis = scene().createObject("Pelvis", &enemy->transform());
        GameObject* chest = scene().createObject("Chest", &pelvis->transform());
        return scene().createObject("Head", &chest->transform());
    }
    std::vector<GameObject*> named(const char* what) { return findScriptTargets(engine, what); }
};

TEST_F(ScriptTarget, NamesAndPathsPickTheirObjectsInOrder) {
    struct Case {
        const char* entry;
        std::vector<GameObject*> expected;
    };
    const std::vector<Case> cases = {
        {"Head", {head1, head2, bossHead, playerHead}},  // the player's own head is tried last
        {"Enemy2/Head", {head2}},
        {"Enemy/Head", {head1, head2}},  // numbered copies, not another name that starts alike
        {"Stop1/Chest/Head", {head1, head2, bossHead}},  // ancestors need not be next to each other
        {"Player/Head", {playerHead}},
        {"Level01/Stop1/Enemy1/Pelvis/Chest/Head", {head1}},
        {"Chest/Enemy1/Head", {}},  // ancestors are named outer first
        {"Enemy3/Head", {}},
        {"Nobody", {}},
        {"Enemy1/", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(named(c.entry), c.expected) << c.entry;
}

TEST_F(ScriptTarget, InactiveObjectsAreSkipped) {
    head1->setActive(false);
    EXPECT_EQ(named("Enemy/Head"), std::vector<GameObject*>{head2});
    head2->transform().parent()->gameObject().setActive(false);
    EXPECT_EQ(named("Enemy/Head"), std::vector<GameObject*>{});
    EXPECT_EQ(named("Head").front(), bossHead);
}

}  // namespace
