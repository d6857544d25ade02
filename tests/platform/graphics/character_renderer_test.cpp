/*
 * Steps small worlds with an Animator and a CharacterRenderer, then reads back the posed parts,
 * bounds, hidden parts and gestures that result. Inputs go in as animator floats, bools and
 * triggers or as renderer fields; World::Step advances the animation, and Pose returns a part list
 * whose matrices the helpers turn into directions, centres and angles. The fixture holds one
 * character with the renderer on a child object, while tests that need a clean state per case
 * build their own world. The roach tests reuse that fixture with another body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

using namespace engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Returns the first part of that kind, so for a body with several legs it gives just one. The
// reference points into the passed vector and must not outlive it. When nothing matches, the test
// is marked failed and the first part stands in, which needs a non-empty pose.
const PosedPart& PartOf(const std::vector<PosedPart>& parts, CharacterPart which) {
    for (const PosedPart& p : parts)
        if (p.part == which) return p;
    ADD_FAILURE() << "no " << EnumName(which) << " in the pose";
    return parts.front();
}

// The way a limb hangs (its local -y) or a part faces (its local +z), in world space.
Vector3 Down(const PosedPart& p) {
    // Column 1 is the local y axis with the scale still in it; normalizing leaves the direction
    // alone.
    return glm::normalize(-Vector3(p.world[1]));
}
Vector3 Up(const PosedPart& p) {
    return glm::normalize(Vector3(p.world[1]));
}
Vector3 Forward(const PosedPart& p) {
    return glm::normalize(Vector3(p.world[2]));
}
Vector3 Centre(const PosedPart& p) {
    return Vector3(p.world[3]);
}

// Largest absolute difference between matching elements, so rotation, scale and movement all count
// and equal matrices give 0.
float MatrixDifference(const Matrix4& a, const Matrix4& b) {
    float d = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) d = std::max(d, std::fabs(a[c][r] - b[c][r]));
    return d;
}

// Angle above the horizontal plane, from the height over the horizontal length: (0, 1, 1) gives 45
// and (0, -1, 0) gives -90.
float ElevationDegrees(const Vector3& d) {
    return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
}

// The animator sits on the character's root, the figure on a child, as gameplay finds them.
class CharacterRendererTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the world has to exist before objects are created,
    // and root before the model that is parented to it.
    World world;
    GameObject* root = CreateGameObject("Human");
    Animator* animator = root->AddComponent<Animator>();
    CharacterRenderer* figure =
        CreateGameObject("Model", &root->transform())->AddComponent<CharacterRenderer>();

    // Rounds to whole frames, since plain truncation could lose one to float error: 0.1 s gives 6
    // steps. Zero seconds gives no step at all.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / Frame)); i < n; ++i)
            world.Step(Frame);
    }
};

// The links are searched for once and kept until the figure's subtree changes: each change
// must be seen at the next frame.
TEST_F(CharacterRendererTest, HiddenPartsFollowLinksAddedRemovedMovedAndSwitchedOff) {
    Transform& model = figure->transform();
    GameObject* head = CreateGameObject("Head", &model);
    auto* headLink = head->AddComponent<CharacterPartLink>();
    headLink->part = CharacterPart::Head;
    GameObject* arm = nullptr;
    CharacterPartLink* armLink = nullptr;
    GameObject* leg = nullptr;
    using Parts = std::vector<CharacterPart>;
    // The steps build on one another: each starts from the state the last one left, so they cannot
    // be reordered or run alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        Parts hidden;
    };
    const Step steps[] = {
        {"a shown link", [] {}, {}},
        {"its object switched off", [&] { head->SetActive(false); }, {CharacterPart::Head}},
        {"switched on again", [&] { head->SetActive(true); }, {}},
        {"a switched-off link added below it",
         [&] {
             // Switched off before the link is added, so the link has to be found although its
             // object was already inactive when it arrived.
             arm = CreateGameObject("Arm", &head->transform());
             arm->SetActive(false);
             armLink = arm->AddComponent<CharacterPartLink>();
             armLink->part = CharacterPart::LeftArm;
         },
         {CharacterPart::LeftArm}},
        {"the head switched off too",
         [&] { head->SetActive(false); },
         {CharacterPart::Head, CharacterPart::LeftArm}},
        {"the head moved out of the figure",
         [&] { head->transform().SetParent(&root->transform()); },
         {}},
        {"and back in",
         [&] { head->transform().SetParent(&model); },
         {CharacterPart::Head, CharacterPart::LeftArm}},
        {"the arm's link destroyed", [&] { Destroy(armLink); }, {CharacterPart::Head}},
        {"a switched-off leg put in by reparenting",
         [&] {
             // Built outside the figure with the link already in place, so it is the change of
             // parent alone that brings it in.
             leg = CreateGameObject("Leg");
             leg->AddComponent<CharacterPartLink>()->part = CharacterPart::RightLeg;
             leg->SetActive(false);
             leg->transform().SetParent(&head->transform());
         },
         {CharacterPart::Head, CharacterPart::RightLeg}},
        {"the head destroyed with all below it", [&] { Destroy(head); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Run(2 * Frame);
        // Parts are gathered in a fixed order, head, left arm, right leg; the expected lists must
        // keep it, as vectors compare element by element.
        Parts hidden;
        for (CharacterPart p :
             {CharacterPart::Head, CharacterPart::LeftArm, CharacterPart::RightLeg})
            if (figure->IsPartHidden(p)) hidden.push_back(p);
        EXPECT_EQ(hidden, step.hidden);
    }
}

// The bounds are kept while nothing they are made from changes: after each change they must be
// those of the pose as it now is.
TEST_F(CharacterRendererTest, BoundsFollowEveryChangeOfWhatThePoseIsMadeFrom) {
    // Rebuilds the box from the current pose: each part's centred box of half its size is carried
    // into world space and merged. Starting from an inverted infinite box lets the first part set
    // both corners.
    auto exact = [&] {
        Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
        for (const PosedPart& p : figure->Pose()) {
            Bounds b = Bounds::Transformed({Vectors::zero, p.size * 0.5f}, p.world);
            lo = glm::min(lo, b.min());
            hi = glm::max(hi, b.max());
        }
        return Bounds::FromMinMax(lo, hi);
    };
    GameObject* head = CreateGameObject("Head", &figure->transform());
    head->AddComponent<CharacterPartLink>()->part = CharacterPart::Head;
    struct Step {
        const char* what;
        std::function<void()> act;
        // Zero means the bounds are read straight after the change with no step between, so a kept
        // box has to notice moves, turns, scaling, height and body by itself.
        int frames;
    };
    const Step steps[] = {
        {"standing", [] {}, 1},
        {"still standing", [] {}, 3},
        {"the root moved",
         [&] {
             root->transform().SetPosition({2, 0, -1});
         },
         0},
        {"the figure turned", [&] { figure->transform().SetLocalRotation(Mathf::Euler(0, 40, 0)); },
         0},
        {"the root scaled", [&] { root->transform().SetLocalScale(Vector3(1.3f)); }, 0},
        {"taller", [&] { figure->height = 2.2f; }, 0},
        {"a bat held", [&] { figure->held = HeldWeapon::Bat; }, 1},
        {"walking", [&] { animator->SetFloat("VelocityMagnitude", 0.8f); }, 5},
        {"aiming up", [&] { animator->SetFloat("AimVertical", 30); }, 2},
        {"swinging", [&] { animator->SetTrigger("Attack"); }, 4},
        {"the head cut off", [&] { head->SetActive(false); }, 1},
        {"a roach", [&] { figure->body = CharacterBody::Roach; }, 0},
        {"dead", [&] { animator->SetTrigger("OnDead"); }, 30},
        {"lying still", [] {}, 10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        (void)figure->bounds();  // measured before the change
        step.act();
        Run(step.frames * Frame);
        const Bounds want = exact(), got = figure->bounds();
        EXPECT_EQ(got.center, want.center);
        EXPECT_EQ(got.extents, want.extents);
    }
}

TEST_F(CharacterRendererTest, WalkingSwingsTheLegsInOppositePhaseAlongTheTravel) {
    struct Case {
        const char* name;
        float magnitude, forward, horizontal;
        float yaw;           // of the character, degrees
        Vector3 swingAlong;  // world direction the feet move along; zero: they stay still
    } cases[] = {
        {"standing", 0, 0, 0, 0, Vectors::zero},
        {"walking forward", 0.5f, 1, 0, 0, Vectors::forward},
        {"running forward while turned right", 1, 1, 0, 90, Vectors::right},
        {"strafing right", 0.5f, 0, 1, 0, Vectors::right},
        {"walking backwards", 0.5f, -1, 0, 0, Vectors::forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->transform().SetEulerAngles(Vector3(0, c.yaw, 0));
        animator->SetFloat("VelocityMagnitude", c.magnitude);
        animator->SetFloat("ForwardVelocity", c.forward);
        animator->SetFloat("HorizontalVelocity", c.horizontal);
        // The figure carries over from the case before, so the new inputs get six frames to act
        // before the reference pose is taken.
        Run(0.1f);
        const std::vector<PosedPart> first = figure->Pose();
        float lowest = 1, highest = -1, changed = 0;
        for (int frame = 0; frame < 60; ++frame) {
            Run(Frame);
            std::vector<PosedPart> pose = figure->Pose();
            const PosedPart& left = PartOf(pose, CharacterPart::LeftLeg);
            const PosedPart& right = PartOf(pose, CharacterPart::RightLeg);
            changed =
                std::max(changed, MatrixDifference(left.world, PartOf(first, left.part).world));
            if (c.swingAlong == Vectors::zero) continue;
            // For unit vectors the dot product is the sine of the leg's swing along the travel:
            // hanging straight down gives 0, 20 degrees gives about 0.34. Legs in opposite phase
            // give equal values of opposite sign.
            float l = glm::dot(Down(left), c.swingAlong), r = glm::dot(Down(right), c.swingAlong);
            ASSERT_NEAR(l, -r, 1e-3f) << "frame " << frame;
            // Both extremes are checked later, so the axis matters but not its sign, which is why
            // walking backwards can share the forward axis.
            lowest = std::min(lowest, l);
            highest = std::max(highest, l);
            // Nothing sideways of the travel.
            Vector3 across = glm::cross(Vectors::up, c.swingAlong);
            ASSERT_NEAR(glm::dot(Down(left), across), 0, 1e-3f) << "frame " << frame;
        }
        if (c.swingAlong == Vectors::zero) {
            EXPECT_LT(changed, 1e-6f);
        } else {
            // A swing of at least 20 degrees each way within a second.
            EXPECT_LT(lowest, -0.34f);
            EXPECT_GT(highest, 0.34f);
        }
    }
}

TEST_F(CharacterRendererTest, AimingTiltsTheUpperBodyAndPointsTheGunAtTheTarget) {
    struct Case {
        float vertical, horizontal;  // degrees
    } cases[] = {{40, 0}, {-30, 0}, {0, 25}, {0, -25}, {20, 15}};
    figure->held = HeldWeapon::Gun;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + "," + std::to_string(c.horizontal));
        animator->SetFloat("AimVertical", c.vertical);
        animator->SetFloat("AimHorizontal", c.horizontal);
        Run(Frame);
        std::vector<PosedPart> pose = figure->Pose();
        Vector3 chest = Forward(PartOf(pose, CharacterPart::Torso));
        // Comparing two truths checks both ways: with vertical 40 the chest must rise, with 0 it
        // must neither rise nor sink past 0.05.
        EXPECT_EQ(chest.y > 0.05f, c.vertical > 0);
        EXPECT_EQ(chest.y < -0.05f, c.vertical < 0);
        EXPECT_EQ(chest.x > 0.05f, c.horizontal > 0);
        EXPECT_EQ(chest.x < -0.05f, c.horizontal < 0);
        // Upper body and arms together raise the barrel by the whole aim angle.
        Vector3 barrel = Down(PartOf(pose, CharacterPart::Weapon));
        // Case {20, 15} must give a barrel 20 degrees up and 15 degrees to the right, measured
        // from +z toward +x.
        EXPECT_NEAR(ElevationDegrees(barrel), c.vertical, 0.5f);
        EXPECT_NEAR(std::atan2(barrel.x, barrel.z) * Mathf::Rad2Deg, c.horizontal, 0.5f);
    }
}

TEST_F(CharacterRendererTest, DeathLaysTheFigureFlatOnTheGround) {
    struct Case {
        const char* name;
        bool byBool;
    } cases[] = {{"IsDead", true}, {"OnDead", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case, so one death cannot carry into the next. It is now the current world,
        // and stepping the fixture's own here would break the rule that only the current one is
        // stepped.
        World fresh;
        auto* human = CreateGameObject("Human");
        auto* anim = human->AddComponent<Animator>();
        auto* body = human->AddComponent<CharacterRenderer>();
        body->held = HeldWeapon::Gun;
        human->transform().SetPosition(Vector3(3, 0, -2));
        anim->SetFloat("VelocityMagnitude", 1);  // dying mid-stride
        anim->SetFloat("AimVertical", 30);
        // Twenty frames of walking and aiming come first, so death has to override both.
        for (int i = 0; i < 20; ++i) fresh.Step(Frame);
        if (c.byBool)
            anim->SetBool("IsDead", true);
        else
            anim->SetTrigger("OnDead");
        for (int i = 0; i < 60; ++i) fresh.Step(Frame);

        EXPECT_TRUE(body->isDead());
        std::vector<PosedPart> pose = body->Pose();
        const PosedPart& torso = PartOf(pose, CharacterPart::Torso);
        EXPECT_LT(std::fabs(Up(torso).y), 0.05f) << "the torso's axis is not horizontal";
        EXPECT_LT(Centre(torso).y, 0.3f);
        for (const PosedPart& p : pose) {
            SCOPED_TRACE(EnumName(p.part));
            Bounds b = Bounds::Transformed({Vectors::zero, p.size * 0.5f}, p.world);
            EXPECT_GT(b.min().y, -0.05f) << "sinks into the ground";
            EXPECT_LT(b.max().y, 0.6f) << "still raised";
        }
        // The legs stopped walking.
        Matrix4 leg = PartOf(pose, CharacterPart::LeftLeg).world;
        // The velocity is still set to 1, so a leg that holds still for ten frames shows that
        // death stops the walk, not a lack of input.
        for (int i = 0; i < 10; ++i) fresh.Step(Frame);
        EXPECT_LT(MatrixDifference(leg, PartOf(body->Pose(), CharacterPart::LeftLeg).world), 1e-6f);

        // Only a dead flag turned off again raises the body; the trigger alone has none.
        anim->SetBool("IsDead", false);
        for (int i = 0; i < 60; ++i) fresh.Step(Frame);
        // Clearing the flag ends a death by bool, so isDead becomes false and the torso upright;
        // after the trigger it stays true and the torso down.
        EXPECT_EQ(body->isDead(), !c.byBool);
        EXPECT_EQ(Up(PartOf(body->Pose(), CharacterPart::Torso)).y > 0.9f, c.byBool);
    }
}

TEST_F(CharacterRendererTest, TriggersPlayAGestureThatEnds) {
    struct Case {
        const char* trigger;
        // In these cases 0 and 1 show the gun and 2 the bat, while a value never written shows no
        // weapon.
        std::optional<float> weaponType;  // written by gameplay, or not at all
        HeldWeapon shown;
        CharacterPart moving;
        float duration;  // seconds
    } cases[] = {
        {"Shoot", 1.0f, HeldWeapon::Gun, CharacterPart::RightArm, 0.3f},
        {"Shoot", 2.0f, HeldWeapon::Bat, CharacterPart::RightArm, 0.3f},
        {"Attack", std::nullopt, HeldWeapon::None, CharacterPart::RightArm, 0.3f},
        {"OnHitted", 0.0f, HeldWeapon::Gun, CharacterPart::Torso, 0.25f},
        {"OnAgony", std::nullopt, HeldWeapon::None, CharacterPart::Head, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        World fresh;
        auto* human = CreateGameObject("Human");
        auto* anim = human->AddComponent<Animator>();
        auto* body = human->AddComponent<CharacterRenderer>();
        if (c.weaponType) anim->SetFloat("WeaponType", *c.weaponType);
        fresh.Step(Frame);
        EXPECT_EQ(body->shownWeapon(), c.shown);
        // Copied before the trigger fires, as the reference for both the movement and the return.
        const Matrix4 rest = PartOf(body->Pose(), c.moving).world;

        anim->SetTrigger(c.trigger);
        fresh.Step(Frame);
        EXPECT_FALSE(anim->GetTrigger(c.trigger)) << "the trigger was not consumed";
        float moved = 0;
        int frames = static_cast<int>(std::lround(c.duration / Frame));
        // Stops one frame short of the end: 0.3 s is 18 frames, and one stepped above plus 16 here
        // make 17. The four steps after the loop then carry it past the end, to 21.
        for (int i = 1; i < frames - 1; ++i) {
            fresh.Step(Frame);
            moved = std::max(moved, MatrixDifference(rest, PartOf(body->Pose(), c.moving).world));
        }
        EXPECT_GT(moved, 0.1f) << "no visible gesture";
        for (int i = 0; i < 4; ++i) fresh.Step(Frame);
        EXPECT_FALSE(body->isGesturing());
        EXPECT_LT(MatrixDifference(rest, PartOf(body->Pose(), c.moving).world), 1e-4f)
            << "the gesture did not return to rest";
    }
}

TEST_F(CharacterRendererTest, BoundsFollowTheRaisedBatAndTheFallenBody) {
    figure->held = HeldWeapon::Bat;
    Run(Frame);
    Bounds standing = figure->bounds();
    EXPECT_GT(standing.max().y, figure->height + 0.3f) << "the raised bat is outside";
    EXPECT_NEAR(standing.min().y, 0, 0.05f);
    animator->SetBool("IsDead", true);
    Run(1);
    Bounds lying = figure->bounds();
    EXPECT_LT(lying.max().y, 0.6f);
    // The root stands at the origin and the figure falls backwards, toward -z, so the box must
    // reach nearly a full height behind it.
    EXPECT_LT(lying.min().z, -figure->height + 0.3f) << "the head lies behind the heels";
}

// Culling trusts the loose box wherever it lies wholly on one side of a view, so it must
// hold every pose there is, however the object is turned or scaled.
TEST(CharacterRendererLooseBoundsTest, TheLooseBoxHoldsEveryPose) {
    struct Case {
        const char* name;
        CharacterBody body;
        float height;
        HeldWeapon held;
        float scale, yaw;
        float aim;            // up and right when positive, degrees
        const char* flag;     // a bool set before the last frames, or none
        const char* trigger;  // fired at the end
    } cases[] = {
        {"aiming a gun up", CharacterBody::Humanoid, 1.8f, HeldWeapon::Gun, 1, 0, 45, "", ""},
        {"aiming a gun down", CharacterBody::Humanoid, 1.8f, HeldWeapon::Gun, 1, 0, -60, "", ""},
        {"swinging the bat", CharacterBody::Humanoid, 1.8f, HeldWeapon::Bat, 1, 30, 30, "",
         "Shoot"},
        {"hit with a bat", CharacterBody::Humanoid, 1.8f, HeldWeapon::Bat, 1, 0, -40, "",
         "OnHitted"},
        {"fallen dead", CharacterBody::Humanoid, 1.8f, HeldWeapon::Gun, 1, 200, 45, "IsDead", ""},
        {"lying", CharacterBody::Humanoid, 1.8f, HeldWeapon::None, 1, 90, 0, "IsLying", ""},
        {"in agony", CharacterBody::Humanoid, 1.8f, HeldWeapon::None, 1, 0, 0, "", "OnAgony"},
        {"a crab on the head", CharacterBody::Humanoid, 1.8f, HeldWeapon::Gun, 1, 0, 45,
         "HeadcrabAttached", ""},
        {"a giant", CharacterBody::Humanoid, 2.5f, HeldWeapon::Bat, 3, 45, 60, "", "Attack"},
        {"a small one", CharacterBody::Humanoid, 0.9f, HeldWeapon::Gun, 0.5f, 10, -60, "", ""},
        {"a roach biting", CharacterBody::Roach, 0.3f, HeldWeapon::None, 1, 0, 0, "", "Attack"},
        {"a roach on its back", CharacterBody::Roach, 0.3f, HeldWeapon::None, 1, 0, 0, "IsDead",
         ""},
        {"a swollen roach", CharacterBody::Roach, 0.3f, HeldWeapon::None, 1, 0, 0, "Exploding", ""},
        {"an alpha roach", CharacterBody::Roach, 0.8f, HeldWeapon::None, 4, 120, 0, "", "Attack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* root = CreateGameObject("Character");
        // Placed off the origin, so a loose box left in local space would not cover the figure.
        root->transform().SetPosition(Vector3(4, 0.5f, -7));
        root->transform().SetRotation(Mathf::Euler(0, c.yaw, 0));
        root->transform().SetLocalScale(Vector3(c.scale));
        auto* anim = root->AddComponent<Animator>();
        auto* figure = root->AddComponent<CharacterRenderer>();
        figure->body = c.body;
        figure->height = c.height;
        figure->held = c.held;
        anim->SetFloat("VelocityMagnitude", 1);
        anim->SetFloat("ForwardVelocity", 1);
        anim->SetFloat("AimVertical", c.aim);
        // The sideways aim is twice the upward one: 45 gives 90 and -60 gives -120, so wide turns
        // are covered too.
        anim->SetFloat("AimHorizontal", c.aim * 2);
        // Only the first character is tested, so a null pointer must not stand for none. The flag
        // is set before the first step, so the run covers the change into that state as well as
        // the state itself.
        if (*c.flag) anim->SetBool(c.flag, true);
        float mostOut = -Mathf::Infinity;
        for (int i = 0; i < 150; ++i) {
            // Fires at frames 0, 20, 40 and on to 140, eight times, so a gesture of 1.5 s such as
            // OnAgony is triggered again before its time is up.
            if (*c.trigger && i % 20 == 0) anim->SetTrigger(c.trigger);
            world.Step(Frame);
            const Bounds exact = figure->bounds();
            const std::optional<Bounds> loose = figure->looseBounds();
            ASSERT_TRUE(loose.has_value());
            // How far the exact box reaches past the loose one on each axis, taking the worse
            // side: loose min -2 against exact min -1 gives -1, inside by one unit. A positive
            // value means it sticks out.
            const Vector3 out = glm::max(loose->min() - exact.min(), exact.max() - loose->max());
            // Keeps the worst axis over all frames; the check below is strict, so even a touching
            // face, at 0, fails.
            mostOut = std::max({mostOut, out.x, out.y, out.z});
        }
        EXPECT_LT(mostOut, 0) << "a part reaches out of the loose box";
    }
}

}  // namespace

namespace {

// The roach body: a low insect on six legs.
class RoachBodyTest : public CharacterRendererTest {
protected:
    RoachBodyTest() {
        figure->body = CharacterBody::Roach;
        figure->height = 0.3f;
    }
    // Keeps the pose's order, which lets two poses be compared leg by leg at the same index.
    // Thighs and shins carry the same part names, so six legs give twelve entries.
    static std::vector<PosedPart> Legs(const std::vector<PosedPart>& pose) {
        std::vector<PosedPart> legs;
        for (const PosedPart& p : pose)
            if (p.part == CharacterPart::LeftLeg || p.part == CharacterPart::RightLeg)
                legs.push_back(p);
        return legs;
    }
    // The lower end of a leg segment (capsules run along their local y).
    static float LowEnd(const PosedPart& p) {
        // Works out both ends, because the local y axis may point up or down: centre 0.1 and
        // length 0.2 along a vertical axis give 0 either way.
        return std::min(Centre(p).y + Up(p).y * p.size.y / 2, Centre(p).y - Up(p).y * p.size.y / 2);
    }
};

TEST_F(RoachBodyTest, SixLegsStandOnTheGroundUnderALowBody) {
    Run(Frame);
    const std::vector<PosedPart> pose = figure->Pose();
    const std::vector<PosedPart> legs = Legs(pose);
    ASSERT_EQ(legs.size(), 12u) << "three a side, thigh and shin";
    int onGround = 0;
    // Each comparison adds 0 or 1. Only the shins should come within 0.03 of the ground, so 6 of
    // the 12 segments count.
    for (const PosedPart& leg : legs) onGround += std::fabs(LowEnd(leg)) < 0.03f;
    EXPECT_EQ(onGround, 6) << "every shin reaches the ground";
    EXPECT_LT(Centre(PartOf(pose, CharacterPart::Torso)).y, 0.3f);
    EXPECT_GT(Forward(PartOf(pose, CharacterPart::Head)).z, 0.9f);
    EXPECT_GT(Centre(PartOf(pose, CharacterPart::Head)).z, 0) << "the head leads";
    EXPECT_LT(Centre(PartOf(pose, CharacterPart::Abdomen)).z, 0) << "the abdomen trails";
}

TEST_F(RoachBodyTest, TheLegsScurryOnlyWhileItMoves) {
    // Sets the speed, runs one frame so the input takes hold, then returns the largest change in a
    // leg matrix over the next six.
    auto legsMovedOver = [&](float magnitude) {
        animator->SetFloat("VelocityMagnitude", magnitude);
        animator->SetFloat("ForwardVelocity", magnitude > 0 ? 1.0f : 0.0f);
        Run(Frame);
        const std::vector<PosedPart> before = Legs(figure->Pose());
        Run(0.1f);
        const std::vector<PosedPart> after = Legs(figure->Pose());
        float most = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            most = std::max(most, MatrixDifference(before[i].world, after[i].world));
        return most;
    };
    EXPECT_LT(legsMovedOver(0), 1e-5f);
    EXPECT_GT(legsMovedOver(1), 0.01f);
}

TEST_F(RoachBodyTest, DeadItLiesOnItsBackLegsUp) {
    animator->SetBool("IsDead", true);
    Run(1);
    const std::vector<PosedPart> pose = figure->Pose();
    const PosedPart& thorax = PartOf(pose, CharacterPart::Torso);
    EXPECT_LT(Up(thorax).y, -0.9f) << "belly up";
    // Even the lowest end of a leg must lie above the thorax centre, bar a 0.01 allowance, so no
    // leg may hang below the overturned body.
    for (const PosedPart& leg : Legs(pose)) EXPECT_GT(LowEnd(leg), Centre(thorax).y - 0.01f);
    float lowest = 1;
    for (const PosedPart& p : pose)
        if (p.part == CharacterPart::Torso || p.part == CharacterPart::Abdomen)
            lowest = std::min(lowest, Centre(p).y - p.size.y / 2);
    EXPECT_GT(lowest, -0.05f) << "resting on the ground, not in it";
}

TEST_F(RoachBodyTest, ExplodingItSwellsAndFlashes) {
    figure->color = Color(0.2f, 0.3f, 0.1f, 1);
    Run(Frame);
    const float before = PartOf(figure->Pose(), CharacterPart::Abdomen).size.x;
    animator->SetBool("Exploding", true);
    // Red is sampled on each of 30 frames because a flash could be missed at one moment; the
    // spread between highest and lowest must pass 0.3.
    std::vector<float> reds;
    for (int i = 0; i < 30; ++i) {
        Run(Frame);
        reds.push_back(PartOf(figure->Pose(), CharacterPart::Abdomen).color.r);
    }
    EXPECT_GT(PartOf(figure->Pose(), CharacterPart::Abdomen).size.x, before * 1.5f);
    EXPECT_GT(
        *std::max_element(reds.begin(), reds.end()) - *std::min_element(reds.begin(), reds.end()),
        0.3f);
    // The 30 frames above, half a second, must be enough for the swelling to reach 1.
    EXPECT_FLOAT_EQ(figure->swelling(), 1);
}

}  // namespace
