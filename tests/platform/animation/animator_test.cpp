/*
 * Checks the values an Animator holds for its controller, with no renderer involved. Parameters
 * are written and read either by name or by the hash of the name, and the tests mix the two
 * freely, since both must reach the same value. Damped writes are compared frame by frame with a
 * separate SmoothDamp calculation. The remaining tests cover triggers, layer weights, use of a
 * parameter as the wrong kind, and access to the controller name through reflection.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/data/Reflection.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

using namespace engine;

namespace {

// Gives each test a new world and one Animator with no parameters written yet.
class AnimatorTest : public ::testing::Test {
protected:
    // Has to stay above the animator: members are initialised in the order they are declared, and
    // CreateGameObject is given no world, so one must exist by then.
    World world;
    Animator* animator = CreateGameObject("body")->AddComponent<Animator>();
};

TEST(AnimatorHash, IsThirtyTwoBitFnv1aOfTheNameBytes) {
    struct Case {
        const char* name;
        std::uint32_t hash;
    };
    // The empty name mixes in no bytes and so gives FNV-1a's starting value unchanged.
    const Case cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    for (const Case& c : cases) {
        // StringToHash yields a signed int. 0xe40c292c lies above the largest positive int and
        // comes back negative, so the cast is needed to compare the same 32 bits.
        EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash(c.name)), c.hash) << c.name;
        // A hash cannot be computed backwards, so this works only if the names that were hashed
        // are remembered.
        EXPECT_EQ(*Animator::NameOfHash(Animator::StringToHash(c.name)), c.name);
    }
}

TEST_F(AnimatorTest, DampedWritesFollowSmoothDampWithOneVelocityPerParameter) {
    // A second animator gets the same writes by name, to show that names and hashes lead to the
    // same damping.
    Animator* byName = CreateGameObject("other")->AddComponent<Animator>();
    const int forward = Animator::StringToHash("ForwardVelocity");
    const int side = Animator::StringToHash("HorizontalVelocity");
    // Each reference value has its own velocity, which SmoothDamp updates in place and needs again
    // on the next frame.
    float refForward = 0, refForwardVelocity = 0, refSide = 0, refSideVelocity = 0;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 120; ++frame) {
        // Interleaved, so a shared velocity would show up at once.
        animator->SetFloat(forward, 1.0f, 0.1f, dt);
        animator->SetFloat(side, -0.5f, 0.3f, dt);
        byName->SetFloat("ForwardVelocity", 1.0f, 0.1f, dt);
        byName->SetFloat("HorizontalVelocity", -0.5f, 0.3f, dt);
        refForward = Mathf::SmoothDamp(refForward, 1.0f, refForwardVelocity, 0.1f, dt);
        refSide = Mathf::SmoothDamp(refSide, -0.5f, refSideVelocity, 0.3f, dt);
        // ASSERT stops at the first frame that differs. Later frames build on earlier ones and
        // would only repeat the failure.
        ASSERT_FLOAT_EQ(animator->GetFloat(forward), refForward) << "frame " << frame;
        ASSERT_FLOAT_EQ(animator->GetFloat(side), refSide) << "frame " << frame;
        ASSERT_FLOAT_EQ(byName->GetFloat(forward), refForward) << "frame " << frame;
        ASSERT_FLOAT_EQ(byName->GetFloat("HorizontalVelocity"), refSide) << "frame " << frame;
    }
    // 120 frames are 2 seconds, 20 times the first smoothing time and more than 6 times the
    // second, so both values have all but arrived.
    EXPECT_NEAR(animator->GetFloat(forward), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat(side), -0.5f, 1e-3f);
}

TEST_F(AnimatorTest, AnUndampedWriteStopsTheDampedApproach) {
    const float dt = 1.0f / 60.0f;
    // Five frames leave the value part of the way up with a velocity of its own, which is what the
    // undamped write must clear.
    for (int i = 0; i < 5; ++i) animator->SetFloat("VelocityMagnitude", 1.0f, 0.2f, dt);
    animator->SetFloat("VelocityMagnitude", 0.0f);  // death: zero at once
    EXPECT_EQ(animator->GetFloat("VelocityMagnitude"), 0.0f);
    // The reference starts from rest. If velocity from the five earlier writes survived, the next
    // damped value would overshoot this one.
    float velocity = 0;
    const float expected = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.2f, dt);
    animator->SetFloat("VelocityMagnitude", 1.0f, 0.2f, dt);
    EXPECT_FLOAT_EQ(animator->GetFloat("VelocityMagnitude"), expected);
}

TEST_F(AnimatorTest, ParametersNobodyWroteReadAsDefaults) {
    EXPECT_EQ(animator->GetFloat("WeaponType"), 0.0f);
    EXPECT_EQ(animator->GetInt("Count"), 0);
    EXPECT_FALSE(animator->GetBool("IsDead"));
    EXPECT_FALSE(animator->GetTrigger("Shoot"));
    EXPECT_FALSE(animator->ConsumeTrigger(Animator::StringToHash("Shoot")));
    EXPECT_TRUE(animator->parameters().empty()) << "reading must not create parameters";
    // Layer 0 has full weight without being set. Other indices, even a negative one, read as 0
    // instead of failing.
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(animator->GetLayerWeight(-1), 0.0f);
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceAndResetClearsIt) {
    const int shoot = Animator::StringToHash("Shoot");
    animator->SetTrigger(shoot);
    animator->SetTrigger("Shoot");  // fired twice before the renderer looked: still one firing
    EXPECT_TRUE(animator->GetTrigger(shoot));
    EXPECT_TRUE(animator->GetTrigger(shoot)) << "reading must not consume";
    EXPECT_TRUE(animator->ConsumeTrigger(shoot));
    EXPECT_FALSE(animator->ConsumeTrigger(shoot));
    EXPECT_FALSE(animator->GetTrigger("Shoot"));

    animator->SetTrigger("OnDead");
    animator->ResetTrigger("OnDead");
    EXPECT_FALSE(animator->ConsumeTrigger(Animator::StringToHash("OnDead")));
}

TEST_F(AnimatorTest, ValuesSurviveAControllerSwapAndADisabledAnimator) {
    animator->SetController("Human");
    animator->SetFloat("AimVertical", 30.0f);
    animator->SetInt("AttackNumber", 1);
    animator->SetBool("HeadcrabAttached", true);
    animator->SetTrigger("OnAgony");
    // The writes before this line must outlive both the disabling and the controller swap, and the
    // write after the swap must still count although the animator is off.
    animator->SetEnabled(false);
    animator->SetController("Cannibal");
    animator->SetFloat("WeaponType", 2.0f);
    EXPECT_EQ(animator->controller(), "Cannibal");
    EXPECT_EQ(animator->GetFloat("AimVertical"), 30.0f);
    EXPECT_EQ(animator->GetInt("AttackNumber"), 1);
    EXPECT_TRUE(animator->GetBool("HeadcrabAttached"));
    EXPECT_TRUE(animator->GetTrigger("OnAgony"));
    EXPECT_EQ(animator->GetFloat("WeaponType"), 2.0f);
    // Four parameters were written before the swap and one after it. A swap that cleared them
    // would leave one.
    EXPECT_EQ(animator->parameters().size(), 5u);
}

TEST_F(AnimatorTest, LayerWeightsAreClampedAndNewLayersStartAtZero) {
    // Layer 2 is set first, so layer 1 is skipped over and must read as 0 instead of taking a
    // neighbour's weight.
    animator->SetLayerWeight(2, 0.5f);
    animator->SetLayerWeight(0, 3.0f);
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(animator->GetLayerWeight(2), 0.5f);
    animator->SetLayerWeight(2, -1.0f);
    EXPECT_EQ(animator->GetLayerWeight(2), 0.0f);
}

TEST_F(AnimatorTest, UsingAParameterAsAnotherKindIsIgnoredAndReportedOnce) {
    animator->SetFloat("WeaponType", 2.0f);
    testing::internal::CaptureStderr();
    // Three rounds of a wrong write, a wrong read and a wrong consume make nine misuses of one
    // parameter.
    for (int frame = 0; frame < 3; ++frame) {
        animator->SetInt("WeaponType", 5);
        EXPECT_EQ(animator->GetInt("WeaponType"), 0);
        EXPECT_FALSE(animator->ConsumeTrigger(Animator::StringToHash("WeaponType")));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // The float must come through the rejected integer writes unchanged.
    EXPECT_EQ(animator->GetFloat("WeaponType"), 2.0f);
    ASSERT_NE(log.find("'WeaponType' is of kind Float but was used as kind Int"), std::string::npos)
        << log;
    // Counts how often the name occurs in the log, so a report may mention it only once for this
    // to hold.
    std::size_t reports = 0;
    for (auto at = log.find("WeaponType"); at != std::string::npos;
         at = log.find("WeaponType", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << "one report per parameter, not one per call:\n" << log;
}

TEST(AnimatorReflection, TheControllerNameIsAStringField) {
    const TypeInfo* type = Types::Find("Animator");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("controller");
    ASSERT_NE(field, nullptr);
    // The cast to std::string below depends on this kind, because the field's address carries no
    // type.
    EXPECT_EQ(field->kind, FieldKind::String);

    World world;
    auto* animator = CreateGameObject("body")->AddComponent<Animator>();
    *static_cast<std::string*>(field->address(type->fromComponent(animator))) = "Roach";
    // The value written through the field shows up in the accessor, so reflection reaches the live
    // member and not a copy.
    EXPECT_EQ(animator->controller(), "Roach");
}

}  // namespace
