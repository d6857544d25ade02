/*
 * Swings a bat once per case and checks whom the swing hands back to the caller, whom it hurts by
 * itself and whom it pushes. Enemies are placed by angle and distance, the swing goes through the
 * holder's shooting component, and the results are read from the returned list, the shot record
 * and what each TestEnemy noted. The listed one loses no health here, because its hit is left to
 * the caller; the others in the cone are damaged during the swing.
 */
#include "combat/BatWeaponObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "CombatFixture.h"
#include "platform/math/Mathf.h"

namespace combat_test {
namespace {

// The holder stands at the origin facing +z; the bat reaches 2.5 units and deals 60.
class BatWeaponObjectTest : public CombatFixture {
protected:
    // An enemy at the given angle off the holder's forward (positive to the right).
    TestEnemy* At(float degrees, float distance, const char* name = "enemy") {
        // Angles are measured from +z, so the sine goes to x and the cosine to z: 30 degrees at
        // distance 2 is about (1, 0, 1.73).
        float r = degrees * engine::Mathf::Deg2Rad;
        return Enemy({std::sin(r) * distance, 0, std::cos(r) * distance}, 100, name);
    }
    DamageList Swing(Armed<BatWeaponObject>& a) { return a.shooting->Shoot({0, 0, 1}, true); }
};

TEST_F(BatWeaponObjectTest, TheSweepFallsOffWithTheAngleAndSparesTheChosenOne) {
    auto a = Holder<BatWeaponObject>(bat);
    TestEnemy* e30 = At(-30, 2, "30 left");
    TestEnemy* chosen = At(0, 2, "ahead");
    TestEnemy* e44 = At(44, 2, "44 right");
    TestEnemy* e50 = At(-50, 1, "50 left");

    DamageList list = Swing(a);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<ITakeDamage*>{chosen});

    struct Expect {
        TestEnemy* enemy;
        float lost;   // sweep damage; the chosen one takes the caller's hit instead
        float share;  // of the recoil and slow-down; 0: untouched
    };
    // Damage falls in a straight line to nothing at 45 degrees: 30 degrees gives 60 * (1 - 30/45)
    // = 20, and 44 gives about 1.33. Push and slow-down use the same factor but not below 0.3, so
    // at 44 degrees the share is 0.3 rather than 0.022. At 50 degrees nothing applies.
    const Expect expects[] = {
        {chosen, 0, 1},
        {e30, 60.0f / 3, 1.0f / 3},
        {e44, 60 * (1 - 44.0f / 45), 0.3f},
        {e50, 0, 0},
    };
    for (const Expect& x : expects) {
        SCOPED_TRACE(x.enemy->gameObject().name());
        EXPECT_NEAR(x.enemy->Lost(), x.lost, 1e-3f);
        // The chosen one has no attackers recorded, so for it these two loops run zero times.
        for (EntityBehaviour* attacker : x.enemy->attackers) EXPECT_EQ(attacker, a.holder);
        for (bool critical : x.enemy->criticals) EXPECT_FALSE(critical);
        if (x.share == 0) {
            EXPECT_TRUE(x.enemy->recoils.empty());
            EXPECT_TRUE(x.enemy->slowDowns.empty());
            continue;
        }
        ASSERT_EQ(x.enemy->recoils.size(), 1u);
        // The holder stands at the origin, so an enemy's normalized position is the direction away
        // from the holder. A full push is 650 long; the enemy at 30 degrees gets about 216.7.
        Vector3 away = glm::normalize(x.enemy->transform().position());
        EXPECT_NEAR(glm::length(x.enemy->recoils[0] - away * 650.0f * x.share), 0, 1e-2f);
        ASSERT_EQ(x.enemy->slowDowns.size(), 1u);
        EXPECT_FLOAT_EQ(x.enemy->slowDowns[0].time, 1.5f);
        EXPECT_NEAR(x.enemy->slowDowns[0].strength, 0.75f * x.share, 1e-5f);
    }

    const ShootResult& r = a.shooting->ShootResult();
    // The swing is recorded from the holder's feet, not from the muzzle 1.5 up and 0.5 ahead.
    EXPECT_EQ(r.StartPoint, Vector3(0, 0, 0));
    // The chosen one's capsule surface facing the holder; the struck object is the first in
    // reach, which here is not the chosen one.
    EXPECT_NEAR(glm::length(r.EndPoint - Vector3(0, 0, 1.5f)), 0, 1e-4f);
    EXPECT_EQ(r.HittedObject(), e30);
}

TEST_F(BatWeaponObjectTest, OfTwoEquallyAlignedEnemiesTheLaterIsChosenAndTheOtherTakesTheSweep) {
    auto a = Holder<BatWeaponObject>(bat);
    TestEnemy* nearer = At(0, 1);
    TestEnemy* farther = At(0, 2);
    DamageList list = Swing(a);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<ITakeDamage*>{farther});
    // At 0 degrees the sweep has no fall-off, so the one not chosen takes the full 60 * (1 -
    // 0/45).
    EXPECT_NEAR(nearer->Lost(), 60, 1e-3f);
    EXPECT_FLOAT_EQ(farther->Lost(), 0);
    EXPECT_EQ(farther->recoils.size(), 1u);
}

TEST_F(BatWeaponObjectTest, APropCanBeTheChosenOneButTakesNoSweep) {
    auto a = Holder<BatWeaponObject>(bat);
    TestEnemy* side = At(30, 2);
    // Straight ahead, the prop is better aligned than the enemy at 30 degrees, who then takes the
    // sweep's 20.
    TestProp* prop = Prop({0, 0, 2});
    DamageList list = Swing(a);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, std::vector<ITakeDamage*>{prop});
    EXPECT_FLOAT_EQ(prop->Lost(), 0);
    EXPECT_NEAR(side->Lost(), 20, 1e-3f);
}

TEST_F(BatWeaponObjectTest, TheBestAlignedOutsideTheConeIsHitUnpushedAndNothingInReachIsNone) {
    struct Case {
        const char* name;
        float degrees, distance;
        bool listed;
    };
    // At 60 degrees the only enemy in reach is still the best aligned, so it is listed, but it is
    // past the 45 degree limit for a push. At 3.5 even its near surface, 0.5 closer, lies beyond
    // the reach of 2.5.
    const Case cases[] = {
        {"outside the cone", 60, 2, true},
        {"out of reach", 0, 3.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = Holder<BatWeaponObject>(bat);
        TestEnemy* e = At(c.degrees, c.distance);
        DamageList list = Swing(a);
        EXPECT_EQ(list.has_value(), c.listed);
        if (list) {
            EXPECT_EQ(*list, std::vector<ITakeDamage*>{e});
        } else {
            // With no one in reach the end point falls back to the muzzle and no object is
            // recorded.
            EXPECT_EQ(a.shooting->ShootResult().EndPoint, a.muzzle->transform().position());
            EXPECT_EQ(a.shooting->ShootResult().HittedObject(), nullptr);
        }
        EXPECT_TRUE(e->recoils.empty());
        EXPECT_TRUE(e->slowDowns.empty());
        EXPECT_FLOAT_EQ(e->Lost(), 0);
        // Both cases share one world, so this pair is switched off; left active, the enemy at
        // distance 2 would be listed in the second case.
        e->gameObject().SetActive(false);
        a.holder->gameObject().SetActive(false);
    }
}

}  // namespace
}  // namespace combat_test
