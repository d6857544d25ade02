/*
 * Walks entities over a navigation mesh and past each other and checks the paths they hold and the
 * places they reach. Navigation tests lay floors and walls, call Bake(), and then place walkers
 * and ask for paths, because a path is searched on the baked mesh. A path is kept as its turning
 * points, so an empty one means a straight walk and differs from a null one. Avoidance tests need
 * no floor: they switch on EnableAvoiding, give the walker a target and look at where it is
 * pushed. Tests that rebuild their scene in a loop swap in a new one after each round.
 */
#include "entities/EntityPathfinder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "EntityFixture.h"
#include "entities/TargetChaser.h"

namespace entities_test {
namespace {

class EntityPathfinderTest : public EntityFixture {
protected:
    // A player-side marker for the walkers to chase and target.
    Walker* Marker(const Vector3& at) { return Entity(at, {.type = EntityType::Player}, "marker"); }

    // Builds the chaser on an inactive object and activates it last, so that nothing on it goes
    // live before its type, controller, ground mask and `_chase` are set.
    TargetChaser* Chaser(const Vector3& feet, GameObject* chase) {
        GameObject* go = CreateGameObject("chaser");
        go->SetActive(false);
        go->SetLayer(9);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        // The centre is half of the height of 1.8, which puts the capsule's bottom at the object's
        // position; that is why the caller passes the feet.
        cc->center = Vector3(0, 0.9f, 0);
        auto* stats = go->AddComponent<EntityStats>();
        hbtest::SetField(*stats, "_type", EntityType::Enemy);
        auto* physics = go->AddComponent<ControllerPhysics>();
        physics->GroundSurface = LayerMask::GetMask({"Solid"});
        auto* chaser = go->AddComponent<TargetChaser>();
        hbtest::SetField(*chaser, "_chase", Ref<GameObject>(chase));
        go->SetActive(true);
        return chaser;
    }
};

TEST_F(EntityPathfinderTest, AChaserWalksAroundAWallAndReachesItsTarget) {
    // A floor with a wall across the straight line between the two.
    Floor(0, 0, 30, 20);
    // The wall covers x from -0.5 to 0.5 and z from -6 to 6. The floor reaches z = -10 and 10,
    // which leaves a gap of 4 units at either end to walk through.
    Box({0, 1.5f, 0}, {1, 3, 12}, "wall");
    Bake();
    Walker* goal = Marker({8, 0, 0});
    TargetChaser* chaser = Chaser({-8, 0, 0}, &goal->gameObject());
    Frames(1);
    EXPECT_TRUE(chaser->PathExist());
    ASSERT_NE(chaser->CurrentPath(), nullptr);
    EXPECT_GE(chaser->CurrentPath()->size(), 1u) << "the wall needs a turning point";
    EXPECT_EQ(chaser->Target(), goal);

    // The walk may take up to 15 seconds, 900 frames. It must also take more than 320, the frames
    // for 16 units at 3 per second, or it cannot have gone round.
    int frames = 0;
    while (Flat(chaser->transform().position(), goal->transform().position()) > 1.05f &&
           frames < 60 * 15) {
        Frames(1);
        ++frames;
        Vector3 p = chaser->transform().position();
        // 0.5 is half the wall's thickness. The margin of 0.3 is a little less than the
        // controller's radius of 0.4, so brushing along the wall still passes.
        ASSERT_FALSE(std::abs(p.x) < 0.5f + 0.3f && std::abs(p.z) < 6)
            << "inside the wall at " << p.x << ", " << p.z;
    }
    EXPECT_LT(frames, 60 * 15) << "never arrived";
    // The detour is longer than the straight 16 units, at 3 units per second.
    EXPECT_GT(frames, 60 * 16 / 3);
    const Vector3 arrived = chaser->transform().position();
    Frames(30);
    EXPECT_LT(Flat(chaser->transform().position(), arrived), 0.05f) << "stops near the target";
}

TEST_F(EntityPathfinderTest, AStraightPathHasNoTurningPointsAndLeadsToTheTarget) {
    Floor(0, 0, 20, 20);
    Bake();
    Walker* goal = Marker({5, 0, 0});
    Walker* w = Entity({0, 0, 0});
    Frames(1);
    // The path is there as soon as the target is set: no frame runs before the checks.
    w->SetPathfindingTarget(&goal->transform());
    ASSERT_NE(w->CurrentPath(), nullptr);
    EXPECT_TRUE(w->CurrentPath()->empty());
    EXPECT_TRUE(w->PathExist());
    // The call itself moves the walker, by the speed times the length of one frame.
    w->PathfindingMove(3);
    EXPECT_EQ(w->MoveDirection(), Vector3(1, 0, 0));
    EXPECT_NEAR(w->transform().position().x, 3 * Frame, 1e-3f);
}

TEST_F(EntityPathfinderTest, APartialPathToAnIslandMovesOnlyWhenForced) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "not forced");
        Floor(0, 0, 10, 10);
        Floor(12, 0, 6, 6);  // an island two units off the floor's edge
        Bake();
        Walker* goal = Marker({12, 0, 0});
        Walker* w = Entity({0, 0, 0}, {.configure = [&](Walker& self) {
                               hbtest::SetField(self, "_forecedMovement", forced);
                           }});
        Frames(1);
        // The walker must stand on the mesh first; otherwise staying put would prove nothing about
        // the partial path.
        ASSERT_TRUE(EntityPathfinder::IsAgentOnNavigationMesh(w->gameObject(), 3));
        w->SetPathfindingTarget(&goal->transform());
        EXPECT_FALSE(w->PathExist());
        const Vector3 start = w->transform().position();
        // 30 frames at 3 units per second make about 1.5 units, enough to pass the limit of 1
        // while still well short of the floor's edge at 5.
        for (int i = 0; i < 30; ++i) {
            w->PathfindingMove(3);
            Frames(1);
        }
        const float moved = Flat(w->transform().position(), start);
        if (forced)
            EXPECT_GT(moved, 1.0f);
        else
            EXPECT_EQ(moved, 0);
        // A new scene removes this round's floors and walkers before the next round bakes its own
        // mesh.
        world.SetScene(std::make_unique<Scene>("next"));
    }
}

TEST_F(EntityPathfinderTest, StandsOnTheMeshOnlyRightAboveIt) {
    Floor(0, 0, 10, 10);
    Bake();
    struct Case {
        Vector3 at;
        bool on;
    } cases[] = {{{0, 0, 0}, true},
                 {{2, 1.5f, 1}, true},
                 {{0, -1, 0}, false},
                 {{5.2f, 0, 0}, false} /* past the edge: the nearest point is beside it */};
    for (const Case& c : cases) {
        GameObject* probe = CreateGameObject("probe");
        probe->transform().SetPosition(c.at);
        EXPECT_EQ(EntityPathfinder::IsAgentOnNavigationMesh(*probe, 3), c.on)
            << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

// The limit itself is already too far. Height is ignored, so {0.3, 9, 0.3} is about 0.42 away and
// close. The last pair differs by less than 0.5 on each axis but by about 0.54 together, so the
// axes are not tested one by one.
TEST(EntityPathfinderPoints, CompleteWhenTheEndIsWithinHalfAUnitOnTheGroundPlane) {
    struct Case {
        Vector3 a, b;
        bool close;
    } cases[] = {
        {{0, 0, 0}, {0.4f, 0, 0}, true},
        {{0, 0, 0}, {0.5f, 0, 0}, false},
        {{0, 0, 0}, {0.3f, 9, 0.3f}, true},
        {{1, 0, 1}, {1.3f, 0, 1.45f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntityPathfinder::CheckPoints(c.a, c.b), c.close) << c.b.x << ", " << c.b.z;
}

// Values are limited when they are set, so 1.5 reads back as 1 and -1 as 0, and a reset gives full
// speed again.
TEST_F(EntityPathfinderTest, SpeedMultiplierStaysBetweenZeroAndOne) {
    Walker* w = Entity({0, 0, 0});
    struct Case {
        float set, stored;
    } cases[] = {{1.5f, 1}, {-1, 0}, {0.3f, 0.3f}, {0, 0}, {1, 1}};
    for (const Case& c : cases) {
        w->SetSpeedMultiplier(c.set);
        EXPECT_FLOAT_EQ(w->SpeedMultiplyer(), c.stored) << c.set;
    }
    w->SetSpeedMultiplier(0.2f);
    w->ResetSpeedMultiplier();
    EXPECT_FLOAT_EQ(w->SpeedMultiplyer(), 1);
}

TEST_F(EntityPathfinderTest, TwoAvoidingEntitiesWalkingAtEachOtherBothSidestepToTheirRight) {
    auto avoiding = EntityOptions{.configure = [](Walker& w) { w.EnableAvoiding = true; }};
    Walker* prey = Marker({0, 0, 40});
    Walker* east = Entity({-2, 0, 0}, avoiding, "east-bound");
    Walker* west = Entity({2, 0, 0}, avoiding, "west-bound");
    east->SetTarget(prey);
    west->SetTarget(prey);
    // The two start 4 units apart and close by 4/60 of a unit per frame, so after 15 frames the
    // gap is 3, which does not yet count as in range. After all 40 it is still about 1.3 along x,
    // so they have not passed each other.
    for (int i = 0; i < 40; ++i) {  // within range from the 16th frame on
        east->MoveInDirection({1, 0, 0}, 2);
        west->MoveInDirection({-1, 0, 0}, 2);
        Frames(1);
    }
    // Right of east-bound is -z, right of west-bound is +z.
    EXPECT_LT(east->transform().position().z, -0.1f);
    EXPECT_GT(west->transform().position().z, 0.1f);
    EXPECT_EQ(east->MoveDirection(), Vector3(1, 0, 0)) << "avoidance is not a processed move";
    EXPECT_FLOAT_EQ(east->CurrentSpeed(), 2);
}

TEST_F(EntityPathfinderTest, AvoidanceNeedsAValidTargetAndSparesANeighbourExactlyAtRange) {
    struct Case {
        const char* name;
        float gap;
        bool hasTarget;
        bool pushed;
    } cases[] = {{"inside the range", 2.9f, true, true},
                 {"exactly at the range", 3, true, false},
                 {"no target", 2.9f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker* prey = Marker({0, 0, 40});
        Walker* w =
            Entity({0, 0, 0}, {.configure = [](Walker& self) { self.EnableAvoiding = true; }});
        // This one keeps avoiding switched off, so a push can show up on one side only.
        Walker* neighbour = Entity({c.gap, 0, 0});
        if (c.hasTarget) w->SetTarget(prey);
        Frames(3);
        // The neighbour at exactly 3 units is listed too; it is the push, not the list, that needs
        // a smaller distance.
        if (c.hasTarget) {
            ASSERT_EQ(w->AvoidTargets().size(), 1u);
        }
        EXPECT_EQ(neighbour->transform().position().x, c.gap) << "the neighbour does not avoid";
        if (c.pushed)
            EXPECT_LT(w->transform().position().x, -1.5f * Frame) << "pushed straight away";
        else
            EXPECT_EQ(w->transform().position(), Vector3(0, 0, 0));
        world.SetScene(std::make_unique<Scene>("next"));
    }
}

}  // namespace
}  // namespace entities_test
