/*
 * Moves colliders in and out of trigger boxes and compares the enter and exit messages, in order,
 * with an expected list. TriggerLog components write to one shared log as the world steps, and
 * Take empties it, so each check sees only what happened since the last one. An object without a
 * TriggerLog can be named in a message but writes none.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Shared by all loggers, so its order is the order of callbacks across objects.
std::vector<std::string> gMessages;

class TriggerLog : public Component {
protected:
    void OnTriggerEnter(Collider& other) override {
        gMessages.push_back(gameObject().name() + " enter " + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        gMessages.push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

class TriggerTest : public PhysicsFixture {
protected:
    // The log outlives a test, so leftovers must go before the next one starts.
    void SetUp() override { gMessages.clear(); }
    std::vector<std::string> Take() {
        auto out = gMessages;
        gMessages.clear();
        return out;
    }
    BoxCollider* Zone(const Vector3& p, const char* name = "zone") {
        BoxCollider* z = Box(p, {2, 2, 2}, 0, name);
        z->isTrigger = true;
        z->gameObject().AddComponent<TriggerLog>();
        return z;
    }
    CharacterController* Visitor(const Vector3& feet, const char* name = "player") {
        auto* cc = Controller(feet, 8, name);
        cc->gameObject().AddComponent<TriggerLog>();
        return cc;
    }
    using Log = std::vector<std::string>;
};

TEST_F(TriggerTest, AControllerWalkingThroughGetsEnterThenExitOnBothObjects) {
    Zone({3, 1, 0});
    auto* cc = Visitor({0, 0, 0});
    Log seen;
    // 90 frames at 6 units per second cover 9 units, right through the zone between x = 2 and 4.
    for (int i = 0; i < 90; ++i) {
        cc->Move(Vector3(6 * Frame, 0, 0));
        world.Step(Frame);
        for (auto& m : Take()) seen.push_back(m);
    }
    EXPECT_EQ(seen, (Log{"zone enter player", "player enter zone", "zone exit player",
                         "player exit zone"}));
}

TEST_F(TriggerTest, LeavingTheWorldWhileInsideGivesAnExit) {
    struct Case {
        const char* how;
        void (*leave)(Collider&);
    };
    const Case cases[] = {
        {"disabled", [](Collider& c) { c.SetEnabled(false); }},
        {"deactivated", [](Collider& c) { c.gameObject().SetActive(false); }},
        {"destroyed", [](Collider& c) { Destroy(&c.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Created before the zone and visitor so that they belong to the world stepped below.
        World local;
        Zone({0, 1, 0});
        auto* cc = Visitor({0, 0, 0});
        // Three steps but one enter each: staying inside must not repeat the message.
        for (int i = 0; i < 3; ++i) local.Step(Frame);
        EXPECT_EQ(Take(), (Log{"zone enter player", "player enter zone"}));
        c.leave(*cc);
        for (int i = 0; i < 3; ++i) local.Step(Frame);
        // The leaving object still gets its own exit and is still named, even when destroyed.
        EXPECT_EQ(Take(), (Log{"zone exit player", "player exit zone"}));
    }
}

TEST_F(TriggerTest, StaticCollidersAloneNeverTriggerAndOrderIsByCreation) {
    Zone({0, 1, 0}, "zoneA");
    Zone({0, 1, 0.5f}, "zoneB");
    Box({0, 1, 0}, {1, 1, 1}, 7, "crate");  // static: no messages
    GameObject* ball = CreateGameObject("ball");
    ball->transform().SetPosition({0, 1, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    // Without gravity the ball stays inside both zones for both steps.
    rb->useGravity = false;
    ball->AddComponent<TriggerLog>();
    world.Step(Frame);
    world.Step(Frame);
    EXPECT_EQ(Take(), (Log{"zoneA enter ball", "ball enter zoneA", "zoneB enter ball",
                           "ball enter zoneB"}));
}

// Two boxes are decided by Bullet's own test, whose answer is kept while neither moves: the
// answer must follow either side moving, and a collider put in the place of a removed one.
TEST_F(TriggerTest, AKeptAnswerFollowsEitherSideMovingAndColliderReplaced) {
    GameObject* probe = CreateGameObject("probe");
    probe->transform().SetPosition({0, 0.5f, 0});
    probe->AddComponent<BoxCollider>()->isTrigger = true;
    // The floor has no body, so the probe needs one for the pair to trigger; kinematic, it stays
    // where it is put.
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    probe->AddComponent<TriggerLog>();
    BoxCollider* floor = Floor();
    auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) world.Step(Frame);
        return Take();
    };
    EXPECT_EQ(steps(3), (Log{"probe enter floor"}));
    // Nothing moved, so the kept answer must produce no new message.
    EXPECT_EQ(steps(3), Log{});
    floor->transform().SetPosition({0, -3, 0});
    EXPECT_EQ(steps(2), (Log{"probe exit floor"}));
    floor->transform().SetPosition({0, -0.5f, 0});
    EXPECT_EQ(steps(2), (Log{"probe enter floor"}));
    probe->transform().SetPosition({0, 3, 0});
    EXPECT_EQ(steps(2), (Log{"probe exit floor"}));
    probe->transform().SetPosition({0, 0.5f, 0});
    EXPECT_EQ(steps(2), (Log{"probe enter floor"}));
    Destroy(&floor->gameObject());
    EXPECT_EQ(steps(2), (Log{"probe exit floor"}));
    // Same place and size as the destroyed floor, so an answer kept for the old collider would
    // show up as a missing enter.
    Box({0, -0.5f, 0}, {100, 1, 100}, 7, "new floor");
    EXPECT_EQ(steps(2), (Log{"probe enter new floor"}));
}

}  // namespace
}  // namespace physics_test
