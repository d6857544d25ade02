/*
 * Checks when and where two kinds of spawner let out copies of one mob template. SetUp prepares
 * the template, a nest whose life keeps the spawners going, and the point the copies appear at;
 * Single and Group put a spawner box around the player that draws on all three. The tests then
 * step time through Run, which records spawn times, and read positions from the live copies. Time
 * must pass through Run, because frames stepped in another way are missing from its clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "level/GroupMobSpawnerTrigger.h"
#include "level/MobSpawnerTrigger.h"
#include "level/SpawnFixture.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

class MobSpawnerTest : public hbtest::SpawnFixture {
protected:
    void SetUp() override {
        MakePlayer();
        DisarmPlayer();
        Start();
        mob = Template("Mob");
        engine::GameObject* n = engine::CreateGameObject("Nest");
        nest = n->AddComponent<EntityStats>();
        SetField(*nest, "_type", EntityType::Enemy);
        SetField(*nest, "_maxHealth", 50.0f);
        point = engine::CreateGameObject("SpawnPoint");
        // The point lies off the world origin, so a copy placed relative to the origin would miss
        // the position checks.
        point->transform().SetPosition({2, 0, 6});
    }

    MobSpawnerTrigger* Single() {
        engine::GameObject* b = Box({0, 1, 0}, {8, 4, 8}, "Spawner");
        auto* s = b->AddComponent<MobSpawnerTrigger>();
        SetField(*s, "_entityStats", engine::Ref<EntityStats>(nest));
        SetField(*s, "_mobToSpawn", engine::Ref<engine::GameObject>(mob));
        SetField(*s, "_spawnPoint", engine::Ref<engine::GameObject>(point));
        // The box is switched on last, once the component has its nest, template and point.
        b->SetActive(true);
        return s;
    }

    GroupMobSpawnerTrigger* Group(int size, bool handicap) {
        engine::GameObject* b = Box({0, 1, 0}, {8, 4, 8}, "GroupSpawner");
        auto* s = b->AddComponent<GroupMobSpawnerTrigger>();
        SetField(*s, "_entityStats", engine::Ref<EntityStats>(nest));
        SetField(*s, "_mobToSpawn", engine::Ref<engine::GameObject>(mob));
        SetField(*s, "_spawnPoint", engine::Ref<engine::GameObject>(point));
        SetField(*s, "_groupSize", size);
        SetField(*s, "_enableHandicap", handicap);
        b->SetActive(true);
        return s;
    }

    // Steps frames, noting the time of every spawn (a rise in the number of live copies).
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product such as 4.1 * 60 that lands just
        // under 246 still gives 246 frames.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
            std::size_t before = Live("Mob").size();
            Frames(1);
            now += Frame;
            // A group of three that appears in one frame adds the same time three times. A copy
            // that goes in the same frame as another comes would cancel it out, so the tests kill
            // between runs.
            for (std::size_t k = before; k < Live("Mob").size(); ++k) spawns.push_back(now);
        }
    }

    // The angles of the live copies round the spawn point, in (0, 360].
    std::vector<float> Angles() {
        std::vector<float> out;
        for (engine::GameObject* g : Live("Mob")) {
            Vector3 d = g->transform().position() - point->transform().position();
            float a = std::atan2(d.z, d.x) * 180 / 3.14159265f;
            // atan2 gives -180 to 180, so -120 becomes 240. The member due at 360 comes out as
            // roughly 0 with a rounding error of either sign; the 0.01 margin lifts it to 360, and
            // it sorts last.
            if (a <= 0.01f) a += 360;
            out.push_back(a);
            EXPECT_NEAR(std::hypot(d.x, d.z), 0.75f, 1e-4f);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    engine::GameObject* mob = nullptr;
    engine::GameObject* point = nullptr;
    EntityStats* nest = nullptr;
    // Run alone advances this clock, and neither it nor the list below is cleared between runs, so
    // indexes into spawns count from the start of the test.
    float now = 0;
    std::vector<float> spawns;
};

TEST_F(MobSpawnerTest, SingleSpawnerLetsOutThreeEveryOneAndAHalfSecondsThenOneMoreAfterAKill) {
    MobSpawnerTrigger* s = Single();
    // Spawns fall at about 1.5, 3.0 and 4.5 s. Seven seconds leave room for a fourth at 6.0, so a
    // count of three shows that three living mobs hold the spawner back.
    Run(7);
    ASSERT_EQ(spawns.size(), 3u);
    // Ninety frames of 1/60 s sum to just under 1.5 s in floats: each period ends a frame late.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(spawns[i], 1.5f * (i + 1), (i + 1.5f) * Frame);
    EXPECT_EQ(s->ActiveMobsCount(), 3);
    EXPECT_LT(glm::length(Live("Mob")[0]->transform().position() - point->transform().position()),
              1e-4f);

    const float killed = now;
    Live("Mob")[0]->GetComponent<EntityStats>()->InstaDeath();
    EXPECT_EQ(s->ActiveMobsCount(), 2);
    Run(3);
    ASSERT_EQ(spawns.size(), 4u);
    // A full period is counted from the kill, which shows that no waiting time was saved up while
    // three mobs lived.
    EXPECT_NEAR(spawns[3] - killed, 1.5f, 1.5f * Frame);
}

TEST_F(MobSpawnerTest, LeavingTheBoxPausesTheSpawnTimerAndComingBackContinuesIt) {
    Single();
    Run(1);
    behaviour->TeleportTo({20, 0, 0});
    Run(2);
    EXPECT_TRUE(spawns.empty());
    behaviour->TeleportTo({0, 0, 0});
    Run(1);
    ASSERT_EQ(spawns.size(), 1u);
    // One second counts before leaving and two outside do not, so 1 + 2 + 0.5 = 3.5. A timer that
    // kept running would spawn at 1.5, and one that started over would not be due until 4.5.
    EXPECT_NEAR(spawns[0], 3.5f, 2 * Frame) << "0.5 s left after coming back";
}

TEST_F(MobSpawnerTest, KillingTheSourceStopsBothKindsForGoodAndLeavesTheirEnemies) {
    Single();
    GroupMobSpawnerTrigger* g = Group(3, false);
    Run(4.2f);  // singles at 1.5 and 3.0, a group at 4.0
    ASSERT_EQ(spawns.size(), 5u);
    nest->InstaDeath();
    EXPECT_TRUE(g->EntityIsDead());
    // With these dead, neither the limit of three nor a surviving group member can explain the
    // silence that follows; only the dead nest can.
    for (engine::GameObject* m : Live("Mob")) m->GetComponent<EntityStats>()->InstaDeath();
    Run(10);
    EXPECT_EQ(spawns.size(), 5u);
}

TEST_F(MobSpawnerTest, AGroupFillsTheRingAndTheNextWaitsForTheWholeGroupThenTheDelay) {
    GroupMobSpawnerTrigger* g = Group(3, false);
    Run(4.1f);
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_NEAR(spawns[0], 4, 1.5f * Frame);
    std::vector<float> a = Angles();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_NEAR(a[0], 120, 1e-2f);
    EXPECT_NEAR(a[1], 240, 1e-2f);
    EXPECT_NEAR(a[2], 360, 1e-2f);
    EXPECT_EQ(g->AviableMobsCount(), 0);

    // This list is taken once, so index 2 still means the same mob after the first two have died.
    auto live = Live("Mob");
    live[0]->GetComponent<EntityStats>()->InstaDeath();
    live[1]->GetComponent<EntityStats>()->InstaDeath();
    // Six seconds outlast the four-second delay, so a delay counted from the first deaths would
    // show up here as a new group.
    Run(6);
    EXPECT_EQ(spawns.size(), 3u) << "one member still lives";
    live[2]->GetComponent<EntityStats>()->InstaDeath();
    const float cleared = now;
    Run(4.1f);
    ASSERT_EQ(spawns.size(), 6u);
    EXPECT_NEAR(spawns[3] - cleared, 4, 1.5f * Frame);
}

struct HandicapCase {
    int groupSize, deadAllies, expected;
    std::vector<float> angles;
};

class GroupHandicapTest : public MobSpawnerTest,
                          public testing::WithParamInterface<HandicapCase> {};

TEST_P(GroupHandicapTest, EachDeadAllyTakesAFifthOffTheGroupAndTheRingStepStaysTheGroups) {
    const HandicapCase& c = GetParam();
    std::vector<HumanBehaviour*> allies;
    for (int i = 0; i < 2; ++i) allies.push_back(Ally({-30.0f - 3 * i, 0, 0}));
    GroupMobSpawnerTrigger* g = Group(c.groupSize, true);
    aim->SetEnabled(true);  // nothing here for it to shoot
    // This frame bypasses Run, so its clock falls a frame behind; that is harmless here, where
    // angles are compared and not times.
    Frames(1);              // the aiming loop counts the allies on its first frame
    for (int i = 0; i < c.deadAllies; ++i) allies[i]->Stats()->InstaDeath();
    ASSERT_EQ(aim->DeadAllyCount(), c.deadAllies);
    EXPECT_EQ(g->HandicapCount(), c.expected);
    Run(4.1f);
    std::vector<float> a = Angles();
    ASSERT_EQ(a.size(), c.angles.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], c.angles[i], 1e-2f);
}

// The step is 360 divided by the full group size. Five with one dead ally gives 5 * 0.8 = 4
// members, still 72 degrees apart, with a gap at 360; three with one dead gives 2.4, expected as
// 2, at 120 and 240.
INSTANTIATE_TEST_SUITE_P(DeadAllies, GroupHandicapTest,
                         testing::Values(HandicapCase{5, 0, 5, {72, 144, 216, 288, 360}},
                                         HandicapCase{5, 1, 4, {72, 144, 216, 288}},
                                         HandicapCase{5, 2, 3, {72, 144, 216}},
                                         HandicapCase{3, 1, 2, {120, 240}}));

}  // namespace
}  // namespace game
