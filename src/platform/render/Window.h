#pragma once
// The game's window with its OpenGL context: 3.3 core on the desktop, ES 3.0 (WebGL 2) in the
// browser, where the window is the page's canvas. Owns SDL's video subsystem for its
// lifetime. Keeps the screen size, the swap interval and the screen saver in line with the
// engine's settings; scenes may change those settings at any time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Keyboard.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Hivebreak";
    int width = 1280;  // pixels
    int height = 720;  // pixels
    bool hidden = false;
    bool resizable = true;
};

class Window {
public:
    // Throws std::runtime_error carrying SDL's message when no window or context can be made.
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every waiting event: close requests, resizes (which update Screen) and key
    // presses, and hands each raw event to the event hook.
    void PollEvents();
    bool quitRequested() const { return _quitRequested; }
    // Keys pressed since the last PollEvents, in order; also published to Keyboard.
    const std::vector<Key>& keysPressed() const { return _keysPressed; }
    bool WasPressed(Key key) const;

    // For input sources that read the mouse and touches themselves.
    void SetEventHook(std::function<void(const SDL_Event&)> hook) { _eventHook = std::move(hook); }

    // Re-reads the vertical sync and sleep settings when they changed, then swaps.
    void SwapBuffers();
    void ApplyApplicationSettings();

    // For the tools drawn over the game (the editor panel), which speak SDL and OpenGL themselves.
    SDL_Window* sdlWindow() const;
    void* glContext() const;

    int drawableWidth() const { return _drawableWidth; }
    int drawableHeight() const { return _drawableHeight; }
    // Whether the swap interval is actually waiting for vertical blanks.
    bool vSyncActive() const { return _vSyncActive; }

private:
    void RefreshDrawableSize();

    struct Handles;
    std::unique_ptr<Handles> _handles;
    bool _quitRequested = false;
    std::vector<Key> _keysPressed;
    std::function<void(const SDL_Event&)> _eventHook;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    int _appliedVSync = -1;
    int _appliedSleep = 0;
    bool _sleepApplied = false;
    bool _vSyncActive = false;
};

}  // namespace engine
