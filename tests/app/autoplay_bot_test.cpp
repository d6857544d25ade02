#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include "ShippedContent.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "TempDataDir.h"
#include "TestFields.h"
#include "app/AutoplayRun.h"
#include "combat/PlayerAimBehaviour.h"
#include "economy/Inventory.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "entities/PlayerInput.h"
#include "entities/TrainingDummy.h"
#include "level/FinishTrigger.h"
#include "level/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/object/Layers.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float Frame = 1.0f / 60.0f;
const std::filesystem::path BotScenes = std::filesystem::path(HB_TEST_DATA_DIR) / "bot";

// The joystick reads a drag from the bot's drag point as the ground direction it was made
// for, whatever way the camera looks and however far the input plane lies.
TEST(AutoplayBotDrag, JoystickAxisPointsAlongTheWantedGroundDirection) {
    engine::Input::Reset();
    engine::World world;
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject* holder = engine::CreateGameObject("Player");
    holder->SetActive(false);
    auto* input = holder->AddComponent<PlayerInput>();
    hbtest::SetField(*input, "_distanceFromCamera", 2.5f);
    holder->SetActive(true);
    auto pointer = std::make_shared<engine::ManualInput>();
    engine::Input::SetSource(pointer);

    struct Pose {
        Vector3 position, lookAt;
    };
    const Pose poses[] = {
        {{0, 10, -8}, {0, 1, 0}},      // the follow camera's default: above and behind
        {{6, 7, -5}, {0, 0, 2}},       // from the side, turned about the vertical
        {{0, 3, -12}, {0, 1, 0}},      // low and far
        {{-2, 14, -1.5f}, {0, 0, 0}},  // almost straight down
    };
    const float angles[] = {0, 45, 90, 135, 180, -30, -100};
    const Vector2 origin(0.5f * engine::Screen::width(), 0.4f * engine::Screen::height());
    for (const Pose& pose : poses) {
        cam->transform().SetPosition(pose.position);
        cam->transform().LookAt(pose.lookAt);
        for (float a : angles) {
            float r = glm::radians(a);
            Vector3 want(std::sin(r), 0, std::cos(r));
            auto point = AutoplayBot::DragPoint(origin, want, 100);
            ASSERT_TRUE(point);
            EXPECT_NEAR(glm::length(*point - origin), 100, 1e-2f);
            pointer->Press(origin);
            engine::Input::Tick();
            Vector3 start = input->GetTouchPosition();
            pointer->MoveTo(*point);
            engine::Input::Tick();
            Vector3 now = input->GetTouchPosition();
            Vector2 axis = glm::normalize(Vector2(now.x - start.x, now.y - start.y));
            EXPECT_NEAR(axis.x, want.x, 1e-3f)
                << "camera at " << pose.position.x << "," << pose.position.y << ", angle " << a;
            EXPECT_NEAR(axis.y, want.z, 1e-3f)
                << "camera at " << pose.position.x << "," << pose.position.y << ", angle " << a;
            pointer->Release();
            engine::Input::Tick();
        }
    }
    engine::Input::Reset();
}

class AutoplayBotScene : public ::testing::Test {
protected:
    AutoplayBotScene() {
        LevelManager::CurrentLevelIndex = 0;
        hbtest::LoadShippedContent(world);
    }
    ~AutoplayBotScene() override { hbtest::UnloadShippedContent(); }

    // The steering itself is checked with no reaction delay and no drag error.
    void Load(const std::string& file,
              AutoplayBot::Settings settings = AutoplayBot::Settings::Exact()) {
        world.SetScene(engine::LoadSceneFile(BotScenes / file, "BotScene", 1));
        player = engine::FindObjectOfType<PlayerBehaviour>();
        ASSERT_NE(player, nullptr);
        bot = std::make_shared<AutoplayBot>(settings);
        engine::Input::SetSource(bot);
    }

    // The aim loop has a target within the rifle's reach (12) plus the target's radius, less
    // the bot's margin.
    bool Engaged() const {
        if (!player->TargetExist()) return false;
        Vector3 d = player->Target()->transform().position() - player->transform().position();
        return glm::length(Vector2(d.x, d.z)) < 12.5f - AutoplayBot::ReachMargin;
    }

    hbtest::TempDataDir data;
    engine::World world;
    PlayerBehaviour* player = nullptr;
    std::shared_ptr<AutoplayBot> bot;
};

// The enemy stands behind a long wall, out of sight: the bot must take the player round the
// wall's end along the navigation path before the aim loop can see and kill it. Once the
// enemy is in reach the finger lifts, so the player stands and shoots.
TEST_F(AutoplayBotScene, TakesThePlayerRoundAWallToAnEnemyAndStandsToShootIt) {
    Load("wall_between.json");
    auto* dummy = engine::FindObjectOfType<TrainingDummy>();
    ASSERT_NE(dummy, nullptr);
    float furthestAlongX = 0, furthestAlongZ = -100;
    bool checkedStanding = false;
    for (int i = 0; i < 60 * 40 && !dummy->Stats()->IsDead(); ++i) {
        world.Step(Frame);
        Vector3 p = player->transform().position();
        furthestAlongX = std::max(furthestAlongX, std::abs(p.x));
        furthestAlongZ = std::max(furthestAlongZ, p.z);
        if (!checkedStanding && Engaged()) {
            world.Step(Frame);
            EXPECT_FALSE(engine::Input::GetMouseButton(0))
                << "the pointer stays down with the enemy in reach";
            checkedStanding = true;
        }
    }
    EXPECT_TRUE(dummy->Stats()->IsDead());
    EXPECT_TRUE(checkedStanding);
    // The wall reaches 12 units to either side of the straight line.
    EXPECT_GT(furthestAlongX, 12.0f);
    EXPECT_EQ(bot->phase(), AutoplayBot::Phase::Driving);
    // Nothing left to go for: the finger stays up.
    world.Step(Frame);
    world.Step(Frame);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_FALSE(bot->Objective());
}

// The level waits for the start gesture: the bot holds the start target until it starts, then
// walks round the wall to the finish. A clearing task sends it to the standing enemy first; a
// running task leaves that enemy, far out of sight, alone.
TEST_F(AutoplayBotScene, HoldsTheStartTargetThenClearsOrRunsToTheFinishBehindAWall) {
    struct Case {
        const char* file;
        bool enemyDies;
    };
    for (Case c : {Case{"start_and_finish_clearingarea.json", true},
                   Case{"start_and_finish_running.json", false}}) {
        SCOPED_TRACE(c.file);
        Load(c.file);
        auto* dummy = engine::FindObjectOfType<TrainingDummy>();
        ASSERT_NE(dummy, nullptr);
        LevelManager* level = LevelManager::Instance;
        ASSERT_NE(level, nullptr);
        // The hold lasts half a second before the level starts.
        int frames = 0;
        while (!level->LevelStarted() && frames < 120) {
            world.Step(Frame);
            ++frames;
            if (!level->LevelStarted()) {
                EXPECT_TRUE(engine::Input::GetMouseButton(0));
                EXPECT_EQ(bot->phase(), AutoplayBot::Phase::WaitingForStart);
            }
        }
        ASSERT_TRUE(level->LevelStarted());
        EXPECT_GE(frames, 30);
        EXPECT_LE(frames, 33);

        auto* finish = engine::FindObjectOfType<FinishTrigger>();
        ASSERT_NE(finish, nullptr);
        bool enemyDeadAtFinish = false;
        float distanceToFinish = 1e9f;
        level->OnLevelFinished.Subscribe([&](bool) {
            enemyDeadAtFinish = dummy->Stats()->IsDead();
            Vector3 d = player->transform().position() - finish->transform().position();
            distanceToFinish = glm::length(Vector2(d.x, d.z));
        });
        AutoplayResult r = RunAutoplay(world, {.maxSeconds = 120}, bot);
        EXPECT_EQ(r.outcome, AutoplayOutcome::Victory);
        EXPECT_EQ(enemyDeadAtFinish, c.enemyDies);
        EXPECT_LE(distanceToFinish, 1.5f);
        EXPECT_EQ(bot->phase(), AutoplayBot::Phase::Over);
        // The run ends with the level's own end: the load of scene 0.
        EXPECT_EQ(world.scene().buildIndex(), 0);
    }
}

// A person lifts the finger a moment after the enemy comes into reach, not on the next frame:
// the reaction delay holds each change of decision back by its length.
TEST_F(AutoplayBotScene, ActsOnAnEnemyInReachOnlyAfterItsReactionDelay) {
    for (float delay : {0.0f, 0.25f, 0.6f}) {
        SCOPED_TRACE(delay);
        AutoplayBot::Settings s = AutoplayBot::Settings::Exact();
        s.reactionDelay = delay;
        Load("wall_between.json", s);
        int engagedAt = -1;
        int liftedAt = -1;
        for (int i = 0; i < 60 * 40 && liftedAt < 0; ++i) {
            world.Step(Frame);
            if (engagedAt < 0 && Engaged()) engagedAt = i;
            if (engagedAt >= 0 && !engine::Input::GetMouseButton(0)) liftedAt = i;
        }
        ASSERT_GE(engagedAt, 0);
        ASSERT_GE(liftedAt, 0);
        const int frames = liftedAt - engagedAt;
        EXPECT_GE(frames, static_cast<int>(delay * 60) - 1);
        EXPECT_LE(frames, static_cast<int>(delay * 60) + 2);
    }
}

// A drag is off its meant direction by no more than the precision allows, the error is really
// there below precision 1, and it is drawn again now and then rather than kept for good.
TEST_F(AutoplayBotScene, DragsMissTheirDirectionWithinThePrecisionsBound) {
    for (float precision : {1.0f, 0.85f, 0.4f}) {
        SCOPED_TRACE(precision);
        AutoplayBot::Settings s = AutoplayBot::Settings::Exact();
        s.dragPrecision = precision;
        Load("wall_between.json", s);
        auto* input = player->gameObject().GetComponent<PlayerInput>();
        ASSERT_NE(input, nullptr);
        const float bound = (1 - precision) * s.maxAngleError;
        float largest = 0;
        std::vector<float> errors;
        for (int i = 0; i < 60 * 10; ++i) {
            world.Step(Frame);
            if (!engine::Input::GetMouseButton(0) || glm::length(bot->Heading()) < 0.5f) continue;
            Vector3 now = input->GetTouchPosition();
            Vector2 drag(now.x - input->StartTouchPoint().x, now.y - input->StartTouchPoint().y);
            if (glm::length(drag) < 1e-4f) continue;  // the press itself
            Vector2 meant = glm::normalize(Vector2(bot->Heading().x, bot->Heading().z));
            Vector2 made = glm::normalize(drag);
            float off = glm::degrees(
                std::atan2(meant.x * made.y - meant.y * made.x, glm::dot(meant, made)));
            largest = std::max(largest, std::abs(off));
            if (errors.empty() || std::abs(errors.back() - off) > 0.5f) errors.push_back(off);
        }
        // The follow camera moves between the drag and the reading, by a few degrees at most.
        EXPECT_LE(largest, bound + 4.0f);
        if (precision < 1) {
            EXPECT_GT(largest, bound * 0.5f) << "the drags are not exact";
            EXPECT_GE(errors.size(), 3u) << "the error is drawn again while dragging";
        }
    }
}

}  // namespace
}  // namespace game
