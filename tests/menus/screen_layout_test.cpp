// Every screen at 16:9, 19.5:9 and 4:3: each button the player can press lies wholly on the
// screen, is at least a finger wide and high, and no two of them overlap.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "platform/ui/Button.h"

namespace {

class ScreenLayout : public hbtest::MenuFixture {};

// What a fingertip needs: about 9 mm, a seventh of a landscape phone's height.
constexpr float FingerShare = 1.0f / 8.0f;

TEST_F(ScreenLayout, ButtonsAreOnScreenFingerSizedAndApartAtEveryAspectRatio) {
    struct Size {
        int w, h;
    };
    engine::Application::SetDevelopment(true);  // the developer's button too
    for (Size s : {Size{1920, 1080}, Size{2340, 1080}, Size{1440, 1080}}) {
        engine::Screen::SetSize(s.w, s.h);
        for (const char* scene :
             {"Start", "Shop", "Inventory", "Level1", "Level2", "Graveyard", "Nest"}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(s.w) + "x" +
                         std::to_string(s.h));
            Open(std::string(scene));
            // Every panel open at once would hide the screen under it: check each layer with
            // its own buttons, the screen, then the panels one by one.
            std::vector<std::vector<std::string>> layers = {{}};
            for (const char* panel : {"SettingsPanel", "PausePanel", "DebugPanel"})
                if (Scene().FindObjectByName(panel)) layers.push_back({panel});
            for (auto& layer : layers) {
                for (auto& panel : layer) Find(panel)->SetActive(true);
                if (engine::GameObject* p = Scene().FindObjectByName("LevelProgressUI"))
                    p->SetActive(true);
                std::vector<std::pair<std::string, engine::Rect>> rects;
                for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
                    engine::GameObject& o = b->gameObject();
                    // Buttons under an open panel are covered by it and cannot be pressed.
                    bool covered = false;
                    for (auto& panel : layer) {
                        bool inside = false;
                        for (engine::Transform* t = &o.transform(); t; t = t->parent())
                            if (&t->gameObject() == Find(panel)) inside = true;
                        covered = covered || !inside;
                    }
                    if (covered) continue;
                    engine::Rect r = engine::UiLayout::ScreenRectOf(o);
                    EXPECT_GE(r.x, 0) << o.name();
                    EXPECT_GE(r.y, 0) << o.name();
                    EXPECT_LE(r.x + r.width, s.w + 0.5f) << o.name();
                    EXPECT_LE(r.y + r.height, s.h + 0.5f) << o.name();
                    EXPECT_GE(std::min(r.width, r.height), s.h * FingerShare) << o.name();
                    rects.emplace_back(o.name(), r);
                }
                for (std::size_t i = 0; i < rects.size(); ++i)
                    for (std::size_t j = i + 1; j < rects.size(); ++j) {
                        const engine::Rect& a = rects[i].second;
                        const engine::Rect& b = rects[j].second;
                        // The buy and equip buttons share a place; only one shows at a time.
                        if ((rects[i].first == "BuyButton") != (rects[j].first == "BuyButton") &&
                            (rects[i].first == "EquipButton" || rects[j].first == "EquipButton"))
                            continue;
                        bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                                     a.y + a.height <= b.y || b.y + b.height <= a.y;
                        EXPECT_TRUE(apart) << rects[i].first << " and " << rects[j].first;
                    }
                for (auto& panel : layer) Find(panel)->SetActive(false);
            }
        }
    }
}

}  // namespace
