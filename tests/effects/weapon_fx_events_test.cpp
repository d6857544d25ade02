// The weapon effects that answer a weapon's or a projectile's events: which effect plays on
// which event, where the effects sit, and that a level missing the explosion pool still plays.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "combat/CrossbowWeaponObject.h"
#include "effects/CrossbowFX.h"
#include "effects/ParticleEmitStoper.h"
#include "effects/ProjectileBehaviour.h"
#include "effects/RailgunFX.h"
#include "effects/ShootingArrowBehaviour.h"
#include "effects/SmokeTrailFX.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"

namespace effects_test {
namespace {

// Wires effects to a weapon, a projectile or a shooter, triggers the event and reads the resulting
// particle state, parents and positions. Crossbow explosions are followed through the pool, by the
// spawn count and by the active copies under the pooler. The rocket and marker tests also check
// attachment, because those effects move between a parent and the scene root as they start and
// end. Objects whose effect needs its fields on activation are built inactive, filled in, switched
// on and then given one frame.
class WeaponFxEventsTest : public EffectsFixture {
protected:
    engine::ParticleSystem* Particles(const char* name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go =
            engine::CreateGameObject(name, parent ? &parent->transform() : nullptr);
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->playOnAwake = false;
        p->looping = true;
        p->rateOverTime = 30;
        p->StopAndClear();  // it played on creation, before it was told otherwise
        return p;
    }
    // A crossbow on the holder whose explosions reach the enemy layer, with its effects.
    struct Crossbow {
        Armed<game::CrossbowWeaponObject> armed;
        engine::GameObject* explosion;
    };
    // With declarePool false the effect still holds its explosion template, but the pooler has no
    // pool for it. That separates the damage, which must not depend on the pool, from the visible
    // explosion.
    Crossbow CrossbowWithFX(bool declarePool) {
        auto a = Holder<game::CrossbowWeaponObject>(gun);
        hbtest::SetField(*a.weapon, "_explousionMask", 1 << GameConstants::EnemyLayerIndex);
        engine::GameObject* explosion = Template("BoltExplosion");
        if (declarePool) pool->AddPool("BoltExplosion", explosion, 6);
        engine::GameObject* fxObject = engine::CreateGameObject("CrossbowFX");
        // The crossbow and the template have to be set before activation, so the object stays off
        // until both fields are filled.
        fxObject->SetActive(false);
        auto* fx = fxObject->AddComponent<game::CrossbowFX>();
        hbtest::SetField(*fx, "_crossbow", engine::Ref<game::CrossbowWeaponObject>(a.weapon));
        hbtest::SetField(*fx, "_explousionFX", engine::Ref<engine::GameObject>(explosion));
        fxObject->SetActive(true);
        Frames(1);
        return {a, explosion};
    }
    // Active copies of the explosion, by where they stand.
    std::vector<Vector3> Explosions() const {
        std::vector<Vector3> at;
        // Copies are matched by the start of their name and listed in the order of the pooler's
        // children, which the caller relies on to tell the main bolt from the side bolts.
        for (engine::Transform* c : pool->transform().children())
            if (c->gameObject().name().rfind("BoltExplosion", 0) == 0 &&
                c->gameObject().activeSelf())
                at.push_back(c->position());
        return at;
    }
};

TEST_F(WeaponFxEventsTest, EachBoltExplodesInSightWhenItDealsItsDamageWhereTheStruckEnemyIsByThen) {
    Crossbow c = CrossbowWithFX(true);
    TestEnemy* target = Enemy({0, 0, 6}, 1000);
    c.armed.shooting->Shoot(Vector3(0, 1.5f, 6) - c.armed.muzzle->transform().position(), true);
    Seconds(0.3f);
    // The target moves after it is struck but before the explosion. An effect that remembered the
    // point of impact would show up near (0, 0, 6) instead of (2, 0, 8).
    target->TeleportTo({2, 0, 8});
    EXPECT_EQ(SpawnRecorder::total, 0) << "nothing shows before the bolts explode";
    Seconds(0.25f);
    EXPECT_EQ(SpawnRecorder::total, 3) << "one explosion per bolt";
    EXPECT_FLOAT_EQ(target->Lost(), 10) << "the explosion took its damage at that moment";
    std::vector<Vector3> at = Explosions();
    ASSERT_EQ(at.size(), 3u);
    // The main bolt is stuck in the target: its explosion went with it.
    EXPECT_NEAR(glm::length(at[0] - Vector3(2, 0, 8)), 0, 1e-3f);
    // The side bolts flew on, 15 degrees to either side, to the end of their reach.
    for (int i = 1; i < 3; ++i) EXPECT_GT(glm::length(at[i] - Vector3(2, 0, 8)), 20) << i;
}

TEST_F(WeaponFxEventsTest, ALevelWithoutTheExplosionPoolStillDealsTheExplosionsAndAsksForIt) {
    Crossbow c = CrossbowWithFX(false);
    TestEnemy* target = Enemy({0, 0, 6}, 1000);
    c.armed.shooting->Shoot(Vector3(0, 1.5f, 6) - c.armed.muzzle->transform().position(), true);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(target->Lost(), 10);
    EXPECT_EQ(SpawnRecorder::total, 0);

    game::PoolNeeds needs;
    // The search includes inactive objects. The effect should name both the missing tag and the
    // field that holds its template.
    c.explosion->scene().FindObjectOfType<game::CrossbowFX>(true)->DescribePools(needs);
    ASSERT_EQ(needs.asked.size(), 1u);
    EXPECT_EQ(needs.asked[0].tag, "BoltExplosion");
    EXPECT_EQ(needs.asked[0].field, "_explousionFX");
}

TEST_F(WeaponFxEventsTest, TheRailgunChargesOnThePreShotAndNotOnTheShot) {
    auto a = Holder(gun);
    auto* charge = Particles("charge");
    // A single run of 0.3 s, so the charge is still under way when it is interrupted at 0.2 s.
    charge->looping = false;
    charge->duration = 0.3f;
    auto* fx = engine::CreateGameObject("RailgunFX")->AddComponent<game::RailgunFX>();
    hbtest::SetField(*fx, "_weapon", engine::Ref<game::WeaponObject>(a.weapon));
    hbtest::SetField(*fx, "_chargeFX", engine::Ref<engine::ParticleSystem>(charge));
    Frames(1);
    a.weapon->OnShoot.Raise();
    EXPECT_FALSE(charge->isEmitting());
    a.weapon->OnPreShoot.Raise();
    EXPECT_TRUE(charge->isEmitting());
    Seconds(0.2f);
    // Makes sure that the clock has moved on, otherwise the zero expected after the second event
    // would prove nothing.
    ASSERT_GT(charge->time(), 0.15f);
    a.weapon->OnPreShoot.Raise();  // the next attack starts the charge over
    EXPECT_FLOAT_EQ(charge->time(), 0);
    // At 30 particles a second some were emitted during the 0.2 s, so an empty system means the
    // restart cleared them and did not merely rewind the clock.
    EXPECT_EQ(charge->particleCount(), 0);
    EXPECT_TRUE(charge->isEmitting());
}

TEST_F(WeaponFxEventsTest, RocketSmokeRidesEachLaunchAndStaysBehindWhereItEnded) {
    engine::GameObject* rocket = engine::CreateGameObject("Rocket");
    auto* projectile = rocket->AddComponent<game::ProjectileBehaviour>();
    projectile->MoveSpeed = 30;
    projectile->InterpolatedMovement = false;
    auto* smoke = Particles("Smoke");
    // Starts away from the rocket, so a zero local position after the launch can only come from
    // the effect moving it there.
    smoke->transform().SetPosition({5, 5, 5});
    smoke->gameObject().AddComponent<game::SmokeTrailFX>();
    auto* stoper = smoke->gameObject().AddComponent<game::ParticleEmitStoper>();
    hbtest::SetField(*smoke->gameObject().GetComponent<game::SmokeTrailFX>(), "_projectile",
                     engine::Ref<game::ProjectileBehaviour>(projectile));
    // Ending the flight and stopping the smoke are joined only by this listener. Without it
    // nothing here would call the stoper.
    projectile->OnEnd.AddListener([stoper] { stoper->StopEmmiting(); });
    Frames(1);

    // The second launch shows that smoke left at the end of the first flight is picked up again,
    // and that its remaining puffs do not jump along to the new start.
    for (float x : {0.0f, 4.0f}) {
        SCOPED_TRACE(x);
        // The rocket is switched off at the end of a flight, so it has to be switched on before it
        // is launched again.
        rocket->SetActive(true);
        projectile->Initialize(game::ShootResult({x, 1, 0}, {0, 0, 6}, {x, 1, 6}, nullptr));
        EXPECT_EQ(smoke->transform().parent(), &rocket->transform());
        EXPECT_EQ(smoke->transform().localPosition(), Vector3(0, 0, 0));
        EXPECT_TRUE(smoke->isEmitting());
        EXPECT_EQ(smoke->particleCount(), 0) << "the last flight's smoke is cleared";
        Frames(5);
        EXPECT_NEAR(smoke->transform().position().z, rocket->transform().position().z, 1e-4f);
        // The path is 6 long and the speed 30, so a flight takes 0.2 s. The five frames before
        // used about 0.08 s of it, and this wait covers the rest with time to spare.
        Seconds(0.3f);
        ASSERT_TRUE(projectile->Finished());
        EXPECT_FALSE(rocket->activeSelf());
        // The smoke has to leave its parent, because a child of the rocket would vanish together
        // with it.
        EXPECT_EQ(smoke->transform().parent(), nullptr);
        EXPECT_TRUE(smoke->gameObject().activeInHierarchy()) << "left behind, not pooled away";
        EXPECT_NEAR(glm::length(smoke->transform().position() - Vector3(x, 1, 6)), 0, 1e-3f);
        EXPECT_FALSE(smoke->isEmitting());
        EXPECT_TRUE(smoke->isPlaying()) << "its last puffs fade where the rocket ended";
    }
}

TEST_F(WeaponFxEventsTest, StopEmmitingStopsTheChildrenTooAndTheDeleyedFormWaitsStopDeley) {
    auto* root = Particles("Flame");
    auto* child = Particles("Sparks", &root->gameObject());
    auto* stoper = root->gameObject().AddComponent<game::ParticleEmitStoper>();
    // Only the root is played, yet the child is expected to emit as well: playing reaches down the
    // hierarchy just as stopping does.
    root->Play();
    Frames(1);
    stoper->StopEmmitingDeleyed();
    // Still emitting at 0.45 s and stopped at 0.55 s, so the delay has to end between the two
    // checks.
    Seconds(0.45f);
    EXPECT_TRUE(root->isEmitting());
    EXPECT_TRUE(child->isEmitting());
    Seconds(0.1f);
    EXPECT_FALSE(root->isEmitting());
    EXPECT_FALSE(child->isEmitting());
    EXPECT_TRUE(root->isPlaying()) << "live particles run out";

    // The direct form is checked without stepping a frame, so it has to take effect within the
    // call.
    root->Play();
    stoper->StopEmmiting();
    EXPECT_FALSE(root->isEmitting());
    EXPECT_FALSE(child->isEmitting());
}

// Adds a shooter without a target and a marker whose arrow follows whatever the shooter targets.
// The marker is built inactive so that its shooter, arrow and offset are set before it is switched
// on, and the frame stepped at the end leaves it in its resting state for the test.
class ShootingArrowTest : public WeaponFxEventsTest {
protected:
    ShootingArrowTest() {
        shooter = Enemy({0, 0, 0}, 100, "shooter");
        arrow = engine::CreateGameObject("Arrow");
        engine::GameObject* markerObject = engine::CreateGameObject("Marker");
        markerObject->SetActive(false);
        marker = markerObject->AddComponent<game::ShootingArrowBehaviour>();
        hbtest::SetField(*marker, "_shooter", engine::Ref<game::EntityBehaviour>(shooter));
        hbtest::SetField(*marker, "_arrow", engine::Ref<engine::GameObject>(arrow));
        hbtest::SetField(*marker, "_offsetPosition", Vector3(0.5f, 0.25f, -1));
        markerObject->SetActive(true);
        Frames(1);
    }
    // Above the target's capsule top, shifted by the offset.
    Vector3 Above(game::EntityBehaviour* target) const {
        Vector3 feet = target->transform().position();
        // The height comes from the controller's bounds, while x and z come from the transform.
        // For a target at (3, 0, 4) the arrow belongs at x = 3.5 and z = 3.
        float top = target->Controller()->bounds().max().y;
        return {feet.x + 0.5f, top + 0.25f, feet.z - 1};
    }
    TestEnemy* shooter;
    engine::GameObject* arrow;
    game::ShootingArrowBehaviour* marker;
};

TEST_F(ShootingArrowTest, TheMarkerHidesUntilATargetAppearsThenRidesAboveItUntilItGoes) {
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(arrow->transform().parent(), &marker->transform());

    TestEnemy* target = Entity<TestEnemy>({3, 0, 4}, 100, EntityType::Player,
                                          GameConstants::AllyLayerIndex, "target");
    shooter->SetTarget(target);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(arrow->transform().parent(), nullptr);
    EXPECT_NEAR(glm::length(arrow->transform().position() - Above(target)), 0, 1e-4f);
    EXPECT_GT(Above(target).y, 2) << "over the capsule's top, not its feet";

    target->TeleportTo({-2, 0, 7});
    // The arrow is turned on purpose: the marker must restore the upright rotation as well as the
    // position within the next frame.
    arrow->transform().SetRotation(engine::Mathf::Euler(0, 40, 0));
    Frames(1);
    EXPECT_NEAR(glm::length(arrow->transform().position() - Above(target)), 0, 1e-4f);
    EXPECT_EQ(arrow->transform().rotation(), engine::IdentityRotation());

    shooter->ResetTarget();
    EXPECT_FALSE(arrow->activeSelf());
    // While shown, the arrow has no parent and is placed in world space. Hiding it has to hand it
    // back to the marker, ready for the next target.
    EXPECT_EQ(arrow->transform().parent(), &marker->transform());

    // Switched off, the marker no longer hears its shooter.
    marker->SetEnabled(false);
    // The same call showed the arrow earlier, so its staying hidden now comes from the disabled
    // marker.
    shooter->SetTarget(target);
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
}  // namespace effects_test
