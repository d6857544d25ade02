/*
 * Kills enemies that carry a physics puppet and checks what their bodies do: switched off while
 * alive, thrown away from the killer after death, then sunk into the ground. Each test builds its
 * enemy through the fixture, steps simulated time and reads the puppet's rigidbodies directly. The
 * waits between steps matter, because the push and the burial come only some frames or seconds
 * after the death.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemies/BurialBehaviour.h"
#include "enemies/EnemyFixture.h"
#include "enemies/KnockbackRagdoll.h"
#include "enemies/RagdollController.h"
#include "enemies/TestEnemyBehaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsPuppet.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

using enemies_test::EnemyFixture;
using engine::Vector3;
using hbtest::SetField;

class RagdollTest : public EnemyFixture {
protected:
    TestEnemyBehaviour* Cannibal(const Vector3& feet) {
        return Enemy<TestEnemyBehaviour>(feet, 10, {}, "Cannibal", true, true);
    }
    static engine::PhysicsPuppet* PuppetOf(EntityBehaviour* e) {
        return e->gameObject().GetComponent<engine::PhysicsPuppet>();
    }
};

TEST_F(RagdollTest, TheBodyIsAnimatedUntilDeath) {
    TestEnemyBehaviour* e = Cannibal({0, 0, 5});
    Frames(1);
    engine::PhysicsPuppet* p = PuppetOf(e);
    EXPECT_EQ(p->effectiveMode(), engine::PuppetMode::Disabled);
    for (engine::Rigidbody* rb : p->bodies()) EXPECT_FALSE(rb->isActiveAndEnabled());
}

TEST_F(RagdollTest, AKilledEnemyThrowsEveryPartAwayFromItsKiller) {
    struct Case {
        const char* killer;
        float knockback;  // of the killer's weapon; 0: no shooting component
        float speed;
    };
    hbtest::PlayerFixture::MakePlayer([] {
        auto v = hbtest::PlainRifle();
        v.knockbakStrength = 2;
        return v;
    }());
    DisarmPlayer();
    HumanBehaviour* ally = Ally({-3, 0, 3});
    float x = 0;
    for (Case c : {Case{"player", 2, 6}, Case{"ally", 0, 3}, Case{"none", 0, 3}}) {
        SCOPED_TRACE(c.killer);
        x += 8;
        TestEnemyBehaviour* e = Cannibal({x, 0, 5});
        EntityBehaviour* killer = std::string_view(c.killer) == "player" ? behaviour
                                  : std::string_view(c.killer) == "ally" ? ally
                                                                         : nullptr;
        // Puts the killer at offset (-3, 0, -4) from the enemy, a distance of 5, so the expected
        // direction away is (0.6, 0, 0.8).
        if (killer) killer->TeleportTo({x - 3, 0, 1});
        Frames(2);
        e->TakeDamage(AttackInfo(10, killer, false));
        ASSERT_TRUE(e->Stats()->IsDead());
        Frames(1);  // the push comes one frame after the kill
        // Away from the killer, or backwards when there is none.
        Vector3 away = killer ? glm::normalize(Vector3(3, 0, 4)) : -e->transform().forward();
        for (engine::Rigidbody* rb : PuppetOf(e)->bodies()) {
            Vector3 v = rb->velocity();
            // Height is dropped, so gravity or a lift in the push can't disturb the speed and
            // direction checks.
            Vector3 flat(v.x, 0, v.z);
            EXPECT_NEAR(glm::length(flat), c.speed, 0.25f) << rb->gameObject().name();
            // A dot product over 0.98 allows roughly 11 degrees off the expected direction.
            EXPECT_GT(glm::dot(glm::normalize(flat), away), 0.98f) << rb->gameObject().name();
        }
    }
}

TEST_F(RagdollTest, ACorpseLiesStillThenSinksAndARespawnRestoresItsPhysics) {
    MakePlayer();
    DisarmPlayer();
    TestEnemyBehaviour* e = Cannibal({0, 0, 5});
    Frames(2);
    e->Stats()->InstaDeath();
    // Sinking starts about 2 s after death and covers one unit in one second: at 1.9 s nothing has
    // moved, at 3.0 s the body is one unit down and finished.
    Seconds(1.9f);
    EXPECT_NEAR(e->transform().position().y, 0, 1e-3f) << "lies still";
    auto* burial = e->gameObject().GetComponent<BurialBehaviour>();
    EXPECT_FALSE(burial->Finished());
    Seconds(1.1f);
    EXPECT_TRUE(burial->Finished());
    EXPECT_NEAR(e->transform().position().y, -1, 0.05f) << "one unit per second";
    // Kinematic bodies with trigger colliders neither fall nor push, so the corpse can pass
    // through the ground.
    for (engine::Rigidbody* rb : PuppetOf(e)->bodies()) {
        EXPECT_TRUE(rb->isKinematic());
        for (engine::Collider* c : rb->gameObject().GetComponents<engine::Collider>())
            EXPECT_TRUE(c->isTrigger);
    }
    EXPECT_FALSE(e->Controller()->isTrigger) << "the entity's own collider is left alone";

    // Resetting health alone must clear the burial and give back the physics; the position is set
    // separately by the teleport below.
    e->Stats()->ResetHealth();
    EXPECT_FALSE(burial->Finished());
    for (engine::Rigidbody* rb : PuppetOf(e)->bodies()) {
        EXPECT_FALSE(rb->isKinematic());
        for (engine::Collider* c : rb->gameObject().GetComponents<engine::Collider>())
            EXPECT_FALSE(c->isTrigger);
    }
    e->TeleportTo({0, 0, 5});  // as the pool would place it
    // As long as death and burial took together, so a timer left running would show.
    Seconds(3);
    EXPECT_NEAR(e->transform().position().y, 0, 0.05f) << "alive: no sinking";
}

}  // namespace
}  // namespace game
