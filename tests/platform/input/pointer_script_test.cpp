// Pointer scripts: the text they are written in, and the touches they make through the same
// source as a finger on the screen.
#include "platform/input/PointerScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/input/Input.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"

namespace {

using engine::PointerScript;

// The comment line, the blank line and the trailing comment leave no events, and the end line sets
// endTime without being counted among the three.
TEST(PointerScript, ReadsTimedEventsCommentsAndAnEndLine) {
    PointerScript s = PointerScript::Parse(
        "# a tap\n\n0.5 down 0.25 0.75  # on the left\n0.6 move 0.3 0.75\n0.7 up 0.3 0.75\n9 "
        "end\n");
    ASSERT_EQ(s.events().size(), 3u);
    EXPECT_EQ(s.events()[0].kind, engine::PointerScriptEvent::Kind::Down);
    EXPECT_DOUBLE_EQ(s.events()[1].time, 0.6);
    EXPECT_FLOAT_EQ(s.events()[2].fraction.x, 0.3f);
    EXPECT_DOUBLE_EQ(s.endTime(), 9);
    EXPECT_DOUBLE_EQ(PointerScript::Parse("0 down 0 0\n2 up 0 0\n").endTime(), 2)
        << "without an end line the script ends with its last event";
}

TEST(PointerScript, RefusesBadLinesNamingTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Each text breaks one rule, and the time order case also shows that lines are counted from 1,
    // since its second line is reported as 2.
    for (Case c :
         {Case{"0 down 0.5", "two screen fractions"},
          Case{"0 tap 0.5 0.5", "unknown event \"tap\""},
          Case{"1 down 0.5 0.5\n0.5 up 0.5 0.5", ":2: the lines must be in time order"},
          Case{"0 down 1.5 0.5", "between 0 and 1"}, Case{"down 0.5 0.5", "starts with its time"},
          Case{"-1 down 0.5 0.5", "negative"}, Case{"0 down 0.5 0.5 extra", "unexpected \"extra\""},
          Case{"1 end\n2 down 0.5 0.5", "nothing may follow the end"}}) {
        try {
            // Parse has to throw here; coming back normally means the bad text was accepted, which
            // the next line reports.
            PointerScript::Parse(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.text << " -> " << e.what();
            // Searching backwards from position 0 can match only at the very start, so the message
            // must begin with the script's name.
            EXPECT_EQ(std::string(e.what()).rfind("s.txt:", 0), 0u) << e.what();
        }
    }
}

// Runs a script as the input source of a real world, so parsing, timing, the queue of changes and
// the conversion to pixels are checked together.
TEST(PointerScript, TouchesArriveAsAFingersWouldAndAQuickTapIsNotLost) {
    engine::Screen::SetSize(1000, 500);
    engine::Input::Reset();
    {
        engine::World world;
        // Down and up inside one frame: the frame sees the press, the next the release.
        auto script = std::make_shared<PointerScript>(
            PointerScript::Parse("0.010 down 0.2 0.1\n0.012 up 0.2 0.1\n0.1 end\n"));
        engine::Input::SetSource(script);
        world.Step(1.0f / 60);  // t = 0
        EXPECT_FALSE(engine::Input::GetMouseButton(0));
        world.Step(1.0f / 60);  // t = 1/60: both events delivered
        EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
        // Fractions from the top-left become pixels from the bottom-left.
        EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 200);
        // The y fraction is flipped before scaling: (1 - 0.1) * 500 = 450.
        EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 450);
        world.Step(1.0f / 60);
        EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
        // This third step polled at 2/60, about 0.033, well before the end line at 0.1.
        EXPECT_FALSE(script->finished());
        // Five more steps bring the script to 7/60, about 0.117, which is past its end.
        for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
        EXPECT_TRUE(script->finished());
        // The source is dropped while the world still exists, and the screen size is restored only
        // after both are gone.
        engine::Input::SetSource(nullptr);
    }
    engine::Input::Reset();
    engine::Screen::SetSize(1920, 1080);
}

}  // namespace
