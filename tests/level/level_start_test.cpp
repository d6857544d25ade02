// The hold-to-start gesture, the task banner and indicators, and the sphere and finish triggers.
#include <gtest/gtest.h>

#include <optional>

#include "LevelFlowFixture.h"
#include "level/FinishTrigger.h"
#include "level/SphereTrigger.h"
#include "level/UILevelStarter.h"
#include "platform/animation/Animator.h"
#include "platform/input/InputSource.h"
#include "platform/object/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace game {
namespace {

using engine::Vector2;
using hbtest::SetField;
using Task = LevelInfoManager::LevelTask;

class LevelStartTest : public hbtest::LevelFlowFixture {
protected:
    // The pointer member is initialised before this body runs, so it is ready to serve as the
    // input source.
    LevelStartTest() {
        engine::Screen::SetSize(1920, 1080);  // other tests leave their own screen size behind
        engine::Input::SetSource(pointer);
    }

    // Makes a rectangle with an image for the raycaster to find. The parent is set without keeping
    // the world position, so the offset counts within the canvas.
    engine::GameObject* Box(const char* name, engine::GameObject& parent, Vector2 size,
                            Vector2 offset) {
        engine::GameObject* o = Object(name);
        o->transform().SetParent(&parent.transform(), false);
        auto* rect = o->AddComponent<engine::UiRect>();
        rect->sizeDelta = size;
        rect->anchoredPosition = offset;
        o->AddComponent<engine::Image>();
        return o;
    }
    // A level with a start target at the screen's centre (1920x1080, one pixel per unit) and
    // a badge overlapping its right edge.
    UILevelStarter* StartableLevel() {
        NewLevel(9);
        Object("Analytics")->AddComponent<AnalyticsEventsHandler>();
        engine::GameObject* canvas = Object("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* target = Box("Target", *canvas, {200, 200}, {0, 0});
        Box("Badge", *canvas, {100, 100}, {120, 0});
        auto* starter = Object("Starter")->AddComponent<UILevelStarter>();
        // The starter is told which element a hold must begin on, before Go runs the level.
        SetField(*starter, "_castTarget", engine::Ref<engine::GameObject>(target));
        manager = Manager(1);
        Player();
        Go();
        return starter;
    }

    // The target covers x from 860 to 1060 and the badge from 1030 to 1130. So 900 meets the
    // target alone, 1045 lies in the strip they share, and 300 misses both.
    static constexpr Vector2 OnTarget{900, 540};
    static constexpr Vector2 OnBoth{1045, 540};
    static constexpr Vector2 Outside{300, 300};

    // One stretch of input: the pointer held at a place, or lifted, for some time.
    struct Step {
        std::optional<Vector2> at;  // none: released
        float seconds;
    };
    // Plays the steps; returns the seconds from the first step to the start (none: no start).
    std::optional<float> Play(std::initializer_list<Step> steps) {
        std::optional<float> startedAt;
        int frame = 0;
        for (const Step& s : steps) {
            // Adding a half rounds to the nearest frame, so 0.3 s gives 18 frames even if the
            // product falls just below 18.
            for (int i = 0; i < static_cast<int>(s.seconds * 60 + 0.5f); ++i, ++frame) {
                if (s.at)
                    pointer->Press(*s.at);
                else
                    pointer->Release();
                Frames(1);
                // Only the first frame that finds the level started is kept, as the time at that
                // frame's end. The remaining steps are still played. The frame count runs on
                // across steps, so the time includes the earlier ones.
                if (!startedAt && manager->LevelStarted()) startedAt = (frame + 1) / 60.0f;
            }
        }
        return startedAt;
    }

    std::shared_ptr<engine::ManualInput> pointer = std::make_shared<engine::ManualInput>();
    LevelManager* manager = nullptr;
};

// Only the element under the pointer when the press begins decides. Sliding onto the target later
// does not help, and sliding off it does no harm.
TEST_F(LevelStartTest, OnlyAHoldThatBeganOnTheTargetAloneStartsTheLevel) {
    struct Case {
        const char* what;
        std::initializer_list<Step> steps;
        std::optional<float> startsAt;  // seconds after the first step
    };
    // The hold has to last 0.5 s. Two taps of 0.3 s would pass that together but do not add up. In
    // the last case the wait begins with the new press, at 0.2 + 0.1 s, so the start is due at 0.8
    // s.
    const Case cases[] = {
        {"a short tap", {{OnTarget, 0.3f}, {std::nullopt, 0.2f}, {OnTarget, 0.3f}}, std::nullopt},
        {"a hold on two elements", {{OnBoth, 1.0f}}, std::nullopt},
        {"a press that slid onto the target", {{Outside, 0.2f}, {OnTarget, 1.0f}}, std::nullopt},
        {"a hold", {{OnTarget, 1.0f}}, 0.5f},
        {"a hold that slid away", {{OnTarget, 0.05f}, {Outside, 1.0f}}, 0.5f},
        {"a new press after lifting",
         {{Outside, 0.2f}, {std::nullopt, 0.1f}, {OnTarget, 1.0f}},
         0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new level for each case, as a level started by one would stay started for the next.
        StartableLevel();
        std::optional<float> at = Play(c.steps);
        // Asserted, because the expected time is read below whenever a start was seen.
        ASSERT_EQ(at.has_value(), c.startsAt.has_value());
        // The check runs one frame after the hold reaches the time.
        if (at) {
            EXPECT_NEAR(*at, *c.startsAt, 2.5f / 60);
        }
    }
}

TEST_F(LevelStartTest, ATapResetsTheHoldAndASecondGestureSendsNoSecondStart) {
    UILevelStarter* starter = StartableLevel();
    Play({{OnTarget, 0.3f}});
    EXPECT_GT(starter->HoldTimer().Time(), 0.2f);
    // A single frame with the pointer lifted is enough to clear the hold.
    Play({{std::nullopt, 1.0f / 60}});
    EXPECT_EQ(starter->HoldTimer().Time(), 0.0f);
    int starts = 0;
    manager->OnLevelStarted.Subscribe([&] { ++starts; });
    // The first hold starts the level, and the second is as long and as well placed, so only the
    // level's state can keep it from starting again.
    Play({{OnTarget, 1.0f}, {std::nullopt, 0.2f}, {OnTarget, 1.0f}});
    EXPECT_EQ(starts, 1);
    int reported = 0;
    // The comparison adds 1 for each matching event.
    for (auto& e : AnalyticsEvents()) reported += e.event == "Level_Started";
    EXPECT_EQ(reported, 1);
}

// With an area level of 2, the first indicator is on, the second is on and also gets the animation
// trigger, and the third is off.
TEST_F(LevelStartTest, TheTaskBannerAppearsAfterTheDelayAndTheIndicatorsShowTheAreaLevel) {
    for (Task task : {Task::ClearingArea, Task::Running}) {
        SCOPED_TRACE(static_cast<int>(task));
        NewLevel(2);
        LevelInfoManager* info = Info(task);
        SetField(*info, "_areaLevel", 2);
        engine::GameObject* clearing = Object("ClearingBanner");
        engine::GameObject* running = Object("RunningBanner");
        // Both banners begin hidden, so the one showing later was turned on by the task.
        clearing->SetActive(false);
        running->SetActive(false);
        SetField(*info, "_clearingAreaUI", engine::Ref<engine::GameObject>(clearing));
        SetField(*info, "_runningUI", engine::Ref<engine::GameObject>(running));
        std::vector<engine::Ref<engine::Image>> indicators;
        std::vector<engine::Animator*> animators;
        for (const char* n : {"I0", "I1", "I2"}) {
            engine::GameObject* o = Object(n);
            indicators.emplace_back(o->AddComponent<engine::Image>());
            // The animator sits on the same object as the image, so each index means the same
            // indicator in both lists.
            animators.push_back(o->AddComponent<engine::Animator>());
        }
        SetField(*info, "_indicators", indicators);
        Go();
        Frames(1);
        EXPECT_TRUE(indicators[0]->enabled());
        EXPECT_FALSE(animators[0]->GetTrigger("Deleyed"));
        EXPECT_TRUE(indicators[1]->enabled());
        EXPECT_TRUE(animators[1]->GetTrigger("Deleyed"));
        EXPECT_FALSE(indicators[2]->enabled());
        // One frame and 3.9 s fall just short of the 4 s delay, and the next 0.2 s carry the level
        // past it.
        Seconds(3.9f);
        EXPECT_FALSE(clearing->activeSelf() || running->activeSelf());
        Seconds(0.2f);
        EXPECT_EQ(clearing->activeSelf(), task == Task::ClearingArea);
        EXPECT_EQ(running->activeSelf(), task == Task::Running);
        EXPECT_EQ(LevelInfoManager::Instance, info);
        EXPECT_EQ(info->Task(), task);
    }
}

TEST_F(LevelStartTest, TheTaskBannerHidesAfterItsTimeOrAtOnceWhenTheLevelEnds) {
    // The banner is due from 4 s to 7 s (delay 4, shown 3); the player dies at `deathAt`.
    struct Case {
        const char* name;
        std::optional<float> deathAt;
        std::vector<std::pair<float, bool>> shownAt;  // seconds from the start, banner on
    };
    const std::vector<Case> cases{
        {"no end", std::nullopt, {{3.9f, false}, {4.1f, true}, {6.9f, true}, {7.1f, false}}},
        {"ends while shown", 5.0f, {{4.1f, true}, {5.05f, false}, {6.5f, false}}},
        {"ends before it is due", 2.0f, {{4.1f, false}, {5.5f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewLevel(2);
        Object("Analytics")->AddComponent<AnalyticsEventsHandler>();
        LevelInfoManager* info = Info(Task::ClearingArea);
        // Starts the level without a gesture, so the test needs no canvas or pointer.
        Object("Starter")->AddComponent<AutoStartLevel>();
        Manager(3);
        Player();
        engine::GameObject* clearing = Object("ClearingBanner");
        engine::GameObject* running = Object("RunningBanner");
        clearing->SetActive(false);
        running->SetActive(true);  // left on in the scene by mistake: it must not say both
        SetField(*info, "_clearingAreaUI", engine::Ref<engine::GameObject>(clearing));
        SetField(*info, "_runningUI", engine::Ref<engine::GameObject>(running));
        Go();
        // The case times count from the start while Seconds takes a length, so this keeps the
        // moment reached so far.
        float now = 0;
        bool dead = false;
        for (auto [at, shown] : c.shownAt) {
            // The death falls between two checks, so the wait is split there. In the second case
            // the test runs to 5.0 s, kills the player and goes on for 0.05 s, which shows that
            // the banner hides at once and not at 7 s.
            if (c.deathAt && !dead && *c.deathAt < at) {
                Seconds(*c.deathAt - now);
                now = *c.deathAt;
                playerStats->TakeDamage(1000);
                dead = true;
            }
            Seconds(at - now);
            now = at;
            EXPECT_EQ(clearing->activeSelf(), shown) << "at " << at << " s";
            // Before the banner is due, nothing is asked of the one left on. From then on, or
            // after a death, it must be off.
            if (at > 4.05f || dead) {
                EXPECT_FALSE(running->activeSelf()) << "at " << at << " s";
            }
        }
    }
}

// Distance is measured on the ground alone, and leaving the circle arms the trigger again.
TEST_F(LevelStartTest, ASphereTriggerFiresOncePerEntryWhateverTheHeight) {
    NewLevel(2);
    PlayerBehaviour* player = Player();
    auto* trigger = Object("Trigger")->AddComponent<SphereTrigger>();
    trigger->transform().SetPosition({0, 0, 10});
    trigger->Radius = 1;
    Go();
    int fired = 0;
    trigger->OnTriggered.AddListener([&] { ++fired; });
    struct Visit {
        engine::Vector3 at;
        int frames;
        int firedAfter;
    };
    // At z = 9.2 the player is 0.8 from the centre and 6 above it, and ten frames there fire once.
    // Moving to the edge at distance 1 adds nothing. At 12.5 the player is outside, so coming back
    // at 0.5 from the centre fires a second time.
    for (Visit v : {Visit{{0, 0, 0}, 3, 0}, Visit{{0, 6, 9.2f}, 10, 1}, Visit{{0, 0, 11}, 5, 1},
                    Visit{{0, 0, 12.5f}, 2, 1}, Visit{{0.5f, 0, 10}, 1, 2}}) {
        player->transform().SetPosition(v.at);
        Frames(v.frames);
        EXPECT_EQ(fired, v.firedAfter) << v.at.x << " " << v.at.y << " " << v.at.z;
    }
}

// The player stands within reach of the finish from the first frame, so the win must come from the
// changed count and not from a new entry.
TEST_F(LevelStartTest, TheFinishWinsOnlyOnceTheTargetsAreDeadEvenWhileStandingInIt) {
    NewLevel(2);
    LevelManager* m = StandardLevel(3, Task::Running);
    auto* finish = Object("Finish")->AddComponent<FinishTrigger>();
    finish->transform().SetPosition({0, 0, 0.5f});
    Go();
    // One of two targets is dead, so the finish is refused for now.
    LevelManagerAccess::SetCounts(*m, 0, 0, 2, 1);
    Frames(10);
    EXPECT_FALSE(m->LevelFinished());
    // The refused attempts leave the trigger unused, so it can still fire once the last target
    // dies.
    EXPECT_FALSE(finish->Triggered());
    LevelManagerAccess::SetCounts(*m, 0, 0, 2, 2);
    Frames(1);
    EXPECT_TRUE(m->LevelFinished());
    // The level info gives out the finish's transform, so others can find the finish through it.
    EXPECT_EQ(LevelInfoManager::Instance->Finish(), &finish->transform());
}

}  // namespace
}  // namespace game
