// The effects and camera-shake settings change what is drawn, never the game: a seeded level
// played by the bot with a crossbow (bolts, blasts, gore and jolts) leaves the same trace with
// either setting off, and with the shake off the same state fingerprint too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramRun.h"
#include "core/GameSettings.h"
#include "economy/SaveSystem.h"
#include "platform/data/DataPaths.h"
#include "platform/services/Preferences.h"

namespace {

struct PlayedRun {
    std::string trace;
    std::string output;
    int damageRows = 0;
};

std::string SummaryLine(const std::string& output) {
    std::size_t at = output.find("scene ");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

PlayedRun Play(const std::string& name, int effects, int shake) {
    auto dir = hbtest::FreshTempDir("visual-settings-" + name);
    engine::Preferences::ResetCurrent();
    engine::SetDataDir(dir);
    engine::Preferences& store = engine::Preferences::Current();
    store.SetInt(game::GameSettings::EffectsKey, effects);
    store.SetInt(game::GameSettings::CameraShakeKey, shake);
    store.SetInt("Crossbow", 1);
    store.SetInt(game::SaveSystem::EquipedWeapon, 6);
    engine::Preferences::ResetCurrent();
    engine::SetDataDir({});

    auto trace = dir / "run.jsonl";
    hbtest::ProgramResult r =
        hbtest::RunProgram("--headless --autoplay --scene 1 --seed 7 --max-seconds 40 --trace " +
                           trace.string() + " --data-dir " + dir.string());
    EXPECT_NE(r.status, 2) << r.output;
    std::ifstream in(trace);
    PlayedRun run{std::string(std::istreambuf_iterator<char>(in), {}), r.output, 0};
    for (std::size_t at = run.trace.find("\"damage\""); at != std::string::npos;
         at = run.trace.find("\"damage\"", at + 1))
        ++run.damageRows;
    return run;
}

TEST(VisualSettingsProgram, EffectsAndShakeOffPlayTheSameRun) {
    const PlayedRun both = Play("on", 1, 1);
    ASSERT_GT(both.damageRows, 5) << "the run must see a fight\n" << both.output;
    ASSERT_NE(both.trace.find("\"weapon\":\"Crossbow\""), std::string::npos)
        << "the crossbow must be what fires";

    const PlayedRun noEffects = Play("no-effects", 0, 1);
    EXPECT_EQ(noEffects.trace, both.trace) << "effects off changed the game";

    const PlayedRun noShake = Play("no-shake", 1, 0);
    EXPECT_EQ(noShake.trace, both.trace) << "shake off changed the game";
    // The shake never touches a transform, so even the whole scene's fingerprint agrees.
    EXPECT_EQ(SummaryLine(noShake.output), SummaryLine(both.output));
}

}  // namespace
