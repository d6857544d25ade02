#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"

namespace physics_test {
namespace {

// Moves its controller the way gameplay does: a walking velocity plus a fall velocity that
// gravity grows while airborne, passed to Move once per frame.
class Walker : public Component {
public:
    Vector3 walk{0, 0, 0};
    Vector3 fall{0, 0, 0};
    float lowestY = 1e9f, highestY = -1e9f;
    int airborneFrames = 0;

protected:
    void Update() override {
        auto* cc = gameObject().GetComponent<CharacterController>();
        const float dt = Time::deltaTime();
        if (cc->isGrounded())
            fall = Vector3(0, -0.05f, 0);
        else
            fall.y += Physics::gravity().y * dt;
        cc->Move((walk + fall) * dt);
        if (!cc->isGrounded()) ++airborneFrames;
        lowestY = std::min(lowestY, transform().position().y);
        highestY = std::max(highestY, transform().position().y);
    }
};

class HitRecorder : public Component {
public:
    std::vector<ControllerColliderHit> hits;

protected:
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
};

using ControllerTest = PhysicsFixture;

TEST_F(ControllerTest, StandsGroundedOnTheFloorAndFallsOffALedgeUnderGravity) {
    Box({0, -0.5f, 0}, {4, 1, 4}, 7, "platform");  // top at y = 0, edge at x = 2
    auto* cc = Controller({0, 0.5f, 0});
    auto* walker = cc->gameObject().AddComponent<Walker>();
    Frames(60);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    // Resting a skin width above the floor.
    EXPECT_NEAR(cc->transform().position().y, cc->skinWidth, 0.02f);

    walker->walk = {3, 0, 0};
    walker->airborneFrames = 0;
    Frames(90);  // off the edge after about 0.8 s, then 0.7 s of free fall
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_GT(walker->airborneFrames, 20);
    EXPECT_LT(cc->transform().position().y, -1.0f);
    EXPECT_LT(cc->velocity().y, -4.0f);
}

TEST_F(ControllerTest, SlidesAlongAWallHitAtAnAngle) {
    Floor();
    BoxCollider* wall = Box({0, 1, 3}, {40, 2, 0.2f}, 7, "wall");  // face at z = 2.9
    auto* cc = Controller({0, 0.1f, 0});
    auto* walker = cc->gameObject().AddComponent<Walker>();
    auto* recorder = cc->gameObject().AddComponent<HitRecorder>();
    std::vector<Collider*> eventHits;
    cc->OnColliderHit.Subscribe(
        [&](const ControllerColliderHit& h) { eventHits.push_back(h.collider); });
    walker->walk = Vector3(1, 0, 1) * (4.0f / std::sqrt(2.0f));
    Frames(120);
    Vector3 p = cc->transform().position();
    // Kept off the wall by radius and skin, yet still moving along it.
    EXPECT_LT(p.z, 2.9f - cc->radius + 0.01f);
    EXPECT_GT(p.z, 2.9f - cc->radius - cc->skinWidth - 0.05f);
    EXPECT_GT(p.x, 4.5f);

    bool sawWall = false;
    for (auto& h : recorder->hits)
        if (h.collider == wall) {
            sawWall = true;
            EXPECT_NEAR(h.normal.z, -1, 0.05f);
            EXPECT_NEAR(h.moveLength, glm::length(walker->walk + walker->fall) * Frame, 1e-3f);
            EXPECT_EQ(h.controller, cc);
        }
    EXPECT_TRUE(sawWall);
    EXPECT_NE(std::find(eventHits.begin(), eventHits.end(), wall), eventHits.end());
}

TEST_F(ControllerTest, NeverTunnelsThroughAThinWall) {
    struct Case {
        float thickness, speed;
    };
    for (Case c : {Case{0.2f, 20}, Case{0.05f, 40}, Case{0.2f, 60}}) {
        SCOPED_TRACE(testing::Message() << "thickness " << c.thickness << " speed " << c.speed);
        World local;
        Box({0, -0.5f, 0}, {200, 1, 200});
        Box({5, 1, 0}, {c.thickness, 2, 20}, 7, "wall");
        auto* cc = Controller({0, 0.1f, 0});
        for (int i = 0; i < 60; ++i) {
            cc->Move(Vector3(c.speed * Frame, -0.01f, 0));
            local.Step(Frame);
            ASSERT_LT(cc->transform().position().x, 5 - c.thickness / 2 - cc->radius + 0.01f)
                << "frame " << i;
        }
    }
}

TEST_F(ControllerTest, AWallThatTurnsUpBetweenTwoMovesBlocksTheSecond) {
    // The controller's first move looks around where it stands; then a wall arrives just in
    // front of it in one of three ways, with nothing else in the world moving, and the second
    // move is short enough to stay within what the first one looked at.
    enum class Arrival { Moved, Enabled, Created };
    for (Arrival arrival : {Arrival::Moved, Arrival::Enabled, Arrival::Created}) {
        SCOPED_TRACE(static_cast<int>(arrival));
        World local;
        Floor();
        auto* cc = Controller({0, 0.1f, 0});
        BoxCollider* wall = nullptr;
        if (arrival == Arrival::Moved) wall = Box({30, 1, 0}, {0.2f, 2, 4}, 7, "wall");
        if (arrival == Arrival::Enabled) {
            wall = Box({0.65f, 1, 0}, {0.2f, 2, 4}, 7, "wall");
            wall->SetEnabled(false);
        }
        local.Step(Frame);
        cc->Move(Vector3(0.05f, -0.01f, 0));
        ASSERT_GT(cc->transform().position().x, 0.04f);
        switch (arrival) {
            case Arrival::Moved:
                wall->transform().SetPosition({0.65f, 1, 0});
                break;
            case Arrival::Enabled:
                wall->SetEnabled(true);
                break;
            case Arrival::Created:
                wall = Box({0.65f, 1, 0}, {0.2f, 2, 4}, 7, "wall");
                wall->size = {0.2f, 2, 4};
                break;
        }
        cc->Move(Vector3(0.2f, -0.01f, 0));
        // The wall's near face is at x = 0.55; unblocked, the move would end at x = 0.25.
        EXPECT_LT(cc->transform().position().x, 0.55f - cc->radius + 0.01f);
    }
}

TEST_F(ControllerTest, KeepsItsSkinAwayFromCornersAndOtherControllers) {
    // Pushed diagonally into a box corner and into a standing controller: the capsule never
    // comes closer than its radius plus most of the skin.
    for (Vector3 walkTo : {Vector3(1, 0, 1), Vector3(-2, 0, -2)}) {
        SCOPED_TRACE(walkTo.x);
        World local;
        Floor();
        Box({2, 1, 2}, {2, 2, 2});  // its corner edge stands at x = z = 1
        Controller({-2, 0, -2}, 8, "still");
        auto* cc = Controller({-0.2f, 0, -0.2f});
        auto* walker = cc->gameObject().AddComponent<Walker>();
        const Vector3 d = walkTo - Vector3(-0.2f, 0, -0.2f);
        walker->walk = glm::normalize(Vector3(d.x, 0, d.z)) * 3.0f;
        for (int i = 0; i < 90; ++i) local.Step(Frame);
        const Vector3 p = cc->transform().position();
        const float gap = glm::length(Vector3(p.x - walkTo.x, 0, p.z - walkTo.z));
        const float reach = walkTo.x > 0 ? cc->radius : 2 * cc->radius;
        EXPECT_GT(gap, reach + 0.75f * cc->skinWidth);
        EXPECT_LT(gap, reach + 1.5f * cc->skinWidth);
    }
}

TEST_F(ControllerTest, ClimbsLowStepsAndWalkableSlopesOnly) {
    struct Case {
        const char* what;
        float stepHeight;  // 0: a ramp instead
        float rampDegrees;
        bool climbs;
        float slopeLimit = 45;  // degrees
    };
    const Case cases[] = {
        {"step below the offset", 0.25f, 0, true},
        {"step above the offset", 0.45f, 0, false},
        {"gentle ramp", 0, 30, true},
        {"steep ramp", 0, 60, false},
        {"gentle ramp, limit below zero (none walkable)", 0, 30, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World local;
        Box({0, -0.5f, 0}, {200, 1, 200});
        if (c.stepHeight > 0) {
            Box({4, c.stepHeight / 2, 0}, {4, c.stepHeight, 10}, 7, "step");  // from x = 2
        } else {
            // A 10-long ramp whose surface starts at (2, 0) and rises towards +x.
            Quaternion q = glm::angleAxis(glm::radians(c.rampDegrees), Vector3(0, 0, 1));
            BoxCollider* ramp = Box({0, 0, 0}, {10, 1, 10}, 7, "ramp");
            ramp->transform().SetRotation(q);
            ramp->transform().SetPosition(Vector3(2, 0, 0) - q * Vector3(-5, 0.5f, 0));
        }
        auto* cc = Controller({0, 0.1f, 0});
        cc->slopeLimit = c.slopeLimit;
        auto* walker = cc->gameObject().AddComponent<Walker>();
        walker->walk = {3, 0, 0};
        for (int i = 0; i < 120; ++i) local.Step(Frame);
        const Vector3 p = cc->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 4.0f);
            EXPECT_GT(p.y, c.stepHeight > 0 ? c.stepHeight : 1.0f);
        } else {
            EXPECT_LT(p.x, 2.5f);
            EXPECT_LT(walker->highestY, 0.4f);
        }
    }
}

TEST_F(ControllerTest, ControllersBlockEachOtherUnlessTheirLayersIgnoreEachOther) {
    struct Case {
        int layerA, layerB;
        bool ignore;
        bool blocks;
    };
    for (Case c : {Case{8, 9, false, true}, Case{8, 8, false, true}, Case{8, 13, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.layerA << " vs " << c.layerB);
        LayerTable::Get().ResetToDefaults();
        if (c.ignore) LayerTable::Get().SetCollides(c.layerA, c.layerB, false);
        World local;
        Box({0, -0.5f, 0}, {200, 1, 200});
        auto* a = Controller({-3, 0.1f, 0}, c.layerA, "a");
        auto* b = Controller({3, 0.1f, 0}, c.layerB, "b");
        float closest = 1e9f;
        for (int i = 0; i < 90; ++i) {
            a->Move(Vector3(4 * Frame, -0.01f, 0));
            b->Move(Vector3(-4 * Frame, -0.01f, 0));
            local.Step(Frame);
            closest = std::min(closest,
                               std::abs(a->transform().position().x - b->transform().position().x));
        }
        if (c.blocks)
            EXPECT_GT(closest, a->radius + b->radius - 0.01f);
        else
            EXPECT_LT(closest, 0.2f);
    }
}

TEST_F(ControllerTest, TriggersDoNotBlockAndDisabledControllersDoNotMove) {
    Floor();
    BoxCollider* zone = Box({2, 1, 0}, {1, 2, 4}, 0, "zone");
    zone->isTrigger = true;
    auto* cc = Controller({0, 0.1f, 0});
    for (int i = 0; i < 60; ++i) cc->Move(Vector3(5 * Frame, -0.01f, 0));
    EXPECT_GT(cc->transform().position().x, 4.5f);

    cc->SetEnabled(false);
    const Vector3 before = cc->transform().position();
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->transform().position(), before);
    // A disabled controller is no obstacle either.
    auto* other = Controller({before.x - 3, 0.1f, 0}, 8, "other");
    for (int i = 0; i < 60; ++i) other->Move(Vector3(6 * Frame, -0.01f, 0));
    EXPECT_GT(other->transform().position().x, before.x + 1);
}

// A crowd's moves come one after another among the same neighbours: each reuses what the
// last move of the same controller gathered, and its overlap test and its sweeps share one
// gathering. A crowd whose every move must gather afresh (another controller asks in between)
// ends in the same places to the bit.
TEST_F(ControllerTest, ACrowdEndsTheSameWhenEveryMoveGathersAfresh) {
    auto play = [this](bool gatherEachMove) {
        World local;
        Box({0, -0.5f, 0}, {40, 1, 40});
        Box({3.2f, 1, 0}, {0.5f, 2, 8}, 7, "wall");
        Box({-3, 0.15f, 0}, {1, 0.3f, 8}, 7, "step");
        std::vector<CharacterController*> crowd;
        for (int i = 0; i < 25; ++i)  // shoulder to shoulder, some overlapping
            crowd.push_back(Controller({(i % 5) * 0.95f - 1.9f, 0.08f, (i / 5) * 1.02f - 2.0f}));
        CharacterController* asker = Controller({15, 0.08f, 15}, 8, "asker");
        PhysicsWorld& physics = PhysicsWorld::Of(local.scene());
        for (int frame = 0; frame < 40; ++frame) {
            for (std::size_t i = 0; i < crowd.size(); ++i) {
                // A walk towards the wall or the step, then a push away from each of the
                // neighbours, one move each.
                const float side = i % 2 ? 1.0f : -1.0f;
                const Vector3 p = crowd[i]->transform().position();
                std::vector<Vector3> moves = {Vector3(side * 4 * Frame, -0.05f, 0.3f * Frame)};
                for (CharacterController* other : crowd) {
                    const Vector3 d = p - other->transform().position();
                    const float l = std::sqrt(d.x * d.x + d.z * d.z);
                    if (other != crowd[i] && l < 1.5f && l > 1e-4f)
                        moves.push_back(Vector3(d.x, 0, d.z) / l * (2 * Frame));
                }
                for (const Vector3& m : moves) {
                    if (gatherEachMove) {
                        SweepHit hit;
                        const Vector3 c = physics.ControllerCentre(*asker);
                        physics.SweepController(*asker, c, c + Vector3(0.1f, 0, 0), hit);
                    }
                    crowd[i]->Move(m);
                }
            }
            local.Step(Frame);
        }
        std::vector<Vector3> where;
        for (CharacterController* cc : crowd) where.push_back(cc->transform().position());
        return where;
    };
    const std::vector<Vector3> reused = play(false), fresh = play(true);
    ASSERT_EQ(reused.size(), fresh.size());
    for (std::size_t i = 0; i < reused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reused[i].x, fresh[i].x);
        EXPECT_EQ(reused[i].y, fresh[i].y);
        EXPECT_EQ(reused[i].z, fresh[i].z);
    }
}

TEST_F(ControllerTest, CapsuleStaysUprightAndFollowsItsObjectWhenTeleported) {
    Floor();
    auto* cc = Controller({0, 0.1f, 0});
    cc->transform().SetEulerAngles({90, 0, 0});  // tipped over: the capsule must not be
    cc->transform().SetPosition({10, 0.1f, 0});
    // A ray down through where the capsule now stands hits its top, 2 high.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, 10, hit, LayerMask::Bit(8)));
    EXPECT_EQ(hit.collider, cc);
    EXPECT_NEAR(hit.point.y, 2.1f, 0.02f);
}

// A capsule made wider between moves is rebuilt before the next one sweeps: whether the
// controller moved just before (its transform waits to be synced) or not, and whether
// another controller's move came between.
TEST_F(ControllerTest, AWiderRadiusSetBetweenMovesHoldsTheNextMoveFurtherOff) {
    Floor();
    Box({0, 1, 3}, {40, 2, 0.2f}, 7, "wall");  // face at z = 2.9
    const struct {
        bool movedBefore, otherMovedBetween;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    float x = -10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.movedBefore << " " << c.otherMovedBetween);
        auto* cc = Controller({x, 0.1f, 0});
        auto* other = Controller({x + 3, 0.1f, 0});
        x += 10;
        Frames(1);
        if (c.movedBefore) cc->Move({0, 0, 0.01f});
        cc->radius = 1;
        if (c.otherMovedBetween) other->Move({0, 0, 0.01f});
        cc->Move({0, 0, 5});
        const float z = cc->transform().position().z;
        EXPECT_LT(z, 2.9f - 1 + 0.01f);
        EXPECT_GT(z, 2.9f - 1 - cc->skinWidth - 0.05f);
    }
}

}  // namespace
}  // namespace physics_test
