// Whole-scene runs: the practice scenes load from data, and the player, steered by a drag as
// a finger would, clears a group of standing targets with each weapon.
#include <gtest/gtest.h>

#include "ShippedContent.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "TempDataDir.h"
#include "combat/DebugWeaponCycler.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponObject.h"
#include "economy/Inventory.h"
#include "entities/PlayerBehaviour.h"
#include "entities/TrainingDummy.h"
#include "level/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/data/Content.h"
#include "platform/data/EnumNames.h"
#include "platform/data/SceneData.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInput.h"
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
const std::filesystem::path GroupScene =
    std::filesystem::path(HB_TEST_DATA_DIR) / "player" / "group_of_targets.json";

class PlayerScenarioTest : public ::testing::Test {
protected:
    PlayerScenarioTest() { hbtest::LoadShippedContent(world); }
    ~PlayerScenarioTest() override { hbtest::UnloadShippedContent(); }

    void Load(const std::filesystem::path& file) {
        world.SetScene(engine::LoadSceneFile(file, "Scenario", 1));
        player = engine::FindObjectOfType<PlayerBehaviour>();
        ASSERT_NE(player, nullptr);
    }

    // The screen point of an offset on the player's input plane (1 unit before the camera),
    // given as the plane offset's own x and y, the way the joystick reads it.
    Vector2 ScreenAtPlaneOffset(Vector2 xy) const {
        engine::Camera* camera = engine::Camera::main();
        const engine::Transform& t = camera->transform();
        // Along the plane: x from the camera's right, y from its up (whose world y is not 1).
        Vector3 o = t.right() * (xy.x / t.right().x) + t.up() * (xy.y / t.up().y);
        Vector3 s = camera->WorldToScreenPoint(t.position() + t.forward() + o);
        return {s.x, s.y};
    }

    hbtest::TempDataDir data;
    engine::World world;
    PlayerBehaviour* player = nullptr;
};

TEST_F(PlayerScenarioTest, PracticeSceneStartsItselfAndAScriptedDragWalksThePlayer) {
    auto index = world.BuildIndexOf("PlayerTest");
    ASSERT_TRUE(index);
    world.LoadSceneNow(*index);
    player = engine::FindObjectOfType<PlayerBehaviour>();
    ASSERT_NE(player, nullptr);
    world.Step(Frame);
    ASSERT_TRUE(LevelManager::Instance && LevelManager::Instance->LevelStarted());
    // Hold the centre of the screen, then drag towards its right edge for two seconds. The
    // centre lies on the input plane's own centre: the drag must still count from there.
    float w = static_cast<float>(engine::Screen::width()),
          h = static_cast<float>(engine::Screen::height());
    auto script = std::make_shared<engine::ScriptedInput>(
        std::vector<engine::TimedPointerState>{{0, true, {w / 2, h / 2}},
                                               {0.1f, true, {w * 0.9f, h / 2}},
                                               {2.1f, false, {w * 0.9f, h / 2}}});
    engine::Input::SetSource(script);
    Vector3 start = player->transform().position();
    for (int i = 0; i < 150; ++i) world.Step(Frame);
    Vector3 moved = player->transform().position() - start;
    EXPECT_GT(moved.x, 4.0f);
    EXPECT_LT(std::abs(moved.z), 0.5f);
}

// Drags the player towards the nearest standing target whenever it is out of the weapon's
// reach, as a finger would; lets go otherwise.
class Steering {
public:
    Steering() : _pointer(std::make_shared<engine::ManualInput>()) {
        engine::Input::SetSource(_pointer);
    }
    void Update(const PlayerBehaviour& player, const std::vector<TrainingDummy*>& targets,
                float reach, const std::function<Vector2(Vector2)>& screenAt) {
        const TrainingDummy* nearest = nullptr;
        float best = 0;
        Vector3 p = player.transform().position();
        for (TrainingDummy* d : targets) {
            if (d->Stats()->IsDead()) continue;
            float dist = glm::length(
                Vector2(d->transform().position().x - p.x, d->transform().position().z - p.z));
            if (!nearest || dist < best) nearest = d, best = dist;
        }
        const Vector2 start(0.1f, -0.1f);
        if (!nearest || best < reach) {
            _pointer->Release();
            return;
        }
        Vector3 to = nearest->transform().position() - p;
        Vector2 dir = glm::normalize(Vector2(to.x, to.z));
        if (!_pointer->state.held) {
            _pointer->Press(screenAt(start));
            return;
        }
        _pointer->MoveTo(screenAt(start + dir * 1.5f));
    }

private:
    std::shared_ptr<engine::ManualInput> _pointer;
};

TEST_F(PlayerScenarioTest, EachWeaponClearsAGroupOfStandingTargetsInTime) {
    constexpr float TimeLimit = 40;  // game seconds
    for (UsableWeapon kind :
         {UsableWeapon::Rifle, UsableWeapon::Railgun, UsableWeapon::Bat, UsableWeapon::Minigun,
          UsableWeapon::Rocket, UsableWeapon::Crossbow, UsableWeapon::Tesla}) {
        SCOPED_TRACE(testing::Message() << "weapon " << engine::EnumName(kind));
        Load(GroupScene);
        world.Step(Frame);
        auto* cycler = player->gameObject().GetComponent<DebugWeaponCycler>();
        ASSERT_NE(cycler, nullptr);
        for (std::size_t i = 0; i < cycler->Weapons().size(); ++i) {
            WeaponObject* held = player->Shooting()->Weapon();
            if (held && held->Data()->Name() == kind) break;
            cycler->Next();
        }
        WeaponObject* held = player->Shooting()->Weapon();
        ASSERT_EQ(held->Data()->Name(), kind);
        std::vector<TrainingDummy*> targets = engine::FindObjectsOfType<TrainingDummy>();
        ASSERT_EQ(targets.size(), 5u);
        Steering steering;
        float reach = 0.8f * held->Data()->AttackRadius();
        auto screenAt = [this](Vector2 xy) { return ScreenAtPlaneOffset(xy); };
        double started = engine::Time::time();
        auto allDead = [&] {
            for (TrainingDummy* d : targets)
                if (!d->Stats()->IsDead()) return false;
            return true;
        };
        while (!allDead() && engine::Time::time() - started < TimeLimit) {
            steering.Update(*player, targets, reach, screenAt);
            world.Step(Frame);
        }
        EXPECT_TRUE(allDead());
        EXPECT_FALSE(player->Stats()->IsDead());
        std::printf("[ weapon ] %-8s cleared the group in %.1f s\n",
                    std::string(engine::EnumName(kind)).c_str(), engine::Time::time() - started);
    }
}

}  // namespace
}  // namespace game
