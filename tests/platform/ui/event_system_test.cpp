/*
 * Drives buttons and a text field through whole frames: a test writes the pointer state or queues
 * keyboard events, steps the world once, and reads the clicks, tints or text that result. One
 * fixture builds a button with a label inside it and an image over its right end; a second adds a
 * form with an input field on a canvas in front. Input, TextInput and Screen are shared by the
 * whole process, so the fixtures reset input before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/TextInput.h"
#include "platform/object/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace engine;

namespace {

// A point on the screen, or the finger lifted there.
struct Frame {
    bool held;
    Vector2 at;
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() {
        // At this size the canvas scale is 1, so box sizes and offsets can be read directly as
        // screen pixels.
        Screen::SetSize(1920, 1080);
        Input::Reset();
        Input::SetSource(pointer);
        TextInput::Clear();
        CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        Canvas* canvas = hbtest::MakeCanvas("Canvas");
        // The button spans x 860..1060 around the centre; its label sits in the middle and
        // an unrelated image covers its right end.
        buttonImage = hbtest::MakeBox("Button", canvas->gameObject(), {200, 100});
        button = buttonImage->gameObject().AddComponent<Button>();
        button->OnClick.AddListener([this] { ++clicks; });
        hbtest::MakeBox("Label", buttonImage->gameObject(), {40, 40})
            ->gameObject()
            .AddComponent<Text>();
        // Centred at 960 + 70 = 1030, it spans x 1000..1060. It is a later sibling of the button
        // and so lies in front of it.
        hbtest::MakeBox("Blocker", canvas->gameObject(), {60, 100}, {70, 0});
    }
    ~EventSystemTest() override {
        Input::Reset();
        TextInput::Clear();
        TextInput::SetActive(false);
    }

    // Each entry lasts exactly one step, so a press and its release need two entries; a single
    // step would show only the last state written.
    void Play(const std::vector<Frame>& frames) {
        for (const Frame& f : frames) {
            pointer->state.held = f.held;
            pointer->state.position = f.at;
            world.Step(1.0f / 60.0f);
        }
    }

    // Left of both the label (x 940..980) and the blocker (x 1000..1060), so the button's own
    // image takes the hit.
    static constexpr Vector2 OnButton{900, 540};
    static constexpr Vector2 OnLabel{960, 540};
    static constexpr Vector2 OnBlocker{1040, 540};
    static constexpr Vector2 Away{100, 100};

    // Declared first, so it exists before the constructor body creates objects, and it is
    // destroyed after the other members.
    World world;
    std::shared_ptr<ManualInput> pointer = std::make_shared<ManualInput>();
    Image* buttonImage;
    Button* button;
    int clicks = 0;
};

TEST_F(EventSystemTest, AButtonClicksOnAPressAndAReleaseBothOnIt) {
    // A click needs the press and the release on the button; where the pointer goes in between
    // does not matter. A hit on the label counts because the label is a child of the button, while
    // the blocker is a sibling and keeps the press to itself.
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        bool interactable;
        int clicks;
    } cases[] = {
        {"tap", {{true, OnButton}, {false, OnButton}}, true, 1},
        {"held a while",
         {{true, OnButton}, {true, OnButton}, {true, OnButton}, {false, OnButton}},
         true,
         1},
        {"tap on its label", {{true, OnLabel}, {false, OnLabel}}, true, 1},
        {"slid off and back before release",
         {{true, OnButton}, {true, Away}, {true, OnButton}, {false, OnButton}},
         true,
         1},
        {"released elsewhere", {{true, OnButton}, {true, Away}, {false, Away}}, true, 0},
        {"pressed elsewhere, released on it",
         {{true, Away}, {true, OnButton}, {false, OnButton}},
         true,
         0},
        {"an image in front of it", {{true, OnBlocker}, {false, OnBlocker}}, true, 0},
        {"not interactable", {{true, OnButton}, {false, OnButton}}, false, 0},
        {"two taps",
         {{true, OnButton}, {false, OnButton}, {true, OnButton}, {false, OnButton}},
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one button and one listener, so the count has to start again for each.
        clicks = 0;
        button->interactable = c.interactable;
        // Starts the case with the pointer up and off the button, so that a held first frame is a
        // new press.
        Play({{false, Away}});
        Play(c.frames);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(EventSystemTest, TheButtonTintsItsGraphicByState) {
    // The steps form one sequence: each starts from the pointer state the step before it left, so
    // reordering them changes what is tested. The last one hovers over the button too, which shows
    // that the disabled colour wins over the highlight.
    struct Step {
        const char* name;
        Frame frame;
        bool interactable;
        Color tint;
    } steps[] = {
        {"idle", {false, Away}, true, button->normalColor},
        {"hovered by a mouse", {false, OnButton}, true, button->highlightedColor},
        {"pressed", {true, OnButton}, true, button->pressedColor},
        {"pressed, slid away", {true, Away}, true, button->normalColor},
        {"released", {false, Away}, true, button->normalColor},
        {"not interactable", {false, OnButton}, false, button->disabledColor},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        button->interactable = s.interactable;
        Play({s.frame});
        // The state colour is kept apart from the image's own colour, so a tint never overwrites
        // what was set on the image.
        EXPECT_EQ(buttonImage->tint(), s.tint);
        EXPECT_EQ(buttonImage->color, Color(1, 1, 1, 1)) << "the designer's colour stays";
    }
}

TEST_F(EventSystemTest, TellsWhetherThePointerIsOverTheUi) {
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    // The blocker has no button, yet it counts as UI: being hit is enough. Only the first entry
    // names the pair type; the braces after it convert to that type.
    for (auto [at, over] : {std::pair{OnBlocker, true}, {OnButton, true}, {Away, false}}) {
        pointer->state.position = at;
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(events->IsPointerOverGameObject(), over) << at.x << "," << at.y;
    }
}

// Adds a field spanning x 810..1110 and y 810..870, clear of the button at y 490..590, so one test
// can move between the two.
class InputFieldTest : public EventSystemTest {
protected:
    InputFieldTest() {
        Canvas* canvas = hbtest::MakeCanvas("Form", 1);
        Image* box = hbtest::MakeBox("Field", canvas->gameObject(), {300, 60}, {0, 300});
        label = hbtest::MakeBox("Text", box->gameObject(), {280, 50})
                    ->gameObject()
                    .AddComponent<Text>();
        // Lies over the middle of the field, as the text box does, so a tap there lands on a child
        // and has to reach the field through its parent.
        hint = hbtest::MakeBox("Hint", box->gameObject(), {280, 50})
                   ->gameObject()
                   .AddComponent<Text>();
        hint->text = "Your name";
        field = box->gameObject().AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        // Keeps one entry per finished edit, so a test can check how often the event was raised as
        // well as the text at that moment.
        field->OnEndEdit.AddListener([this] { ended.push_back(field->text); });
    }

    void Tap(Vector2 at) { Play({{true, at}, {false, at}}); }
    // Queues all the events before a single step, so the field receives them in one frame. The
    // case with text after Enter relies on this.
    void Type(const std::vector<TextInputEvent>& events) {
        for (const TextInputEvent& e : events) {
            if (e.kind == TextInputEvent::Kind::Text) TextInput::Type(e.text);
            if (e.kind == TextInputEvent::Kind::Backspace) TextInput::Backspace();
            if (e.kind == TextInputEvent::Kind::Submit) TextInput::Submit();
        }
        world.Step(1.0f / 60.0f);
    }

    static constexpr Vector2 OnField{960, 840};

    InputField* field;
    Text* label;
    Text* hint;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, EditsTheTextFromTheKeyboardFeed) {
    using K = TextInputEvent::Kind;
    // An accented letter takes two bytes in UTF-8 but counts as one: with a limit of 2, three of
    // them are cut to two letters, which is four bytes.
    struct Case {
        const char* name;
        std::string before;
        std::vector<TextInputEvent> typed;
        // Zero means no limit.
        int limit;
        std::string after;
    } cases[] = {
        {"typing", "", {{K::Text, "An"}, {K::Text, "n"}}, 0, "Ann"},
        {"backspace removes a whole accented letter",
         "Zo",
         {{K::Text, "é"}, {K::Backspace, ""}},
         0,
         "Zo"},
        {"backspace on nothing", "", {{K::Backspace, ""}, {K::Text, "x"}}, 0, "x"},
        {"line breaks and tabs are left out", "", {{K::Text, "a\nb\tc"}}, 0, "abc"},
        {"the character limit counts letters, not bytes", "", {{K::Text, "ééé"}}, 2, "éé"},
        {"typing after Enter is dropped",
         "",
         {{K::Text, "ok"}, {K::Submit, ""}, {K::Text, "!"}},
         0,
         "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText(c.before);
        field->characterLimit = c.limit;
        // Text reaches the field only while it is focused, so the tap has to come before the
        // typing.
        Tap(OnField);
        ASSERT_TRUE(field->isFocused());
        Type(c.typed);
        EXPECT_EQ(field->text, c.after);
        // Ends the edit, so the next case sets its text on a field that is not focused.
        Tap(Away);
    }
}

TEST_F(InputFieldTest, EnterOrAPressElsewhereEndsTheEditOnce) {
    Type({{TextInputEvent::Kind::Text, "lost"}});
    EXPECT_EQ(field->text, "") << "text typed with no field being edited is dropped";
    EXPECT_TRUE(hint->enabled());

    // Focus is given on release, not on press: sliding off before letting go leaves the field
    // alone.
    Play({{true, OnField}, {true, Away}, {false, Away}});
    EXPECT_FALSE(field->isFocused()) << "a press that left the field before release";

    Tap(OnField);
    EXPECT_TRUE(TextInput::active());
    Type({{TextInputEvent::Kind::Text, "Ann"}});
    // The caret is added to the label only; the field's own text, later passed to the listener,
    // stays "Ann".
    EXPECT_EQ(label->text, "Ann|") << "the caret shows while editing";
    EXPECT_FALSE(hint->enabled());
    Type({{TextInputEvent::Kind::Submit, ""}});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInput::active());
    EXPECT_EQ(label->text, "Ann");
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));

    Tap(OnField);
    // The second edit carries on from "Ann" with the caret at its end, so one backspace leaves
    // "An".
    Type({{TextInputEvent::Kind::Backspace, ""}});
    Tap(OnButton);  // a press elsewhere ends the edit; the button still clicks
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann", "An"}));
    EXPECT_EQ(clicks, 1);
    Tap(Away);
    EXPECT_EQ(ended.size(), 2u) << "ending an edit that is not running raises nothing";
}

}  // namespace
