/*
 * Deactivates its own object in Awake outside development runs; in a development run the object
 * keeps the state the scene gave it.
 */
#include "menus/DevelopmentOnly.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/Application.h"
#include "platform/object/GameObject.h"

namespace game {

HB_REGISTER(DevelopmentOnly)

void DevelopmentOnly::Reflect(engine::Reflector<DevelopmentOnly>&) {}

void DevelopmentOnly::Awake() {
    if (!engine::Application::isDevelopment()) gameObject().SetActive(false);
}

}  // namespace game
