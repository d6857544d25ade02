#pragma once
// The engine's own drawings for the debug view: every enabled collider as a wire shape and
// the edges of the active scene's navigation mesh. Registered once per process (the world
// does it on construction); calling it again does nothing.
namespace engine {

void RegisterEngineDebugViews();

}  // namespace engine
