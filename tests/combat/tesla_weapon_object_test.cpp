#include "combat/TeslaWeaponObject.h"

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "core/IPooledObject.h"
#include "core/ObjectPooler.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/Scene.h"

namespace combat_test {
namespace {

// The bosses' class lives with the enemies, which the weapon knows only by registered name.
// Until the real one is registered this stands in for it.
const engine::TypeInfo& AlphaRoachType() {
    if (const engine::TypeInfo* real = engine::Types::Find("AlphaRoach")) return *real;
    static engine::TypeInfo standIn = [] {
        engine::TypeInfo t;
        t.name = "AlphaRoach";
        t.base = &engine::TypeOf<EnemyBehaviour>();
        return t;
    }();
    engine::Types::Register(standIn);
    return standIn;
}

class TestBoss : public TestEnemy {
public:
    const engine::TypeInfo* GetTypeInfo() const override {
        static engine::TypeInfo type = [] {
            engine::TypeInfo t;
            t.name = "TestBoss";
            t.base = &AlphaRoachType();
            return t;
        }();
        return &type;
    }
};

class SparkCounter : public engine::Component, public IPooledObject {
    HB_REFLECT(SparkCounter, engine::Component)
public:
    void OnObjectSpawn() override { ++spawned; }
    static inline int spawned = 0;
};
HB_REGISTER(SparkCounter)
void SparkCounter::Reflect(engine::Reflector<SparkCounter>&) {}

// Tesla defaults: arcs within a 4-unit sphere behind the struck enemy, 0.1 s apart, at most 4.
class TeslaWeaponObjectTest : public CombatFixture {
protected:
    TeslaWeaponObjectTest() {
        Floor();
        SparkCounter::spawned = 0;
    }
    DamageList ShootAt(Armed<TeslaWeaponObject>& a, const Vector3& point) {
        return a.shooting->Shoot(point - a.muzzle->transform().position(), true);
    }
};

TEST_F(TeslaWeaponObjectTest, ArcsGoToTheFirstFourBehindTheTargetWithFallingDamage) {
    auto a = Holder<TeslaWeaponObject>(gun);
    TestEnemy* struck = Enemy({0, 0, 6}, 1000, "struck");
    TestEnemy* before = Enemy({0.8f, 0, 4}, 1000, "before");  // between shooter and target
    std::vector<TestEnemy*> behind;
    for (Vector3 p : {Vector3(0, 0, 8), Vector3(1, 0, 9), Vector3(-1, 0, 9), Vector3(0, 0, 10),
                      Vector3(1, 0, 11), Vector3(-1, 0, 11)})
        behind.push_back(Enemy(p, 1000, "behind"));

    DamageList list = ShootAt(a, {0, 1.5f, 6});
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<ITakeDamage*>{struck});
    std::vector<EntityBehaviour*> chain{struck, behind[0], behind[1], behind[2], behind[3]};
    EXPECT_EQ(a.weapon->Chain(), chain);

    const float shares[] = {1 / 1.5f, 1 / 2.25f, 1 / 3.0f, 1 / 3.75f};
    Seconds(0.05f);
    for (int i = 0; i < 4; ++i) {
        // Arc i lands 0.1 s x (i + 1) after the shot.
        EXPECT_FLOAT_EQ(behind[i]->Lost(), 0) << "arc " << i << " came early";
        Seconds(0.1f);
        EXPECT_NEAR(behind[i]->Lost(), gun.Damage() * shares[i], 1e-3f) << "arc " << i;
    }
    Seconds(1);
    EXPECT_FLOAT_EQ(behind[4]->Lost(), 0);
    EXPECT_FLOAT_EQ(behind[5]->Lost(), 0);
    EXPECT_FLOAT_EQ(before->Lost(), 0);
    EXPECT_FLOAT_EQ(struck->Lost(), 0);  // the caller's hit
    for (TestEnemy* e : behind)
        for (bool critical : e->criticals) EXPECT_FALSE(critical);
}

TEST_F(TeslaWeaponObjectTest, ABossTakesThreeExtraShocksWithASparkEach) {
    engine::GameObject* spark = engine::CreateGameObject("Spark");
    spark->AddComponent<SparkCounter>();
    spark->SetActive(false);
    auto* pool = engine::CreateGameObject("pool")->AddComponent<ObjectPooler>();
    pool->AddPool("Spark", spark, 3);

    auto a = Holder<TeslaWeaponObject>(gun);
    hbtest::SetField(*a.weapon, "_hitFX", engine::Ref<engine::GameObject>(spark));
    TestBoss* boss = Entity<TestBoss>({0, 0, 6}, 1000, EntityType::Enemy,
                                      GameConstants::EnemyLayerIndex, "boss");
    TestEnemy* behind = Enemy({0, 0, 8}, 1000, "behind");
    ASSERT_TRUE(ShootAt(a, {0, 1.5f, 6}));

    // The shocks' routine starts with the first arc's wait and waits once more itself: sparks
    // at 0.2, 0.4 and 0.6 s, each shock 0.1 s after its spark: 83.3 %, 55.6 % and 41.7 % of
    // the damage.
    const float lost[] = {gun.Damage() / 1.2f, gun.Damage() / 1.2f + gun.Damage() / 1.8f,
                          gun.Damage() / 1.2f + gun.Damage() / 1.8f + gun.Damage() / 2.4f};
    Seconds(0.15f);
    EXPECT_EQ(SparkCounter::spawned, 0);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(boss->Lost(), 0);
    EXPECT_EQ(SparkCounter::spawned, 1);
    for (int i = 0; i < 3; ++i) {
        Seconds(i == 0 ? 0.1f : 0.2f);
        EXPECT_NEAR(boss->Lost(), lost[i], 1e-3f) << "shock " << i;
    }
    Seconds(1);
    EXPECT_NEAR(boss->Lost(), lost[2], 1e-3f);
    EXPECT_EQ(SparkCounter::spawned, 3);
    EXPECT_NEAR(behind->Lost(), gun.Damage() / 1.5f, 1e-3f);  // the arcs run as usual
    for (bool critical : boss->criticals) EXPECT_FALSE(critical);
}

TEST_F(TeslaWeaponObjectTest, ABossThatDiesStopsItsShocks) {
    auto a = Holder<TeslaWeaponObject>(gun);
    TestBoss* boss =
        Entity<TestBoss>({0, 0, 6}, 30, EntityType::Enemy, GameConstants::EnemyLayerIndex, "boss");
    ASSERT_TRUE(ShootAt(a, {0, 1.5f, 6}));  // no pool: the shocks still land
    Seconds(0.35f);
    EXPECT_NEAR(boss->Lost(), gun.Damage() / 1.2f, 1e-3f);
    Seconds(0.2f);
    EXPECT_TRUE(boss->Stats()->IsDead());  // the second shock killed it
    Seconds(1);
    EXPECT_EQ(boss->attackers.size(), 2u);
}

}  // namespace
}  // namespace combat_test
