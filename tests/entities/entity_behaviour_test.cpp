/*
 * Puts entities into small scenes and checks how they choose and lose targets, react to death,
 * find neighbours, feed the animator and record hits and moves. The fixture's Entity() builds the
 * walkers; a test then calls a method directly and steps the world with Frames() where the effect
 * belongs to a frame. Checks made without a step in between therefore also pin down that the
 * effect happens inside the call. Side, layer and colliders hang together: the side picks the
 * layer, death takes layer and colliders away, and the neighbour queries see the result.
 */
#include "entities/EntityBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityFixture.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"

namespace entities_test {
namespace {

using EntityBehaviourTest = EntityFixture;

// Entity() without options gives an enemy-side walker, so this is what makes two entities valid
// targets for one another.
const EntityOptions PlayerSide{.type = EntityType::Player};

// The rows run in order on one shared enemy, so the expected count is a running total: 0 through
// the refused targets, 1 for the player, still 1 when the player is set again through its object,
// 2 for the ally.
TEST_F(EntityBehaviourTest, TargetsOnlyOtherEntitiesOfTheOtherSideAndRaisesAppearOncePerTarget) {
    Walker* enemy = Entity({0, 0, 0});
    Walker* otherEnemy = Entity({3, 0, 0});
    Walker* player = Entity({-3, 0, 0}, PlayerSide);
    Walker* ally = Entity({-3, 0, 3}, PlayerSide);
    GameObject* prop = CreateGameObject("prop");  // no entity on it
    int appeared = 0;
    enemy->OnTargetAppear.Subscribe([&] { ++appeared; });

    struct Case {
        const char* name;
        std::function<void()> call;
        EntityBehaviour* target;
        int appeared;
    } cases[] = {
        {"none", [&] { enemy->SetTarget(static_cast<EntityBehaviour*>(nullptr)); }, nullptr, 0},
        {"itself", [&] { enemy->SetTarget(enemy); }, nullptr, 0},
        {"its own object", [&] { enemy->SetTarget(&enemy->gameObject()); }, nullptr, 0},
        {"same side", [&] { enemy->SetTarget(otherEnemy); }, nullptr, 0},
        {"object without an entity", [&] { enemy->SetTarget(prop); }, nullptr, 0},
        {"other side", [&] { enemy->SetTarget(player); }, player, 1},
        {"the current target again", [&] { enemy->SetTarget(&player->gameObject()); }, player, 1},
        {"another of the other side", [&] { enemy->SetTarget(ally); }, ally, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(enemy->Target(), c.target);
        EXPECT_EQ(appeared, c.appeared);
    }
    // Being targeted does not make an entity target back: the enemy had the player as its target
    // above.
    EXPECT_FALSE(player->TargetExist());
    player->SetTarget(ally);  // the player's side cannot target its own either
    EXPECT_EQ(player->Target(), nullptr);
}

// The count follows the frames: the step that finds the target invalid drops it and raises the
// event once, and three more frames without a target bring it to 4. Setting a valid target holds
// it there.
TEST_F(EntityBehaviourTest, AnInvalidTargetIsDroppedAtTheNextStepAndDisappearRepeatsEveryFrame) {
    struct Case {
        const char* name;
        std::function<void(Walker& target)> invalidate;
        bool destroys = false;
    } cases[] = {
        {"target died", [](Walker& t) { t.Stats()->InstaDeath(); }},
        {"target deactivated", [](Walker& t) { t.gameObject().SetActive(false); }},
        {"target changed sides", [](Walker& t) { t.Stats()->BecomeMonster(); }},
        // Destruction takes effect at the end of the frame; the hunter notices on the next.
        {"target destroyed", [](Walker& t) { Destroy(&t.gameObject()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker* hunter = Entity({0, 0, 0});
        Walker* prey = Entity({4, 0, 0}, PlayerSide);
        int disappeared = 0;
        hunter->OnTargetDisappear.Subscribe([&] { ++disappeared; });
        hunter->SetTarget(prey);
        // Two frames with a valid target come first, to show that the event stays silent until the
        // target is spoiled.
        Frames(2);
        ASSERT_TRUE(hunter->TargetExist());
        EXPECT_EQ(disappeared, 0);

        c.invalidate(*prey);
        Frames(c.destroys ? 2 : 1);
        EXPECT_EQ(hunter->Target(), nullptr);
        EXPECT_EQ(disappeared, 1);
        Frames(3);
        EXPECT_EQ(disappeared, 4) << "raised on every frame without a valid target";
        hunter->SetTarget(Entity({-4, 0, 0}, PlayerSide));
        Frames(2);
        EXPECT_EQ(disappeared, 4) << "a new target stops the repeats";
        Destroy(&hunter->gameObject());
        // In the destroying case the prey is already gone by now and its pointer must not be used
        // again.
        if (!c.destroys) Destroy(&prey->gameObject());
        Frames(1);
    }
}

// Enemy and Destroyable share layer 9 while Player has 8, so revival has to derive the layer from
// the type; one fixed layer would fail a row.
TEST_F(EntityBehaviourTest, DeathMovesToLayerZeroWithCollidersOffAndRevivalRestoresTheSideLayer) {
    struct Case {
        EntityType type;
        int aliveLayer;
    } cases[] = {{EntityType::Player, 8}, {EntityType::Enemy, 9}, {EntityType::Destroyable, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        BoxCollider* extra = nullptr;  // a second collider beside the controller
        Walker* e = Entity({0, 0, 0}, {.type = c.type, .configure = [&](Walker& w) {
                                           extra = w.gameObject().AddComponent<BoxCollider>();
                                       }});
        // A separate entity asks the query because the caller is left out of its own results. That
        // makes e the one entity it can find here.
        Walker* probe = Entity({0, 0, 1.5f}, {.type = EntityType::Player});
        Frames(1);
        // Both side layers are in the mask, so an empty result after death comes from death itself
        // and not from the side e is on.
        const int mask = LayerMask::GetMask({"Ally", "Enemy"});
        auto around = [&] { return probe->GetEnemiesAround({0, 1, 0}, 1.0f, mask); };
        ASSERT_EQ(around(), std::vector<EntityBehaviour*>{e});

        // No frame passes between the kill, the revival and their checks: layer and colliders have
        // to switch inside TakeDamage() and ResetHealth().
        e->Stats()->TakeDamage(1000);
        EXPECT_EQ(e->gameObject().layer(), 0);
        EXPECT_FALSE(e->Controller()->enabled());
        EXPECT_FALSE(extra->enabled());
        EXPECT_TRUE(around().empty()) << "the dead drop out of entity queries";

        e->Stats()->ResetHealth();
        EXPECT_EQ(e->gameObject().layer(), c.aliveLayer);
        EXPECT_TRUE(e->Controller()->enabled());
        EXPECT_TRUE(extra->enabled());
        EXPECT_EQ(around(), std::vector<EntityBehaviour*>{e});
        Destroy(&e->gameObject());
        Destroy(&probe->gameObject());
        Frames(1);
    }
}

TEST_F(EntityBehaviourTest, APathfinderDropsItsPathAndNeighboursOnDeath) {
    Floor(0, 0, 20, 20);
    Bake();
    Walker* e = Entity({0, 0, 0}, {.configure = [](Walker& w) { w.EnableAvoiding = true; }});
    Walker* neighbour = Entity({1.5f, 0, 0});
    Walker* prey = Entity({5, 0, 5}, PlayerSide);
    // Avoidance works only for an entity with a valid target, so the prey is set as target as well
    // as the goal of the path.
    e->SetTarget(prey);
    e->SetPathfindingTarget(&prey->transform());
    // The frames let the walker gather its neighbours. The one at 1.5 units is listed; the prey,
    // about 7 units off, is not.
    Frames(2);
    ASSERT_TRUE(e->PathfindingTargetExist());
    ASSERT_EQ(e->AvoidTargets().size(), 1u);
    ASSERT_EQ(e->AvoidTargets()[0].get(), neighbour);
    // Path, path target and neighbour list are checked without another frame, so death itself must
    // clear them.
    e->Stats()->InstaDeath();
    EXPECT_FALSE(e->PathfindingTargetExist());
    EXPECT_EQ(e->CurrentPath(), nullptr);
    EXPECT_TRUE(e->AvoidTargets().empty());
}

TEST_F(EntityBehaviourTest, NeighbourQueriesSkipTheCallerAndCollidersOnChildObjects) {
    Walker* self = Entity({0, 0, 0});
    Walker* near = Entity({1.5f, 0, 0});
    Walker* player = Entity({-1.5f, 0, 0}, PlayerSide);
    // An entity whose only collider sits on a child object: the query does not see it.
    Walker* parented = Entity({0, 0, 1.5f});
    parented->Controller()->SetEnabled(false);
    GameObject* child = CreateGameObject("limb", &parented->transform());
    child->SetLayer(9);
    child->transform().SetLocalPosition({0, 1, 0});
    child->AddComponent<BoxCollider>();
    // The second collider sits at the height of the query centre and well inside its radius of 3,
    // so the physics side reports this entity twice. The untyped query below must fold the two
    // into one.
    near->gameObject().AddComponent<BoxCollider>()->center = Vector3(0, 1, 0);  // two colliders
    Frames(1);

    const int both = LayerMask::GetMask({"Ally", "Enemy"});
    const Vector3 centre(0, 1, 0);
    EXPECT_EQ(self->GetEnemiesAround(centre, 3, both),
              (std::vector<EntityBehaviour*>{near, player}))
        << "the caller, the child's collider and repeats are left out";
    // The mask narrows by layer, while the extra argument of the next query narrows by entity type
    // with both layers still in the mask.
    EXPECT_EQ(self->GetEnemiesAround(centre, 3, LayerMask::GetMask({"Enemy"})),
              std::vector<EntityBehaviour*>{near});
    EXPECT_EQ(self->GetEnemiesAround(centre, 3, both, EntityType::Player),
              std::vector<EntityBehaviour*>{player});
    // The typed query keeps repeats: the second collider of `near` counts again.
    EXPECT_EQ(self->GetEnemiesAround(centre, 3, both, EntityType::Enemy),
              (std::vector<EntityBehaviour*>{near, near}));
}

TEST_F(EntityBehaviourTest, NearestEnemyIsMeasuredOnTheGroundPlane) {
    Walker* self = Entity({0, 0, 0});
    // Height is ignored: this one is 1 unit away on the ground plane though about 10 in space, so
    // it beats `level` at 2.
    Walker* high = Entity({1, 10, 0}, PlayerSide, "high");
    Walker* level = Entity({0, 0, 2}, PlayerSide, "level");
    Walker* tie = Entity({0, 0, -1}, PlayerSide, "tie");  // as near as `high`
    EXPECT_EQ(self->GetNearestEnemy(std::vector<Walker*>{level, high}), high);
    EXPECT_EQ(self->GetNearestEnemy(std::vector<Walker*>{high, tie}), high)
        << "ties keep the earlier";
    // The same two in the other order give the other answer, so a tie is settled by place in the
    // list and not by position or height.
    EXPECT_EQ(self->GetNearestEnemy(std::vector<Walker*>{tie, high}), tie);
    EXPECT_EQ(self->GetNearestEnemy(std::vector<Walker*>{}), nullptr);
}

// The world direction is turned back by the entity's yaw, flattened and brought to unit length. At
// yaw 90 the entity faces +x, so moving along +x is forward, {0, 0, 1}; {0, 5, 2} loses its height
// and also gives {0, 0, 1}. The diagonal must be 0.707 to within 1e-6, which 0.70711 would miss,
// so the result is held to three decimals.
TEST_F(EntityBehaviourTest, AnimatorDirectionIsTheMoveInTheEntitysOwnFrame) {
    Walker* e = Entity({0, 0, 0});
    struct Case {
        float yaw;  // degrees the entity is turned
        Vector3 direction, expected;
    } cases[] = {
        {0, {0, 0, 1}, {0, 0, 1}},    {0, {1, 0, 0}, {1, 0, 0}},
        {0, {0, 0, -3}, {0, 0, -1}},  {0, {1, 0, 1}, {0.707f, 0, 0.707f}},
        {90, {1, 0, 0}, {0, 0, 1}},   {90, {0, 0, -1}, {1, 0, 0}},
        {-90, {-1, 0, 0}, {0, 0, 1}}, {-90, {0, 0, 1}, {1, 0, 0}},
        {180, {0, 0, -1}, {0, 0, 1}}, {0, {0, 5, 2}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw) + " direction " +
                     std::to_string(c.direction.x) + "," + std::to_string(c.direction.z));
        e->transform().SetEulerAngles({0, c.yaw, 0});
        // Standing and moving must give the same vector: the speed does not scale the direction.
        for (float speed : {0.0f, 4.0f}) {
            Vector3 got = e->GetAnimatorMovementDirection(c.direction, speed);
            EXPECT_NEAR(got.x, c.expected.x, 1e-6f);
            EXPECT_EQ(got.y, 0);
            EXPECT_NEAR(got.z, c.expected.z, 1e-6f);
        }
    }
}

// Up to walking speed the parameter is half of speed / walking, so 1 of 2 gives 0.25. Above it the
// value is 0.5 plus half of speed / running, so 3 of 6 gives 0.75, and it stops at 1. The two
// parts do not meet: it jumps from 0.5 at speed 2 to about 0.6668 just past it.
TEST(EntityAnimatorParam, BlendsWalkingThenRunning) {
    struct Case {
        float walking, running, speed, expected;
    } cases[] = {{2, 6, 0, 0},     {2, 6, 1, 0.25f}, {2, 6, 2, 0.5f}, {2, 6, 2.001f, 0.6668f},
                 {2, 6, 3, 0.75f}, {2, 6, 6, 1},     {2, 6, 7, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(EntityBehaviour::GetAnimatorMovementParam(c.walking, c.running, c.speed),
                    c.expected, 1e-4f)
            << c.speed;
}

TEST_F(EntityBehaviourTest, ACriticalHitTakes999AndTheLastHitIsKept) {
    struct Case {
        float damage;
        bool critical;
        float left;
    } cases[] = {{10, false, 990}, {10, true, 1}, {2000, false, -1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.critical ? "critical" : "plain");
        // 1000 health lets a critical hit be told from a kill: 1000 - 999 leaves 1. The plain hit
        // of 2000 shows that health is not stopped at zero.
        Walker* e = Entity({0, 0, 0}, {.maxHealth = 1000});
        Walker* attacker = Entity({2, 0, 0}, PlayerSide);
        e->TakeDamage(AttackInfo(c.damage, attacker, c.critical));
        EXPECT_FLOAT_EQ(e->CurrentHealth(), c.left);
        EXPECT_EQ(e->LastAttackInfo().Attacker(), attacker);
        EXPECT_EQ(e->LastAttackInfo().IsCritical(), c.critical);
        // The kept hit holds the damage as it was passed in, so the critical one still says 10
        // although 999 was taken.
        EXPECT_FLOAT_EQ(e->LastAttackInfo().Damage(), c.damage);
    }
}

TEST_F(EntityBehaviourTest, MovementParametersLastOnlyUntilAStepWithoutAProcessedMove) {
    struct Case {
        const char* name;
        std::function<void(Walker&)> move;
        bool processed;
    } cases[] = {
        {"MoveToPoint",
         [](Walker& w) {
             w.MoveToPoint({0, 5, 10}, 3);
         },
         true},
        {"MoveInDirection",
         [](Walker& w) {
             w.MoveInDirection({0, 0, 2}, 3);
         },
         true},
        {"MoveToPointUnprocessed",
         [](Walker& w) {
             w.MoveToPointUnprocessed({0, 5, 10}, 3);
         },
         false},
        {"MoveInDirectionUnprocessed",
         [](Walker& w) {
             w.MoveInDirectionUnprocessed({0, 0, 2}, 3);
         },
         false},
    };
    // A processed move records its speed and unit direction, so {0, 0, 2} is stored as {0, 0, 1};
    // an unprocessed one shifts the entity and leaves both at zero. The first frame after the move
    // still shows the record, and the second, with no new move before it, clears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker* e = Entity({0, 5, 0});
        Frames(1);
        c.move(*e);
        // Checked before a frame runs, because the shift happens inside the call.
        EXPECT_GT(e->transform().position().z, 0) << "every kind of move moves";
        Frames(1);  // the step right after the move keeps what it did
        EXPECT_FLOAT_EQ(e->CurrentSpeed(), c.processed ? 3 : 0);
        EXPECT_EQ(e->MoveDirection(), c.processed ? Vector3(0, 0, 1) : Vector3(0, 0, 0));
        Frames(1);
        EXPECT_FLOAT_EQ(e->CurrentSpeed(), 0);
        EXPECT_EQ(e->MoveDirection(), Vector3(0, 0, 0));
        Destroy(&e->gameObject());
    }
}

}  // namespace
}  // namespace entities_test
