/*
 * Turns the parsed options into one run of the program and its exit status. RunWithWorld sets
 * paths, seed and trace, creates the world and hands it to RunMode, which loads the scene and
 * picks the view, a screenshot, the campaign or the headless loop. Validation takes a separate way
 * and needs no world. Failures are printed to stderr where they happen and travel up as a status:
 * 1 for content that cannot be loaded or is not valid, 2 for an option that cannot be used, 4 for
 * a run cut short by time.
 */
#include "app/Programs.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/AutoplayRun.h"
#include "app/CampaignReport.h"
#include "app/CampaignRun.h"
#include "core/GameSettings.h"
#include "platform/data/Content.h"
#include "platform/data/DataError.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneData.h"
#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"
#include "platform/math/Random.h"
#include "platform/object/Application.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneHash.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"
#include "platform/time/Time.h"

namespace hb {

namespace {
// Has to run before the content or the save data is first used. An empty directory option leaves
// the engine's own choice in place.
void ApplyCommon(const Options& o) {
    engine::Application::SetDevelopment(o.development);
    if (!o.dataDir.empty()) engine::SetDataDir(o.dataDir);
    if (!o.contentDir.empty()) engine::SetContentRoot(o.contentDir);
}

// Loads the layer table, the build list and the requested scene; 0 when all went well,
// otherwise the exit status.
int LoadWorld(engine::World& world, const Options& o) {
    try {
        auto layers = engine::ContentRoot() / "layers.json";
        // The layer table is optional, and it is read before the scene so that the scene's objects
        // can rely on it. The build list is needed: a failure to load it ends in the handler below
        // with status 1.
        if (std::filesystem::exists(layers)) engine::LoadLayerTable(layers);
        world.SetBuildList(engine::LoadBuildList(engine::ContentRoot() / "scenes.json"));
        // A scene number past the list is a mistake in the option and not in the content, hence
        // status 2 and not 1.
        if (o.scene >= static_cast<int>(world.buildList().size())) {
            std::fprintf(stderr, "hivebreak: there is no scene %d; the build list has %zu\n",
                         o.scene, world.buildList().size());
            return 2;
        }
        world.LoadSceneNow(o.scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hivebreak: cannot load scene %d:\n%s\n", o.scene, e.what());
        return 1;
    }
    engine::Time::SetTimeScale(o.speed);
    return 0;
}

}  // namespace

// Options that were not given keep the bot's own defaults. Screenshots, autoplay and the campaign
// all take their settings from here, so the same options give the same bot in each.
game::AutoplayBot::Settings BotSettings(const Options& o) {
    game::AutoplayBot::Settings s;
    if (o.botReactionDelay) s.reactionDelay = *o.botReactionDelay;
    if (o.botDragPrecision) s.dragPrecision = *o.botDragPrecision;
    return s;
}

namespace {

// Prints the reason itself and returns null, so callers only have to return status 2.
std::shared_ptr<engine::PointerScript> LoadScript(const Options& o) {
    try {
        return std::make_shared<engine::PointerScript>(engine::PointerScript::Load(o.input));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hivebreak: --input: %s\n", e.what());
        return nullptr;
    }
}

int RunMode(const std::shared_ptr<engine::World>& world, const Options& o) {
    // The size is set before the scene loads, and only when both numbers are given as positive.
    if (o.width > 0 && o.height > 0) engine::Screen::SetSize(o.width, o.height);
    // Before the first scene: its effects and camera already follow the stored settings.
    game::GameSettings::Reload();
    if (int status = LoadWorld(*world, o)) return status;
    // The order decides when several modes are asked for: the view comes before a screenshot, a
    // screenshot before the campaign, and the headless loop is what remains.
    if (o.view) return RunView(world, o);
    if (!o.screenshot.empty()) {
        // A script takes precedence over the bot, as there is one input source. The source is only
        // set here; RunScreenshot does the stepping.
        if (!o.input.empty()) {
            auto script = LoadScript(o);
            if (!script) return 2;
            engine::Input::SetSource(script);
        } else if (o.autoplay) {
            engine::Input::SetSource(std::make_shared<game::AutoplayBot>(BotSettings(o)));
        }
        return RunScreenshot(*world, o);
    }
    if (o.campaign) return RunCampaign(*world, o);
    return RunHeadlessLoop(*world, o);
}
}  // namespace

int RunWithWorld(const Options& o) {
    ApplyCommon(o);
    // Seeded before the world exists, so that random draws made while the scene loads follow the
    // seed as well.
    engine::Random::InitState(o.seed.value_or(engine::Random::DefaultSeed));
    // Opened before the scene loads, so that what the scene does on creation is recorded too.
    if (!o.trace.empty()) {
        try {
            engine::Trace::Open(o.trace);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "hivebreak: %s\n", e.what());
            return 2;
        }
    }
    int status = 0;
    {
        auto world = std::make_shared<engine::World>();
        status = RunMode(world, o);
    }
    engine::Trace::Close();
    return status;
}

namespace {
int RunAutoplayLoop(engine::World& world, const Options& o) {
    engine::Scene& scene = world.scene();
    // Number and name are copied before play, because a victory can load another scene and the
    // line printed below is about the one played.
    int index = scene.buildIndex();
    std::string name = scene.name();
    game::AutoplayLimits limits;
    limits.maxSeconds = o.maxSeconds;
    limits.maxWallSeconds = o.maxWallSeconds;
    const auto started = std::chrono::steady_clock::now();
    game::AutoplayResult r =
        game::RunAutoplay(world, limits, std::make_shared<game::AutoplayBot>(BotSettings(o)));
    // The play alone, without the start-up and the level's loading, for the benchmarks.
    engine::Log::Infof(
        "Autoplay played {} frames in {:.3f} s of wall time.", r.frames,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    std::printf("scene %d '%s': autoplay, %ld frames, %.2f s game time, seed %" PRIu64 "\n", index,
                name.c_str(), r.frames, r.gameSeconds,
                o.seed.value_or(engine::Random::DefaultSeed));
    std::printf("outcome: %s\n", std::string(game::OutcomeName(r.outcome)).c_str());
    std::fflush(stdout);
    return game::ExitStatusOf(r.outcome);
}
}  // namespace

namespace {
// Follows the script across scene loads until it ends, or until the frame bound (when one was
// given) or the game-time bound. The number of frames run.
long RunScript(engine::World& world, const Options& o,
               const std::shared_ptr<engine::PointerScript>& script) {
    // Steps at the same fixed rate as the other loops here.
    constexpr float Frame = 1.0f / 60.0f;
    engine::Input::SetSource(script);
    const double start = engine::Time::time();
    long frames = 0;
    while (!script->finished()) {
        // The frame bound counts only when it was given on purpose; otherwise its default could
        // cut a longer script.
        if (o.framesGiven && frames >= o.frames) break;
        // Measured from the start of the script, so game time that passed earlier is not charged
        // to it.
        if (engine::Time::time() - start >= o.maxSeconds) break;
        world.Step(Frame);
        ++frames;
    }
    engine::Input::SetSource(nullptr);
    if (!script->finished())
        std::printf("input: the script was cut off at %.2f s of its %.2f s\n", script->time(),
                    script->endTime());
    return frames;
}
}  // namespace

// A script and autoplay can be combined: the script runs first, and the bot then plays on from the
// scene it led to. Plain frames are stepped only when there is neither.
int RunHeadlessLoop(engine::World& world, const Options& o) {
    constexpr float Frame = 1.0f / 60.0f;
    long frames = 0;
    if (!o.input.empty()) {
        auto script = LoadScript(o);
        if (!script) return 2;
        frames = RunScript(world, o, script);
        std::printf("input: %ld frames, now in scene %d '%s'\n", frames, world.scene().buildIndex(),
                    world.scene().name().c_str());
        std::fflush(stdout);
    }
    if (o.autoplay) return RunAutoplayLoop(world, o);
    bool cut = false;
    if (o.input.empty()) {
        const game::WallClock wall(o.maxWallSeconds);
        int run = 0;
        while (run < o.frames && !cut) {
            world.Step(Frame);
            // The clock is asked after each frame with the number of frames done so far, so at
            // least one frame runs before the time can cut the loop.
            cut = wall.Over(++run);
        }
        frames = run;
    }
    engine::Scene& scene = world.scene();
    // The state hash and the seed let two runs be compared from their output. The line is printed
    // for a cut run too, with the frames it did reach.
    std::printf("scene %d '%s': %ld frames, %.2f s game time, %zu objects, seed %" PRIu64
                ", state %016" PRIx64 "\n",
                scene.buildIndex(), scene.name().c_str(), frames, engine::Time::time(),
                scene.objectCount(), o.seed.value_or(engine::Random::DefaultSeed),
                engine::SceneHash(scene));
    // Time that runs out on the very last frame is no failure: 600 of 600 frames returns 0, while
    // 599 of 600 returns 4.
    if (cut && frames < o.frames) {
        std::fprintf(stderr, "hivebreak: stopped after %g s of real time (--max-wall-seconds)\n",
                     o.maxWallSeconds);
        return 4;
    }
    return 0;
}

int RunCampaign(engine::World& world, const Options& o) {
    const std::uint64_t seed = o.seed.value_or(engine::Random::DefaultSeed);
    std::unique_ptr<game::CampaignReport> report;
    // The report is created before any play, so a path that cannot be written ends the program at
    // once and not after hours of game time.
    try {
        report = std::make_unique<game::CampaignReport>(stdout, o.campaignReport, seed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hivebreak: --campaign-report: %s\n", e.what());
        return 2;
    }
    game::CampaignRun::Settings s;
    s.bot = BotSettings(o);
    // The campaign has its own default bound, since it lasts far longer than one level; the
    // general values apply only when they were given. Without a real-time option, 0 means no such
    // bound.
    s.maxSeconds = o.maxSecondsGiven ? o.maxSeconds : CampaignMaxSeconds;
    s.maxWallSeconds = o.maxWallSecondsGiven ? o.maxWallSeconds : 0;
    game::CampaignRun run(world, s);
    // Lines are written as each attempt or purchase ends, so a run that is stopped from outside
    // has already reported what it finished. The lambdas hold references to report, which outlives
    // the run.
    run.onAttempt = [&](const game::CampaignAttempt& a) { report->Attempt(a); };
    run.onShopping = [&](const game::CampaignShopping& b) { report->Shopping(b); };
    game::CampaignResult r = run.Run();
    report->Summary(r);
    // The reason goes to stderr, which keeps the report on standard output in its fixed format.
    if (r.end != game::CampaignEnd::Reached)
        std::fprintf(stderr, "hivebreak: the campaign stopped: %s\n", r.message.c_str());
    return game::ExitStatusOf(r.end);
}

int RunHeadless(const Options& o) {
    return RunWithWorld(o);
}

// Collects the errors first and prints them all, so one call shows everything the check found. An
// exception means the check itself could not be completed; it gives the same status 1 as invalid
// content.
int RunValidate(const Options& o) {
    ApplyCommon(o);
    std::vector<engine::DataError> errors;
    try {
        errors = engine::ValidateContent(engine::ContentRoot());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hivebreak: %s\n", e.what());
        return 1;
    }
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu error(s) in %s\n", errors.size(), engine::ContentRoot().c_str());
        return 1;
    }
    std::printf("content in %s is valid\n", engine::ContentRoot().c_str());
    return 0;
}

}  // namespace hb
