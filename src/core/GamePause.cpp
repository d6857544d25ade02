#include "core/GamePause.h"

#include "platform/time/Time.h"

namespace game {

void GamePause::Pause() {
    if (_paused) return;
    // A time scale of 0 here means something else had stopped time; the pause resumes to the
    // normal pace rather than to a standstill.
    float scale = engine::Time::timeScale();
    _resumeScale = scale > 0 ? scale : 1.0f;
    _paused = true;
    engine::Time::SetTimeScale(0);
    OnPauseChanged.Raise(true);
}

void GamePause::Resume() {
    if (!_paused) return;
    _paused = false;
    engine::Time::SetTimeScale(_resumeScale);
    OnPauseChanged.Raise(false);
}

void GamePause::ResetForTests() {
    _paused = false;
    _resumeScale = 1;
}

}  // namespace game
