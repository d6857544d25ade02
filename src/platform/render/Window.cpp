/*
 * Opens an SDL window with an OpenGL context and connects it to the engine. PollEvents drains
 * SDL's queue and passes sizes to Screen, focus to Application, typed text to TextInput and key
 * presses to Keyboard. SwapBuffers shows the frame after applying changed sync and sleep settings
 * from Application. The video subsystem, window and context are made in that order and released in
 * reverse.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "platform/input/TextInput.h"
#include "platform/object/Application.h"
#include "platform/object/Screen.h"
#include "platform/services/Log.h"

namespace engine {

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

SDL_Window* Window::sdlWindow() const {
    return _handles->window;
}
void* Window::glContext() const {
    return _handles->context;
}

namespace {

// Reads SDL's current error text, so it has to run before any clean-up call that could replace it.
std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(const WindowSettings& settings) : _handles(std::make_unique<Handles>()) {
    // SDL counts these calls; each success needs one SDL_QuitSubSystem, here on failure or in the
    // destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw SdlFailure("Could not start SDL's video subsystem");
#ifdef __EMSCRIPTEN__
    // A browser offers OpenGL ES 3.0 (WebGL 2), never a desktop core profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // The attributes are requests for the next window and context, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // A zero or negative size becomes one pixel.
    _handles->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!_handles->window) {
        // A constructor that throws never reaches the destructor, so what was opened so far is
        // closed here, after the message has been saved.
        std::runtime_error e = SdlFailure("Could not open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw e;
    }
    _handles->context = SDL_GL_CreateContext(_handles->window);
    if (!_handles->context) {
        std::runtime_error e = SdlFailure("Could not create the OpenGL context");
        SDL_DestroyWindow(_handles->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw e;
    }
    SDL_GL_MakeCurrent(_handles->window, _handles->context);
    RefreshDrawableSize();
    // Needs the context current, because the swap interval applies to it.
    ApplyApplicationSettings();
}

Window::~Window() {
    SDL_GL_DeleteContext(_handles->context);
    SDL_DestroyWindow(_handles->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asks for pixels, which can outnumber window units on a high-DPI display: a 1280x720 window at
// scale 2 has a 2560x1440 drawable.
void Window::RefreshDrawableSize() {
    SDL_GL_GetDrawableSize(_handles->window, &_drawableWidth, &_drawableHeight);
    Screen::SetSize(_drawableWidth, _drawableHeight);
}

void Window::PollEvents() {
    _keysPressed.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this event for resizes by the user and by the program alike.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshDrawableSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) _quitRequested = true;
                // Losing the keyboard focus or being minimised both take the game from the
                // player; either coming back returns it.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Application::SetFocused(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    Application::SetFocused(true);
                break;
            case SDL_TEXTINPUT:
                // SDL delivers finished UTF-8 text here, after keyboard layout and input method,
                // so characters are not derived from key codes.
                TextInput::Type(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Editing keys repeat while held, as they do in any text box.
                if (e.key.keysym.sym == SDLK_BACKSPACE) TextInput::Backspace();
                // Submits once per press, however long Enter is held. The key also goes on to the
                // list below as Key::Other, and so does Backspace.
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    if (!e.key.repeat) TextInput::Submit();
                // A held key counts as one press. The break leaves only the outer switch, so the
                // hook still receives the repeat.
                if (e.key.repeat) break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                        _keysPressed.push_back(Key::Escape);
                        break;
                    case SDLK_F1:
                        _keysPressed.push_back(Key::F1);
                        break;
                    case SDLK_F2:
                        _keysPressed.push_back(Key::F2);
                        break;
                    case SDLK_g:
                        _keysPressed.push_back(Key::G);
                        break;
                    case SDLK_TAB:
                        _keysPressed.push_back(Key::Tab);
                        break;
                    case SDLK_q:
                        _keysPressed.push_back(Key::Q);
                        break;
                    default:
                        _keysPressed.push_back(Key::Other);
                        break;
                }
                break;
            default:
                break;
        }
        // Runs after the window's own handling and for every event, including those ignored above.
        if (_eventHook) _eventHook(e);
    }
    Keyboard::Publish(_keysPressed);
}

// True only for presses seen by the latest PollEvents, not for a key still held from before.
bool Window::WasPressed(Key key) const {
    return std::find(_keysPressed.begin(), _keysPressed.end(), key) != _keysPressed.end();
}

// Cheap enough to call at every swap, as SDL is only asked when a value differs from the last one
// applied.
void Window::ApplyApplicationSettings() {
    int vSync = Application::vSyncCount();
    if (vSync != _appliedVSync) {
        // Stored before the attempt, so a refused interval is warned about once and not retried
        // until the setting changes.
        _appliedVSync = vSync;
#ifdef __EMSCRIPTEN__
        // The browser presents at the display's refresh whatever the game asks for (SDL would
        // answer a zero interval by handing the frames to a timer); the frame loop keeps the
        // game's own pace.
        _vSyncActive = true;
#else
        // Intervals above one are not offered everywhere; one blank per frame is the fallback.
        bool ok = SDL_GL_SetSwapInterval(vSync) == 0;
        if (!ok && vSync > 1) ok = SDL_GL_SetSwapInterval(1) == 0;
        if (!ok)
            Log::Warningf("The swap interval {} was refused ({}); frames are not synchronised.",
                          vSync, SDL_GetError());
        // Read back instead of taken from ok, since an earlier interval can still be in force
        // after a refusal.
        _vSyncActive = SDL_GL_GetSwapInterval() != 0;
#endif
    }
    int sleep = Application::sleepTimeout();
    // _appliedSleep starts at 0, which the setting may equal, so the flag makes sure the first
    // call applies it.
    if (!_sleepApplied || sleep != _appliedSleep) {
        _sleepApplied = true;
        _appliedSleep = sleep;
        // SDL keeps the screen awake by default; hand the decision back unless asked not to.
        if (sleep == Application::NeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void Window::SwapBuffers() {
    ApplyApplicationSettings();
    SDL_GL_SwapWindow(_handles->window);
}

}  // namespace engine
