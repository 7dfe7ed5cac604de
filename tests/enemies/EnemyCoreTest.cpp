// The designer keys every enemy kind shares, set by name on each kind as a level would.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>
#include <type_traits>

#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"

using namespace snap;
using snap::test::EnemyWorld;

namespace {

// Has no general definition, so a kind added to Kinds without its own specialisation fails to
// compile.
template <class Kind>
struct KindData;
template <>
struct KindData<EnemySC> {
    static constexpr const char* type = "EnemySC";
    static constexpr const char* file = "templates/enemies/Enemy.json";
};
template <>
struct KindData<EnemyGun> {
    static constexpr const char* type = "EnemyGun";
    static constexpr const char* file = "templates/enemies/Gunner.json";
};
template <>
struct KindData<Boss_SC> {
    static constexpr const char* type = "Boss_SC";
    static constexpr const char* file = "templates/enemies/Boss.json";
};

template <class Kind>
class EnemyCoreKeys : public EnemyWorld {};
using Kinds = ::testing::Types<EnemySC, EnemyGun, Boss_SC>;
TYPED_TEST_SUITE(EnemyCoreKeys, Kinds);

TYPED_TEST(EnemyCoreKeys, SharedKeysLandInEachKindAndReadBackByName) {
    using D = KindData<TypeParam>;
    // The type entry names the component that the other keys go to; they are laid over the values
    // the enemy template sets itself.
    Json overrides = {{"type", D::type},
                      {"_maxMoney", 4},
                      {"SpringForce", 12.5},
                      {"_GoToPlayerBool", false},
                      {"_forceMove", 3}};
    Json level = {{"root", {{"template", D::file}, {"overrides", Json::array({overrides})}}}};
    // The fixture is a dependent base in a typed test, so its members are reached through this->
    // and would not be found by plain name.
    auto tpl = this->engine.content().compileTemplate(level, "level");
    TypeParam* e = instantiate(*tpl, this->scene())->template getComponent<TypeParam>();
    ASSERT_NE(e, nullptr);

    // Three is the one whole number in [3, 4), so the count is fixed although it is drawn from a
    // range.
    EXPECT_EQ(e->Dollars.size(), 3u) << "_maxMoney 4 parks dollars drawn from [3, 4)";
    EXPECT_FLOAT_EQ(e->SpringForce, 12.5f);
    EXPECT_FALSE(e->_GoToPlayerBool);
    EXPECT_FLOAT_EQ(e->_forceMove, 3);
    GameObject* pelvis = this->part(e, "Pelvis");
    EXPECT_EQ(e->_TransPelvis.get(), pelvis) << "the template's own keys still land";
    EXPECT_EQ(e->_PelvisCJ.get(), pelvis->getComponent<ConfigurableJoint>());

    // The dump works from the registered type and a base pointer, so it also proves that the
    // shared keys are registered for this kind. Object references come back as paths and the
    // prefab as its file name.
    Json dumped = dumpFields(*TypeRegistry::instance().find(D::type), static_cast<const Component*>(e));
    EXPECT_EQ(dumped["_maxMoney"], 4);
    EXPECT_EQ(dumped["_GoToPlayerBool"], false);
    EXPECT_EQ(dumped["_TransPelvis"], objectPathJson(pelvis));
    EXPECT_EQ(dumped["_DollarPrefab"], "templates/enemies/Dollar.json");
}

// An enemy yanked over the course's edge (into a pit beside a bridge) is beaten when it falls
// below the course: counted once, as a knock-out by a blow would be; one on the floor beside it
// stays standing.
template <class Kind>
class EnemyFall : public EnemyWorld {};
using FallingKinds = ::testing::Types<EnemySC, EnemyGun>;
TYPED_TEST_SUITE(EnemyFall, FallingKinds);

TYPED_TEST(EnemyFall, FallingOffTheCourseCountsAsOneKnockOut) {
    this->addKillFeedback();
    const char* name = std::is_same_v<TypeParam, EnemySC> ? "Enemy" : "Gunner";
    TypeParam* grounded = this->template spawn<TypeParam>(name, {0, 0, 0});
    TypeParam* falling = this->template spawn<TypeParam>(name, {60, 0, 0});  // beyond the floor's edge
    for (TypeParam* e : {grounded, falling}) e->StartMoveToPlayer();
    this->seconds(2);
    EXPECT_TRUE(falling->_DeadBool);
    EXPECT_TRUE(falling->_BoolDoolarWas);
    EXPECT_EQ(this->record->_MissKnock, 1);
    EXPECT_EQ(this->gm->_IntKO, 1);
    EXPECT_EQ(this->knockOutPopups(), 1);
    EXPECT_FALSE(grounded->_DeadBool);
    this->seconds(1);
    EXPECT_EQ(this->gm->_IntKO, 1) << "falling on changes nothing";
    // Its dollars came back up onto the course, beside the player, for the collector to catch.
    ASSERT_FALSE(falling->Dollars.empty());
    for (const Ref<Rigidbody>& d : falling->Dollars) {
        ASSERT_TRUE(d);
        Vec3 at = d->transform().position();
        EXPECT_GT(at.y, -0.5f) << "on the floor, not in the pit";
        EXPECT_LE(std::abs(at.x - this->target->transform().position().x), 3.5f);
    }
}

}  // namespace
