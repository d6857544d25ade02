// The shipped enemy templates bleed and come apart as a player should see it: a piece lost as
// health drops, every listed piece gone by death, death particles and a blood decal from the
// level's pools; the chest's planks burst apart and are gone later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedContent.h"
#include "core/GameConstants.h"
#include "core/ObjectPooler.h"
#include "entities/EntityStats.h"
#include "platform/data/SceneData.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/object/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

using engine::Vector3;

// Spawns real prefabs from the shipped content on a solid floor and watches what damage does to
// them. SetUp has to load the content before a prefab is asked for, and it adds the pooler whose
// children are counted later. A blow leaves three separate traces: links switched off on the body,
// severed bodies loose in the scene and active copies under the pooler. The humanoid test compares
// these before and after each blow, while the chest test follows the planks' own bodies.
class ShippedGoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        hbtest::LoadShippedContent(world);
        engine::GameObject* floor = engine::CreateGameObject("Floor");
        floor->SetLayer(GameConstants::SolidLayerIndex);
        // The box is one unit thick and centred half a unit down, so its top lies at y = 0, where
        // the prefabs are spawned.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        pool = engine::CreateGameObject("ObjectPooler")->AddComponent<ObjectPooler>();
    }
    void TearDown() override { hbtest::UnloadShippedContent(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    int ActiveCopies(const std::string& tag) const {
        int n = 0;
        for (engine::Transform* c : pool->transform().children())
            if (c->gameObject().name() == tag && c->gameObject().activeSelf()) ++n;
        return n;
    }
    // The links that show the body's arms and head, found on the character's renderer.
    static std::vector<engine::CharacterPartLink*> Links(engine::GameObject& enemy) {
        auto* renderer = enemy.GetComponentInChildren<engine::CharacterRenderer>(true);
        std::vector<engine::CharacterPartLink*> out;
        for (engine::Transform* c : renderer->transform().children())
            if (auto* l = c->gameObject().GetComponent<engine::CharacterPartLink>())
                out.push_back(l);
        return out;
    }
    static int Hidden(const std::vector<engine::CharacterPartLink*>& links) {
        int n = 0;
        for (auto* l : links) n += !l->gameObject().activeSelf();
        return n;
    }
    static int Severed(engine::GameObject& enemy) {
        int n = 0;
        // The count covers the whole scene and not just this enemy, so callers compare it with a
        // count taken before the blow. rfind at position 0 is a prefix test.
        for (engine::GameObject* g = &enemy;
             auto* t : g->scene().FindObjectsOfType<engine::Rigidbody>())
            n += t->gameObject().name().rfind("Severed", 0) == 0 &&
                 t->gameObject().activeInHierarchy();
        return n;
    }

    engine::World world;
    ObjectPooler* pool = nullptr;
};

TEST_F(ShippedGoreTest, EveryHumanoidEnemyLosesAnArmOnTheWayDownAndEverythingListedByItsDeath) {
    const char* prefabs[] = {"Cannibal", "Mom", "Child", "RisingCorpse", "Cork"};
    // All of them first: each grows the shared pools by one copy on its first frame.
    std::vector<engine::GameObject*> enemies;
    // The size is read before the push, so the five stand at x = -12, -6, 0, 6 and 12.
    for (const char* prefab : prefabs)
        enemies.push_back(engine::Instantiate(*engine::LoadPrefab(prefab),
                                              {6.0f * enemies.size() - 12, 0, 5},
                                              engine::IdentityRotation()));
    Frames(2);
    int deaths = 0;
    for (engine::GameObject* enemy : enemies) {
        // Until it is raised after the killing blow, deaths is also the index of the current
        // enemy.
        SCOPED_TRACE(prefabs[deaths]);
        auto links = Links(*enemy);
        ASSERT_EQ(links.size(), 3u) << "head and both arms";
        EXPECT_EQ(Hidden(links), 0);
        const int severedBefore = Severed(*enemy);

        auto* stats = enemy->GetComponent<EntityStats>();
        stats->TakeDamage(stats->MaxHealth() * 0.5f);
        EXPECT_EQ(Hidden(links), 1) << "half the health: one of the two arms";
        EXPECT_EQ(Severed(*enemy), severedBefore + 1);

        stats->InstaDeath();
        ++deaths;
        EXPECT_EQ(Hidden(links), 3) << "the killing blow takes the rest";
        EXPECT_EQ(Severed(*enemy), severedBefore + 3);
        // The totals run on from enemy to enemy, 1 after the first death and 5 after the last. No
        // frame is stepped inside the loop, so earlier copies get no time to run out.
        EXPECT_EQ(ActiveCopies("DeathFX"), deaths);
        EXPECT_EQ(ActiveCopies("BloodDecal"), deaths);
    }
}

TEST_F(ShippedGoreTest, AChestsPlanksBurstApartAndAreGoneAFewSecondsLater) {
    engine::GameObject* chest =
        engine::Instantiate(*engine::LoadPrefab("Chest"), {0, 0, 5}, engine::IdentityRotation());
    Frames(2);
    // Collected before the death and with inactive objects included, since the planks are switched
    // off until then.
    std::vector<engine::Rigidbody*> planks =
        chest->GetComponentsInChildren<engine::Rigidbody>(true);
    ASSERT_EQ(planks.size(), 5u);
    // The raw pointers in planks must not be followed once the bodies are destroyed. These
    // references can still be tested then.
    std::vector<engine::Ref<engine::GameObject>> alive;
    for (auto* p : planks) {
        EXPECT_FALSE(p->gameObject().activeInHierarchy());
        alive.emplace_back(&p->gameObject());
    }
    chest->GetComponent<EntityStats>()->InstaDeath();
    Frames(20);
    float spread = 0;
    for (auto* p : planks) {
        EXPECT_TRUE(p->gameObject().activeInHierarchy());
        Vector3 d = p->transform().position() - Vector3(0, 0, 5);
        // Height is left out, and only the farthest plank has to pass the limit: an offset of 0.6
        // in both x and z gives about 0.85.
        spread = std::max(spread, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_GT(spread, 0.8f) << "thrown out of the chest's outline";
    Frames(180);
    for (auto& p : alive) EXPECT_FALSE(p) << "gone for good";
}

}  // namespace
}  // namespace game
