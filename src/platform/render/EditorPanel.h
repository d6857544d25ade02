#pragma once
// The level maker's editor panel over the window (Dear ImGui): the scene's objects as a tree;
// the selected object's name, activity, layer and transform, and every component's reflected
// fields, edited live through the same reflection the loader uses; a label line per component
// (the gameplay gives each state machine's current state); and a button that writes the
// object's edits back into its scene file (SceneWriter). Shown and hidden with F2.
#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace engine {

class Component;
class Window;
class World;

class EditorPanel {
public:
    // A short line the gameplay shows under a component (the current state of its state
    // machine), empty for none.
    using ComponentLabel = std::function<std::string(const Component&)>;

    EditorPanel(Window& window, World& world, ComponentLabel label = {});
    ~EditorPanel();
    EditorPanel(const EditorPanel&) = delete;
    EditorPanel& operator=(const EditorPanel&) = delete;

    // True when the editor panel took the event (the pointer is over its windows, or one of its
    // fields has the keyboard): the game then must not see it.
    bool ProcessEvent(const SDL_Event& event);
    void Toggle();
    bool visible() const;
    // Draws over the frame already rendered; call before the swap.
    void Draw();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
