#include "hud/KillsBarUI.h"

#include <fmt/core.h>

#include "level/LevelManager.h"
#include "platform/Mathf.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HB_REGISTER(KillsBarUI)

void KillsBarUI::Reflect(engine::Reflector<KillsBarUI>& r) {
    r.Field("_slider", &KillsBarUI::_slider).Field("_text", &KillsBarUI::_text);
}

void KillsBarUI::Update() {
    LevelManager* level = LevelManager::Instance;
    if (!level) return;
    float p = level->LevelProgress();
    if (engine::Image* s = _slider.get()) s->SetFillAmount(p);
    if (engine::Text* t = _text.get())
        t->SetText(fmt::format("{}%", engine::Mathf::RoundHalfToEven(p * 100.0f)));
}

}  // namespace game
