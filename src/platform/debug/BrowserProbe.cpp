// The browser build's read-only window into the running game, for the browser's developer
// console and the browser test (which cannot attach a debugger): the current scene's name and
// where a named object is. From JavaScript:
//   Module.ccall('hb_scene_name', 'string')
//   JSON.parse(Module.ccall('hb_object_position', 'string', ['string'], ['Player']))
// Desktop builds have debuggers and the debug view instead, so this is compiled for the
// browser only.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace {
std::string g_answer;  // what the last call returned; JavaScript copies it at once
}

extern "C" {

// "" before the first scene has loaded.
EMSCRIPTEN_KEEPALIVE const char* hb_scene_name() {
    engine::World* world = engine::World::Current();
    g_answer = world ? world->scene().name() : std::string();
    return g_answer.c_str();
}

// "[x,y,z]" in world units, or "null" when the scene has no such object.
EMSCRIPTEN_KEEPALIVE const char* hb_object_position(const char* name) {
    engine::World* world = engine::World::Current();
    engine::GameObject* object = world ? world->scene().FindObjectByName(name) : nullptr;
    if (!object) {
        g_answer = "null";
    } else {
        const engine::Vector3 p = object->transform().position();
        g_answer =
            "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
    }
    return g_answer.c_str();
}
}
#endif
