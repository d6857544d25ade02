#include "platform/render/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "platform/object/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

float SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<float>(to - from).count();
}

// Runs one part of a frame; false (with the message printed) when it threw.
template <typename F>
bool Guarded(F&& part) {
    try {
        part();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The view could not run: %s\n", e.what());
        return false;
    }
}

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

// The browser's frames: each one reads the events, takes as many fixed steps as the time
// since the last frame holds, and draws only when the game moved on.
struct BrowserFrames {
    std::unique_ptr<FrameLoop> loop;
    Clock::time_point last = Clock::now();
    float owed = 0;  // seconds of game time not yet stepped
    bool first = true;

    // A display at the target rate delivers frames a little early or late; a step that is
    // this close to due is taken now rather than on the next frame, so that steps do not
    // bunch up in pairs.
    static constexpr float Slack = 0.25f;  // of one step

    void Frame() {
        const Clock::time_point now = Clock::now();
        const float elapsed = std::min(SecondsBetween(last, now), LongestFrame);
        last = now;
        bool going = true;
        const bool ok = Guarded([&] {
            going = loop->BeginFrame();
            if (!going) return;
            const int rate = Application::targetFrameRate();
            bool stepped = first;
            if (rate <= 0) {
                loop->Step(elapsed);
                stepped = true;
            } else {
                const float step = 1.0f / static_cast<float>(rate);
                owed = std::min(owed + elapsed, LongestFrame);
                while (owed >= step * (1 - Slack)) {
                    loop->Step(step);
                    owed -= step;
                    stepped = true;
                }
            }
            if (stepped) loop->Draw();
            if (first) {
                first = false;
                EM_ASM(if (Module["onFirstFrame"]) Module["onFirstFrame"]());
            }
        });
        if (ok && going) return;
        emscripten_cancel_main_loop();
        loop.reset();
        emscripten_force_exit(ok ? 0 : 1);
    }
};

}  // namespace

int RunFrameLoop(std::unique_ptr<FrameLoop> loop) {
    // Handing the thread over unwinds the callers' frames, and with WebAssembly exceptions
    // that runs their locals' destructors: whatever the frames use must be owned by the loop.
    auto* frames = new BrowserFrames{std::move(loop)};  // lives as long as the page
    emscripten_set_main_loop_arg([](void* self) { static_cast<BrowserFrames*>(self)->Frame(); },
                                 frames, 0, true);
    return 0;  // not reached: the call above hands the thread to the browser
}

#else

int RunFrameLoop(std::unique_ptr<FrameLoop> loop) {
    Clock::time_point last = Clock::now();
    while (true) {
        const Clock::time_point frameStart = Clock::now();
        bool going = true;
        const bool ok = Guarded([&] {
            going = loop->BeginFrame();
            if (!going) return;
            const float elapsed = SecondsBetween(last, frameStart);
            last = frameStart;
            loop->Step(std::min(elapsed, LongestFrame));
            loop->Draw();
        });
        if (!ok) return 1;
        if (!going) return 0;
        const int target = Application::targetFrameRate();
        if (target > 0 && !loop->VSyncWaits())
            std::this_thread::sleep_until(frameStart +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / target)));
    }
}

#endif

}  // namespace engine
