/*
 * Registers pools of copies by tag, spawns from them and checks which copy comes back and in what
 * state. A pool works as a ring: a spawn takes the copy at the front and that copy becomes the
 * last to be used again. Pools arrive either through direct calls or from the designer's Pools
 * list, which is read on the pooler's first frame, so the order of the two matters.
 */
#include "core/ObjectPooler.h"

#include <gtest/gtest.h>

#include "core/IPooledObject.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"

namespace game {

// A pooled component counting its spawns and its own activations.
class PooledProbe : public engine::Component, public IPooledObject {
    HB_REFLECT(PooledProbe, engine::Component)
public:
    int spawns = 0;
    int disables = 0;
    int marker = 0;  // designer field: copied to every copy
    void OnObjectSpawn() override { ++spawns; }

protected:
    // Makes a switch-off visible to the tests, which read it to tell a reused copy from one that
    // has never been active.
    void OnDisable() override { ++disables; }
};
HB_REGISTER(PooledProbe)
void PooledProbe::Reflect(engine::Reflector<PooledProbe>& r) {
    // Only marker is reflected; the two counters are not, so they start at zero in a copy whatever
    // the template holds.
    r.Field(HB_FIELD(marker));
}

namespace {

using engine::Vector3;

class ObjectPoolerTest : public ::testing::Test {
protected:
    ObjectPoolerTest() {
        // The template lives in a scene of its own, apart from the world in which the pooler and
        // its copies are made. The value 7 differs from the field's default, so finding it in a
        // copy proves that the field was carried over.
        templates.CreateObject("Bullet")->AddComponent<PooledProbe>()->marker = 7;
        prefab = templates.FindObjectByName("Bullet");
        pooler = engine::CreateGameObject("Pooler")->AddComponent<ObjectPooler>();
    }
    // Declared before the template scene, so it is constructed first and destroyed last.
    engine::World world;
    engine::Scene templates{"templates", -1, true};
    engine::GameObject* prefab;
    ObjectPooler* pooler;
};

TEST_F(ObjectPoolerTest, RingHandsOutTheOldestCopyAgainEvenWhileItIsInUse) {
    pooler->AddPool("Bullet", prefab, 3);
    std::vector<engine::GameObject*> got;
    // Four spawns from three copies: the fourth, i = 3, wraps round to the first copy and moves it
    // to (3, 0, 0).
    for (int i = 0; i < 4; ++i)
        got.push_back(
            pooler->SpawnObjectFromPool("Bullet", Vector3(i, 0, 0), engine::IdentityRotation()));
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_EQ(got[3], got[0]);
    auto* probe = got[0]->GetComponent<PooledProbe>();
    // Its first use and its reuse each count as a spawn.
    EXPECT_EQ(probe->spawns, 2);
    EXPECT_EQ(probe->disables, 1);  // switched off before being reused, though still active
    EXPECT_TRUE(got[0]->activeSelf());
    EXPECT_EQ(got[0]->transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(probe->marker, 7);
    EXPECT_EQ(&got[0]->transform().parent()->gameObject(), &pooler->gameObject());
}

TEST_F(ObjectPoolerTest, CopiesWaitInactiveWithoutRunningHooks) {
    pooler->AddPool("Bullet", prefab, 2);
    // The argument includes inactive objects; without it the waiting copies would not be found.
    auto copies = pooler->gameObject().GetComponentsInChildren<PooledProbe>(true);
    ASSERT_EQ(copies.size(), 2u);
    for (auto* c : copies) {
        EXPECT_FALSE(c->gameObject().activeSelf());
        // Zero shows that the copies were never active at all, not that they were switched off
        // after being made.
        EXPECT_EQ(c->disables, 0);
    }
}

TEST_F(ObjectPoolerTest, ForcedAddGrowsARegisteredPoolBehindItsCopies) {
    pooler->AddPool("Bullet", prefab, 1);
    // One copy plus two forced ones makes three, so a, b and c differ and the fourth spawn returns
    // to a.
    pooler->AddPoolForced("Bullet", prefab, 2);
    EXPECT_EQ(pooler->GetPooledObjectsCount("Bullet"), 3);
    auto* a = pooler->SpawnObjectFromPool("Bullet", {}, engine::IdentityRotation());
    auto* b = pooler->SpawnObjectFromPool("Bullet", {}, engine::IdentityRotation());
    auto* c = pooler->SpawnObjectFromPool("Bullet", {}, engine::IdentityRotation());
    auto* d = pooler->SpawnObjectFromPool("Bullet", {}, engine::IdentityRotation());
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_EQ(d, a);
    // On an unknown tag a forced add registers a new pool.
    pooler->AddPoolForced("Other", prefab, 2);
    EXPECT_EQ(pooler->GetPooledObjectsCount("Other"), 2);
}

TEST_F(ObjectPoolerTest, DesignerPoolRegisteredEarlierByAComponentIsNotCreatedTwice) {
    pooler->Pools.push_back(Pool{"Bullet", prefab, 5});
    pooler->AddPoolForced("Bullet", prefab, 2);  // a contributor's Awake, before the first frame
    world.Step(1.0f / 60);                       // the pooler's Start
    // The tag was already taken when Start ran, so the designer's five are neither added to the
    // two nor put in their place. The child count shows that no stray copies were made either.
    EXPECT_EQ(pooler->GetPooledObjectsCount("Bullet"), 2);
    EXPECT_EQ(pooler->gameObject().transform().childCount(), 2);
}

TEST_F(ObjectPoolerTest, DesignerPoolsAreCreatedOnTheFirstFrame) {
    // Filling the list alone registers nothing; the tag stays unknown until the step below.
    pooler->Pools.push_back(Pool{"Bullet", prefab, 4});
    EXPECT_FALSE(pooler->ContainsTag("Bullet"));
    world.Step(1.0f / 60);
    EXPECT_TRUE(pooler->ContainsTag("Bullet"));
    EXPECT_EQ(pooler->GetPooledObjectsCount("Bullet"), 4);
}

TEST_F(ObjectPoolerTest, UnknownTagsAndEmptyPoolsGiveNone) {
    EXPECT_EQ(pooler->SpawnObjectFromPool("Nope", {}, engine::IdentityRotation()), nullptr);
    EXPECT_EQ(pooler->GetPooledObjectsCount("Nope"), 0);
    EXPECT_FALSE(pooler->ContainsTag("Nope"));
    // A pool of size zero is still registered, so its tag is known although a spawn has nothing to
    // hand out. This is also why the plain AddPool below is ignored, where a forced one would grow
    // the pool.
    pooler->AddPool("Empty", prefab, 0);
    EXPECT_TRUE(pooler->ContainsTag("Empty"));
    EXPECT_EQ(pooler->SpawnObjectFromPool("Empty", {}, engine::IdentityRotation()), nullptr);
    pooler->AddPool("Empty", prefab, 3);  // already registered: nothing changes
    EXPECT_EQ(pooler->GetPooledObjectsCount("Empty"), 0);
}

// A newer pooler takes over Instance while the earlier one still exists.
TEST_F(ObjectPoolerTest, InstanceIsTheLastCreatedPooler) {
    EXPECT_EQ(ObjectPooler::Instance, pooler);
    auto* second = engine::CreateGameObject("Second")->AddComponent<ObjectPooler>();
    EXPECT_EQ(ObjectPooler::Instance, second);
}

}  // namespace
}  // namespace game
