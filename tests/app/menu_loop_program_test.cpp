// The whole loop around the levels played by the shipped program with one pointer script:
// menu, shop, buy and equip the railgun, back to the menu, start; the bot then plays the level
// with the railgun. A second start of the program still has the purchase.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProgramRun.h"
#include "ShippedContent.h"
#include "TempDataDir.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/services/Preferences.h"
#include "platform/services/Trace.h"
#include "platform/ui/UiLayout.h"

namespace {

using engine::TraceValue;

// Screen fractions (top-left origin) of the middles of named elements of a shipped scene, at
// the headless screen size.
std::map<std::string, engine::Vector2> Targets(const std::string& scene,
                                               const std::vector<std::string>& names) {
    hbtest::TempDataDir data;
    // The size is set before the scene is laid out, and the divisions below use the same 1920 and
    // 1080. Change one without the other and the taps miss their buttons.
    engine::Screen::SetSize(1920, 1080);
    std::map<std::string, engine::Vector2> out;
    {
        // The world ends with this block, before the map is returned and before the data directory
        // declared above it goes away.
        engine::World world;
        hbtest::LoadShippedContent(world);
        world.LoadSceneNow(*world.BuildIndexOf(scene));
        for (const std::string& name : names) {
            // A missing element is an EXPECT, because gtest's ASSERT cannot be used in a function
            // that returns a value. The name then simply gets no entry, and the other names are
            // still looked up.
            engine::GameObject* o = world.scene().FindObjectByName(name);
            EXPECT_NE(o, nullptr) << name;
            if (!o) continue;
            engine::Rect r = engine::UiLayout::ScreenRectOf(*o);
            // The rectangle is in pixels with y growing upwards, the script wants y growing
            // downwards, hence the 1 minus. A rectangle at (860, 100) of 200 by 80 has its middle
            // at (960, 140), which gives 0.5 and about 0.87.
            out[name] = {(r.x + r.width / 2) / 1920.0f, 1.0f - (r.y + r.height / 2) / 1080.0f};
        }
        hbtest::UnloadShippedContent();
    }
    return out;
}

// Press and release at one point, 0.1 apart, as two script lines: Tap(0.5, {0.5, 0.25}) writes
// "0.5 down 0.5 0.25" and "0.6 up 0.5 0.25". Each line ends in a newline so that taps can be
// chained, in order of time.
std::string Tap(double at, engine::Vector2 f) {
    std::ostringstream s;
    s << at << " down " << f.x << " " << f.y << "\n"
      << at + 0.1 << " up " << f.x << " " << f.y << "\n";
    return s.str();
}

struct Hits {
    int railgun = 0, other = 0;
};
Hits PlayerHits(const std::filesystem::path& trace) {
    Hits h;
    for (const auto& row : engine::Trace::ReadFile(trace)) {
        // Presence of "by" is tested before it is read, so damage rows that name no source are
        // passed over, as are those dealt by others.
        if (row.Event() != "damage" || !row.Find("by") ||
            *row.Find("by") != TraceValue(std::string("Player")))
            continue;
        if (*row.Find("weapon") == TraceValue(std::string("Railgun")))
            ++h.railgun;
        else
            ++h.other;
    }
    return h;
}

TEST(MenuLoopProgram, BuyEquipAndPlayTheRailgunThroughTheScreensAndKeepItAcrossStarts) {
    // The positions come from the scenes themselves, so moving a button in a scene needs no change
    // here.
    auto menu = Targets("Start", {"ShopButton", "StartButton"});
    auto shop = Targets("Shop", {"BuyButton", "EquipButton", "BackButton"});
    const auto dir = hbtest::FreshTempDir("menu-loop");
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    {
        // The silver a player would have saved up.
        engine::Preferences store(data / "preferences.db");
        // The store is closed at the end of this block, before the program opens the same file.
        store.SetInt("Silver", 1000);
    }
    const auto script = dir / "loop.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program reads it. The taps are a second apart because menu and shop are
    // different scenes, and a button can only be hit once its scene has replaced the last.
    std::ofstream(script) << "# menu -> shop -> buy, equip -> menu -> start\n"
                          << Tap(0.5, menu["ShopButton"]) << Tap(1.5, shop["BuyButton"])
                          << Tap(2.5, shop["EquipButton"]) << Tap(3.5, shop["BackButton"])
                          << Tap(4.5, menu["StartButton"]) << "6 end\n";
    const auto trace = dir / "first.jsonl";
    hbtest::ProgramResult first = hbtest::RunProgram("--headless --input " + script.string() +
                                                     " --autoplay --seed 1 --data-dir " +
                                                     data.string() + " --trace " + trace.string());
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("now in scene 1 'Level1'"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("outcome: Victory"), std::string::npos) << first.output;
    int purchases = 0;
    for (const auto& row : engine::Trace::ReadFile(trace))
        if (row.Event() == "purchase") {
            ++purchases;
            EXPECT_EQ(*row.Find("weapon"), TraceValue(std::string("Railgun")));
        }
    // Exactly one: zero would mean that the buy tap missed, two that a later tap bought again.
    EXPECT_EQ(purchases, 1);
    Hits hits = PlayerHits(trace);
    // Without this check the next one would also pass for a player who never hit anything.
    EXPECT_GT(hits.railgun, 0);
    EXPECT_EQ(hits.other, 0) << "every hit of the player's came from the railgun";

    // A new start of the program: straight to the start button.
    std::ofstream(script) << Tap(0.5, menu["StartButton"]) << "2 end\n";
    // Writing to the same path has replaced the first script, so this run has no shop taps and the
    // railgun can only come from the data directory. A separate trace keeps the two runs' hits
    // apart.
    const auto again = dir / "second.jsonl";
    hbtest::ProgramResult second = hbtest::RunProgram("--headless --input " + script.string() +
                                                      " --autoplay --seed 1 --data-dir " +
                                                      data.string() + " --trace " + again.string());
    EXPECT_NE(second.output.find("now in scene 2 'Level2'"), std::string::npos)
        << "the victory moved the saved level on\n"
        << second.output;
    Hits later = PlayerHits(again);
    EXPECT_GT(later.railgun, 0) << second.output;
    EXPECT_EQ(later.other, 0);
    engine::Preferences store(data / "preferences.db");
    EXPECT_EQ(store.GetInt("Railgun"), 1);
    EXPECT_EQ(store.GetInt("ID00000003"), 1);
}

TEST(MenuLoopProgram, ABadPointerScriptIsAUsageErrorNamingTheLine) {
    const auto dir = hbtest::FreshTempDir("menu-loop-bad");
    // The first line is valid and the second has an unknown verb, so the expected "bad.txt:2"
    // shows that lines are counted from one and that the faulty one is named.
    std::ofstream(dir / "bad.txt") << "0 down 0.5 0.5\n0.5 tap 0.5 0.5\n";
    hbtest::ProgramResult r = hbtest::RunProgram(
        "--headless --input " + (dir / "bad.txt").string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("bad.txt:2"), std::string::npos) << r.output;
    // A window takes the real pointer; a script there is refused rather than ignored.
    hbtest::ProgramResult window = hbtest::RunProgram("--input " + (dir / "bad.txt").string());
    EXPECT_EQ(window.status, 2) << window.output;
}

}  // namespace
