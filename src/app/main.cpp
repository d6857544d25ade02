// hivebreak: the game's single executable. See README.md for the modes and options.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Programs.h"
#include "platform/data/DataPaths.h"

namespace {

// Each check returns what is wrong with a value, or nothing; CLI11 names the option.
CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& value) { return value.empty() ? std::string("must not be empty") : ""; },
        "NONEMPTY");
}

// A finite number in [low, high] (low itself only when lowIncluded).
CLI::Validator FiniteIn(double low, double high, bool lowIncluded, const std::string& what) {
    // As CLI11 expects of a validator, an empty result accepts the value and any other text is the
    // error shown.
    return CLI::Validator(
        [=](std::string& value) -> std::string {
            double x = 0;
            // stod stops at the first character it can't use, so "1.5x" gives 1.5 with used at 3.
            // Comparing that with the length of 4 is what refuses the trailing text.
            std::size_t used = 0;
            try {
                x = std::stod(value, &used);
            } catch (const std::exception&) {
                // stod throws when there is no number or it is out of range. A used count of 0
                // can't match the length of a non-empty value, so the check below fails.
                used = 0;
            }
            // The isfinite test is needed because stod also reads "inf" and "nan". With
            // lowIncluded false a value equal to low is refused: 0 is an error for --max-seconds
            // but fine for --bot-reaction-delay.
            bool ok = !value.empty() && used == value.size() && std::isfinite(x) &&
                      (lowIncluded ? x >= low : x > low) && x <= high;
            return ok ? std::string() : "'" + value + "' is not " + what;
        },
        what);
}

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            std::uint64_t seed = 0;
            // from_chars takes no leading space or plus sign, and no minus for an unsigned type,
            // and it reports overflow. So "-1", "12a" and 18446744073709551616 are all refused,
            // the last being one above the largest seed.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size())
                return "'" + value + "' is not a whole number from 0 to 18446744073709551615";
            return {};
        },
        "SEED");
}

CLI::Validator UsableDataDir() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            // The problem found, if there is one, becomes the validator's error text; none gives
            // the empty string that accepts the folder.
            auto problem = engine::DataDirProblem(value);
            return problem ? *problem : std::string();
        },
        "DIR");
}

}  // namespace

// Works in a fixed order: declare the options with a check on each value, parse, copy over what
// depends on whether an option was given, test the rules between options, then hand over to one
// mode. Usage errors found on the way return 2; otherwise the mode's own status is the exit code.
int main(int argc, char** argv) {
    CLI::App app{"Hivebreak: a third-person action shooter for touch screens."};
    hb::Options o;
    std::string seed;
    auto* headless =
        app.add_flag("--headless", o.headless, "run without a window at a fixed 1/60 s frame");
    auto* validate =
        app.add_flag("--validate", o.validate, "check every scene, prefab and asset, then exit");
    app.add_flag(
        "--autoplay", o.autoplay,
        "let the bot play the level: headless, it prints 'outcome: Victory|Defeat|Timeout' "
        "and exits with 0, 3 or 4; with --screenshot, it plays the frames before the picture; "
        "with --view, it plays on in the window");
    auto* campaign = app.add_flag(
        "--campaign", o.campaign,
        "with --headless: play the whole game from the save (menu and shop by taps, levels by "
        "the bot) until a victory raises the loop count; one line per level attempt");
    app.add_option("--campaign-report", o.campaignReport,
                   "with --campaign: write its attempts, purchases and summary to this file as "
                   "JSON lines")
        ->check(NonEmpty());
    // These two starting values never reach the bot. The numbers are copied into the optionals
    // after parsing, and only if the option was given, so that BotSettings can tell a missing
    // option from a chosen value.
    float reactionDelay = 0;
    float dragPrecision = 1;
    auto* reaction =
        app.add_option("--bot-reaction-delay", reactionDelay,
                       "seconds the bot takes to act on a new decision (default 0.3; 0 for none)")
            ->check(FiniteIn(0, game::AutoplayBot::MaxReactionDelay, true,
                             "a number of seconds from 0 to " +
                                 CLI::detail::to_string(game::AutoplayBot::MaxReactionDelay)));
    auto* precision =
        app.add_option("--bot-drag-precision", dragPrecision,
                       "how exact the bot's drags are, 0 to 1 (default 0.85; 1 for exact)")
            ->check(FiniteIn(0, 1, true, "a precision from 0 to 1"));
    // The pointer is kept to ask later whether the option was given. The cast to long makes the
    // message say 604800 and not 604800.000000.
    auto* maxSeconds =
        app.add_option("--max-seconds", o.maxSeconds,
                       "game seconds an autoplay run (or the whole campaign) may last")
            ->check(FiniteIn(0, hb::MaxGameSeconds, false,
                             "a number of seconds above 0 and at most " +
                                 std::to_string(static_cast<long>(hb::MaxGameSeconds))));
    // The upper limit is the same week that bounds game time, though this option counts real
    // seconds.
    auto* maxWallSeconds =
        app.add_option("--max-wall-seconds", o.maxWallSeconds,
                       "real seconds a headless run may last before it stops as a timeout")
            ->check(FiniteIn(0, hb::MaxGameSeconds, false,
                             "a number of seconds above 0 and at most " +
                                 std::to_string(static_cast<long>(hb::MaxGameSeconds))));
    auto* view = app.add_flag("--view", o.view, "open a window on the scene");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "render off screen after --frames frames and write this PNG")
                     ->check(NonEmpty());
    app.add_option("--follow", o.follow, "name of the object the camera follows")
        ->check(NonEmpty());
    app.add_flag("--debug-view", o.debugView,
                 "show the debug lines (colliders, navigation mesh, paths, targets); F1 toggles");
    app.add_flag("--dev", o.development,
                 "development run: the main menu shows the DEV button to the developer panel");
    auto* scene = app.add_option("--scene", o.scene, "build index of the scene to load")
                      ->check(CLI::NonNegativeNumber);
    // Zero is allowed; RunScreenshot then draws without taking a step of its own.
    auto* frames = app.add_option("--frames", o.frames, "frames to run in a headless run")
                       ->check(CLI::Range(0, hb::MaxFrames));
    auto* input =
        app.add_option(
               "--input", o.input,
               "a pointer script: one timed touch event a line ('0.5 down 0.5 0.6', move, "
               "up, at screen fractions from the top left); the run follows it across scene "
               "loads until it ends")
            ->check(CLI::ExistingFile);
    // Held as text and taken apart after parsing, because one argument fills both width and
    // height.
    std::string size;
    app.add_option("--size", size, "screen size in pixels, WIDTHxHEIGHT (e.g. 2340x1080)");
    app.add_option("--seed", seed, "seed of the random source (a whole number)")->check(Seed());
    app.add_option("--speed", o.speed, "time scale")
        ->check(FiniteIn(hb::MinSpeed, hb::MaxSpeed, true,
                         "a time scale from " + CLI::detail::to_string(hb::MinSpeed) + " to " +
                             CLI::detail::to_string(hb::MaxSpeed)));
    app.add_option("--data-dir", o.dataDir,
                   "folder of the saves and logs (default $XDG_DATA_HOME/hivebreak or "
                   "~/.local/share/hivebreak)")
        ->check(UsableDataDir());
    app.add_option("--trace", o.trace,
                   "write a JSON-lines record of gameplay events (damage, deaths, saves ...) "
                   "to this file")
        ->check(NonEmpty());
    app.add_option("--content", o.contentDir, "game data folder (default: the installed data/)")
        ->check(NonEmpty())
        ->check(CLI::ExistingDirectory);
    // CLI11 applies an exclusion in both directions, and each call returns the option it was
    // called on, so a chain adds to its first option. These three lines cover all six pairs of
    // --headless, --validate, --view and --screenshot.
    headless->excludes(validate)->excludes(view)->excludes(shot);
    validate->excludes(view)->excludes(shot);
    view->excludes(shot);
    // --view and --screenshot need no mention here: a campaign requires --headless, which already
    // excludes them.
    campaign->excludes(scene)->excludes(input)->excludes(frames)->excludes(validate);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a request for help as a ParseError with exit code 0, and exit() prints the
        // help text. Real errors return 2 in place of the library's own codes, to keep to the
        // program's exit statuses.
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        std::cerr << "hivebreak: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // The Seed check has already refused whatever stoull could throw on. An empty text means no
    // seed was given, which leaves the optional unset and keeps 0 usable as a seed.
    if (!seed.empty()) o.seed = std::stoull(seed);
    // The count, not the value, shows that an option was used: --frames 600 equals the default yet
    // still sets framesGiven.
    o.framesGiven = frames->count() > 0;
    o.maxSecondsGiven = maxSeconds->count() > 0;
    if (reaction->count() > 0) o.botReactionDelay = reactionDelay;
    if (precision->count() > 0) o.botDragPrecision = dragPrecision;
    o.maxWallSecondsGiven = maxWallSeconds->count() > 0;
    if (!size.empty()) {
        char x = 0;
        char rest = 0;
        // Exactly three conversions must succeed. "2340x1080" gives 3, "2340x" gives 2, and
        // "2340x1080p" gives 4 because the last %c catches the extra character. The separator is
        // read as any character and then compared, so "2340*1080" fails as well. Without --size
        // both numbers stay 0, which stands for the mode's default.
        if (std::sscanf(size.c_str(), "%d%c%d%c", &o.width, &x, &o.height, &rest) != 3 ||
            x != 'x' || o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
            std::cerr << "hivebreak: --size wants WIDTHxHEIGHT in pixels, 16 to 8192 each, got \""
                      << size << "\"\n\n"
                      << app.help();
            return 2;
        }
    }
    // One message covers both halves of the rule: --headless is missing, or --autoplay was added.
    if (o.campaign && (!o.headless || o.autoplay)) {
        std::cerr << "hivebreak: --campaign needs --headless (the bot plays every level by "
                     "itself; leave out --autoplay)\n\n"
                  << app.help();
        return 2;
    }
    if (!o.campaignReport.empty() && !o.campaign) {
        std::cerr << "hivebreak: --campaign-report needs --campaign\n\n" << app.help();
        return 2;
    }
    // Tested before the view default is set further down, so --autoplay alone is an error and does
    // not open a window.
    if (o.autoplay && !o.headless && o.screenshot.empty() && !o.view) {
        std::cerr << "hivebreak: --autoplay needs --headless, --screenshot or --view\n\n"
                  << app.help();
        return 2;
    }
    // Being without --headless and --screenshot means a window, whether --view was written out or
    // not, so --view isn't tested here.
    if (!o.input.empty() && !o.headless && o.screenshot.empty()) {
        std::cerr << "hivebreak: --input needs --headless or --screenshot; a window takes the "
                     "mouse and fingers\n\n"
                  << app.help();
        return 2;
    }
    // Leaves before the view default below, which would otherwise turn the window on for a
    // validation run.
    if (o.validate) return hb::RunValidate(o);
    if (!o.headless && o.screenshot.empty()) o.view = true;  // playing means the window
    return hb::RunWithWorld(o);
}
