/*
 * Steps a world with a bot as its input source until the level ends or a budget runs out, then
 * reduces what it saw to one outcome. Two observations feed that outcome: the verdict sent by the
 * level's finish event, and the player's condition sampled when the finished flag first shows. The
 * event wins, the sample is the fallback, and with neither the result keeps its default of
 * Timeout.
 */
#include "app/AutoplayRun.h"

#include <chrono>
#include <optional>

#include "app/AutoplayBot.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace game {

std::string_view OutcomeName(AutoplayOutcome outcome) {
    switch (outcome) {
        case AutoplayOutcome::Victory:
            return "Victory";
        case AutoplayOutcome::Defeat:
            return "Defeat";
        case AutoplayOutcome::Timeout:
            return "Timeout";
    }
    return "Timeout";
}

int ExitStatusOf(AutoplayOutcome outcome) {
    switch (outcome) {
        case AutoplayOutcome::Victory:
            return 0;
        case AutoplayOutcome::Defeat:
            return 3;
        case AutoplayOutcome::Timeout:
            return 4;
    }
    return 4;
}

WallClock::WallClock(double limitSeconds)
    : _limit(limitSeconds), _start(std::chrono::steady_clock::now()) {}

// The caller passes its running frame count: with the bound passed at frame 31, the answer stays
// false until frame 60.
bool WallClock::Over(long frames) const {
    // The clock is read every few frames; a frame is short next to any sensible bound.
    if (_limit <= 0 || frames % 30 != 0) return false;
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - _start;
    return spent.count() >= _limit;
}

AutoplayResult RunAutoplay(engine::World& world, const AutoplayLimits& limits,
                           std::shared_ptr<AutoplayBot> bot,
                           const std::function<bool()>& afterFrame) {
    if (!bot) bot = std::make_shared<AutoplayBot>();
    engine::Input::SetSource(bot);

    // The level's own verdict; the finished flag comes first, the event may follow later.
    std::optional<bool> declared;
    // Stepping may load another scene, so the manager is fetched from this reference at each use
    // and a null result is tolerated.
    engine::Ref<LevelManager> level(LevelManager::Instance);
    engine::Event<bool>::Id finishedId = 0;
    if (LevelManager* m = level.get())
        finishedId = m->OnLevelFinished.Subscribe([&declared](bool won) { declared = won; });
    bool sceneChanged = false;
    auto loadedId =
        world.OnSceneLoaded.Subscribe([&sceneChanged](engine::Scene&) { sceneChanged = true; });

    AutoplayResult result;
    const double start = engine::Time::time();
    const WallClock wall(limits.maxWallSeconds);
    std::optional<double> finishedAt;
    std::optional<bool> playerDeadAtFinish;
    while (true) {
        world.Step(limits.frame);
        ++result.frames;
        double played = engine::Time::time() - start;
        LevelManager* m = level.get();
        // Taken once, on the first frame the flag shows, because the player may be gone later. A
        // missing player or missing stats counts as dead.
        if (!finishedAt && m && m->LevelFinished()) {
            finishedAt = played;
            PlayerBehaviour* p = engine::FindObjectOfType<PlayerBehaviour>();
            playerDeadAtFinish = !p || !p->Stats() || p->Stats()->IsDead();
        }
        if (sceneChanged || (finishedAt && played - *finishedAt >= limits.endSequenceSeconds))
            break;
        // Tested after the flag is read, so a level that finishes on the very frame the budget
        // runs out still gets its end sequence.
        if (!finishedAt && played >= limits.maxSeconds) break;
        // A run whose level never finishes still stops at the budget's end.
        if (played >= limits.maxSeconds + limits.endSequenceSeconds) break;
        if (wall.Over(result.frames) || (afterFrame && !afterFrame())) {
            // Clearing both leaves the outcome at Timeout, even for a level that had already
            // finished.
            finishedAt.reset();
            declared.reset();
            break;
        }
    }
    result.gameSeconds = engine::Time::time() - start;
    if (declared)
        result.outcome = *declared ? AutoplayOutcome::Victory : AutoplayOutcome::Defeat;
    else if (finishedAt)
        // Finished, but the end sequence had not announced it yet.
        result.outcome = *playerDeadAtFinish ? AutoplayOutcome::Defeat : AutoplayOutcome::Victory;

    // The handlers write to locals of this function, so both must be detached before it returns.
    if (LevelManager* m = level.get()) m->OnLevelFinished.Unsubscribe(finishedId);
    world.OnSceneLoaded.Unsubscribe(loadedId);
    engine::Input::SetSource(nullptr);
    return result;
}

}  // namespace game
