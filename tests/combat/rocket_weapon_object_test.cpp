/*
 * Checks where a rocket is aimed and whom its blast hurts, by calling the weapon's aiming and
 * damage queries directly. A direct hit returns the struck enemy for the caller to damage, while a
 * hit on scenery or a miss returns no list and the weapon deals the blast damage itself. The tests
 * tell the two apart by the returned list and by the health each enemy has lost.
 */
#include "combat/RocketWeaponObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "CombatFixture.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Random.h"

namespace combat_test {
namespace {

// Rocket data: 40 damage, far distance 10; spread from 4 units, blast radius 4.
class RocketWeaponObjectTest : public CombatFixture {
protected:
    RocketWeaponObjectTest() {
        WeaponDataAccess::Set(rocket, {.damage = 40, .fireRate = 1, .attackRadius = 10});
        Floor();
    }
    int Mask() const {
        return (1 << GameConstants::EnemyLayerIndex) | (1 << GameConstants::SolidLayerIndex);
    }
    WeaponData rocket;
};

TEST_F(RocketWeaponObjectTest, LongShotsAtALiveTargetSpreadAroundItsFeet) {
    auto a = Holder<RocketWeaponObject>(rocket);
    TestEnemy* target = Enemy({0, 0, 10});
    const Vector3 start(0, 1.5f, 0);
    // A fixed seed repeats the same 200 draws on each run, so the check on the widest one cannot
    // fail by chance.
    engine::Random::InitState(7);

    // Short of the spread's start, and without a target, the rocket flies as aimed.
    EXPECT_EQ(a.weapon->GetShootDirection(start, {0, 0, 5}), Vector3(0, 0, 5));
    // With a target set, the distance that counts is the length of the aimed direction. For 5
    // units t is (5 - 4) / (10 - 4), about 0.17, which still leaves the aim alone; at 10 units t
    // is 1.
    a.holder->SetTarget(target);
    EXPECT_EQ(a.weapon->GetShootDirection(start, {0, 0, 5}), Vector3(0, 0, 5));  // t = 0.17

    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        // The result is relative to the start, so adding the start gives the point aimed at.
        Vector3 aim = start + a.weapon->GetShootDirection(start, {0, 0, 10});
        EXPECT_NEAR(aim.y, target->Controller()->bounds().min().y, 1e-4f);
        EXPECT_LE(std::abs(aim.x), 3.0f);
        EXPECT_LE(std::abs(aim.z - 10), 3.0f);
        widest = std::max({widest, std::abs(aim.x), std::abs(aim.z - 10)});
    }
    // Without this, a rocket that did not spread at all would pass the limits above.
    EXPECT_GT(widest, 2.5f);

    target->Stats()->InstaDeath();  // a dead target is no target
    EXPECT_EQ(a.weapon->GetShootDirection(start, {0, 0, 10}), Vector3(0, 0, 10));
}

TEST_F(RocketWeaponObjectTest, ADirectHitDamagesNothingItself) {
    auto a = Holder<RocketWeaponObject>(rocket);
    TestEnemy* struck = Enemy({0, 0, 6});
    // Only 1.2 units from the struck enemy, well within the blast radius, so a blast on a direct
    // hit would show here.
    TestEnemy* beside = Enemy({1.2f, 0, 6});
    ShootResult r;
    DamageList list = a.weapon->GetEnemiesToDamage({0, 1, 0}, {0, 0, 6}, Mask(), r);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<ITakeDamage*>{struck});
    EXPECT_EQ(r.HittedObject(), struck);
    EXPECT_FLOAT_EQ(struck->Lost(), 0);  // the caller deals the hit
    EXPECT_FLOAT_EQ(beside->Lost(), 0);
}

TEST_F(RocketWeaponObjectTest, AHitOnTheFloorDamagesEveryEnemyAroundByTheCurve) {
    auto a = Holder<RocketWeaponObject>(rocket);
    // Half damage at the blast's edge, rising to full at the impact.
    hbtest::SetField(*a.weapon, "_explodeDamageCurve",
                     engine::AnimationCurve::Linear(0, 0.5f, 1, 1));
    struct Expect {
        TestEnemy* enemy;
        float closeness;  // 1 - distance from the impact / blast radius
    };
    // The ray meets the floor at (0, 0, 5), so these stand 1, 2 and 3 units away and lose 35, 30
    // and 25. The far one, at 5 units, is outside the blast.
    const Expect expects[] = {
        {Enemy({1, 0, 5}), 0.75f},
        {Enemy({-2, 0, 5}), 0.5f},
        {Enemy({0, 0, 8}), 0.25f},
    };
    TestEnemy* far = Enemy({0, 0, 10});

    std::vector<engine::CameraJolt> jolts;
    engine::CameraImpulse::OnJolt.Subscribe(
        [&](const engine::CameraJolt& j) { jolts.push_back(j); }, this);
    ShootResult r;
    EXPECT_FALSE(a.weapon->GetEnemiesToDamage({0, 1.5f, 0}, {0, -1.5f, 5}, Mask(), r));
    // The handler writes to a local vector, so it must be gone before the test ends.
    engine::CameraImpulse::OnJolt.UnsubscribeOwner(this);
    EXPECT_NEAR(glm::length(r.EndPoint - Vector3(0, 0, 5)), 0, 1e-3f);
    ASSERT_EQ(jolts.size(), 1u) << "the blast shakes the camera once";
    EXPECT_NEAR(glm::length(jolts[0].position - r.EndPoint), 0, 1e-3f);
    EXPECT_EQ(r.HittedObject(), nullptr);
    for (const Expect& x : expects) {
        EXPECT_NEAR(x.enemy->Lost(), 40 * (0.5f + 0.5f * x.closeness), 1e-3f);
        ASSERT_EQ(x.enemy->attackers.size(), 1u);
        EXPECT_EQ(x.enemy->attackers[0], a.holder);
        EXPECT_FALSE(x.enemy->criticals[0]);
    }
    EXPECT_FLOAT_EQ(far->Lost(), 0);
}

TEST_F(RocketWeaponObjectTest, AMissBurstsAtTheEndOfItsLineOfFire) {
    auto a = Holder<RocketWeaponObject>(rocket);
    TestEnemy* nearEnd = Enemy({0, 0, 27});  // beyond the ray, within the blast at its end
    // About 3.35 units from the muzzle, so a blast there instead of at the end of the line would
    // hurt it.
    TestEnemy* nearOrigin = Enemy({0, 0, -3});
    ShootResult r;
    EXPECT_FALSE(a.weapon->GetEnemiesToDamage({0, 1.5f, 0}, {0, 0, 2}, Mask(), r));
    EXPECT_NEAR(glm::length(r.EndPoint - Vector3(0, 1.5f, 25)), 0, 1e-4f);
    // The burst at (0, 1.5, 25) is 2.5 units from the enemy's feet: sqrt(1.5 * 1.5 + 2 * 2).
    // Closeness is 0.375 and the loss 15. The direction's length of 2 does not limit the flight.
    EXPECT_NEAR(nearEnd->Lost(), 40 * (1 - 2.5f / 4), 1e-3f);
    EXPECT_FLOAT_EQ(nearOrigin->Lost(), 0);
}

}  // namespace
}  // namespace combat_test
