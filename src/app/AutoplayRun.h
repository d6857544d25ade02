#pragma once
// One level played to its end by the autoplay bot, at the headless run's fixed frame: the
// outcome the level itself declared, or a timeout when the game-time budget ran out first.
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class World;
}

namespace game {

class AutoplayBot;

enum class AutoplayOutcome { Victory, Defeat, Timeout };

struct AutoplayResult {
    AutoplayOutcome outcome = AutoplayOutcome::Timeout;
    double gameSeconds = 0;  // game time played
    long frames = 0;
};

struct AutoplayLimits {
    double maxSeconds = 600;  // game seconds
    // After the level has finished, the run stops at the next scene load or after this long,
    // whichever comes first.
    double endSequenceSeconds = 6;  // game seconds
    float frame = 1.0f / 60.0f;     // unscaled seconds per frame
    // Real time the run may take, whatever the time scale; 0 for no bound. Reaching it is a
    // timeout, as the game-time budget is.
    double maxWallSeconds = 0;  // seconds
};

// Real time since construction against a bound (0: none).
class WallClock {
public:
    explicit WallClock(double limitSeconds);
    // Whether the bound is reached; checked on every 30th frame only.
    bool Over(long frames) const;

private:
    double _limit;
    std::chrono::steady_clock::time_point _start;
};

// Plays the world's current scene with `bot` (a new one when none is given) as the input
// source; no source is left installed afterwards. `afterFrame`, when given, runs after every
// frame; its false stops the run as a timeout, as the wall-clock bound does.
AutoplayResult RunAutoplay(engine::World& world, const AutoplayLimits& limits,
                           std::shared_ptr<AutoplayBot> bot = nullptr,
                           const std::function<bool()>& afterFrame = {});

std::string_view OutcomeName(AutoplayOutcome outcome);
// 0 for a victory, 3 for a defeat, 4 for a timeout.
int ExitStatusOf(AutoplayOutcome outcome);

}  // namespace game
