// Saving the running scene's file reloads it in place with the camera where it was; a save
// that does not load keeps the scene running and shows the loader's message.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TempDataDir.h"
#include "app/SceneFileWatcher.h"
#include "platform/camera/Camera.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/ui/Text.h"

namespace {

constexpr float Frame = 1.0f / 60;

// The text sits in a function static, so the returned pointer holds only until the next call
// overwrites it. extraObject is pasted straight after the camera's object, so it must begin with a
// comma, or be empty for a scene with the camera alone.
const char* SceneWith(const char* extraObject) {
    static std::string text;
    text = std::string(R"({"name": "Tuned", "objects": [
        {"id": "cam", "name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 10, -10]}, "components": [{"type": "Camera"}]})") +
           extraObject + "]}";
    return text.c_str();
}

class SceneFileWatcherTest : public ::testing::Test {
protected:
    // The order matters: the file has to exist and the content root has to be set before
    // LoadSceneNow(0) resolves the build list's relative path to it.
    void SetUp() override {
        root = data.Path() / "content";
        std::filesystem::create_directories(root / "scenes");
        Write(SceneWith(""));
        engine::SetContentRoot(root);
        world.SetBuildList({{"Tuned", "scenes/tuned.json"}});
        world.SetSceneBuilder(engine::ContentSceneBuilder());
        world.LoadSceneNow(0);
    }
    // The content root outlives the fixture, so it is reset here; otherwise a later test would
    // still look in this test's folder.
    void TearDown() override { engine::SetContentRoot({}); }

    // Writes the scene file and moves its time on, so that a save within the file system's
    // time resolution still counts as a new save.
    void Write(const std::string& text) {
        std::filesystem::path file = root / "scenes" / "tuned.json";
        // The stream is a temporary, closed at the end of this statement. A stream still open
        // could flush later and replace the time set below.
        std::ofstream(file, std::ios::trunc) << text;
        // One stamp serves all the tests in the process and gains a second per write, so times
        // strictly rise: the first save is a second past the starting clock, the next two seconds.
        static auto stamp = std::filesystem::file_time_type::clock::now();
        stamp += std::chrono::seconds(1);
        std::filesystem::last_write_time(file, stamp);
    }

    hbtest::TempDataDir data;
    std::filesystem::path root;
    engine::World world;
};

TEST_F(SceneFileWatcherTest, ASaveReloadsTheSceneAndKeepsTheCamera) {
    hb::SceneFileWatcher watcher(world);
    ASSERT_EQ(watcher.watchedFile(), root / "scenes" / "tuned.json");
    // This differs from the file's (0, 10, -10), so the position found after the reload cannot
    // have come from the file.
    engine::Camera::main()->transform().SetPosition({3, 4, 5});  // the level maker looked around

    Write(SceneWith(R"(, {"id": "crate", "name": "Crate"})"));
    watcher.Poll();
    world.Step(Frame);

    // The crate proves that a reload took place; without this check the camera test would also
    // pass if nothing had been loaded.
    EXPECT_NE(world.scene().FindObjectByName("Crate"), nullptr);
    EXPECT_EQ(engine::Camera::main()->transform().position(), engine::Vector3(3, 4, 5));
    EXPECT_TRUE(watcher.shownError().empty());
}

TEST_F(SceneFileWatcherTest, ABadSaveKeepsTheSceneAndShowsTheMessageUntilAGoodOne) {
    hb::SceneFileWatcher watcher(world);
    Write(SceneWith(R"(, {"id": "crate", "name": "Crate"})"));
    watcher.Poll();
    world.Step(Frame);
    // The crate is now part of the running scene. Its address is kept to show that the failed save
    // below leaves the very same scene object in place.
    engine::Scene* before = &world.scene();

    Write(SceneWith(R"(, {"id": "crate", "name": "Crate", "layer": "NoSuchLayer"})"));
    watcher.Poll();
    world.Step(Frame);

    EXPECT_EQ(&world.scene(), before);
    EXPECT_NE(world.scene().FindObjectByName("Crate"), nullptr);
    EXPECT_NE(watcher.shownError().find("scenes/tuned.json"), std::string::npos)
        << watcher.shownError();
    engine::GameObject* panel = world.scene().FindObjectByName("SceneFileError");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponentInChildren<engine::Text>(true)->text, watcher.shownError());

    Write(R"({"name": "Tuned", "objects": [)");  // half written: no crash either
    watcher.Poll();
    world.Step(Frame);
    // Only the presence of a message is checked here, not its wording.
    EXPECT_FALSE(watcher.shownError().empty());

    // This good save has no crate, so the crate's absence shows that the new scene replaced the
    // old one, and the error panel must go with it.
    Write(SceneWith(""));
    watcher.Poll();
    world.Step(Frame);
    EXPECT_TRUE(watcher.shownError().empty());
    EXPECT_EQ(world.scene().FindObjectByName("Crate"), nullptr);
    EXPECT_EQ(world.scene().FindObjectByName("SceneFileError"), nullptr);
}

// The watcher is built after SetUp has written the file, so that earlier write must not count as a
// save on the first poll.
TEST_F(SceneFileWatcherTest, AnUnchangedFileIsNotReloaded) {
    hb::SceneFileWatcher watcher(world);
    engine::Scene* before = &world.scene();
    for (int i = 0; i < 3; ++i) {
        watcher.Poll();
        world.Step(Frame);
    }
    EXPECT_EQ(&world.scene(), before);
}

}  // namespace
