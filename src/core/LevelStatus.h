#pragma once

namespace game {

// What the subsystems beneath the level flow (entities, weapons, enemies ...) may ask of the
// level being played. The level manager is the one implementation: it becomes current when it
// is created and stops being current when it is destroyed.
class ILevelStatus {
public:
    virtual ~ILevelStatus() = default;
    virtual bool LevelStarted() const = 0;
    virtual bool LevelFinished() const = 0;
    // The killed share of the level's counted points, 0..1.
    virtual float LevelProgress() const = 0;
};

namespace LevelStatus {
ILevelStatus* Current();
void SetCurrent(ILevelStatus* level);
// Clears the current level only if it is this one (a newer scene's may already have taken over).
void ClearCurrent(const ILevelStatus* level);

// A level is current and has started (it may have finished since).
bool Started();
// A level is current and has finished.
bool Finished();
// A level is current, has started and has not finished: when the player's input counts.
bool Running();
// The current level's progress, 0 without a level.
float Progress();
}  // namespace LevelStatus

}  // namespace game
