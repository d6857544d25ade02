/*
 * Follows a head crab from its leap to the bite and on to what becomes of the victim. A touch and
 * the bite it leads to are separate steps: UntilTouched returns in the frame of the touch, and
 * tests step one more frame for the bite to land. A healthy player loses a point and throws the
 * crab off, while a dying player or a late-level ally ends with the crab sitting on its head. Such
 * an ally later rises as the cannibal that was attached to its body, disabled, from the start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "allies/AllyBehaviour.h"
#include "allies/AllyStats.h"
#include "enemies/EnemyFixture.h"
#include "enemies/HeadCrabBehaviour.h"
#include "enemies/HeadCrabStats.h"
#include "enemies/TriggerableCannibalBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/math/AnimationCurve.h"

namespace game {
namespace {

using enemies_test::EnemyFixture;
using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

// Height over the leap: up to the full jump height at half time and down again.
engine::AnimationCurve Arc() {
    // The slopes 4, 0 and -4 are those of the parabola 4t(1 - t), which also passes through the
    // three keys, so the height rises and falls like a thrown body's.
    engine::AnimationCurve c;
    c.AddKey(engine::Keyframe{0, 0, 4, 4});
    c.AddKey(engine::Keyframe{0.5f, 1, 0, 0});
    c.AddKey(engine::Keyframe{1, 0, -4, -4});
    return c;
}

class HeadCrabTest : public EnemyFixture {
protected:
    void SetUp() override {
        MakePlayer();
        DisarmPlayer();
        // Called before crabs and victims exist, so they join a world that is already running.
        Start();
    }

    // A crab facing -z (towards a victim at the origin when placed on +z).
    // A standing crab (chasing speed 0) leaps straight up when jumpSpeed is 0.
    HeadCrabBehaviour* Crab(const Vector3& feet, float jumpSpeed = 4, bool standing = false) {
        engine::GameObject* go = engine::CreateGameObject("HeadCrab");
        // The object stays inactive while components are added and fields are set, so that it
        // first becomes active with its full configuration.
        go->SetActive(false);
        go->SetLayer(GameConstants::EnemyLayerIndex);
        go->transform().SetPosition(feet);
        go->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), engine::Vectors::up));
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->radius = 0.25f;
        cc->height = 0.5f;
        cc->center = {0, 0.25f, 0};
        auto* s = go->AddComponent<HeadCrabStats>();
        SetField(*s, "_type", EntityType::Enemy);
        SetField(*s, "_disableTime", 10.0f);
        // The ground surface is a mask of layers, so the index is shifted into a bit. Only the
        // solid layer counts as ground, not other characters.
        go->AddComponent<ControllerPhysics>()->GroundSurface = 1 << GameConstants::SolidLayerIndex;
        go->AddComponent<engine::Animator>();
        auto* crab = go->AddComponent<HeadCrabBehaviour>();
        SetField(*crab, "_heightCurve", Arc());
        SetField(*crab, "_jumpSpeed", jumpSpeed);
        if (standing) SetField(*crab, "_chasingSpeed", 0.0f);
        SetField(*crab, "_animatorController", std::string("Monster"));
        go->SetActive(true);
        return crab;
    }

    // A task-driven ally with a head, carrying the dormant cannibal it may become.
    AllyBehaviour* Victim(const Vector3& feet) {
        engine::GameObject* go = engine::CreateGameObject("Victim");
        go->SetActive(false);
        go->SetLayer(GameConstants::AllyLayerIndex);
        go->transform().SetPosition(feet);
        go->AddComponent<engine::CharacterController>()->center = {0, 1, 0};
        auto* s = go->AddComponent<AllyStats>();
        SetField(*s, "_type", EntityType::Player);
        SetField(*s, "_maxHealth", 100.0f);
        SetField(*s, "_disableTime", 100.0f);
        go->AddComponent<engine::Animator>();
        engine::GameObject* head = engine::CreateGameObject("Head", &go->transform());
        head->transform().SetLocalPosition({0, 1.7f, 0});
        auto* ally = go->AddComponent<AllyBehaviour>();
        SetField(*ally, "_headTransform", engine::Ref<engine::GameObject>(head));
        SetField(*ally, "_mainAlly", engine::Ref<EntityBehaviour>(behaviour));
        SetField(*ally, "_scanRadius", 0.0f);    // it does not fight back here
        SetField(*ally, "_stickRange", 100.0f);  // nor walk off to the player
        SetField(*ally, "_stickSafeRange", 100.0f);
        auto* cannibal = go->AddComponent<TriggerableCannibalBehaviour>();
        // Stays off while the body is an ally, so that two behaviours do not drive it at once. The
        // transformation later enables it.
        cannibal->SetEnabled(false);
        go->SetActive(true);
        return ally;
    }

    // A biting crab attaches itself to the head, so tests that let the player die from a bite call
    // this first.
    void GivePlayerAHead() {
        engine::GameObject* head = engine::CreateGameObject("Head", &player->transform());
        head->transform().SetLocalPosition({0, 1.7f, 0});
        SetField(*behaviour, "_headTransform", engine::Ref<engine::GameObject>(head));
    }

    // Level progress as a share of killed points.
    void Progress(float p) {
        // The level total is set to 100, so a share of 0.4 becomes 40 points killed.
        LevelManagerAccess::SetCounts(*level, 100, static_cast<int>(p * 100), 0, 0);
    }

    // Steps until the crab has touched someone, at most the given seconds; false if it never did.
    bool UntilTouched(HeadCrabBehaviour* crab, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            // Returns before the bite has landed, which lets a caller read the health or kill the
            // crab in between.
            if (crab->Victim()) return true;
        }
        return false;
    }
};

TEST_F(HeadCrabTest, ACrabLeapsOnlyWithinItsRangeAndAtMostOncePerAttackRate) {
    // The distances lie on either side of the leap range of 2.5. The crab neither walks nor moves
    // forward in its leap, so its distance stays the same throughout.
    for (float distance : {2.9f, 2.2f}) {
        SCOPED_TRACE(testing::Message() << "target " << distance << " away");
        HeadCrabBehaviour* crab = Crab({0, 0, distance}, 0, true);
        // Prevents it from choosing targets itself; the one set next is the target under test.
        crab->CanFindTarget = false;
        crab->SetTarget(behaviour);
        std::vector<float> leaps;
        // Seven seconds hold two leaps, at about 2 s and 2 + 1.25 + 2 = 5.25 s. A third would come
        // at about 8.5 s.
        for (int i = 0; i < 7 * 60; ++i) {
            Frames(1);
            if (Fired(crab, HeadCrabBehaviour::JumpTriggerParam())) leaps.push_back(i * Frame);
        }
        if (distance > 2.5f) {
            EXPECT_TRUE(leaps.empty());
        } else {
            // The attack timer runs from 0 and stands while a leap (1.25 s) is under way.
            ASSERT_EQ(leaps.size(), 2u);
            EXPECT_NEAR(leaps[0], 2, 2 * Frame);
            EXPECT_NEAR(leaps[1] - leaps[0], 2 + 1.25f, 3 * Frame);
        }
        // Put away so that it takes no part in the next round.
        crab->gameObject().SetActive(false);
    }
}

TEST_F(HeadCrabTest, TheLeapWaitsForItsWindUpAndItsHeightFollowsTheCurve) {
    HeadCrabBehaviour* crab = Crab({0, 0, 2.2f}, 0, true);  // straight up, never touching
    crab->CanFindTarget = false;
    crab->SetTarget(behaviour);
    while (!crab->_isJumping()) Frames(1);
    const float start = crab->transform().position().y;
    // The wind-up lasts half a second, and this stops one frame short of its end.
    Seconds(0.5f - Frame);
    EXPECT_NEAR(crab->transform().position().y, start, 0.02f) << "still winding up";
    float highest = start;
    engine::AnimationCurve arc = Arc();
    for (int i = 1; i <= 45; ++i) {
        Frames(1);
        float y = crab->transform().position().y;
        highest = std::max(highest, y);
        // The leap takes 0.75 s, or 45 frames, and peaks at 1.75. On frame 1 the curve is read at
        // 0, and around frame 23 or 24 it is near its top. The clamp keeps the time within the
        // curve's last key, and the margin of 0.35 allows for a frame or so of shift on the steep
        // parts.
        float expected = start + arc.Evaluate(std::min(1.0f, (i - 1) * Frame / 0.75f)) * 1.75f;
        EXPECT_NEAR(y, expected, 0.35f) << "frame " << i << " of the leap";
    }
    EXPECT_GT(highest, start + 1.5f);
    EXPECT_EQ(crab->Victim(), nullptr);
}

TEST_F(HeadCrabTest, ABiteOnAHealthyPlayerCostsOnePointAndThrowsTheCrabBack) {
    HeadCrabBehaviour* crab = Crab({0, 0, 2.2f});
    crab->SetTarget(behaviour);
    ASSERT_TRUE(UntilTouched(crab, 5));
    // Read between touch and bite, so the difference below is the bite alone.
    const float before = stats->CurrentHealth();
    Frames(1);  // the bite lands on the next update
    EXPECT_FLOAT_EQ(before - stats->CurrentHealth(), 1);
    EXPECT_FALSE(crab->IsAttched());
    auto* physics = crab->gameObject().GetComponent<ControllerPhysics>();
    // A negative product with the forward direction means the push points backwards.
    EXPECT_LT(glm::dot(physics->ForceVelocity(), crab->transform().forward()), -0.5f)
        << "thrown backwards";
    // Two further frames would reveal a second bite if the crab were still attaching.
    Frames(2);
    EXPECT_FALSE(crab->_isAttaching());
    EXPECT_FLOAT_EQ(before - stats->CurrentHealth(), 1) << "one bite, one point";
    EXPECT_FALSE(crab->Stats()->IsDead());
}

TEST_F(HeadCrabTest, ABiteOnAPlayerWithOnePointLeftKillsAndTheCrabSitsOnItsHead) {
    GivePlayerAHead();
    // Leaves exactly one point, which is what a bite costs, so this bite kills.
    stats->TakeDamage(stats->MaxHealth() - 1);
    HeadCrabBehaviour* crab = Crab({0, 0, 2.2f});
    int crabDeaths = 0;
    crab->Stats()->OnDiedCB.Subscribe([&](EntityStats*) { ++crabDeaths; });
    crab->SetTarget(behaviour);
    ASSERT_TRUE(UntilTouched(crab, 5));
    Frames(1);
    EXPECT_TRUE(stats->IsDead());
    EXPECT_TRUE(crab->IsAttched());
    // Parented to the head, the crab moves with the body. Its position must match the head's
    // exactly, with no offset left over from the leap.
    EXPECT_EQ(crab->transform().parent(), behaviour->Head());
    EXPECT_NEAR(glm::length(crab->transform().position() - behaviour->Head()->position()), 0,
                1e-4f);
    EXPECT_TRUE(crab->Stats()->IsDead()) << "an attached crab counts as killed";
    // Attaching reports the death to subscribers once, so a listener that counts kills does not
    // count the crab twice.
    EXPECT_EQ(crabDeaths, 1);
    EXPECT_TRUE(animator->GetBool(HumanBehaviour::Params().HeadcrabAttached));
}

TEST_F(HeadCrabTest, AnAttachedCrabIgnoresDamageAndTheLevelCountsItKilled) {
    // The census on the level's first frame counts the crab.
    HeadCrabBehaviour* crab = Crab({0, 0, 2.2f});
    GivePlayerAHead();
    // The crab has to exist before this frame, or the census would miss it.
    Frames(1);
    ASSERT_EQ(level->EnemiesCount(), 1);
    stats->TakeDamage(stats->MaxHealth() - 1);
    crab->SetTarget(behaviour);
    ASSERT_TRUE(UntilTouched(crab, 5));
    Frames(1);
    ASSERT_TRUE(crab->IsAttched());
    // Expected to be 1 when the level's single enemy has just died, so despite its name this
    // number does not fall with a kill.
    EXPECT_EQ(level->EnemiesLeft(), 1);
    const float health = crab->CurrentHealth();
    crab->TakeDamage(AttackInfo(50, behaviour, true));
    EXPECT_FLOAT_EQ(crab->CurrentHealth(), health);
    EXPECT_EQ(level->EnemiesLeft(), 1) << "counted once";
}

TEST_F(HeadCrabTest, ABittenAllyDiesOnlyPastTheThresholdAndRisesAsACannibal) {
    // Progress of 0.4 is still before the threshold and 0.5 is past it, so the limit lies between
    // the two.
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "past the threshold" : "before the threshold");
        Progress(late ? 0.5f : 0.4f);
        AllyBehaviour* ally = Victim({3, 0, 0});
        // The body is held separately because the transformation removes the ally component. After
        // that the ally pointer must not be used, while the game object lives on.
        engine::GameObject& body = ally->gameObject();
        HeadCrabBehaviour* crab = Crab({3, 0, 2.2f});
        crab->CanFindTarget = false;
        crab->SetTarget(ally);
        ASSERT_TRUE(UntilTouched(crab, 5));
        Frames(1);
        if (!late) {
            EXPECT_FALSE(ally->Stats()->IsDead());
            EXPECT_FLOAT_EQ(ally->CurrentHealth(), 100);
            EXPECT_FALSE(crab->IsAttched());
            Frames(2);
            EXPECT_FALSE(crab->_isAttaching()) << "bounced as from the player";
            // Both are cleared away so that the second round has its place to itself.
            crab->gameObject().SetActive(false);
            body.SetActive(false);
            continue;
        }
        EXPECT_TRUE(ally->Stats()->IsDead());
        ASSERT_TRUE(crab->IsAttched());
        auto* cannibal = body.GetComponent<TriggerableCannibalBehaviour>();
        // Ends three frames short of 1.75 s after the bite. The four frames that follow carry it
        // one frame past, so the moment of rising is pinned to within a few frames.
        Seconds(1.75f - 3 * Frame);
        EXPECT_FALSE(cannibal->enabled()) << "not before 1.75 s";
        EXPECT_NE(body.GetComponent<AllyBehaviour>(), nullptr);
        Seconds(4 * Frame);
        EXPECT_TRUE(cannibal->enabled());
        EXPECT_TRUE(cannibal->IgnoreCriticalDamage);
        EXPECT_EQ(body.GetComponent<AllyBehaviour>(), nullptr) << "the human is gone";
        EXPECT_EQ(body.layer(), GameConstants::EnemyLayerIndex);
        EXPECT_EQ(body.GetComponent<EntityStats>()->Type(), EntityType::Enemy);
        // The cannibal starts with 75 health, not the 100 the ally had.
        EXPECT_FLOAT_EQ(body.GetComponent<EntityStats>()->CurrentHealth(), 75);
        EXPECT_TRUE(body.GetComponent<engine::CharacterController>()->enabled());
        EXPECT_EQ(body.GetComponent<engine::Animator>()->controller(), "Monster");
        EXPECT_FALSE(body.GetComponent<engine::Animator>()->GetBool(EnemyBehaviour::IsDeadParam()))
            << "it gets up";
        EXPECT_FALSE(crab->enabled()) << "the crab goes inert on the head";
        EXPECT_EQ(crab->gameObject().layer(), 0);
        // Being enabled does not mean awake: the risen cannibal starts dormant, and 2 s are
        // allowed for it to begin waking.
        Seconds(2);
        EXPECT_FALSE(cannibal->RequireTriggering()) << "the risen cannibal wakes up";
    }
}

// The crab dies between touching an ally and biting it: the ally lives on and is never turned.
TEST_F(HeadCrabTest, AnAllyTouchedByACrabThatDiesBeforeBitingStaysAnAlly) {
    // Full progress is past the threshold, so the death of the crab is the one thing that can
    // spare the ally.
    Progress(1);
    AllyBehaviour* ally = Victim({3, 0, 0});
    engine::GameObject& body = ally->gameObject();
    HeadCrabBehaviour* crab = Crab({3, 0, 2.2f});
    crab->CanFindTarget = false;
    crab->SetTarget(ally);
    ASSERT_TRUE(UntilTouched(crab, 5));
    // No frame runs between the touch and this death, so the bite has not landed yet.
    crab->Stats()->InstaDeath();
    // Longer than the 1.75 s a bitten ally takes to rise, so a transformation that was already
    // scheduled would show by now.
    Seconds(2.5f);
    EXPECT_FALSE(ally->Stats()->IsDead());
    EXPECT_FALSE(crab->IsAttched());
    EXPECT_NE(body.GetComponent<AllyBehaviour>(), nullptr);
    EXPECT_FALSE(body.GetComponent<TriggerableCannibalBehaviour>()->enabled());
    EXPECT_EQ(body.layer(), GameConstants::AllyLayerIndex);
    // A crab that dies without attaching goes inert as well.
    EXPECT_FALSE(crab->enabled());
}

}  // namespace
}  // namespace game
