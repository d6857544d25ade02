/*
 * Renders small scenes built in code through hb::RunScreenshot and judges the PNG it writes by
 * sampling single pixels. A test constructs a World first, then creates objects, which take no
 * world argument, fills hb::Options with a path in the fixture's own folder and a frame count, and
 * runs. It then asks which colour channel dominates at chosen points, so scene colours are picked
 * to have one clear winner. Points that depend on the camera are projected with
 * WorldToScreenPoint, then flipped vertically, because screen points count from the bottom and PNG
 * rows from the top.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "RenderTestSupport.h"
#include "app/Programs.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/debug/DebugDraw.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/object/Scene.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"

namespace {

using engine::Color;
using engine::Vector3;
using namespace hbtest;

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeepGlDriverLoaded();
        // Rendering must work with no X server; the test forces the off-screen driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Process id plus test name keep test processes that run side by side out of each other's
        // folders.
        _dir = std::filesystem::temp_directory_path() /
               ("hivebreak-shot-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder has to exist before a run: a missing parent folder makes RunScreenshot return
        // status 1, as a test below checks.
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        // The debug view is a static switch that outlives the World, so it is put back here even
        // when a failed ASSERT left the test early.
        engine::DebugDraw::SetEnabled(false);
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // A wide green floor with a small red box on it, at the origin.
    static void BuildFloorAndBox() {
        // The floor is 1 thick and centred at y -0.5, which puts its top at y 0. The box is 2 high
        // and centred at y 1, so it stands on the floor and reaches y 2; tests below rely on these
        // heights.
        auto* floor = engine::CreateGameObject("Floor")->AddComponent<engine::PrimitiveRenderer>();
        floor->size = Vector3(80, 1, 80);
        floor->transform().SetPosition(Vector3(0, -0.5f, 0));
        floor->color = Color(0.2f, 0.7f, 0.25f);
        auto* box = engine::CreateGameObject("Box")->AddComponent<engine::PrimitiveRenderer>();
        box->size = Vector3(2, 2, 2);
        box->transform().SetPosition(Vector3(0, 1, 0));
        box->color = Color(0.9f, 0.1f, 0.1f);
    }
    // Hangs a camera 20 units above the origin looking straight down, which puts whatever stands
    // at the origin in the middle of the picture. The position is set before LookAt because the
    // direction to the target depends on it.
    static engine::Camera* AddTopDownCamera() {
        engine::GameObject* holder = engine::CreateGameObject("Main Camera");
        holder->SetTag("MainCamera");
        holder->transform().SetPosition(Vector3(0, 20, 0));
        holder->transform().LookAt(Vector3(0, 0, 0));
        return holder->AddComponent<engine::Camera>();
    }

    std::filesystem::path _dir;
};

TEST_F(ScreenshotTest, ShowsTheSceneFromItsCameraOrFromAboveWithoutOne) {
    struct Case {
        const char* name;
        bool withCamera;
    } cases[] = {{"top-down camera", true}, {"no camera", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        BuildFloorAndBox();
        if (c.withCamera) AddTopDownCamera();
        hb::Options options;
        // Both cases write the same file, so a case's picture must be read before the next one
        // runs.
        options.screenshot = (_dir / "shot.png").string();
        options.frames = 3;
        ASSERT_EQ(hb::RunScreenshot(world, options), 0);

        PngFile png(options.screenshot);
        ASSERT_TRUE(png.loaded()) << stbi_failure_reason();
        ASSERT_EQ(png.width(), 1280);
        ASSERT_EQ(png.height(), 720);
        // The middle of a 1280x720 picture, where the red box at the origin appears with either
        // view.
        Rgb centre = png.At(640, 360);
        EXPECT_TRUE(Dominant(centre, 'r')) << "centre " << Describe(centre);
        // The floor fills the view below the horizon: its lower corners, and from straight
        // above every corner.
        for (auto [x, y] : {std::pair{40, 680}, {1240, 680}, {40, 40}, {1240, 40}}) {
            // Rows count from the top, so y < 360 is the upper half. Without a camera the points
            // (40,40) and (1240,40) are skipped, since that view can show sky there.
            if (!c.withCamera && y < 360) continue;
            Rgb corner = png.At(x, y);
            EXPECT_TRUE(Dominant(corner, 'g')) << x << "," << y << " " << Describe(corner);
        }
    }
}

// The scene's own look: its sky behind everything, its fog over what lies beyond the fog's
// end (the floor, 20 units under the camera), its light on what is nearer.
TEST_F(ScreenshotTest, TheScenesSkyFogAndLightColoursReplaceTheDefaults) {
    struct Case {
        const char* name;
        bool fog;
        char floorChannel;  // what the floor's corner shows
    } cases[] = {{"sky only", false, 'g'}, {"fog past two units", true, 'b'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::Scene& scene = world.scene();
        scene.SetColorSetting("skyColor", Color(0.9f, 0.1f, 0.1f));
        // White light leaves the floor's own colour in charge: of (0.2, 0.7, 0.25) green stays the
        // largest channel in the case without fog.
        scene.SetColorSetting("lightColor", Color(1, 1, 1));
        if (c.fog) {
            scene.SetColorSetting("fogColor", Color(0.05f, 0.1f, 0.9f));
            // The floor's top is 20 units from the camera and the fog is complete at 2, so the
            // fog's blue has to replace the floor's green entirely.
            scene.SetSetting("fogStart", 1);
            scene.SetSetting("fogEnd", 2);
        }
        auto* floor = engine::CreateGameObject("Floor")->AddComponent<engine::PrimitiveRenderer>();
        // Only 10 by 10 here, not the 80 by 80 of BuildFloorAndBox, so that the picture's corners
        // look past the floor at the sky.
        floor->size = Vector3(10, 1, 10);
        floor->transform().SetPosition(Vector3(0, -0.5f, 0));
        floor->color = Color(0.2f, 0.7f, 0.25f);
        AddTopDownCamera();
        hb::Options options;
        options.screenshot = (_dir / "look.png").string();
        options.frames = 2;
        ASSERT_EQ(hb::RunScreenshot(world, options), 0);
        PngFile png(options.screenshot);
        ASSERT_TRUE(png.loaded());
        Rgb sky = png.At(20, 20), ground = png.At(640, 360);
        // Red is expected in both cases: fog must not tint the sky behind the scene.
        EXPECT_TRUE(Dominant(sky, 'r')) << "sky " << Describe(sky);
        EXPECT_TRUE(Dominant(ground, c.floorChannel)) << "floor " << Describe(ground);
    }
}

TEST_F(ScreenshotTest, DrawsDebugLinesFromProvidersOnlyWhileTheDebugViewIsOn) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "debug view on" : "debug view off");
        engine::World world;
        BuildFloorAndBox();
        engine::Camera* camera = AddTopDownCamera();
        engine::DebugDraw::SetEnabled(enabled);
        // Counts how often the provider is asked for lines. It and the end points live on this
        // pass's stack and are captured by reference, which limits how long the provider may stay
        // registered.
        int calls = 0;
        // A blue line across the floor, well away from the red box.
        const Vector3 from(-30, 0, 6), to(30, 0, 6);
        auto id = engine::DebugDraw::AddProvider([&] {
            ++calls;
            engine::DebugDraw::Line(from, to, Color(0, 0, 1));
        });
        hb::Options options;
        options.screenshot = (_dir / "lines.png").string();
        // Two steps but a single picture, which is why one provider call is expected below and not
        // two.
        options.frames = 2;
        int status = hb::RunScreenshot(world, options);
        // Removed before the first ASSERT that follows the run. An early return with the provider
        // still registered would leave it holding references to dead locals.
        engine::DebugDraw::RemoveProvider(id);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(calls, enabled ? 1 : 0);  // once per rendered frame, not per step
        EXPECT_TRUE(engine::DebugDraw::Lines().empty()) << "the frame's lines outlive it";

        PngFile png(options.screenshot);
        ASSERT_TRUE(png.loaded());
        // A point on the line, which runs from x -30 to 30 at z 6, and far from the box, which
        // covers only x and z from -1 to 1.
        Vector3 onScreen = camera->WorldToScreenPoint(Vector3(10, 0, 6));
        int x = static_cast<int>(onScreen.x);
        // Turns a height from the bottom into a row from the top: with 720 rows, a screen y of 100
        // becomes row 619.
        int row = engine::Screen::height() - 1 - static_cast<int>(onScreen.y);
        bool blue = false;
        // The line is thin, so two rows either side allow for rounding in the projection. With the
        // debug view off, none of the five may be blue.
        for (int y = row - 2; y <= row + 2; ++y) blue = blue || Dominant(png.At(x, y), 'b');
        EXPECT_EQ(blue, enabled) << "at " << x << "," << row << " " << Describe(png.At(x, row));
    }
}

TEST_F(ScreenshotTest, ReportsWhatWentWrongWithAStatus) {
    engine::World world;
    BuildFloorAndBox();
    // Status 1 goes with a file that cannot be written, 2 with a request that cannot be met: an
    // unknown object to follow or an empty path.
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string follow;
        int status;
    } cases[] = {
        {"folder missing", _dir / "missing" / "shot.png", "", 1},
        {"no such object to follow", _dir / "shot.png", "Nobody", 2},
        {"no path", "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hb::Options options;
        options.screenshot = c.file.string();
        options.follow = c.follow;
        options.frames = 1;
        // Googletest allows one stderr capture at a time, so each pass must end its own. The
        // status check in between is an EXPECT, which carries on to GetCapturedStderr even when it
        // fails.
        testing::internal::CaptureStderr();
        EXPECT_EQ(hb::RunScreenshot(world, options), c.status);
        std::string message = testing::internal::GetCapturedStderr();
        // The case with no path has neither a file to look for nor a name to find in the message,
        // so only its status is checked.
        if (!c.file.empty()) {
            EXPECT_FALSE(std::filesystem::exists(c.file));
            // The message has to name the culprit: the file's path for status 1, the object's name
            // for status 2.
            EXPECT_NE(message.find(c.status == 1 ? c.file.string() : c.follow), std::string::npos)
                << message;
        }
    }
}

TEST_F(ScreenshotTest, FollowsTheNamedObject) {
    engine::World world;
    BuildFloorAndBox();
    engine::GameObject* box = world.scene().FindObjectByName("Box");
    box->transform().SetPosition(Vector3(15, 1, 12));  // off the default view's centre
    hb::Options options;
    options.screenshot = (_dir / "follow.png").string();
    options.follow = "Box";
    options.frames = 2;
    ASSERT_EQ(hb::RunScreenshot(world, options), 0);
    // This world was given no camera, so the one found here was made during the run and is still
    // there afterwards to project with.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr) << "a camera was made to follow with";
    PngFile png(options.screenshot);
    ASSERT_TRUE(png.loaded());
    Vector3 at = camera->WorldToScreenPoint(Vector3(15, 2, 12));  // the box's top
    Rgb seen =
        png.At(static_cast<int>(at.x), engine::Screen::height() - 1 - static_cast<int>(at.y));
    EXPECT_TRUE(Dominant(seen, 'r')) << Describe(seen);
}

TEST_F(ScreenshotTest, DrawsAPosedCharacterInItsColours) {
    engine::World world;
    BuildFloorAndBox();
    // The box is red and stands at the origin, so if left active it could be mistaken for the
    // figure.
    world.scene().FindObjectByName("Box")->SetActive(false);
    engine::GameObject* human = engine::CreateGameObject("Human");
    auto* animator = human->AddComponent<engine::Animator>();
    auto* figure = human->AddComponent<engine::CharacterRenderer>();
    // Red, which neither the sky nor the floor is.
    figure->color = Color(0.9f, 0.1f, 0.1f);
    // Red is the largest channel here too, so torso and head can share one check.
    figure->headColor = Color(0.8f, 0.3f, 0.2f);
    figure->held = engine::HeldWeapon::Gun;
    animator->SetFloat("VelocityMagnitude", 0.5f);
    animator->SetFloat("ForwardVelocity", 1);
    animator->SetFloat("AimVertical", 10);
    // Behind the figure (the gun is held in front of the face), level with its chest.
    engine::GameObject* holder = engine::CreateGameObject("Main Camera");
    holder->SetTag("MainCamera");
    holder->transform().SetPosition(Vector3(1.5f, 1.5f, -4));
    holder->transform().LookAt(Vector3(0, 1.1f, 0));
    auto* camera = holder->AddComponent<engine::Camera>();

    hb::Options options;
    options.screenshot = (_dir / "human.png").string();
    options.frames = 20;
    ASSERT_EQ(hb::RunScreenshot(world, options), 0);
    PngFile png(options.screenshot);
    ASSERT_TRUE(png.loaded());
    // Read after the run with no step in between, so these are the part positions that the picture
    // shows.
    std::vector<engine::PosedPart> pose = figure->Pose();
    for (engine::CharacterPart part : {engine::CharacterPart::Torso, engine::CharacterPart::Head}) {
        SCOPED_TRACE(engine::EnumName(part));
        for (const engine::PosedPart& p : pose) {
            if (p.part != part) continue;
            // Index 3 of the part's world matrix is its translation, so the sampled point is the
            // part's own origin as the camera sees it.
            Vector3 at = camera->WorldToScreenPoint(Vector3(p.world[3]));
            Rgb seen = png.At(static_cast<int>(at.x),
                              engine::Screen::height() - 1 - static_cast<int>(at.y));
            EXPECT_TRUE(Dominant(seen, 'r')) << Describe(seen);
        }
    }
}

}  // namespace
