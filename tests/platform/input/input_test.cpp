/*
 * Steps small worlds through scripted, manual and event-driven pointer input and checks what
 * gameplay code reads from it. The fixture tests install a source in Input, call world.Step once
 * per frame and compare the frames a probe component recorded in Update. The EventInputSource
 * tests need no world: they push finger and mouse events in and read one state back per Poll.
 * Input and Screen are global state, so the fixture resets both afterwards and the tests that
 * resize the screen restore 1920 by 1080 themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/EventInputSource.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/object/GameObject.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

// One frame of pointer state; the defaulted equality lets a whole run of frames be checked with
// one vector comparison, and the stream operator makes a mismatch readable.
struct Seen {
    bool held, down, up;
    Vector2 position;
    friend bool operator==(const Seen&, const Seen&) = default;
};
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << "{held " << s.held << ", down " << s.down << ", up " << s.up << ", at "
             << s.position.x << "," << s.position.y << "}";
}

// What gameplay sees of the pointer in its Update.
class PointerProbe : public Component {
public:
    std::vector<Seen> seen;

protected:
    void Update() override {
        const Vector3 p = Input::mousePosition();
        seen.push_back({Input::GetMouseButton(0),
                        Input::GetMouseButtonDown(0),
                        Input::GetMouseButtonUp(0),
                        {p.x, p.y}});
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    // Runs before the fixture's members are destroyed, so Input is reset while the world still
    // exists.
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(1920, 1080);
    }
    World world;
    // Must stay declared after world: members initialise in declaration order, and
    // CreateGameObject is given no world, so one has to exist already.
    PointerProbe* probe = CreateGameObject("probe")->AddComponent<PointerProbe>();
};

TEST_F(InputTest, ScriptedPressesGiveOneDownAndOneUpFrameInUpdate) {
    // Frames of 0.025 unscaled seconds at half time scale: the script runs on unscaled time.
    Time::SetTimeScale(0.5f);
    // On scaled time eight steps would reach only 0.0875, and neither the release at 0.125 nor the
    // second press would show.
    Input::SetSource(std::make_shared<ScriptedInput>(std::vector<TimedPointerState>{
        {0.05f, true, {10, 20}},
        {0.1f, true, {30, 40}},
        {0.125f, false, {30, 40}},
        {0.15f, true, {50, 60}},
    }));
    // The first poll reads time 0, so step i samples the script at i * 0.025, ending at 0.175.
    for (int i = 0; i < 8; ++i) world.Step(0.025f);
    const std::vector<Seen> expected = {
        {false, false, false, {0, 0}},   // 0.000
        {false, false, false, {0, 0}},   // 0.025
        {true, true, false, {10, 20}},   // 0.050 pressed
        {true, false, false, {10, 20}},  // 0.075 held
        {true, false, false, {30, 40}},  // 0.100 dragged
        {false, false, true, {30, 40}},  // 0.125 released
        {true, true, false, {50, 60}},   // 0.150 pressed again
        {true, false, false, {50, 60}},  // 0.175
    };
    EXPECT_EQ(probe->seen, expected);
}

TEST_F(InputTest, DroppingTheSourceReleasesThePointerWhereItWas) {
    auto manual = std::make_shared<ManualInput>();
    Input::SetSource(manual);
    manual->Press({100, 200});
    world.Step(0.02f);
    world.Step(0.02f);
    // Taking the source away during a press must still produce one up frame, or a component
    // waiting for the release would stay pressed.
    Input::SetSource(nullptr);
    world.Step(0.02f);
    world.Step(0.02f);
    const std::vector<Seen> expected = {
        {true, true, false, {100, 200}},
        {true, false, false, {100, 200}},
        {false, false, true, {100, 200}},
        {false, false, false, {100, 200}},
    };
    EXPECT_EQ(probe->seen, expected);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OnlyTheCurrentWorldPollsAndOnlyOncePerFrame) {
    auto script =
        std::make_shared<ScriptedInput>(std::vector<TimedPointerState>{{0, true, {1, 1}}});
    Input::SetSource(script);
    Input::Attach(world);  // attaching again must not poll twice
    world.Step(0.125f);
    world.Step(0.125f);
    world.Step(0.125f);
    // The first poll reads time 0, so three steps advance the script by two deltas, 2 * 0.125 =
    // 0.25; an extra poll per step would overshoot that.
    EXPECT_DOUBLE_EQ(script->time(), 0.25);
    {
        World later;  // a world made after SetSource needs attaching
        Input::Attach(later);
        later.Step(0.125f);
        // The newer world is now the one that polls, and its first step adds a full delta because
        // the script keeps its own clock across worlds.
        EXPECT_DOUBLE_EQ(script->time(), 0.375);
    }
    // With the inner world destroyed, the first one polls again without being attached anew.
    world.Step(0.125f);
    EXPECT_DOUBLE_EQ(script->time(), 0.5);
}

TEST(EventInputSource, MapsTouchAndWindowCoordinatesToBottomLeftPixels) {
    Screen::SetSize(800, 600);
    struct Case {
        Vector2 in, touch, window;
    };
    // Touches are fractions and are scaled by the screen size, window coordinates are pixels
    // already, and both flip y: touch (0.25, 0.5) gives 0.25 * 800 = 200 and (1 - 0.5) * 600 =
    // 300.
    const Case cases[] = {
        {{0, 0}, {0, 600}, {0, 600}},
        {{1, 1}, {800, 0}, {1, 599}},
        {{0.25f, 0.5f}, {200, 300}, {0.25f, 599.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventInputSource::TouchToScreen(c.in), c.touch) << c.in.x << "," << c.in.y;
        EXPECT_EQ(EventInputSource::WindowToScreen(c.in), c.window) << c.in.x << "," << c.in.y;
    }
    EventInputSource source;
    source.FingerDown(7, {0.5f, 0.25f});
    PointerState s = source.Poll();
    EXPECT_TRUE(s.held);
    EXPECT_EQ(s.position, Vector2(400, 450));
    source.FingerMotion(7, {0.75f, 0.75f});
    EXPECT_EQ(source.Poll().position, Vector2(600, 150));
    Screen::SetSize(1920, 1080);
}

TEST(EventInputSource, ChangesBetweenTwoPollsAreNotLost) {
    EventInputSource source;
    // A tap shorter than a frame.
    source.FingerDown(1, {0.1f, 0.1f});
    source.FingerUp(1, {0.1f, 0.1f});
    EXPECT_TRUE(source.Poll().held);
    // Each poll hands out at most one change of the button, so the release waits for the poll
    // after the press.
    EXPECT_FALSE(source.Poll().held);
    // A release and a new press within one frame.
    source.MouseButtonDown(0, {5, 5});
    EXPECT_TRUE(source.Poll().held);
    source.MouseButtonUp(0, {5, 5});
    source.MouseButtonDown(0, {6, 6});
    EXPECT_FALSE(source.Poll().held);
    EXPECT_TRUE(source.Poll().held);
    // Other buttons are not pointer 0.
    source.MouseButtonUp(0, {6, 6});
    // Button 0 is released first, so a held result here could only come from button 2.
    source.MouseButtonDown(2, {6, 6});
    EXPECT_FALSE(source.Poll().held);
}

TEST(EventInputSource, TheNextFingerTakesOverWhenTheFirstLifts) {
    Screen::SetSize(100, 100);
    EventInputSource source;
    source.FingerDown(1, {0.125f, 0.875f});
    source.FingerDown(2, {0.75f, 0.25f});
    PointerState s = source.Poll();
    EXPECT_EQ(s.position, Vector2(12.5f, 12.5f)) << "pointer 0 is the first finger";
    EXPECT_EQ(s.touchCount, 2);
    source.FingerMotion(2, {0.625f, 0.375f});
    source.FingerUp(1, {0.125f, 0.875f});
    s = source.Poll();
    // The handover shows no release in between: the pointer stays held and jumps to the second
    // finger, at 0.625 * 100 and (1 - 0.375) * 100.
    EXPECT_TRUE(s.held);
    EXPECT_EQ(s.position, Vector2(62.5f, 62.5f));
    EXPECT_EQ(s.touchCount, 1);
    source.FingerUp(2, {0.5f, 0.5f});
    s = source.Poll();
    EXPECT_FALSE(s.held);
    EXPECT_EQ(s.position, Vector2(50, 50)) << "the pointer rests where the last finger lifted";
    Screen::SetSize(1920, 1080);
}

}  // namespace
