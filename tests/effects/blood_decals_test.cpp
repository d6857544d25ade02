/*
 * Checks what an enemy's death leaves on the ground, using enemies that share one object pool.
 * Each enemy carries a decal component and a death particle component, both tied to the same
 * stats, so InstaDeath drives them together. The decal template carries a spawn recorder and the
 * particle template does not, so the recorder's total counts decals alone. One test follows a
 * single decal through its placement and its later reuse, and the other kills an enemy too high
 * above the ground to leave one.
 */
#include "effects/EntityBloodDecals.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "effects/BloodDecalBehaviour.h"
#include "effects/DeathParticlesBehaviour.h"

namespace effects_test {
namespace {

class BloodDecalsTest : public EffectsFixture {
protected:
    // An enemy with a blood decal and a death effect; the enemy is built inactive so the
    // components' references are set before it wakes.
    TestEnemy* Bleeding(const Vector3& feet, engine::GameObject* decal, engine::GameObject* fx) {
        TestEnemy* e = Enemy(feet, 50);
        e->gameObject().SetActive(false);
        auto* d = e->gameObject().AddComponent<game::EntityBloodDecals>();
        hbtest::SetField(*d, "_stats", engine::Ref<game::EntityStats>(e->Stats()));
        hbtest::SetField(*d, "_decalPrefab", engine::Ref<engine::GameObject>(decal));
        auto* p = e->gameObject().AddComponent<game::DeathParticlesBehaviour>();
        hbtest::SetField(*p, "_stats", engine::Ref<game::EntityStats>(e->Stats()));
        hbtest::SetField(*p, "_deathParticles", engine::Ref<engine::GameObject>(fx));
        e->gameObject().SetActive(true);
        return e;
    }
};

TEST_F(BloodDecalsTest, TwentyBleedersShareFifteenDecalsAndTheSixteenthDeathReusesTheOldest) {
    engine::GameObject* decal = Template("BloodDecal");
    decal->AddComponent<game::BloodDecalBehaviour>();
    engine::GameObject* fx = Template("DeathFX", false);
    std::vector<TestEnemy*> enemies;
    // The enemies stand two units apart along x, from -20 for the first to 18 for the last, so a
    // decal's x tells whose death placed it.
    for (int i = 0; i < 20; ++i) enemies.push_back(Bleeding({i * 2.0f - 20, 0, 8}, decal, fx));
    // After one frame the pools exist. All twenty enemies name the same templates, and each pool
    // still holds just its maximum count rather than that many per enemy.
    Frames(1);
    EXPECT_EQ(pool->GetPooledObjectsCount("BloodDecal"), game::EntityBloodDecals::_decalsMaxCount);
    EXPECT_EQ(pool->GetPooledObjectsCount("DeathFX"),
              game::DeathParticlesBehaviour::_particlesMaxCount);

    enemies[0]->Stats()->InstaDeath();
    ASSERT_EQ(ActiveCopies("BloodDecal"), 1);
    engine::GameObject* first = nullptr;
    // The pool's copies are its children and their names begin with the template's name. Just one
    // is active here, so this finds the decal of the first death.
    for (engine::Transform* c : pool->transform().children())
        if (c->gameObject().name().rfind("BloodDecal", 0) == 0 && c->gameObject().activeSelf())
            first = &c->gameObject();
    ASSERT_TRUE(first);
    // On the ground under the body, lying flat (facing down), sized 1 to 1.75.
    EXPECT_NEAR(first->transform().position().y, 0.02f, 1e-4f);
    EXPECT_NEAR(first->transform().position().x, -20, 1e-4f);
    EXPECT_NEAR(first->transform().forward().y, -1, 1e-4f);
    EXPECT_GE(first->transform().localScale().x, 1);
    EXPECT_LE(first->transform().localScale().x, 1.75f);

    // Fifteen more deaths make sixteen, one more than the pool holds, so the last takes back the
    // copy used first. That copy now lies under enemy 15, at x = 15 * 2 - 20 = 10.
    for (int i = 1; i < 16; ++i) enemies[i]->Stats()->InstaDeath();
    EXPECT_EQ(SpawnRecorder::total, 16);
    EXPECT_NEAR(first->transform().position().x, enemies[15]->transform().position().x, 1e-4f);
}

TEST_F(BloodDecalsTest, NoGroundWithinTenUnitsNoDecal) {
    engine::GameObject* decal = Template("BloodDecal");
    // The feet are 12 units up, out of reach of the ten-unit search for ground.
    TestEnemy* flying = Bleeding({0, 12, 0}, decal, Template("DeathFX", false));
    Frames(1);
    flying->Stats()->InstaDeath();
    // The recorder would have counted any decal handed out, so 0 means none was even requested
    // from the pool and then hidden.
    EXPECT_EQ(SpawnRecorder::total, 0);
}

}  // namespace
}  // namespace effects_test
