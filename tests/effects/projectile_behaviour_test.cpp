/*
 * Checks projectiles as the visible half of a shot: they travel to a result that is already
 * decided, play effects on arrival and deal no damage. Most tests hand Initialize a ShootResult
 * made by hand and step frames until Finished is true. The crossbow and lightning tests fire a
 * real weapon first, because their projectiles depend on its shot. Effects are counted through the
 * spawn recorder on their templates, so a template without one stays out of the total.
 */
#include "effects/ProjectileBehaviour.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "EffectsFixture.h"
#include "combat/CrossbowWeaponObject.h"
#include "combat/TeslaWeaponObject.h"
#include "effects/ArrowProjectile.h"
#include "effects/ProjectileGenerator.h"
#include "effects/TeslaProjectile.h"

namespace effects_test {
namespace {

class ProjectileTest : public EffectsFixture {
protected:
    // Makes an active projectile ready for Initialize. With interpolation the speed sets the share
    // of the remaining way covered per frame, and without it the speed is in units per second.
    template <class P = game::ProjectileBehaviour>
    P* Projectile(float speed, bool interpolated) {
        engine::GameObject* go = engine::CreateGameObject("Bolt");
        P* p = go->AddComponent<P>();
        p->MoveSpeed = speed;
        p->InterpolatedMovement = interpolated;
        return p;
    }
    // Registers the blood effect under the name the projectiles ask for. Its template carries the
    // recorder, so each splash adds 1 to the total.
    void BloodPool() { pool->AddPool("BloodFX", Template("BloodFX"), 3); }
};

TEST_F(ProjectileTest, MovesByAShareOrAtASpeedAndArrivesOnTheGroundPlane) {
    struct Case {
        float speed;
        bool interpolated;
        Vector3 end;
        int framesToArrive;
    } cases[] = {
        // A tenth of the way left per frame: 0.9^n x 5 < 0.25 after 29 frames.
        {6, true, {0, 0, 5}, 29},
        {60, true, {0, 0, 5}, 1},  // the whole way in one frame
        // 10 units per second: 4.75 units covered in 28.5 frames.
        {10, false, {0, 0, 5}, 29},
        // Far above but close on the ground plane: arrived at once.
        {10, false, {0, 3, 0.2f}, 1},
    };
    for (const Case& c : cases) {
        auto* p = Projectile(c.speed, c.interpolated);
        int ends = 0;
        p->OnEnd.AddListener([&] { ++ends; });
        p->Initialize(game::ShootResult({0, 0, 0}, c.end, c.end, nullptr));
        // Stops one frame short, so the checks sit on both sides of the arrival. For a count of 1
        // no frame runs at all, and Initialize alone must not finish the projectile.
        Frames(c.framesToArrive - 1);
        EXPECT_FALSE(p->Finished()) << c.speed;
        if (c.framesToArrive > 1 && c.interpolated && c.speed == 6) {
            // After 28 frames 5 * 0.9^28 = 0.26 units remain, still over the 0.25 limit. The next
            // frame leaves 0.24 and ends the flight.
            EXPECT_NEAR(p->transform().position().z, 5 - 5 * std::pow(0.9f, 28.0f), 1e-3f);
        }
        Frames(1);
        EXPECT_TRUE(p->Finished()) << c.speed;
        // Exactly one end event per flight, since listeners must not hear the same arrival twice.
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(p->gameObject().activeSelf());  // back to the pool
    }
}

TEST_F(ProjectileTest, ArrivingAtAStruckEnemyPlaysBloodAndDealsNothing) {
    BloodPool();
    TestEnemy* enemy = Enemy({0, 0, 6}, 100);
    TestProp* crate = Prop({3, 0, 6}, 100);
    auto* p = Projectile(60, true);
    p->Initialize(game::ShootResult({0, 1.5f, 0}, {0, 0, 6}, {0, 1.5f, 5.5f}, enemy));
    Frames(3);
    EXPECT_TRUE(p->Finished());
    // One enemy struck, one splash of blood.
    EXPECT_EQ(SpawnRecorder::total, 1);
    EXPECT_FLOAT_EQ(enemy->Lost(), 0);
    EXPECT_TRUE(enemy->attackers.empty());

    // A destroyable crate and plain scenery bleed nothing.
    for (game::ITakeDamage* struck :
         {static_cast<game::ITakeDamage*>(crate), static_cast<game::ITakeDamage*>(nullptr)}) {
        // The projectile switched itself off when it arrived, so it must be switched on again
        // before it can fly once more.
        p->gameObject().SetActive(true);
        p->Initialize(game::ShootResult({0, 1.5f, 0}, {3, 0, 6}, {3, 1.5f, 5.5f}, struck));
        Frames(3);
        EXPECT_TRUE(p->Finished());
    }
    // Still the single splash from the enemy: neither the crate nor the null target added one.
    EXPECT_EQ(SpawnRecorder::total, 1);
    EXPECT_FLOAT_EQ(crate->Lost(), 0);
}

TEST_F(ProjectileTest, WithoutABloodPoolTheProjectileStillArrives) {
    TestEnemy* enemy = Enemy({0, 0, 6});
    auto* p = Projectile(60, true);
    // No blood pool was registered, so the request for the effect on arrival finds nothing to
    // spawn. That must not keep the projectile from finishing.
    p->Initialize(game::ShootResult({0, 1.5f, 0}, {0, 0, 6}, {0, 1.5f, 5.5f}, enemy));
    Frames(2);
    EXPECT_TRUE(p->Finished());
}

TEST_F(ProjectileTest, ACrossbowGeneratorLaunchesThreePooledBoltsPerShot) {
    auto a = Holder<game::CrossbowWeaponObject>(gun);
    Enemy({0, 0, 6}, 1000);
    // The bolt template has no recorder and the start effect has one, so the total below counts
    // start effects only.
    engine::GameObject* bolt = Template("Bolt", false);
    bolt->AddComponent<game::ArrowProjectile>()->MoveSpeed = 4;
    engine::GameObject* start = Template("BoltStart");
    auto* gen = engine::CreateGameObject("Generator")->AddComponent<game::ProjectileGenerator>();
    hbtest::SetField(*gen, "_weapon", engine::Ref<game::WeaponObject>(a.weapon));
    hbtest::SetField(*gen, "_projectilePrefab", engine::Ref<engine::GameObject>(bolt));
    hbtest::SetField(*gen, "_startFXPrefab", engine::Ref<engine::GameObject>(start));
    Frames(1);  // the generator's first frame registers its pools
    EXPECT_EQ(pool->GetPooledObjectsCount("Bolt"), game::ProjectileGenerator::ProjectilePoolSize);
    EXPECT_EQ(pool->GetPooledObjectsCount("BoltStart"), game::ProjectileGenerator::EffectPoolSize);

    // The aim runs from the muzzle to a point 1.5 above the enemy's feet.
    ASSERT_TRUE(a.shooting->Shoot(Vector3(0, 1.5f, 6) - a.muzzle->transform().position(), true));
    EXPECT_EQ(ActiveCopies("Bolt"), 3);
    EXPECT_EQ(SpawnRecorder::total, 3);  // one start effect per launch
    // Every bolt starts at the muzzle.
    for (game::ArrowProjectile* p : engine::FindObjectsOfType<game::ArrowProjectile>())
        EXPECT_LT(glm::length(p->Result.StartPoint - a.muzzle->transform().position()), 1e-4f);
}

TEST_F(ProjectileTest, AnArrowSticksIntoTheBodyFollowsItAndHearsItDie) {
    BloodPool();
    TestEnemy* enemy = Enemy({0, 0, 6}, 100);
    auto* arrow = Projectile<game::ArrowProjectile>(60, true);
    // By default a projectile is switched off on arrival. An arrow that is to stay in the body has
    // to remain active.
    arrow->DisableOnEnd = false;
    int hits = 0, deaths = 0;
    arrow->OnHitEntity.AddListener([&] { ++hits; });
    arrow->OnEnemyDead.AddListener([&] { ++deaths; });
    arrow->Initialize(game::ShootResult({0, 1.5f, 0}, {0, 0, 6}, {0, 1.5f, 5.5f}, enemy));
    Frames(2);
    ASSERT_TRUE(arrow->Finished());
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(arrow->transform().parent(), &enemy->transform());
    // The offset is taken before the enemy moves. The arrow is a child of the enemy, so after the
    // teleport it must sit at the same offset from the new place.
    Vector3 offset = arrow->transform().position() - enemy->transform().position();
    enemy->TeleportTo({4, 0, 6});
    EXPECT_LT(glm::length(arrow->transform().position() - (Vector3(4, 0, 6) + offset)), 1e-3f);
    // Long enough for the second, delayed splash to join the one played on the hit.
    Seconds(0.6f);
    EXPECT_EQ(SpawnRecorder::total, 2);  // the hit, then the delayed bleeding
    // The arrow landed some time ago, yet it must still be listening for the death of the body it
    // sticks in.
    enemy->Stats()->InstaDeath();
    EXPECT_EQ(deaths, 1);
}

TEST_F(ProjectileTest, ALightningBoltShocksEachChainedEntityAndOnceMoreAtTheEnd) {
    auto a = Holder<game::TeslaWeaponObject>(gun);
    TestEnemy* first = Enemy({0, 0, 6}, 1000);
    Enemy({0, 0, 8}, 1000);
    Enemy({1, 0, 9}, 1000);
    // The shot comes first because it builds the chain of three enemies that the lightning will
    // follow.
    ASSERT_TRUE(a.shooting->Shoot(Vector3(0, 1.5f, 6) - a.muzzle->transform().position(), true));
    ASSERT_EQ(a.weapon->Chain().size(), 3u);

    engine::GameObject* shock = Template("Shock");
    engine::GameObject* go = engine::CreateGameObject("Lightning");
    // Inactive until the shock template is set: the pool is expected to exist as soon as the
    // object is switched on, before any frame has run.
    go->SetActive(false);
    auto* bolt = go->AddComponent<game::TeslaProjectile>();
    hbtest::SetField(*bolt, "_shockFX", engine::Ref<engine::GameObject>(shock));
    bolt->MoveSpeed = 30;
    go->SetActive(true);
    EXPECT_EQ(pool->GetPooledObjectsCount("Shock"), game::TeslaProjectile::ShockPoolSize);
    // Takes the weapon's own result rather than one made by hand, so the bolt starts with the
    // first enemy of the chain as its target.
    bolt->Initialize(a.weapon->ShootResult);
    EXPECT_EQ(bolt->CurrentTarget(), first);
    Frames(120);
    EXPECT_TRUE(bolt->Finished());
    // Three chained enemies give three shocks, and the one at the end of the flight makes four.
    EXPECT_EQ(SpawnRecorder::total, 4);
    EXPECT_FLOAT_EQ(first->Lost(), 0);  // the bolt only shows the chain
}

}  // namespace
}  // namespace effects_test
