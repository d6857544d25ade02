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
        "and exits with 0, 3 or 4; with --screenshot, it plays the frames before the picture; "
        "with --view, it plays on in the window");
    app.add_option("--max-seconds", o.maxSeconds, "game seconds an autoplay run may last")
        ->check(CLI::PositiveNumber);
    auto* view = app.add_flag("--view", o.view, "open a window on the scene");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "render off screen after --frames frames and write this PNG");
    app.add_option("--follow", o.follow, "name of the object the camera follows");
    app.add_flag("--debug-view", o.debugView,
                 "show the debug lines (colliders, navigation mesh, paths, targets); F1 toggles");
    app.add_option("--scene", o.scene, "build index of the scene to load")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--frames", o.frames, "frames to run in a headless run")
        ->check(CLI::NonNegativeNumber);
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
    if (o.autoplay && !o.headless && o.screenshot.empty() && !o.view) {
        std::cerr << "hivebreak: --autoplay needs --headless, --screenshot or --view\n\n"
                  << app.help();
        return 2;
    }
    if (o.validate) return hb::RunValidate(o);
    if (!o.headless && o.screenshot.empty()) o.view = true;  // playing means the window
    return hb::RunWithWorld(o);
}
