// The shipped roach templates in a small level built in code: the alpha's charge crosses a
// Solid floor without a stun (its obstacle probe starts above the ground), and the pooled
// variants come back from the pool whole, chasing the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ObjectPooler.h"
#include "enemies/AlphaRoach.h"
#include "enemies/RoachFixture.h"
#include "enemies/TeenRoachBehaviour.h"
#include "enemies/TestRoachBehaviour.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/math/Random.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"

namespace game {
namespace {

using engine::Vector3;

class RoachPrefabTest : public enemies_test::RoachFixture {
protected:
    void SetUp() override {
        engine::SetContentRoot(HB_SOURCE_DATA_DIR);
        engine::LoadLayerTable(std::filesystem::path(HB_SOURCE_DATA_DIR) / "layers.json");
        engine::Random::InitState(2);
        MakePlayer();
        DisarmPlayer();
    }
    void TearDown() override {
        engine::LayerTable::Get().ResetToDefaults();
        engine::ClearDataCaches();
        engine::SetContentRoot({});
    }

    template <class E>
    E* FromPrefab(const char* name, const Vector3& at) {
        engine::GameObject* copy =
            engine::Instantiate(*engine::LoadPrefab(name), at, engine::Mathf::Euler(0, 180, 0));
        return copy->GetComponent<E>();
    }
};

// A floor of tiles: the charge runs over the seam of a tile whose top is flush with the floor.
// A probe at the feet sweeps into that tile's side and stuns the alpha at once; the template's
// offset lifts it clear.
struct ProbeCase {
    bool shippedOffset;
    const char* ending;
};

class AlphaPrefabProbeTest : public RoachPrefabTest,
                             public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(AlphaPrefabProbeTest, TheChargeRunsOverAFloorSeamOnlyWithTheProbeAboveTheGround) {
    Wall({0, -0.5f, 7}, {6, 1, 4});  // a floor tile, top at 0
    Bake();
    auto* alpha = FromPrefab<AlphaRoach>("AlphaRoach", {0, 0, 14});
    ASSERT_NE(alpha, nullptr);
    if (!GetParam().shippedOffset)
        SetStateField(*alpha, "_ramState", "_checkObstacleOffset", Vector3(0, 0, 0));
    Start();
    ASSERT_TRUE(RunUntilState(alpha, "Ram", 4));
    auto states = StatesDuring(alpha, 3);
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[1], GetParam().ending) << ::testing::PrintToString(states);
}

INSTANTIATE_TEST_SUITE_P(Offsets, AlphaPrefabProbeTest,
                         ::testing::Values(ProbeCase{true, "AlphaRamAttack"},
                                           ProbeCase{false, "RamObstacleHit"}),
                         [](const auto& info) {
                             return std::string(info.param.shippedOffset ? "Shipped" : "AtTheFeet");
                         });

TEST_F(RoachPrefabTest, PooledRoachesComeBackWholeChasingThePlayer) {
    Bake();
    auto* pool = engine::CreateGameObject("ObjectPooler")->AddComponent<ObjectPooler>();
    for (const char* tag : {"SpawnedRoach", "SpawnedTeenRoach", "SpawnedAlphaRoach"})
        pool->AddPool(tag, const_cast<engine::GameObject*>(engine::LoadPrefab(tag)), 1);
    Start();
    for (const char* tag : {"SpawnedRoach", "SpawnedTeenRoach", "SpawnedAlphaRoach"}) {
        SCOPED_TRACE(tag);
        engine::GameObject* first = pool->SpawnObjectFromPool(tag, {0, 0, 9}, {});
        ASSERT_NE(first, nullptr);
        auto* roach = first->GetComponent<RoachBehaviour>();
        ASSERT_NE(roach, nullptr);
        EXPECT_EQ(roach->Target(), behaviour);
        Frames(1);
        EXPECT_NE(StateOf(roach), "RoachIdle") << "after its first transition";
        roach->TakeDamage(AttackInfo(5000, behaviour, false));
        ASSERT_TRUE(roach->IsDead());
        Frames(2);

        // The ring of one hands the same body out again.
        engine::GameObject* again = pool->SpawnObjectFromPool(tag, {0, 0, 9}, {});
        ASSERT_EQ(again, first);
        EXPECT_FALSE(roach->IsDead());
        EXPECT_EQ(roach->CurrentHealth(), roach->MaxHealth());
        EXPECT_EQ(roach->gameObject().layer(), GameConstants::EnemyLayerIndex);
        EXPECT_EQ(StateOf(roach), "RoachIdle");
        EXPECT_FALSE(AnimatorOf(roach)->GetBool("IsDead")) << "the body shows alive again";
        Frames(1);
        EXPECT_EQ(roach->Target(), behaviour);
        EXPECT_NE(StateOf(roach), "RoachIdle");
        again->SetActive(false);
    }
}

}  // namespace
}  // namespace game
