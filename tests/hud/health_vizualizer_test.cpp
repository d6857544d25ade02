// The player's two-step damage overlay, driven through its two animators.
#include "hud/HealthVizualizer.h"

#include <gtest/gtest.h>

#include "TestFields.h"
#include "enemies/EnemyFixture.h"
#include "platform/animation/Animator.h"

namespace enemies_test {
namespace {

using hbtest::Frame;
using hbtest::SetField;

// Builds a player with 5 health and an overlay wired to two animators, light and heavy, then
// checks which triggers each hit or heal leaves on them. Health changes go in through stats, and
// Fired reads and clears the triggers, so each expectation covers only what happened since the
// last look at that animator.
class HealthVizualizerTest : public EnemyFixture {
protected:
    HealthVizualizerTest() {
        MakePlayer();
        SetField(*stats, "_maxHealth", 5.0f);
        stats->ResetHealth();
        light = engine::CreateGameObject("Light")->AddComponent<engine::Animator>();
        heavy = engine::CreateGameObject("Heavy")->AddComponent<engine::Animator>();
        engine::GameObject* o = engine::CreateGameObject("Overlay");
        // The overlay stays inactive until both steps are set, so the component first becomes
        // active with its animators in place.
        o->SetActive(false);
        viz = o->AddComponent<game::HealthVizualizer>();
        SetField(*viz, "_step1", engine::Ref<engine::Animator>(light));
        SetField(*viz, "_step2", engine::Ref<engine::Animator>(heavy));
        o->SetActive(true);
        world.Step(Frame);
    }
    // The triggers each step has been given since the last look, cleared.
    std::string Fired(engine::Animator* a) {
        // The names come out in the order of this list, not the order they were fired, and a
        // trigger outside it goes unnoticed.
        std::string out;
        for (const char* t : {"Enter", "EnterSmooth", "Exit", "Disable"})
            if (a->ConsumeTrigger(engine::Animator::StringToHash(t)))
                out += std::string(out.empty() ? "" : " ") + t;
        return out;
    }
    engine::Animator* light = nullptr;
    engine::Animator* heavy = nullptr;
    game::HealthVizualizer* viz = nullptr;
};

TEST_F(HealthVizualizerTest, TheOverlayStepsWithHitsAndHealsAndFallsSilentAtTheEnd) {
    Start();
    stats->TakeDamage(1);  // 4 of 5
    EXPECT_EQ(Fired(light), "Enter");
    EXPECT_EQ(Fired(heavy), "Disable");
    EXPECT_EQ(viz->CurrentAnimator(), light);
    stats->TakeDamage(1);  // 3
    EXPECT_EQ(Fired(light), "Disable");
    EXPECT_EQ(Fired(heavy), "Enter");
    stats->Heal(1);  // 4: the heavy step goes, the light one comes in smoothly
    EXPECT_EQ(Fired(heavy), "Exit");
    EXPECT_EQ(Fired(light), "EnterSmooth");
    EXPECT_EQ(viz->CurrentAnimator(), light);
    stats->Heal(1);  // 5
    EXPECT_EQ(Fired(light), "Exit");
    EXPECT_EQ(viz->CurrentAnimator(), nullptr);

    level->OnLevelFinished.Raise(true);
    EXPECT_EQ(Fired(light), "Disable");
    EXPECT_EQ(Fired(heavy), "Disable");
    // Two points off 5 would leave 3, the health at which the heavy step entered above, so the
    // silence comes from the finished level and not from too small a hit.
    stats->TakeDamage(2);
    EXPECT_EQ(Fired(light), "");
    EXPECT_EQ(Fired(heavy), "") << "after the end, hits show nothing";
}

}  // namespace
}  // namespace enemies_test
