// Lost allies cost stars, as the program plays it: a level won with one ally dead to a head
// crab lights two stars, with both dead one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "ProgramRun.h"
#include "platform/services/Trace.h"

namespace {

// `of` starts at -1 so that a run without any star record cannot match an expected count.
struct Stars {
    int lit = 0, of = -1, alliesLost = 0;
    bool victory = false;
};

// Plays one scene in a separate process and rebuilds the outcome from the trace it leaves behind,
// so the test sees only what the program itself recorded.
Stars Play(const std::string& scene) {
    auto content = hbtest::FreshTempDir("stars-content-" + scene);
    std::filesystem::copy(HB_SOURCE_DATA_DIR, content, std::filesystem::copy_options::recursive);
    // The shipped data was copied first, which leaves the original untouched. Without an overwrite
    // option this copy throws if a shipped scene already has the same name.
    std::filesystem::copy_file(
        std::filesystem::path(HB_TEST_DATA_DIR) / "allies" / (scene + ".json"),
        content / "scenes" / (scene + ".json"));
    // The new list holds a single scene, so `--scene 0` must pick it. The temporary stream closes
    // at the end of the statement, before the program starts reading.
    std::ofstream(content / "scenes.json")
        << R"({"scenes": [{"name": "Stars", "file": "scenes/)" << scene << R"(.json"}]})";
    auto dir = hbtest::FreshTempDir("stars-" + scene);
    hbtest::ProgramResult r = hbtest::RunProgram(
        "--headless --autoplay --scene 0 --seed 1 --max-seconds 60 --content " + content.string() +
        " --trace " + (dir / "run.jsonl").string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    Stars s;
    for (const auto& record : engine::Trace::ReadFile(dir / "run.jsonl")) {
        const engine::TraceValue* who = record.Find("who");
        const engine::TraceValue* by = record.Find("by");
        // A death counts only if a head crab caused it and the victim is one of the two allies;
        // enemy deaths are passed over.
        if (record.Event() == "death" && by && *by == engine::TraceValue("HeadCrab") && who &&
            (*who == engine::TraceValue("MeleeAlly") || *who == engine::TraceValue("RangerAlly")))
            ++s.alliesLost;
        if (record.Event() == "level_finished")
            s.victory = *record.Find("result") == engine::TraceValue("Victory");
        if (record.Event() == "star") {
            ++s.lit;
            s.of = static_cast<int>(std::get<std::int64_t>(record.Find("of")->value()));
        }
    }
    return s;
}

TEST(AllyStarsProgram, AVictoryWithOneAllyLostShowsTwoStarsWithBothLostOne) {
    struct Case {
        const char* scene;
        int lost, stars;
    };
    for (Case c : {Case{"one_ally_lost", 1, 2}, Case{"both_allies_lost", 2, 1}}) {
        SCOPED_TRACE(c.scene);
        Stars s = Play(c.scene);
        EXPECT_TRUE(s.victory);
        EXPECT_EQ(s.alliesLost, c.lost);
        // One star goes with each lost ally: 3 - 1 = 2 and 3 - 2 = 1. The announced total and the
        // number of star records must both agree.
        EXPECT_EQ(s.of, c.stars);
        EXPECT_EQ(s.lit, c.stars);
    }
}

}  // namespace
