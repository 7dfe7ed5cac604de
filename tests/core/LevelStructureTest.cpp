// Every shipped normal level, read from the catalogue: stops with triggers and enemies, an anchor
// within a rope's reach of each enemy, the finish, a boss where the progress bar expects one, and
// a treasure chest on each bonus course.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Level_Arry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Content.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

constexpr float kReach = 4.5f;  // metres from an enemy to something it can be yanked into
// The catalogue lists at least the levels that ship, in whole blocks of five.
constexpr size_t kShippedLevels = 30;

// A compiled template's nodes with their world positions and the subtree each belongs to.
struct Course {
    // Borrowed from the template, so the Template must outlive the Course.
    const std::vector<TemplateNode>& nodes;
    std::vector<Vec3> world;

    // World placements are built in one forward pass, which needs every parent to stand before its
    // children in the node list: world[p], rot[p] and scale[p] must be filled by the time a child
    // reads them.
    explicit Course(const Template& t) : nodes(t.nodes()) {
        std::vector<Quat> rot(nodes.size());
        std::vector<Vec3> scale(nodes.size());
        world.resize(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TemplateNode& n = nodes[i];
            if (n.parent < 0) {
                world[i] = n.position, rot[i] = n.rotation, scale[i] = n.scale;
                continue;
            }
            auto p = static_cast<size_t>(n.parent);
            Vec3 s = scale[p];
            // The offset is scaled, then turned, then added to the parent's place. A parent at z
            // 10 with scale 2 and no turn puts a child with local z 3 at 10 + 3 * 2 = 16.
            world[i] = world[p] + rot[p] * Vec3{n.position.x * s.x, n.position.y * s.y, n.position.z * s.z};
            rot[i] = rot[p] * n.rotation;
            scale[i] = Vec3{s.x * n.scale.x, s.y * n.scale.y, s.z * n.scale.z};
        }
    }
    // One matching type is enough; a component with a null type is passed over.
    bool has(size_t i, std::initializer_list<const char*> types) const {
        for (const CompiledComponent& c : nodes[i].components)
            for (const char* t : types)
                if (c.type && c.type->name == t) return true;
        return false;
    }
    // Climbs the parent links until it meets the ancestor or runs out of parents. A node counts as
    // under itself, so the enemy and hostage checks below cover their root nodes as well as their
    // parts.
    bool under(size_t i, size_t ancestor) const {
        for (int p = static_cast<int>(i); p >= 0; p = nodes[static_cast<size_t>(p)].parent)
            if (static_cast<size_t>(p) == ancestor) return true;
        return false;
    }
    // Nodes under `root` (itself included) that pass `keep`.
    template <class F>
    std::vector<size_t> find(size_t root, F keep) const {
        std::vector<size_t> out;
        // Starting at the root's own index misses nothing, since descendants come later in the
        // list.
        for (size_t i = root; i < nodes.size(); ++i)
            if (under(i, root) && keep(i)) out.push_back(i);
        return out;
    }
};

const std::set<std::string> kAnchorTags = {"Static", "Dinamic", "Obstacle", "Barrel", "BoomWall"};
const std::initializer_list<const char*> kEnemies = {"EnemySC", "EnemyGun", "Boss_SC"};
const std::initializer_list<const char*> kColliders = {"BoxCollider", "SphereCollider", "CapsuleCollider",
                                                       "MeshCollider"};

// Measured on the ground plane: two nodes one above the other are 0 m apart.
float flatDistance(Vec3 a, Vec3 b) {
    return Vec2{a.x - b.x, a.z - b.z}.length();
}

TEST(LevelStructure, EveryCatalogueLevelIsACourseOfStopsWithReachableEnemiesAndAFinish) {
    Engine engine{snap::test::testConfig(SNAPLINE_CONTENT_DIR)};
    engine.addService<PhysicsWorld>(PhysicsSettings::load(engine.content()));  // layer names
    auto catalogue = engine.content().loadAsset<Level_Arry>("data/Level_Arry.json");
    ASSERT_GE(catalogue->_Levels.size(), kShippedLevels);
    ASSERT_EQ(catalogue->_Levels.size() % 5, 0u) << "the progress bar counts levels in blocks of five";

    for (size_t level = 0; level < catalogue->_Levels.size(); ++level) {
        const TemplateRef& ref = catalogue->_Levels[level];
        SCOPED_TRACE(ref.path);
        ASSERT_NE(ref.get(), nullptr);
        Course c(*ref.get());
        ASSERT_FALSE(c.nodes.empty());
        ASSERT_EQ(c.nodes[0].parent, -1);
        // Indices count from 0, so 4, 9, 14 and so on close their blocks.
        const bool bossLevel = level % 5 == 4;

        // A stop: a direct child of the course holding a trigger tagged "Stop".
        std::vector<size_t> stops = c.find(0, [&](size_t i) {
            return c.nodes[i].parent == 0 && !c.find(i, [&](size_t j) {
                                                   return c.nodes[j].tag == "Stop" && c.has(j, kColliders);
                                               }).empty();
        });
        EXPECT_GE(stops.size(), 3u);
        EXPECT_LE(stops.size(), 5u);

        // Low enough for the first stop's trigger to pass the comparison below.
        float lastEnemyZ = -1e9f;
        for (size_t s : stops) {
            SCOPED_TRACE(c.nodes[s].name);
            // Not empty, because the filter above took only stops with such a node; front() relies
            // on that.
            std::vector<size_t> triggers = c.find(s, [&](size_t i) { return c.nodes[i].tag == "Stop"; });
            std::vector<size_t> enemies = c.find(s, [&](size_t i) { return c.has(i, kEnemies); });
            ASSERT_FALSE(enemies.empty()) << "a stop with no enemy to hold it";
            // Stops come in node order, so the template must also list them in the order of their
            // z.
            EXPECT_GT(c.world[triggers.front()].z, lastEnemyZ)
                << "each stop begins past the last one's enemies";
            // Colliders inside an enemy or a hostage are left out. Otherwise an enemy's own body,
            // hardly any distance away, could pass for the thing it is yanked into.
            std::vector<size_t> anchors = c.find(s, [&](size_t i) {
                bool part = !c.find(0, [&](size_t e) { return c.has(e, kEnemies) && c.under(i, e); }).empty();
                bool hostage =
                    !c.find(0, [&](size_t h) { return c.has(h, {"Hostage_SC"}) && c.under(i, h); }).empty();
                return !part && !hostage && c.has(i, kColliders) && kAnchorTags.count(c.nodes[i].tag) > 0;
            });
            for (size_t e : enemies) {
                SCOPED_TRACE(c.nodes[e].name);
                EXPECT_GT(c.world[e].z, c.world[triggers.front()].z) << "enemies stand beyond their trigger";
                bool reachable = false;
                for (size_t a : anchors) reachable |= flatDistance(c.world[a], c.world[e]) <= kReach;
                // Another enemy of the same stop serves as well as an anchor. Two at x 0, z 20 and
                // x 3, z 23 are about 4.24 m apart, within 4.5, so each makes the other reachable.
                for (size_t o : enemies)
                    reachable |= o != e && flatDistance(c.world[o], c.world[e]) <= kReach;
                EXPECT_TRUE(reachable) << "nothing within " << kReach << " m to yank it into";
            }
            // Keeps the farthest enemy, whatever order the nodes list them in.
            for (size_t e : enemies) lastEnemyZ = std::max(lastEnemyZ, c.world[e].z);
        }

        // The bonus level (the third of the second block) ends on the bonus platform instead.
        const bool bonusLevel = level % 5 == 2 && level >= 5;
        // The platform is known by its component, the plain finish by its node name. Index 7 is
        // the first to take the bonus branch; index 2 has the same remainder but lies below 5.
        std::vector<size_t> finish = c.find(0, [&](size_t i) {
            return bonusLevel ? c.has(i, {"FinishBonus"}) : c.nodes[i].name == "FinishMain";
        });
        // A wrong count ends the test here, since finish[0] is read next.
        ASSERT_EQ(finish.size(), 1u) << (bonusLevel ? "one bonus platform" : "one finish line");
        EXPECT_GT(c.world[finish[0]].z, lastEnemyZ) << "the finish comes after every stop";
        // Chests standing on the finish platform itself do not count.
        std::vector<size_t> chests =
            c.find(0, [&](size_t i) { return c.has(i, {"ChestBonus"}) && !c.under(i, finish[0]); });
        if (bonusLevel) {
            EXPECT_FALSE(chests.empty()) << "a bonus course has a treasure chest on the way";
        }

        // Searched over the whole course, so a boss outside the stops is counted too and then
        // fails the check on the last stop.
        std::vector<size_t> bosses = c.find(0, [&](size_t i) { return c.has(i, {"Boss_SC"}); });
        EXPECT_EQ(bosses.size(), bossLevel ? 1u : 0u);
        if (bossLevel && !bosses.empty() && !stops.empty()) {
            EXPECT_TRUE(c.under(bosses[0], stops.back())) << "the boss holds the last stop";
        }
    }
}

}  // namespace
