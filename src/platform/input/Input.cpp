#include "platform/input/Input.h"

#include <algorithm>

#include "platform/object/World.h"

namespace engine {

namespace {
// Owner tag of Input's handler in a world's OnInput, so attaching again replaces it.
const int InputOwner = 0;
}  // namespace

int Input::touchCount() {
    return std::max(_state.touchCount, _state.held ? 1 : 0);
}

void Input::SetSource(std::shared_ptr<InputSource> source) {
    _source = std::move(source);
    if (World* world = World::Current()) Attach(*world);
}

void Input::Attach(World& world) {
    world.OnInput.UnsubscribeOwner(&InputOwner);
    World* attached = &world;
    world.OnInput.Subscribe(
        [attached] {
            if (World::Current() == attached) Tick();
        },
        &InputOwner);
}

void Input::Reset() {
    _source.reset();
    _state = {};
    _down = _up = false;
}

void Input::Tick() {
    const bool wasHeld = _state.held;
    if (_source) {
        _state = _source->Poll();
    } else {
        // The pointer stays where it was last seen, released.
        _state.held = false;
        _state.touchCount = 0;
    }
    _down = _state.held && !wasHeld;
    _up = !_state.held && wasHeld;
}

}  // namespace engine
