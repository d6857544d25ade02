#pragma once
// The program's modes, kept apart from the command-line parsing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"

namespace engine {
class World;
}

namespace hb {

// What the command line accepts; anything else is a usage error naming the option.
constexpr int MaxFrames = 10'000'000;           // about 46 hours of game at 60 frames a second
constexpr double MaxGameSeconds = 7 * 86400.0;  // a week
constexpr double MinSpeed = 0.01;
constexpr double MaxSpeed = 100;

// The campaign run's game-time bound when none is given: the whole game with room for retries.
constexpr double CampaignMaxSeconds = 4 * 3600.0;

struct Options {
    bool headless = false;
    bool autoplay = false;  // the bot plays the level (headless, screenshot or view)
    // The whole game from the save: the menu and the shop by taps, the levels by the bot.
    bool campaign = false;
    std::string campaignReport;    // JSON lines of the campaign's attempts and its summary
    double maxSeconds = 600;       // game seconds an autoplay run may last
    bool maxSecondsGiven = false;  // the campaign has its own default
    double maxWallSeconds = 600;   // real seconds a headless run may last
    bool maxWallSecondsGiven = false;
    // The bot's skill (see AutoplayBot::Settings); none: an average player's.
    std::optional<float> botReactionDelay;  // seconds
    std::optional<float> botDragPrecision;  // 0..1
    bool validate = false;
    bool view = false;         // open a window on the scene
    std::string screenshot;    // render off screen after the frames and write this PNG
    std::string follow;        // name of the object the view camera follows
    bool debugView = false;    // start with the debug lines shown
    bool development = false;  // developer tools reachable (the menu's developer panel)
    int scene = 0;
    int frames = 600;
    bool framesGiven = false;  // --frames was given: it bounds a scripted run too
    // A pointer script (one timed touch event a line) that drives the run; headless, the run
    // goes on across scene loads until the script ends, then the bot plays on with --autoplay.
    std::string input;
    int width = 0;   // pixels of the screen (window, off-screen target or headless layout)
    int height = 0;  // 0: the mode's default
    std::optional<std::uint64_t> seed;
    float speed = 1.0f;
    std::string dataDir;
    std::string contentDir;
    std::string trace;  // JSON-lines record of gameplay events, opened before the scene loads
};

// Exit statuses: 0 done, 1 the content could not be loaded, 2 a usage error (an unwritable
// trace file counts as one). An autoplay run ends with 0 for a victory, 3 for a defeat and 4
// when its time ran out; a headless run cut short by the wall-clock bound ends with 4 too.
int RunHeadless(const Options& options);
// The bot's settings the options ask for, an average player's where they say nothing.
game::AutoplayBot::Settings BotSettings(const Options& options);
// Loads the scene, then runs the mode the options ask for (headless, view or screenshot).
int RunWithWorld(const Options& options);
int RunHeadlessLoop(engine::World& world, const Options& options);
// The campaign: 0 once a victory raised the loop count; 3 when a level was lost too often in a
// row, 4 when a time bound ran out, 5 when a screen led nowhere.
int RunCampaign(engine::World& world, const Options& options);
int RunValidate(const Options& options);

// The window modes get a world whose scene is already loaded. The view shares the world:
// in the browser its frames go on after the call has returned.
int RunView(std::shared_ptr<engine::World> world, const Options& options);
int RunScreenshot(engine::World& world, const Options& options);

}  // namespace hb
