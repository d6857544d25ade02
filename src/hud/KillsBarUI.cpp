/*
 * Polls the level's progress each frame and writes it to a fill image and a percentage text,
 * either of which may be absent.
 */
#include "hud/KillsBarUI.h"

#include <fmt/core.h>

#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HB_REGISTER(KillsBarUI)

void KillsBarUI::Reflect(engine::Reflector<KillsBarUI>& r) {
    r.Field(HB_FIELD(_slider)).Field(HB_FIELD(_text));
}

void KillsBarUI::Update() {
    LevelManager* level = LevelManager::Instance;
    if (!level) return;
    float p = level->LevelProgress();
    // A progress of 0.5 fills half the bar and reads "50%". Exact halves round to the even number,
    // so 12.5 shows as 12.
    if (engine::Image* s = _slider.get()) s->SetFillAmount(p);
    if (engine::Text* t = _text.get())
        t->SetText(fmt::format("{}%", engine::Mathf::RoundHalfToEven(p * 100.0f)));
}

}  // namespace game
