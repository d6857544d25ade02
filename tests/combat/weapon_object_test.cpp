/*
 * Fires single rays from a held weapon along +z and checks both the returned list and the
 * ShootResult filled beside it. The two are separate outputs: a shot that reports nobody still
 * records its start, its direction and the point where it stopped. A further case reads the same
 * record again after the struck object has been destroyed.
 */
#include "combat/WeaponObject.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "CombatFixture.h"

namespace combat_test {
namespace {

class WeaponObjectTest : public CombatFixture {};

TEST_F(WeaponObjectTest, TheRayReportsOnlyALivingTargetThatItMeetsFirstWithin25Units) {
    struct Case {
        const char* name;
        float targetZ, targetHealth;
        float wallZ;  // 0: no wall
        bool reported;
        float endZ;  // where the recorded shot ends
    };
    // Shots stop at the near face, half a unit before a target's centre and a quarter before a
    // wall's: 24 gives 23.5 and 6 gives 5.75. The target at 26 begins at 25.5, past the reach, so
    // that shot ends at 25. A target below zero health still stops the ray at 7.5 although it is
    // not reported.
    const Case cases[] = {
        {"in reach", 24, 100, 0, true, 23.5f},        {"beyond reach", 26, 100, 0, false, 25},
        {"behind a wall", 10, 100, 6, false, 5.75f},  {"below zero health", 8, -5, 0, false, 7.5f},
        {"exactly zero health", 8, 0, 0, true, 7.5f},
    };
    float lane = 0;  // each case in its own lane, 10 units apart
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lane += 10;
        auto a = Holder(gun, {lane, 0, 0});
        TestTarget* t = Target({lane, 0, c.targetZ}, c.targetHealth);
        if (c.wallZ) Wall({lane, 1, c.wallZ});

        ShootResult r;
        // Its length of 3 must not stretch the reach: the miss still ends at 25, not 75.
        Vector3 dir(0, 0, 3);  // not normalised; recorded as given
        Vector3 start(lane, 1, 0);
        DamageList list = a.weapon->GetEnemiesToDamage(start, dir, a.shooting->ShootingMask(), r);
        EXPECT_EQ(list.has_value(), c.reported);
        if (list) {
            EXPECT_EQ(*list, std::vector<ITakeDamage*>{t});
        }
        EXPECT_EQ(r.HittedObject(), c.reported ? t : nullptr);
        EXPECT_EQ(r.StartPoint, start);
        EXPECT_EQ(r.Direction, dir);
        EXPECT_NEAR(glm::length(r.EndPoint - Vector3(lane, 1, c.endZ)), 0, 1e-3f);
    }
}

TEST_F(WeaponObjectTest, TheWeaponNeverReportsItsOwnObject) {
    auto a = Holder(gun);
    // A damageable weapon in the way of its own ray.
    auto* self = a.weapon->gameObject().AddComponent<TestTarget>();
    auto* box = a.weapon->gameObject().AddComponent<engine::BoxCollider>();
    box->size = {1, 1, 1};
    a.weapon->gameObject().SetLayer(GameConstants::EnemyLayerIndex);
    a.weapon->transform().SetPosition({0, 1, 5});
    ShootResult r;
    // A mask of -1 has all layer bits set, so the layer cannot be what keeps the weapon out of the
    // list.
    EXPECT_FALSE(a.weapon->GetEnemiesToDamage({0, 1, 0}, {0, 0, 1}, -1, r));
    EXPECT_EQ(r.HittedObject(), nullptr);
    // The one-unit box centred on z = 5 does stop the ray at its near face, 4.5; it just isn't
    // reported.
    EXPECT_NEAR(r.EndPoint.z, 4.5f, 1e-3f);
    EXPECT_TRUE(self->hits.empty());
}

TEST_F(WeaponObjectTest, TheRecordForgetsAStruckObjectThatIsDestroyed) {
    auto a = Holder(gun);
    TestTarget* t = Target({0, 0, 5});
    ShootResult r;
    a.weapon->GetEnemiesToDamage({0, 1, 0}, {0, 0, 1}, -1, r);
    // Without this check the final null would also pass for a shot that had struck nothing.
    ASSERT_EQ(r.HittedObject(), t);
    world.scene().Destroy(&t->gameObject());
    Frames(1);
    EXPECT_EQ(r.HittedObject(), nullptr);
}

}  // namespace
}  // namespace combat_test
