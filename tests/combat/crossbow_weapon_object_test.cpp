#include "combat/CrossbowWeaponObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/math/Mathf.h"

namespace combat_test {
namespace {

// Crossbow defaults: side bolts at 15 degrees, explosions of 10 within 2 units after 0.5 s.
// The explosions reach the enemy layer.
class CrossbowWeaponObjectTest : public CombatFixture {
protected:
    CrossbowWeaponObjectTest() { Floor(); }
    Armed<CrossbowWeaponObject> Crossbow() {
        auto a = Holder<CrossbowWeaponObject>(gun);
        hbtest::SetField(*a.weapon, "_explousionMask", 1 << GameConstants::EnemyLayerIndex);
        a.weapon->OnShoot.Subscribe([this] { ++boltsLaunched; });
        return a;
    }
    // The shot the player would fire at an enemy: muzzle to the enemy's chest.
    DamageList ShootAt(Armed<CrossbowWeaponObject>& a, const Vector3& point) {
        return a.shooting->Shoot(point - a.muzzle->transform().position(), true);
    }
    // Where a side bolt from the holder's axis at muzzle height is at the given range.
    static Vector3 AlongSideBolt(float angle, float range) {
        float r = angle * engine::Mathf::Deg2Rad;
        return {range * std::sin(r), 0, range * std::cos(r)};
    }
    int boltsLaunched = 0;
};

TEST_F(CrossbowWeaponObjectTest, ALoneTargetTakesTheCallersHitThenItsOwnBoltsExplosion) {
    auto a = Crossbow();
    TestEnemy* target = Enemy({0, 0, 6}, 1000);
    DamageList list = ShootAt(a, {0, 1.5f, 6});
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<ITakeDamage*>{target});
    EXPECT_EQ(boltsLaunched, 3);  // two side bolts, then the main one
    EXPECT_EQ(a.weapon->ShootResult.HittedObject(), target);
    EXPECT_FLOAT_EQ(target->Lost(), 0);  // the caller deals the main hit

    Seconds(0.45f);
    EXPECT_FLOAT_EQ(target->Lost(), 0);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(target->Lost(), 10);  // the side bolts flew past: one explosion
    ASSERT_EQ(target->attackers.size(), 1u);
    EXPECT_EQ(target->attackers[0], a.holder);
    EXPECT_FALSE(target->criticals[0]);
}

TEST_F(CrossbowWeaponObjectTest, ABoltStuckInAMovingEnemyExplodesWhereTheEnemyIsByThen) {
    auto a = Crossbow();
    TestEnemy* main = Enemy({0, 0, 6}, 1000, "main");
    TestEnemy* side = Enemy(AlongSideBolt(15, 6), 1000, "side");
    // Beside the side enemy's first place, out of reach of the main bolt's explosion.
    TestEnemy* leftBehind = Enemy(AlongSideBolt(15, 6) + Vector3(1.5f, 0, 0), 1000, "behind");
    TestEnemy* waiting = Enemy({6, 0, 0}, 1000, "waiting");

    ASSERT_TRUE(ShootAt(a, {0, 1.5f, 6}));
    // The side bolt's hit lands at once, at full damage, never critical.
    EXPECT_FLOAT_EQ(side->Lost(), gun.Damage());
    ASSERT_EQ(side->criticals.size(), 1u);
    EXPECT_FALSE(side->criticals[0]);

    side->TeleportTo({5, 0, 0});  // next to the waiting enemy
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(side->Lost(), gun.Damage() + 10);
    EXPECT_FLOAT_EQ(waiting->Lost(), 10);
    EXPECT_FLOAT_EQ(leftBehind->Lost(), 0);
    // Had the side bolt burst at its old place, the main enemy 1.6 away would have taken 20.
    EXPECT_FLOAT_EQ(main->Lost(), 10);
    for (TestEnemy* e : {main, side, waiting})
        for (bool critical : e->criticals) EXPECT_FALSE(critical) << e->gameObject().name();
}

TEST_F(CrossbowWeaponObjectTest, AMainBoltIntoAWallStillFiresTheSideBoltsAndThreeExplosions) {
    auto a = Crossbow();
    Wall({0, 2, 4});
    TestEnemy* behind = Enemy({0, 0, 5}, 1000);  // in reach of all three bolts' ends
    int jolts = 0;
    engine::CameraImpulse::OnJolt.Subscribe([&](const engine::CameraJolt&) { ++jolts; }, this);
    EXPECT_FALSE(ShootAt(a, {0, 1.5f, 5}));
    EXPECT_EQ(boltsLaunched, 3);
    EXPECT_EQ(a.weapon->ShootResult.HittedObject(), nullptr);
    EXPECT_EQ(jolts, 0) << "the camera shakes with the blasts, not the shot";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(behind->Lost(), 30);
    EXPECT_EQ(jolts, 3);
    engine::CameraImpulse::OnJolt.UnsubscribeOwner(this);
}

TEST_F(CrossbowWeaponObjectTest, AMainBoltThatHitsNothingFiresNoSideBoltsAndNoExplosion) {
    auto a = Crossbow();
    TestEnemy* near = Enemy({1, 0, 1}, 1000);  // beside the holder, off the line of fire
    EXPECT_FALSE(ShootAt(a, {0, 1.5f, 30}));
    EXPECT_EQ(boltsLaunched, 1);
    // A miss ends on the line of fire at the ray's length.
    EXPECT_NEAR(a.weapon->ShootResult.EndPoint.z, 0.5f + WeaponObject::RayLength, 1e-3f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(near->Lost(), 0);
}

TEST_F(CrossbowWeaponObjectTest, SideBoltsRecordTheirOwnLineAndEndPoint) {
    auto a = Crossbow();
    Enemy({0, 0, 6}, 1000);
    TestEnemy* side = Enemy(AlongSideBolt(-15, 6), 1000);
    std::vector<ShootResult> bolts;
    a.weapon->OnShoot.Subscribe([&] { bolts.push_back(a.weapon->ShootResult); });
    ASSERT_TRUE(ShootAt(a, {0, 1.5f, 6}));
    ASSERT_EQ(bolts.size(), 3u);
    // The first side bolt turns right and flies out of the world; the second strikes.
    EXPECT_NEAR(bolts[0].EndPoint.x, 100 * std::sin(15 * engine::Mathf::Deg2Rad), 1e-2f);
    EXPECT_EQ(bolts[1].HittedObject(), side);
    EXPECT_LT(bolts[1].EndPoint.x, 0);
    for (const ShootResult& b : bolts) EXPECT_EQ(b.StartPoint, a.muzzle->transform().position());
    EXPECT_NEAR(engine::Mathf::Angle(bolts[1].Direction, {0, 0, 1}), 15, 0.1f);
}

}  // namespace
}  // namespace combat_test
