/*
 * Checks how a holder's shooting behaviour fires its weapon, keeps the period between shots and
 * shares the record of the last shot with that weapon. The second argument of Shoot decides
 * whether the period applies: with true a shot is refused while the period runs and starts a new
 * one when it fires, with false it does neither. Most tests fire at one target 8 units ahead and
 * then step time to either side of the end of a period. The angle test at the end needs no scene,
 * as it calls a static function.
 */
#include "combat/ShootingBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"

namespace combat_test {
namespace {

class ShootingBehaviourTest : public CombatFixture {
protected:
    ShootingBehaviourTest() {
        Floor();
        target = Target({0, 0, 8});
    }
    // Not normalised: it spans the whole way from the muzzle to the target's position.
    Vector3 AtTarget(const Armed<WeaponObject>& a) const {
        return target->transform().position() - a.muzzle->transform().position();
    }
    TestTarget* target;
};

TEST_F(ShootingBehaviourTest, WithTheDelayASecondShotInTheSameFrameIsRefusedWithoutATrace) {
    auto a = Holder(gun);
    std::vector<std::string> events;
    // Both handlers write to one list, so it shows the order of the two events as well as their
    // number.
    a.weapon->OnShoot.Subscribe([&] { events.push_back("weapon"); });
    a.shooting->OnShoot.Subscribe([&] { events.push_back("shooting"); });

    DamageList first = a.shooting->Shoot(AtTarget(a), true);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, std::vector<ITakeDamage*>{target});
    // A copy, so that it can be compared with the record after the refused shot.
    ShootResult recorded = a.shooting->ShootResult();
    EXPECT_EQ(recorded.HittedObject(), target);
    EXPECT_EQ(a.weapon->ShootResult.EndPoint, recorded.EndPoint);
    EXPECT_FALSE(a.shooting->CanShoot());

    // Aimed elsewhere: had it fired, the record would have changed.
    EXPECT_FALSE(a.shooting->Shoot({1, 0, 0}, true));
    EXPECT_EQ(events, (std::vector<std::string>{"weapon", "shooting"}));
    EXPECT_EQ(a.shooting->ShootResult().Direction, recorded.Direction);

    // The gun's period is 0.5 seconds, so the checks at 0.4 and 0.6 fall on either side of its
    // end.
    Seconds(0.4f);
    EXPECT_FALSE(a.shooting->CanShoot());
    Seconds(0.2f);
    EXPECT_TRUE(a.shooting->CanShoot());
    EXPECT_TRUE(a.shooting->Shoot(AtTarget(a), true));
}

TEST_F(ShootingBehaviourTest, WithoutTheDelayEveryShotOfAFrameFiresAndNoPeriodStarts) {
    auto a = Holder(gun);
    int weaponShots = 0, shots = 0;
    a.weapon->OnShoot.Subscribe([&] { ++weaponShots; });
    a.shooting->OnShoot.Subscribe([&] { ++shots; });
    // No time passes between these shots. With true, the second and third would be refused.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(a.shooting->Shoot(AtTarget(a), false));
    EXPECT_EQ(weaponShots, 3);
    EXPECT_EQ(shots, 3);
    EXPECT_TRUE(a.shooting->CanShoot());
}

TEST_F(ShootingBehaviourTest, ChangingWeaponWhileReadyStartsThePeriodOfTheNewWeapon) {
    auto a = Holder(gun);
    WeaponData slow;
    WeaponDataAccess::Set(slow, {.damage = 5, .fireRate = 1.0f});
    auto* other = engine::CreateGameObject("other")->AddComponent<WeaponObject>();
    // The weapon is given a pointer to this local data, which therefore has to stay alive while
    // the weapon is used.
    other->SetData(&slow);
    int changed = 0;
    a.shooting->OnWeaponChanged.Subscribe([&] { ++changed; });

    // No shot has been fired, yet the change itself starts a period, with the new weapon's length
    // of 1 second and not the old one's 0.5.
    a.shooting->SetWeapon(other, a.holder);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(a.shooting->Weapon(), other);
    EXPECT_EQ(other->Owner(), a.holder);
    EXPECT_EQ(other->Shooting(), a.shooting);
    // The old weapon is released completely, so it no longer refers to its former holder.
    EXPECT_EQ(a.weapon->Owner(), nullptr);
    EXPECT_EQ(a.weapon->Shooting(), nullptr);
    EXPECT_TRUE(a.weapon->gameObject().activeSelf());  // callers hide the old one

    Seconds(0.9f);  // past the old weapon's period, within the new one's
    EXPECT_FALSE(a.shooting->CanShoot());
    Seconds(0.2f);
    EXPECT_TRUE(a.shooting->CanShoot());
}

TEST_F(ShootingBehaviourTest, ChangingWeaponDuringAPeriodLetsThatPeriodRunOn) {
    auto a = Holder(gun);  // 0.5 s
    WeaponData slow;
    WeaponDataAccess::Set(slow, {.damage = 5, .fireRate = 3.0f});
    auto* other = engine::CreateGameObject("other")->AddComponent<WeaponObject>();
    other->SetData(&slow);
    a.shooting->Shoot(AtTarget(a), true);
    Seconds(0.2f);
    a.shooting->SetWeapon(other, a.holder);
    // 0.6 seconds after the shot, the gun's period of 0.5 has run out. Had the change started the
    // new weapon's period of 3 seconds, shooting would still be refused.
    Seconds(0.4f);
    EXPECT_TRUE(a.shooting->CanShoot());
}

TEST_F(ShootingBehaviourTest, APeriodNeverOutlivesTheHoldersDeactivation) {
    // Disabling only the component leaves its routines running, so the period runs out on
    // time; deactivating the object stops them, so the period ends there.
    struct Case {
        const char* name;
        bool disableComponent, deactivate;
    };
    for (Case c : {Case{"deactivated", false, true}, Case{"disabled", true, false},
                   Case{"disabled, then deactivated", true, true}}) {
        SCOPED_TRACE(c.name);
        auto a = Holder(gun);
        a.shooting->Shoot(AtTarget(a), true);
        if (c.disableComponent) a.shooting->SetEnabled(false);
        if (c.deactivate) a.holder->gameObject().SetActive(false);
        Seconds(0.1f);
        // Only 0.1 of the 0.5 seconds has passed, so being ready here means that the period was
        // ended early, by the deactivation. Disabling the component alone does not do that.
        EXPECT_EQ(a.shooting->CanShoot(), c.deactivate);
        a.holder->gameObject().SetActive(true);
        a.shooting->SetEnabled(true);
        // Brings the time since the shot to 0.6 seconds, so the period of the merely disabled
        // holder has run out as well.
        Seconds(0.5f);
        EXPECT_TRUE(a.shooting->CanShoot());
        // Puts this holder out of play before the next case makes another at the same place.
        a.holder->gameObject().SetActive(false);
    }
}

TEST_F(ShootingBehaviourTest, TheWeaponHearsOfTheShotFirstAndBothHoldTheSameRecord) {
    auto a = Holder(gun);
    std::vector<std::string> order;
    // Subscribed before the weapon's handler, so the expected order cannot come from the order of
    // subscription.
    a.shooting->OnShoot.Subscribe([&] {
        order.push_back("shooting");
        // Checked inside the handlers, because both records must be filled in before the events
        // are raised, not merely by the time Shoot returns.
        EXPECT_EQ(a.weapon->ShootResult.EndPoint, a.shooting->ShootResult().EndPoint);
    });
    a.weapon->OnShoot.Subscribe([&] {
        order.push_back("weapon");
        EXPECT_EQ(a.weapon->ShootResult.HittedObject(), target);
    });
    a.shooting->Shoot(AtTarget(a), true);
    // Also proves that both handlers ran; otherwise the checks inside them would be skipped
    // unnoticed.
    EXPECT_EQ(order, (std::vector<std::string>{"weapon", "shooting"}));
}

TEST_F(ShootingBehaviourTest, AMeleeShotStartsAtTheHolderAndOthersAtTheMuzzle) {
    struct Case {
        const WeaponData* data;
        bool fromHolder;
    };
    for (Case c : {Case{&gun, false}, Case{&bat, true}}) {
        auto a = Holder(*c.data, {3, 0, 0});
        a.shooting->Shoot({0, 0, 1}, false);
        Vector3 expected = c.fromHolder ? Vector3(3, 0, 0) : a.muzzle->transform().position();
        EXPECT_EQ(a.shooting->ShootResult().StartPoint, expected);
        // If the holder and the muzzle shared a position, the check above could not tell the two
        // starting points apart.
        EXPECT_NE(a.holder->transform().position(), a.muzzle->transform().position());
        a.holder->gameObject().SetActive(false);
    }
}

TEST_F(ShootingBehaviourTest, PreShotRecordsOnBothWithoutRaisingAnything) {
    auto a = Holder(gun);
    int raised = 0;
    a.shooting->OnShoot.Subscribe([&] { ++raised; });
    a.weapon->OnShoot.Subscribe([&] { ++raised; });
    a.weapon->OnPreShoot.Subscribe([&] { ++raised; });
    ShootResult aimed({1, 2, 3}, {0, 0, 1}, {1, 2, 9}, target);
    // Writes the record to the behaviour and its weapon, but raises none of the three events
    // counted above.
    a.shooting->SetShootResult(aimed);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(a.shooting->ShootResult().EndPoint, aimed.EndPoint);
    EXPECT_EQ(a.weapon->ShootResult.HittedObject(), target);

    // Called on the weapon directly, this stores the record and raises one event, so the count
    // goes from 0 to 1.
    a.weapon->TriggerPreShoot(ShootResult({0, 0, 0}, {0, 0, 1}, {0, 0, 4}, nullptr));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(a.weapon->ShootResult.EndPoint, Vector3(0, 0, 4));
}

TEST(ShootAngle, AgreesOnTheGroundPlaneWithinTheAngleInclusive) {
    struct Case {
        Vector3 look, toTarget;
        float maxAngle;
        bool agrees;
    };
    // Both vectors are flattened before they are compared. (0, -3, 2) and (0, 5, 7) then point the
    // same way and agree even within 0 degrees. The diagonal (1, 0, 1) is exactly 45 degrees off:
    // it passes at 45 and fails at 44.9. Straight behind is 180, just over 179.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 1}, 45, true},    {{0, 0, 1}, {1, 0, 1}, 44.9f, false},
        {{0, 0, 1}, {0, 10, 1}, 2.5f, true},  // height never fails the test
        {{0, -3, 2}, {0, 5, 7}, 0, true},    {{0, 0, 1}, {0, 0, -1}, 179, false},
        {{0, 0, 1}, {-1, 0, 0}, 90, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShootingBehaviour::CheckShootAngle(c.look, c.toTarget, c.maxAngle), c.agrees)
            << c.toTarget.x << "," << c.toTarget.y << "," << c.toTarget.z << " within "
            << c.maxAngle;
}

}  // namespace
}  // namespace combat_test
