// Destruction effects on physics bodies and renderers: the ragdoll push, the crate burst, the
// saved pose, the limp puppet and the overdraw switch.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "EffectsFixture.h"
#include "effects/CrateExplosion.h"
#include "effects/CustomPuppetController.h"
#include "effects/OverDrawController.h"
#include "effects/PrefabPoseSetter.h"
#include "effects/RagdollExplousion.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsPuppet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace effects_test {
namespace {

// Builds on the effects fixture for its floor and frame stepping. Each test puts its component on
// an object of its own and steps frames, since several of these effects act a frame or more after
// they are triggered.
class DestructionEffectsTest : public EffectsFixture {
protected:
    // A small loose body under parent at local position at.
    engine::Rigidbody* Body(engine::GameObject* parent, const Vector3& at, const char* name) {
        // The body is created under its parent first, so the position that follows is local to
        // that parent.
        engine::GameObject* go = engine::CreateGameObject(name, &parent->transform());
        go->SetLayer(GameConstants::IgnoreEntityLayerIndex);
        go->transform().SetLocalPosition(at);
        go->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        return go->AddComponent<engine::Rigidbody>();
    }
};

TEST_F(DestructionEffectsTest, TheRagdollIsPushedAwayFromTheForcePointAfterItsDeley) {
    engine::GameObject* body = engine::CreateGameObject("Body");
    body->transform().SetPosition({0, 3, 0});
    engine::Rigidbody* left = Body(body, {-1, 0, 0}, "left");
    engine::Rigidbody* right = Body(body, {0, 0, 1}, "right");
    engine::GameObject* debris = engine::CreateGameObject("Debris");
    // The force point sits at the body's origin. The left part is one unit along -x from it and
    // the right part one unit along +z, so each push should show on a single axis.
    engine::GameObject* point = engine::CreateGameObject("ForcePoint", &body->transform());
    engine::GameObject* fxObject = engine::CreateGameObject("Push");
    // Kept inactive until every field is set, so that the delay starts with the complete setup.
    fxObject->SetActive(false);
    auto* push = fxObject->AddComponent<game::RagdollExplousion>();
    hbtest::SetField(*push, "_parent", engine::Ref<engine::GameObject>(body));
    hbtest::SetField(*push, "_forcePoint", engine::Ref<engine::GameObject>(point));
    hbtest::SetField(*push, "_forceStreangth", 4.0f);
    hbtest::SetField(*push, "_targetParent", engine::Ref<engine::GameObject>(debris));
    hbtest::SetField(*push, "_changeParent", true);
    fxObject->SetActive(true);

    Frames(6);  // 0.1 s: not yet
    EXPECT_EQ(left->transform().parent(), &body->transform());
    // Height is left out because the parts hang three units up and may already be falling.
    // Sideways speed can come only from the push.
    EXPECT_NEAR(glm::length(Vector3(left->velocity().x, 0, left->velocity().z)), 0, 1e-4f);
    // Eight frames have now passed, about 0.13 s, which is beyond the delay.
    Frames(2);
    for (engine::Rigidbody* b : {left, right}) {
        SCOPED_TRACE(b->gameObject().name());
        EXPECT_EQ(b->transform().parent(), &debris->transform());
    }
    // One unit of mass pushed by 4: 4 units per second, straight away from the point.
    EXPECT_NEAR(left->velocity().x, -4, 0.05f);
    EXPECT_NEAR(left->velocity().z, 0, 0.05f);
    EXPECT_NEAR(right->velocity().z, 4, 0.05f);
    EXPECT_NEAR(right->velocity().x, 0, 0.05f);
    // The tolerance leaves room for the flight so far: at 4 units per second, two frames cover
    // about 0.13 units.
    EXPECT_NEAR(left->transform().position().x, -1, 0.2f) << "re-parenting kept the world place";
}

// Runs the same burst twice, once triggered by the component's own start and once by a call to
// Explode. Both are triggered by the end of the first frame, so one timeline fits both cases.
TEST_F(DestructionEffectsTest, ACrateBurstsOneFrameAfterItIsToldAndIsGoneItsDisableTimeLater) {
    struct Case {
        const char* name;
        bool explodeOnStart;
        bool toldByEvent;
    } cases[] = {{"on its first frame", true, false}, {"by a designer event", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* crate = engine::CreateGameObject("Crate");
        crate->SetActive(false);
        crate->transform().SetPosition({0, 0.5f, 5});
        // The planks sit on either side of the crate's centre along x, so the burst must send them
        // in opposite directions.
        engine::Rigidbody* left = Body(crate, {-0.4f, 0, 0}, "plank");
        engine::Rigidbody* right = Body(crate, {0.4f, 0, 0}, "plank");
        auto* burst = crate->AddComponent<game::CrateExplosion>();
        hbtest::SetField(*burst, "_explodeOnStart", c.explodeOnStart);
        crate->SetActive(true);
        // The reference turns false once the object is destroyed, so it can be tested where a
        // plain pointer would dangle.
        engine::Ref<engine::GameObject> alive(crate);
        Frames(1);  // its first frame
        // The call comes after the first frame has run, so the burst is due in the second, as it
        // is for the crate that starts by itself.
        if (c.toldByEvent) burst->Explode();
        EXPECT_NEAR(left->velocity().x, 0, 1e-4f) << "not in the frame it was told";
        Frames(1);
        EXPECT_LT(left->velocity().x, -1) << "away from the crate's centre";
        EXPECT_GT(right->velocity().x, 1);
        EXPECT_GT(left->velocity().y, 0) << "and lifted";
        for (float w :
             {left->angularVelocity().x, left->angularVelocity().y, left->angularVelocity().z})
            EXPECT_GT(w, 0) << "spun about every axis";
        Frames(178);  // 2.98 s after the burst
        EXPECT_TRUE(alive);
        // These bring the count to 181 frames after the burst, just over 3 s at 60 frames a
        // second. The crate must therefore go between the two checks.
        Frames(3);
        EXPECT_FALSE(alive) << "the crate and its pieces are gone for good";
    }
}

TEST_F(DestructionEffectsTest, ACrateLeftAloneNeverBursts) {
    engine::GameObject* crate = engine::CreateGameObject("Crate");
    engine::Rigidbody* plank = Body(crate, {0.4f, 0.5f, 0}, "plank");
    // Neither the start flag nor Explode is used here, so this pins down the component's default
    // of doing nothing.
    crate->AddComponent<game::CrateExplosion>();
    engine::Ref<engine::GameObject> alive(crate);
    // Four seconds, longer than the burst and the removal take together in the test above.
    Frames(240);
    EXPECT_TRUE(alive);
    // Only x is checked, because the plank is free to drop to the floor.
    EXPECT_NEAR(plank->velocity().x, 0, 1e-3f);
}

TEST_F(DestructionEffectsTest, APoseSavedFromTheActiveBonesComesBackOverWhateverMovedThem) {
    engine::GameObject* root = engine::CreateGameObject("Root");
    root->transform().SetPosition({1, 0, 2});
    engine::GameObject* arm = engine::CreateGameObject("Arm", &root->transform());
    arm->transform().SetLocalPosition({0.3f, 1.4f, 0});
    engine::GameObject* hand = engine::CreateGameObject("Hand", &arm->transform());
    hand->transform().SetLocalPosition({0, -0.5f, 0});
    engine::GameObject* hidden = engine::CreateGameObject("Stump", &root->transform());
    hidden->SetActive(false);
    // The pose component lives on an object outside the skeleton, so it moves nothing by its own
    // transform.
    auto* pose = engine::CreateGameObject("Pose")->AddComponent<game::PrefabPoseSetter>();

    pose->SavePose();  // no parent yet: nothing to save
    EXPECT_EQ(pose->SavedCount(), 0u);
    // Restoring with nothing saved has to pass without effect.
    pose->SetPose();

    pose->ParentTransform = root;
    pose->SavePose();
    pose->SavePose();  // saving again starts over
    // Root, Arm and Hand make three. If the second save had added to the first, there would be
    // six, and the inactive Stump would make it four per save.
    EXPECT_EQ(pose->SavedCount(), 3u) << "the parent and its active descendants";
    // The hand's world place is the sum of the chain: (1, 0, 2) + (0.3, 1.4, 0) + (0, -0.5, 0) =
    // (1.3, 0.9, 2).
    const Vector3 handAt = hand->transform().position();
    const engine::Quaternion armTurn = arm->transform().rotation();

    root->transform().SetPosition({-4, 2, 0});
    arm->transform().SetLocalRotation(engine::Mathf::Euler(0, 0, 80));
    // With its parent gone, the hand can no longer be put right by restoring the root and the arm.
    // It has to get its own world place back.
    hand->transform().SetParent(nullptr, true);  // a loose ragdoll part
    hidden->transform().SetLocalPosition({0, 5, 0});
    pose->SetPose();
    EXPECT_NEAR(glm::length(root->transform().position() - Vector3(1, 0, 2)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(hand->transform().position() - handAt), 0, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1 and its sign is ignored.
    EXPECT_NEAR(std::abs(glm::dot(arm->transform().rotation(), armTurn)), 1, 1e-5f);
    // The root is back at height 0, so the local 5 shows as a world height of 5. Had the stump
    // been saved, it would be back at 0.
    EXPECT_NEAR(hidden->transform().position().y, 5, 1e-4f) << "inactive bones were not saved";
}

TEST_F(DestructionEffectsTest, ThePuppetGoesLimpOnItsFirstFrameAndAgainWhenItLosesBalance) {
    engine::GameObject* body = engine::CreateGameObject("Body");
    body->SetActive(false);
    auto* puppet = body->AddComponent<engine::PhysicsPuppet>();
    auto* limp = body->AddComponent<game::CustomPuppetController>();
    hbtest::SetField(*limp, "_puppet", engine::Ref<engine::PhysicsPuppet>(puppet));
    body->SetActive(true);
    // Switching the object on is not enough to drop the puppet; that happens during the first
    // frame.
    EXPECT_EQ(puppet->state(), engine::PuppetState::Alive);
    Frames(1);
    EXPECT_EQ(puppet->state(), engine::PuppetState::Dead);
    // Brought back to life so that the next drop can be credited to LoseBalance alone.
    puppet->Resurrect();
    EXPECT_EQ(puppet->state(), engine::PuppetState::Alive);
    limp->LoseBalance();
    EXPECT_EQ(puppet->state(), engine::PuppetState::Dead);

    // Without a puppet there is nothing to let go of.
    auto* none = engine::CreateGameObject("Loose")->AddComponent<game::CustomPuppetController>();
    // Both paths, the first frame and the direct call, run with no puppet set. There is nothing to
    // compare: getting through them without a crash is the test.
    Frames(1);
    none->LoseBalance();
}

TEST_F(DestructionEffectsTest, DeathEndsTheSeeThroughLookOfEveryListedRendererAndKeepsTheRest) {
    engine::GameObject* go = engine::CreateGameObject("Mother");
    go->SetActive(false);
    auto* body = engine::CreateGameObject("Body", &go->transform())
                     ->AddComponent<engine::PrimitiveRenderer>();
    auto* sac = engine::CreateGameObject("Sac", &go->transform())
                    ->AddComponent<engine::PrimitiveRenderer>();
    auto* ring = engine::CreateGameObject("Ring", &go->transform())
                     ->AddComponent<engine::PrimitiveRenderer>();
    for (engine::PrimitiveRenderer* r : {body, sac, ring}) r->threshold = 0.8f;
    engine::MaterialPropertyBlock glow;
    glow.SetColor("_EmissionColor", engine::Color(1, 0, 0, 1));
    // The sac starts with a property block of its own. The controller has to add its threshold to
    // that block, because setting a fresh one would wipe the red emission checked below.
    sac->SetPropertyBlock(glow);
    // The entity whose death matters is a separate object, linked to the controller only through
    // its _entity field.
    TestEnemy* enemy = Enemy({0, 0, 4}, 50, "stats");
    auto* overdraw = go->AddComponent<game::OverDrawController>();
    // The list ends in an empty reference, which has to be skipped, and it leaves out the ring,
    // which serves as the control.
    hbtest::SetField(*overdraw, "_renderers",
                     std::vector<engine::Ref<engine::Renderer>>{body, sac, nullptr});
    hbtest::SetField(
        *overdraw, "_entity",
        engine::Ref<game::EntityStats>(enemy->gameObject().GetComponent<game::EntityStats>()));
    go->SetActive(true);
    Frames(1);
    // Before the death the renderers still show their own threshold, so the later 0 is the work of
    // the death.
    EXPECT_FLOAT_EQ(body->shownThreshold(), 0.8f);

    enemy->gameObject().GetComponent<game::EntityStats>()->InstaDeath();
    // shownThreshold includes the property block's override, while the threshold field is the
    // renderer's own value. That is why one reads 0 and the other stays 0.8.
    EXPECT_FLOAT_EQ(body->shownThreshold(), 0);
    EXPECT_FLOAT_EQ(sac->shownThreshold(), 0);
    EXPECT_FLOAT_EQ(sac->shownEmission().r, 1) << "the block's other overrides stay";
    EXPECT_FLOAT_EQ(body->threshold, 0.8f) << "the material itself is untouched";
    EXPECT_FLOAT_EQ(ring->shownThreshold(), 0.8f) << "a renderer not listed keeps its look";
}

}  // namespace
}  // namespace effects_test
