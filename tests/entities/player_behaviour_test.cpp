/*
 * Plays the player through a simulated pointer and checks what comes out in the joystick axis, the
 * walk, the health and the animator. A drag is turned into an axis, the axis into a speed and
 * direction, and a frame then moves the body. MakePlayer() builds the object and Start() begins
 * the level; input and regeneration wait for that, while hits already count before it. Pointer
 * changes are seen at the next input tick or frame, so a press needs one of its own before the
 * pointer moves. SetFinished() ends the level, after which touches and hits are ignored.
 */
#include "entities/PlayerBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "entities/IUnblockableAttacker.h"
#include "entities/PlayerFixture.h"
#include "platform/camera/CameraImpulse.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

class PlayerTest : public hbtest::PlayerFixture {
protected:
    // The joystick reading for a drag on the input plane that started off the plane's centre.
    float DragLength(Vector2 start, Vector2 drag, Vector2* axisOut = nullptr) {
        // The press is read once at the start point before the pointer moves, so the drag has an
        // origin to be measured from. The release at the end gets its own tick so that the next
        // call begins a new drag.
        pointer->Press(ScreenAt(start));
        engine::Input::Tick();
        EXPECT_TRUE(input->GetTouchInput());
        pointer->MoveTo(ScreenAt(start + drag));
        engine::Input::Tick();
        EXPECT_TRUE(input->GetTouchInput());
        Vector2 a = input->GetAxis();
        if (axisOut) *axisOut = a;
        pointer->Release();
        engine::Input::Tick();
        EXPECT_FALSE(input->GetTouchInput());
        return glm::length(a);
    }
};

TEST_F(PlayerTest, JoystickAxisFollowsDeadZoneMinimumSpeedAndSensitivity) {
    struct Case {
        float deadZone, minSpeed, sensitivity, drag, length;
    };
    MakePlayer();
    Start();
    // This has length 1, so multiplying it by the drag gives a vector of exactly that length.
    const Vector2 direction(0.6f, 0.8f);
    // A tiny drag reads 0, one inside the dead zone gives the minimum speed, and a longer one
    // gives drag times sensitivity, up to 1. With a dead zone of 1 and a sensitivity of 0.8, a
    // drag of 0.2 gives the minimum 0.4, a drag of 1 gives 0.8, and 1.5 would give 1.2 and is cut
    // to 1.
    for (Case c : {Case{1, 1, 1, 0.03f, 0}, Case{1, 1, 1, 0.5f, 1}, Case{1, 1, 1, 2, 1},
                   Case{1, 0.4f, 0.8f, 0.2f, 0.4f}, Case{1, 0.4f, 0.8f, 1, 0.8f},
                   Case{1, 0.4f, 0.8f, 1.5f, 1}, Case{0.5f, 0.3f, 0.5f, 0.6f, 0.3f},
                   Case{0.5f, 0.3f, 0.5f, 1.6f, 0.8f}}) {
        SCOPED_TRACE(testing::Message()
                     << "dead zone " << c.deadZone << ", min " << c.minSpeed << ", sensitivity "
                     << c.sensitivity << ", drag " << c.drag);
        SetField(*input, "_deadZone", c.deadZone);
        SetField(*input, "_minSpeed", c.minSpeed);
        SetField(*input, "_sensitivity", c.sensitivity);
        Vector2 axis;
        EXPECT_NEAR(DragLength({0.1f, -0.1f}, direction * c.drag, &axis), c.length, 1e-3f);
        // A zero axis has no direction, and dividing by its length would be a division by zero.
        if (c.length > 0) {
            // Screen right is plane x, screen up is plane y.
            EXPECT_NEAR(axis.x / c.length, direction.x, 1e-3f);
            EXPECT_NEAR(axis.y / c.length, direction.y, 1e-3f);
        }
    }
}

// The offset of 0.03 is read twice, first as 0 and later as 0.4. What changes the answer is the
// reading at 0.5 between the two, so the order of the steps is the point of the test.
TEST_F(PlayerTest, DragThatJumpsBackIntoTheStartZoneReadsZeroUntilItHasStarted) {
    MakePlayer();
    Start();
    SetField(*input, "_minSpeed", 0.4f);
    const Vector2 start(0.2f, 0.1f);
    auto readAt = [&](Vector2 offset) {
        pointer->MoveTo(ScreenAt(start + offset));
        engine::Input::Tick();
        EXPECT_TRUE(input->GetTouchInput());
        return glm::length(input->GetAxis());
    };
    pointer->Press(ScreenAt(start));
    engine::Input::Tick();
    ASSERT_TRUE(input->GetTouchInput());
    EXPECT_NEAR(readAt({1.5f, 0}), 1, 1e-3f);
    // Beyond the dead zone never marks the drag started, so back near the start is still nothing.
    EXPECT_FLOAT_EQ(readAt({0.03f, 0}), 0);
    EXPECT_FALSE(input->InputStarted());
    // Once inside the dead zone, the slow walk holds even back in the start zone.
    EXPECT_NEAR(readAt({0.5f, 0}), 0.4f, 1e-3f);
    EXPECT_NEAR(readAt({0.03f, 0}), 0.4f, 1e-3f);
    // Releasing forgets the drag.
    pointer->Release();
    engine::Input::Tick();
    EXPECT_FALSE(input->GetTouchInput());
    EXPECT_FALSE(input->InputStarted());
    EXPECT_EQ(input->StartTouchPoint(), Vector3(0, 0, 0));
}

TEST_F(PlayerTest, NoInputBeforeTheLevelStartsOrAfterItEnds) {
    MakePlayer();
    // The pointer stays down for the whole test: the same press is ignored, then picked up once
    // the level runs, then dropped when it ends, and its start point is cleared.
    pointer->Press(ScreenAt({0.1f, 0.1f}));
    Frames(2);
    EXPECT_FALSE(input->GetTouchInput());
    Start();
    Frames(1);
    EXPECT_TRUE(input->GetTouchInput());
    LevelManagerAccess::SetFinished(*level);
    Frames(1);
    EXPECT_FALSE(input->GetTouchInput());
    EXPECT_EQ(input->StartTouchPoint(), Vector3(0, 0, 0));
}

TEST_F(PlayerTest, DraggingWalksThePlayerAlongTheDragAndTurnsItThatWay) {
    MakePlayer();
    Start();
    // Screen right and up walk along world +x and +z.
    for (Vector2 drag : {Vector2(1.5f, 0), Vector2(0, 1.5f)}) {
        Vector3 before = player->transform().position();
        // The press gets a frame of its own to fix the start point; moving in the same frame would
        // shift the origin of the drag.
        pointer->Press(ScreenAt({0.1f, 0.1f}));
        Frames(1);
        pointer->MoveTo(ScreenAt(Vector2(0.1f, 0.1f) + drag));
        Seconds(1.5f);
        pointer->Release();
        Frames(2);
        Vector3 moved = player->transform().position() - before;
        Vector3 expected = glm::normalize(Vector3(drag.x, 0, drag.y));
        // Speed rises evenly to 4.25 in one second, so 1.5 seconds cover about 4.25 units; 2 is a
        // loose lower limit.
        EXPECT_GT(glm::dot(moved, expected), 2.0f);
        // The second vector is the first turned by 90 degrees on the ground, so this measures
        // sideways drift.
        EXPECT_LT(std::abs(glm::dot(moved, Vector3(expected.z, 0, -expected.x))), 0.05f);
        EXPECT_GT(glm::dot(player->transform().forward(), expected), 0.99f);
    }
}

TEST_F(PlayerTest, EveryStopRestartsTheAccelerationFromStandstill) {
    MakePlayer();
    Start();
    pointer->Press(ScreenAt({0.1f, 0.1f}));
    Frames(1);
    pointer->MoveTo(ScreenAt({1.6f, 0.1f}));
    Seconds(1);
    // The speed grows by 4.25 / 60, about 0.07, per frame, so the tolerance of 0.08 forgives one
    // frame more or less.
    EXPECT_NEAR(behaviour->CurrentSpeed(), 4.25f, 0.08f);
    // One frame without a move stops the player; the next drag accelerates from 0 again.
    pointer->Release();
    Frames(2);
    EXPECT_EQ(behaviour->CurrentSpeed(), 0);
    EXPECT_EQ(behaviour->RequestedSpeed(), 0);
    pointer->Press(ScreenAt({0.1f, 0.1f}));
    Frames(1);
    pointer->MoveTo(ScreenAt({1.6f, 0.1f}));
    // Half a second after the stop gives half of the top speed, 2.125. A ramp that went on from
    // the old speed would already be at 4.25.
    Seconds(0.5f);
    EXPECT_NEAR(behaviour->CurrentSpeed(), 2.125f, 0.08f);
    Seconds(0.5f);
    EXPECT_NEAR(behaviour->CurrentSpeed(), 4.25f, 0.08f);
    Seconds(0.5f);
    // By now the speed rests at its limit and no longer depends on the frame count, so the
    // tolerance can be tight.
    EXPECT_NEAR(behaviour->CurrentSpeed(), 4.25f, 1e-4f);
}

TEST_F(PlayerTest, HeldWeaponScalesTheTopSpeed) {
    auto bat = hbtest::PlainRifle();
    // The multiplier is what sets this weapon apart from the plain rifle, so the top speed becomes
    // 4.25 * 1.1 = 4.675.
    bat.speedMultiplier = 1.1f;
    MakePlayer(bat);
    Start();
    pointer->Press(ScreenAt({0.1f, 0.1f}));
    Frames(1);
    pointer->MoveTo(ScreenAt({1.6f, 0.1f}));
    Seconds(2);
    EXPECT_NEAR(behaviour->CurrentSpeed(), 4.25f * 1.1f, 1e-4f);
}

// Behaves as the plain dummy does; having the interface among its bases is what gets its hits past
// the bat.
class UnblockableDummy : public TrainingDummy, public IUnblockableAttacker {};

TEST_F(PlayerTest, BatBlocksOnlyHitsFromFurtherThanItsReachStraightAhead) {
    struct Case {
        WeaponType weapon;
        Vector3 attackerOffset;  // from the player, which faces +z
        bool unblockable;
        bool hurt;
    };
    // The first row is the blocked case, and the others change one thing each. At 0.5 the attacker
    // is too close; 0.5 to the side at 1.5 ahead is about 18 degrees off and still blocked; from
    // the side or behind, from an unblockable attacker, or with a rifle in hand, the hit of 10
    // leaves 90.
    for (Case c : {Case{WeaponType::Bat, {0, 0, 1.5f}, false, false},
                   Case{WeaponType::Bat, {0, 0, 0.5f}, false, true},
                   Case{WeaponType::Bat, {0.5f, 0, 1.5f}, false, false},
                   Case{WeaponType::Bat, {1.5f, 0, 0}, false, true},
                   Case{WeaponType::Bat, {0, 0, -1.5f}, false, true},
                   Case{WeaponType::Bat, {0, 0, 1.5f}, true, true},
                   Case{WeaponType::Rifle, {0, 0, 1.5f}, false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "attacker at " << c.attackerOffset.x << "," << c.attackerOffset.z
                     << (c.unblockable ? " unblockable" : ""));
        auto v = hbtest::PlainRifle();
        v.type = c.weapon;
        MakePlayer(v, {20, 0, 20});
        engine::GameObject* a = engine::CreateGameObject("Attacker");
        a->transform().SetPosition(player->transform().position() + c.attackerOffset);
        EntityBehaviour* attacker =
            c.unblockable ? static_cast<EntityBehaviour*>(a->AddComponent<UnblockableDummy>())
                          : a->AddComponent<TrainingDummy>();
        behaviour->TakeDamage(AttackInfo(10, attacker, false));
        EXPECT_FLOAT_EQ(stats->CurrentHealth(), c.hurt ? 90.0f : 100.0f);
        // Destruction takes effect at the end of the frame, so one frame runs before the next
        // round builds its own player at the same spot.
        engine::Destroy(player);
        engine::Destroy(a);
        Frames(1);
    }
}

TEST_F(PlayerTest, FinishedLevelIgnoresEveryHit) {
    MakePlayer();
    Start();
    engine::GameObject* a = engine::CreateGameObject("Attacker");
    auto* attacker = a->AddComponent<TrainingDummy>();
    // This first hit lands, which shows that the later ones are stopped by the finished level and
    // not by the setup.
    behaviour->TakeDamage(AttackInfo(10, attacker, false));
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 90);
    LevelManagerAccess::SetFinished(*level);
    behaviour->TakeDamage(AttackInfo(10, attacker, false));
    // A critical hit without an attacker would take 999, so ignoring it is what keeps the player
    // alive here.
    behaviour->TakeDamage(AttackInfo(10, nullptr, true));
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 90);
    EXPECT_FALSE(stats->IsDead());
}

TEST_F(PlayerTest, OnlyAHeavyHitJoltsTheCameraAndABlockedOneNone) {
    MakePlayer();
    Start();
    std::vector<engine::CameraJolt> jolts;
    // OnJolt belongs to the class and not to this test's objects, so it outlives the test. The
    // callback writes to the local `jolts` and is therefore registered under an owner and removed
    // at the end.
    engine::CameraImpulse::OnJolt.Subscribe(
        [&](const engine::CameraJolt& j) { jolts.push_back(j); }, this);
    struct Case {
        float damage;  // of 100 health
        bool jolt;
    };
    // The limit lies at 8 of 100 health and includes 8 itself, while 7.9 stays below it.
    for (Case c : {Case{5, false}, Case{7.9f, false}, Case{8, true}, Case{25, true}}) {
        SCOPED_TRACE(c.damage);
        jolts.clear();
        behaviour->TakeDamage(AttackInfo(c.damage, nullptr, false));
        // Stops the test on a wrong count, because the first entry is read next.
        ASSERT_EQ(jolts.size(), c.jolt ? 1u : 0u);
        if (c.jolt) {
            EXPECT_EQ(jolts[0].position, behaviour->transform().position());
            EXPECT_GT(jolts[0].strength, 0);
        }
        // Fills the health up again so that each hit meets the same 100.
        stats->Heal(100);
    }
    jolts.clear();
    LevelManagerAccess::SetFinished(*level);
    behaviour->TakeDamage(AttackInfo(50, nullptr, false));
    EXPECT_TRUE(jolts.empty()) << "a hit that is ignored shakes nothing";
    engine::CameraImpulse::OnJolt.UnsubscribeOwner(this);
}

TEST_F(PlayerTest, RegeneratesOnePointPerTenSecondsWithoutAHit) {
    MakePlayer();
    behaviour->TakeDamage(AttackInfo(50, nullptr, false));
    // Not before the level runs.
    Seconds(12);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 50);
    Start();
    // The 12 seconds before the start do not count towards the ten: at 9.9 seconds into the level
    // there is still no point, and at 10.1 there is one.
    Seconds(9.9f);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 50);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 51);
    // These five seconds are lost to the hit that follows. It takes 51 to 46, and the next point
    // comes ten seconds after it, not five.
    Seconds(5);
    // A hit starts the ten seconds over.
    behaviour->TakeDamage(AttackInfo(5, nullptr, false));
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 46);
    Seconds(9.9f);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 46);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 47);
    // Without another hit the points keep coming, one for each further ten seconds.
    Seconds(10);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 48);
}

TEST_F(PlayerTest, AttackerSlotsFillUpAndFreeAgain) {
    MakePlayer();
    std::vector<TrainingDummy*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(Dummy({static_cast<float>(3 * i), 0, 10}));
    // There are five slots: four attackers leave one free, and a fifth entry closes the player to
    // more.
    for (int i = 0; i < 4; ++i) behaviour->AddAttacker(enemies[i]);
    EXPECT_TRUE(behaviour->CanBeAttacked());
    // Nothing here refuses a sixth or a repeat; the enemies check before they choose.
    behaviour->AddAttacker(enemies[0]);
    EXPECT_FLOAT_EQ(behaviour->AttackersCount(), 5);
    EXPECT_FALSE(behaviour->CanBeAttacked());
    // This enemy was entered twice, and one removal takes out one of its entries, so the count
    // falls from 5 to 4 and not to 3.
    behaviour->RemoveAttacker(enemies[0]);
    EXPECT_FLOAT_EQ(behaviour->AttackersCount(), 4);
    behaviour->RemoveAttacker(enemies[4]);  // never held a slot
    EXPECT_FLOAT_EQ(behaviour->AttackersCount(), 4);
    behaviour->AddAttacker(enemies[4]);
    EXPECT_FALSE(behaviour->CanBeAttacked());
    // An attacker destroyed without letting go holds no slot.
    engine::Destroy(&enemies[4]->gameObject());
    // The destruction needs the end of a frame; after it, four slots count as taken and one is
    // free.
    Frames(1);
    EXPECT_TRUE(behaviour->CanBeAttacked());
}

TEST_F(PlayerTest, AimAnglesAreClampedWhileAimingAndRawWhileResetting) {
    MakePlayer();
    // About 2 units away on the ground and 30 up, so the aim has to rise beyond the limit of 75
    // degrees.
    TrainingDummy* above = Dummy({0.5f, 30, 2});
    behaviour->SetTarget(above);
    int vertical = engine::Animator::StringToHash("AimVertical");
    // Two seconds of frames give the aim time to settle, and the limit is checked on every one of
    // them, not just at the end.
    for (int i = 0; i < 120; ++i) {
        world.Step(Frame);
        behaviour->UpdateAimDirection(weapon->ShootPoint().position());
        ASSERT_LE(std::abs(animator->GetFloat(vertical)), 75.0f);
    }
    // The stored angle stays raw and goes past 80, while UpdateAimDirection() hands the animator
    // at most 75. ResetAimDirection() passes the raw angle on, so the same parameter then jumps
    // above 75.
    EXPECT_GT(behaviour->AimAngleVertical(), 80);
    EXPECT_FLOAT_EQ(animator->GetFloat(vertical), 75);
    behaviour->ResetAimDirection();
    EXPECT_FLOAT_EQ(animator->GetFloat(vertical), behaviour->AimAngleVertical());
    EXPECT_GT(animator->GetFloat(vertical), 75);
}

TEST_F(PlayerTest, DeathLaysThePlayerDownAndStopsIt) {
    MakePlayer();
    Start();
    pointer->Press(ScreenAt({0.1f, 0.1f}));
    Frames(1);
    pointer->MoveTo(ScreenAt({1.6f, 0.1f}));
    Seconds(0.5f);
    // The full 100 health goes in one hit while the pointer is still dragging. Animator, speed and
    // layer are checked without a frame in between, so death has to set them inside the call.
    behaviour->TakeDamage(AttackInfo(100, nullptr, false));
    EXPECT_TRUE(animator->GetBool("IsDead"));
    EXPECT_TRUE(animator->GetTrigger("OnDead"));
    EXPECT_EQ(animator->GetFloat("VelocityMagnitude"), 0);
    EXPECT_EQ(behaviour->CurrentSpeed(), 0);
    EXPECT_EQ(player->layer(), 0);
    Vector3 at = player->transform().position();
    // The drag is still held for this half second, so an unchanged position shows that the dead
    // player no longer follows it.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(player->transform().position().x, at.x);
}

}  // namespace
}  // namespace game
