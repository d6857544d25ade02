/*
 * Runs enemies that bear children, grow up, strike in a cone or rise from the ground, and a chest
 * that gives up its item, in a level built in code. The tests set the fields that matter, step
 * simulated frames and then read the shared pooler, the level's counts, or the health and layer of
 * those involved. Some behaviour waits for the level's start, so where Start is called decides
 * what a test can see. Time advances in whole frames, so timed events are sampled a little before
 * and after they are due.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "economy/CollectableItem.h"
#include "enemies/ChestBehaviour.h"
#include "enemies/ChildCannibalBehaviour.h"
#include "enemies/CorkBehaviour.h"
#include "enemies/GettingUpEnemyBehaviour.h"
#include "enemies/MomBehaviour.h"
#include "level/SpawnFixture.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/debug/DebugDraw.h"
#include "platform/object/Layers.h"
#include "platform/physics/PhysicsPuppet.h"

namespace game {

// Stands in for the state-machine ally that a chest must not take hits from: known to the
// chest by its class name only, and left unregistered so that it never shadows the real one.
namespace chest_test {
class BaseAllyBehaviour : public HumanBehaviour {
    HB_REFLECT(BaseAllyBehaviour, HumanBehaviour)
};
void BaseAllyBehaviour::Reflect(engine::Reflector<BaseAllyBehaviour>&) {}
const engine::TypeInfo* BaseAllyBehaviour::GetTypeInfo() const {
    return &engine::TypeOf<BaseAllyBehaviour>();
}
}  // namespace chest_test

namespace {

using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

class SpawningEnemiesTest : public hbtest::SpawnFixture {
protected:
    void SetUp() override {
        MakePlayer();
        DisarmPlayer();
    }

    // Builds a mother who bears children one unit behind her on z, one per second, while the
    // player is within 5 units. The spawn point is a separate object placed in the world, not
    // parented to her.
    MomBehaviour* Mom(const Vector3& at, engine::GameObject* child) {
        engine::GameObject* spawn = engine::CreateGameObject("MomSpawnPoint");
        spawn->transform().SetPosition(at + Vector3(0, 0, -1));
        return Enemy<MomBehaviour>(
            at, 100,
            [&](MomBehaviour& m) {
                SetField(m, "_spawnRate", 1.0f);
                SetField(m, "_startSpawnRange", 5.0f);
                SetField(m, "_childPrefab", engine::Ref<engine::GameObject>(child));
                SetField(m, "_spawnPoint", engine::Ref<engine::GameObject>(spawn));
            },
            "Mom");
    }
};

TEST_F(SpawningEnemiesTest, AMotherWithThePlayerNearBearsHerFirstChildAtOnceThenOnePerPeriod) {
    engine::GameObject* child = Template("Child");
    MomBehaviour* mom = Mom({0, 0, 4}, child);
    Start();
    Frames(1);
    EXPECT_EQ(Live("Child").size(), 1u) << "in the first frame";
    EXPECT_EQ(Live("Child")[0]->transform().position(), Vector3(0, 0, 3));
    EXPECT_EQ(pooler->GetPooledObjectsCount("Child"), MomBehaviour::ChildrenPerMother);
    Seconds(2.05f);  // a frame more each time where the sum of the frames falls short
    EXPECT_EQ(Live("Child").size(), 3u);

    // Out of range she waits; her timer keeps what it had.
    behaviour->TeleportTo({0, 0, -10});
    Seconds(3);
    EXPECT_EQ(Live("Child").size(), 3u);
    mom->CanFindTarget = false;  // the switch turns a mother off
    // Back at 4 units the player is in range again, so only the switch keeps the count at three.
    behaviour->TeleportTo({0, 0, 0});
    Seconds(3);
    EXPECT_EQ(Live("Child").size(), 3u);
}

TEST_F(SpawningEnemiesTest, MothersGrowTheSharedChildPoolOnlyWhileItHoldsNineOrFewer) {
    engine::GameObject* child = Template("Child");
    Mom({20, 0, 0}, child);
    Mom({-20, 0, 0}, child);
    Mom({0, 0, 20}, child);
    // Growth needs neither the level's start nor a player in range: the mothers stand 20 units
    // away. Each of the first two adds five, so the pool goes from 0 to 5 to 10, and ten is past
    // the limit of nine.
    Frames(1);
    EXPECT_EQ(pooler->GetPooledObjectsCount("Child"), 10) << "the third finds ten and adds none";
}

TEST_F(SpawningEnemiesTest, AChildWhoseCrawlEndsBecomesExactlyOneAdultAndCountsAsKilled) {
    engine::GameObject* adult = Template("Adult");
    engine::GameObject* puff = templates.CreateObject("Puff");
    auto* child = Enemy<ChildCannibalBehaviour>(
        {3, 0, 5}, 10,
        [&](ChildCannibalBehaviour& c) {
            SetField(c, "_crawlingTime", 2.0f);
            SetField(c, "_adultPrefab", engine::Ref<engine::GameObject>(adult));
            SetField(c, "_transformationParticles", engine::Ref<engine::GameObject>(puff));
        },
        "Child");
    Start();
    Frames(1);  // the census counts the child
    ASSERT_EQ(level->EnemiesCount(), 1);
    const Vector3 from = child->transform().position();
    // With a crawl of 2 s, the checks at about 1.9 s and 2.1 s bracket the change.
    Seconds(1.9f);
    EXPECT_TRUE(Live("Adult").empty());
    EXPECT_GT(child->transform().position().z, from.z + 2) << "crawls ahead";
    Seconds(0.2f);
    ASSERT_EQ(Live("Adult").size(), 1u);
    EXPECT_NEAR(glm::length(Live("Adult")[0]->transform().position() -
                            child->transform().position() - Vector3(0, 0.5f, 0)),
                0, 1e-3f);
    int puffs = 0;
    for (engine::Transform* t : pooler->transform().children())
        puffs += t->gameObject().name() == "Puff" && t->gameObject().activeSelf();
    EXPECT_EQ(puffs, 1);
    EXPECT_TRUE(child->Stats()->IsDead());
    EXPECT_FALSE(child->gameObject().activeSelf());
    EXPECT_EQ(level->EnemiesLeft(), 1) << "its change counts as a kill";
    Seconds(3);
    EXPECT_EQ(Live("Adult").size(), 1u);
}

TEST_F(SpawningEnemiesTest, ACorkStrikesWhatIsInItsConeAtItsRateAndNothingBeyondTheCone) {
    behaviour->TeleportTo({0, 0, -20});
    auto* cork = Enemy<CorkBehaviour>(
        {0, 0, 0}, 100, [](CorkBehaviour& c) { SetField(c, "_damage", 10.0f); }, "Cork");
    struct Case {
        float degrees;
        bool hit;
    };
    std::vector<std::pair<Case, HumanBehaviour*>> allies;
    // The cone spans 90 degrees, 45 to each side, so 44 and 46 sit just inside and just outside
    // its edge.
    for (Case c : {Case{44, true}, Case{-44, true}, Case{46, false}, Case{-46, false}}) {
        float a = glm::radians(c.degrees);
        // Angles are measured from +z, the cork's forward, so sine gives x and cosine gives z; all
        // four allies stand 0.9 units away, so only the angle decides.
        allies.push_back({c, Ally({0.9f * std::sin(a), 0, 0.9f * std::cos(a)})});
    }
    Start();
    Seconds(1.5f);  // one strike: 1 s of rate, then 0.32 s of swing
    for (auto& [c, ally] : allies) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees off its forward");
        EXPECT_FLOAT_EQ(ally->Stats()->MaxHealth() - ally->Stats()->CurrentHealth(),
                        c.hit ? 10.0f : 0.0f);
    }
    // The swing does not push back the next strike by its own length: two full rounds of 1.32 s
    // would end at 2.64 s, after this check at 2.5 s. Two strikes of 10 take 100 down to 80.
    Seconds(1);
    EXPECT_FLOAT_EQ(allies[0].second->Stats()->CurrentHealth(), 80) << "a second strike";
    EXPECT_EQ(cork->AttackRange(), 90);
}

TEST_F(SpawningEnemiesTest, TheDebugViewDrawsACorksStrikeConeOnTheGroundAlongItsForward) {
    auto* cork = Enemy<CorkBehaviour>({2, 0, 5}, 100, {}, "Cork");
    Frames(1);
    // Debug drawing is global state, so leftover lines are cleared first, and the view is cleared
    // and switched off again for the tests that follow.
    engine::DebugDraw::SetEnabled(true);
    engine::DebugDraw::Clear();
    engine::DebugDraw::RunProviders();
    float farthest = 0, widest = 0;
    for (const engine::DebugLine& l : engine::DebugDraw::Lines()) {
        for (Vector3 p : {l.from, l.to}) {
            Vector3 d = p - cork->transform().position();
            // Cone points lie 0.05 above the ground, so their distance from the cork can exceed
            // the radius by up to 0.05; the 0.06 lets the rim through and drops lines drawn
            // farther out.
            if (std::abs(d.y - 0.05f) > 1e-3f || glm::length(d) > cork->AttackRadius() + 0.06f)
                continue;  // not the cone
            farthest = std::max(farthest, d.z);
            widest = std::max(widest, std::abs(d.x));
        }
    }
    engine::DebugDraw::Clear();
    engine::DebugDraw::SetEnabled(false);
    EXPECT_NEAR(farthest, cork->AttackRadius(), 1e-3f);
    EXPECT_NEAR(widest, cork->AttackRadius() * std::sin(glm::radians(45.0f)), 1e-3f);
}

TEST_F(SpawningEnemiesTest, AChestIgnoresAlliesAndBrokenByThePlayerLeavesItsItemInTheWorld) {
    engine::GameObject* go = engine::CreateGameObject("Chest");
    // Kept inactive until the stats, chest and item are in place, because the chest hides the item
    // it holds once it is activated.
    go->SetActive(false);
    go->SetLayer(engine::LayerMask::NameToLayer("Destroyable"));
    go->transform().SetPosition({0, 0, 3});
    go->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    auto* s = go->AddComponent<EntityStats>();
    SetField(*s, "_type", EntityType::Destroyable);
    SetField(*s, "_maxHealth", 20.0f);
    auto* chest = go->AddComponent<ChestBehaviour>();
    engine::GameObject* item = engine::CreateGameObject("Silver", &go->transform());
    item->transform().SetLocalPosition({0, 0.5f, 0});
    item->AddComponent<CollectableItem>();
    go->SetActive(true);
    EXPECT_FALSE(item->activeSelf()) << "hidden inside";
    int hits = 0;
    chest->OnHitted.AddListener([&] { ++hits; });

    engine::GameObject* a = engine::CreateGameObject("Ally");
    a->SetActive(false);
    a->SetLayer(GameConstants::AllyLayerIndex);
    a->AddComponent<engine::CharacterController>();
    SetField(*a->AddComponent<EntityStats>(), "_type", EntityType::Player);
    auto* ally = a->AddComponent<chest_test::BaseAllyBehaviour>();
    a->SetActive(true);
    Start();
    // 50 damage would break a chest of 20 health, so unchanged health and no hit event show that
    // the attack was refused outright.
    chest->TakeDamage(AttackInfo(50, ally, false));
    EXPECT_FLOAT_EQ(s->CurrentHealth(), 20);
    EXPECT_EQ(hits, 0);

    // 15 of 20 leaves 5, so the first blow only counts as a hit and the second breaks the chest.
    chest->TakeDamage(AttackInfo(15, behaviour, false));
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(s->IsDead());
    chest->TakeDamage(AttackInfo(15, behaviour, false));
    ASSERT_TRUE(s->IsDead());
    EXPECT_TRUE(item->activeSelf());
    EXPECT_EQ(item->transform().parent(), nullptr);
    EXPECT_EQ(item->transform().position(), Vector3(0, 0.5f, 3));
}

TEST_F(SpawningEnemiesTest, AGettingUpEnemyFallsAtTheStartAndNoEnemyQueryFindsItUntilItStands) {
    auto* corpse = Enemy<GettingUpEnemyBehaviour>({0, 0, 30}, 100, {}, "Corpse", true, true);
    Frames(2);
    EXPECT_EQ(corpse->gameObject().layer(), GameConstants::PuppetLayerIndex);
    EXPECT_FALSE(corpse->IsTriggered()) << "waits for the level";
    Start();
    Frames(2);
    EXPECT_TRUE(corpse->IsTriggered()) << "falls at once, the player far away";
    auto* puppet = corpse->gameObject().GetComponent<engine::PhysicsPuppet>();
    EXPECT_EQ(puppet->state(), engine::PuppetState::Dead);

    auto found = [&] {
        for (EntityBehaviour* e : behaviour->GetEnemiesAround(corpse->transform().position(), 3,
                                                              GameConstants::EnemyMask()))
            if (e == corpse) return true;
        return false;
    };
    float stood = -1;
    // Compares the search with the standing flag before each step, so the two must agree in every
    // frame up to and including the one where it stands. If it never does, stood stays -1 and the
    // time check fails.
    for (float t = 0; t < 6 && stood < 0; t += Frame) {
        EXPECT_EQ(found(), corpse->IsStandUp());
        if (corpse->IsStandUp()) stood = t;
        Frames(1);
    }
    // 2 s lying plus the rise; the three frames of slack cover the two run before this clock
    // started.
    EXPECT_NEAR(stood, 2 + GettingUpEnemyBehaviour::RiseTime, 3 * Frame);
    EXPECT_TRUE(found());
    EXPECT_EQ(puppet->state(), engine::PuppetState::Alive);
}

TEST_F(SpawningEnemiesTest, AGettingUpEnemyKilledWhileRisingStaysDownAndOffTheEnemyLayer) {
    auto* corpse = Enemy<GettingUpEnemyBehaviour>({0, 0, 30}, 100, {}, "Corpse", true, true);
    Start();
    Seconds(3);  // lying 2 s, then rising
    corpse->Stats()->InstaDeath();
    // Were the interrupted rise to go on, it would end on the enemy layer as in the test above;
    // this wait gives it time to show.
    Seconds(2);
    EXPECT_NE(corpse->gameObject().layer(), GameConstants::EnemyLayerIndex);
    EXPECT_FALSE(corpse->Controller()->enabled());
    EXPECT_EQ(corpse->gameObject().GetComponent<engine::PhysicsPuppet>()->state(),
              engine::PuppetState::Dead);
}

TEST_F(SpawningEnemiesTest, AGettingUpEnemyStrikesWithNoDelayBetweenTheAnimationAndTheHit) {
    auto* corpse = Enemy<GettingUpEnemyBehaviour>(
        {0, 0, 1}, 100,
        [](GettingUpEnemyBehaviour& g) {
            SetField(g, "_damage", 7.0f);
            SetField(g, "_chasingRange", 8.0f);
        },
        "Corpse", true, true);
    Start();
    // Steps up to 480 frames, one at a time, so that the trigger and the damage can be matched
    // within a single frame. Damage without the trigger ends the loop and reaches the failure
    // below, as does no strike in 8 s.
    for (int i = 0; i < 60 * 8 && stats->CurrentHealth() == stats->MaxHealth(); ++i) {
        Frames(1);
        if (Fired(corpse, EnemyBehaviour::ShootTriggerParam())) {
            EXPECT_FLOAT_EQ(stats->MaxHealth() - stats->CurrentHealth(), 7) << "in the same frame";
            return;
        }
    }
    FAIL() << "never struck";
}

}  // namespace
}  // namespace game
