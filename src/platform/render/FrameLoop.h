#pragma once
// The window programs' frame loop, and the one place that knows how a platform drives
// frames. On the desktop it is a loop that returns when the frames are over, paced to
// Application::targetFrameRate() unless vertical sync already waits. In the browser a
// blocking loop would freeze the page, so the browser's animation frames drive it: the
// screen is drawn at the display's refresh, while the game steps at the target frame rate
// (60 steps a second however fast the display), and RunFrameLoop never returns.
#include <memory>

namespace engine {

// What a window program does in a frame. Everything a frame uses belongs to (or is kept
// alive by) the loop object, because in the browser frames run after the caller has gone.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;

    // Reads the window's events; false ends the loop.
    virtual bool BeginFrame() = 0;
    // Advances the game by this many seconds.
    virtual void Step(float seconds) = 0;
    // Draws the current state and presents it.
    virtual void Draw() = 0;
    // Whether presenting already waits for the display (then the desktop loop does not sleep).
    virtual bool VSyncWaits() const = 0;
};

// Seconds of game time that one frame may advance at most, however long the frame took: a
// stall (a breakpoint, a hidden page) does not turn into a jump.
inline constexpr float LongestFrame = 0.1f;

// Runs frames until BeginFrame returns false, then destroys the loop and returns 0. A frame
// that throws ends the loop too: its message is printed and the status is 1. In the browser
// the program then exits with that status instead, and the call never returns.
int RunFrameLoop(std::unique_ptr<FrameLoop> loop);

}  // namespace engine
