// hivebreak: the game's single executable. See README.md for the modes and options.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Programs.h"

int main(int argc, char** argv) {
    CLI::App app{"Hivebreak: a third-person action shooter for touch screens."};
    hb::Options o;
    auto* headless =
        app.add_flag("--headless", o.headless, "run without a window at a fixed 1/60 s frame");
    auto* validate =
        app.add_flag("--validate", o.validate, "check every scene, prefab and asset, then exit");
    app.add_flag(
        "--autoplay", o.autoplay,
        "let the bot play the level: headless, it prints 'outcome: Victory|Defeat|Timeout' "
        "and exits with 0, 3 or 4; with --screenshot, it plays the frames before the picture");
    app.add_option("--max-seconds", o.maxSeconds, "game seconds an autoplay run may last")
        ->check(CLI::PositiveNumber);
    auto* view = app.add_flag("--view", o.view, "open a window on the scene");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "render off screen after --frames frames and write this PNG");
    app.add_option("--follow", o.follow, "name of the object the camera follows");
    app.add_flag("--debug-view", o.debugView,
                 "show the debug lines (colliders, navigation mesh, paths, targets); F1 toggles");
    app.add_flag("--dev", o.development,
                 "development run: the main menu shows the DEV button to the developer panel");
    app.add_option("--scene", o.scene, "build index of the scene to load")
        ->check(CLI::NonNegativeNumber);
    auto* frames = app.add_option("--frames", o.frames, "frames to run in a headless run")
                       ->check(CLI::NonNegativeNumber);
    app.add_option("--input", o.input,
                   "a pointer script: one timed touch event a line ('0.5 down 0.5 0.6', move, "
                   "up, at screen fractions from the top left); the run follows it across scene "
                   "loads until it ends")
        ->check(CLI::ExistingFile);
    std::string size;
    app.add_option("--size", size, "screen size in pixels, WIDTHxHEIGHT (e.g. 2340x1080)");
    app.add_option("--seed", o.seed, "seed of the random source");
    app.add_option("--speed", o.speed, "time scale")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", o.dataDir,
                   "folder of the saves and logs (default $XDG_DATA_HOME/hivebreak or "
                   "~/.local/share/hivebreak)");
    app.add_option("--trace", o.trace,
                   "write a JSON-lines record of gameplay events (damage, deaths, saves ...) "
                   "to this file");
    app.add_option("--content", o.contentDir, "game data folder (default: the installed data/)")
        ->check(CLI::ExistingDirectory);
    headless->excludes(validate)->excludes(view)->excludes(shot);
    validate->excludes(view)->excludes(shot);
    view->excludes(shot);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        std::cerr << "hivebreak: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    o.framesGiven = frames->count() > 0;
    if (!size.empty()) {
        char x = 0;
        char rest = 0;
        if (std::sscanf(size.c_str(), "%d%c%d%c", &o.width, &x, &o.height, &rest) != 3 ||
            x != 'x' || o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
            std::cerr << "hivebreak: --size wants WIDTHxHEIGHT in pixels, 16 to 8192 each, got \""
                      << size << "\"\n\n"
                      << app.help();
            return 2;
        }
    }
    if (o.autoplay && !o.headless && o.screenshot.empty()) {
        std::cerr << "hivebreak: --autoplay needs --headless or --screenshot\n\n" << app.help();
        return 2;
    }
    if (!o.input.empty() && !o.headless && o.screenshot.empty()) {
        std::cerr << "hivebreak: --input needs --headless or --screenshot; a window takes the "
                     "mouse and fingers\n\n"
                  << app.help();
        return 2;
    }
    if (o.validate) return hb::RunValidate(o);
    if (!o.headless && o.screenshot.empty()) o.view = true;  // playing means the window
    return hb::RunWithWorld(o);
}
