// The level HUD: panels on the level's events, the kills and targets lines, the kill bar and
// the victory stars.
#include <gtest/gtest.h>

#include "enemies/EnemyFixture.h"
#include "enemies/MomBehaviour.h"
#include "hud/KillsBarUI.h"
#include "hud/UIController.h"
#include "hud/VictoryUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace enemies_test {
namespace {

using hbtest::Frame;

// Wires the HUD controller, the kill bar and the victory screen to bare panels, labels and images,
// drives them through level events, set counts or real deaths, and reads back what is shown.
// Controller builds the panels and labels, and Shown turns the panels' states into one list to
// compare. Where the display needs time to follow a change, the world is stepped before the check.
// Two of the tests build a world per case, so no case inherits the finished level of the one
// before.
class LevelHudTest : public EnemyFixture {
protected:
    LevelHudTest() { MakePlayer(); }

    engine::GameObject* Panel(const char* name, bool active) {
        engine::GameObject* o = engine::CreateGameObject(name);
        o->SetActive(active);
        return o;
    }
    engine::Text* Label(const char* name) {
        return engine::CreateGameObject(name)->AddComponent<engine::Text>();
    }
    struct Panels {
        engine::GameObject *start, *progress, *victory, *lose;
        engine::Text *targets, *kills;
    };
    Panels Controller() {
        // Filled by position, so the order must match the members of Panels: four panels, then the
        // two labels. Only the start panel begins active, the state expected before the level
        // starts.
        Panels p{Panel("Start", true), Panel("Progress", false), Panel("Victory", false),
                 Panel("Lose", false), Label("Targets"),         Label("Kills")};
        auto* c = engine::CreateGameObject("HUD")->AddComponent<game::UIController>();
        SetField(*c, "_startUI", engine::Ref<engine::GameObject>(p.start));
        SetField(*c, "_levelProgressUI", engine::Ref<engine::GameObject>(p.progress));
        SetField(*c, "_victoryUI", engine::Ref<engine::GameObject>(p.victory));
        SetField(*c, "_loseUI", engine::Ref<engine::GameObject>(p.lose));
        SetField(*c, "_targetsLeftText", engine::Ref<engine::Text>(p.targets));
        SetField(*c, "_progressText", engine::Ref<engine::Text>(p.kills));
        return p;
    }
    // The order is start, progress, victory, lose, and the expected lists in the panel test rely
    // on it.
    static std::vector<bool> Shown(const Panels& p) {
        return {p.start->activeSelf(), p.progress->activeSelf(), p.victory->activeSelf(),
                p.lose->activeSelf()};
    }
};

TEST_F(LevelHudTest, PanelsFollowTheStartAndTheEndOfTheLevel) {
    struct Case {
        bool victory;
        std::vector<bool> shownAtEnd;  // start, progress, victory, lose
    };
    for (Case c :
         {Case{true, {false, false, true, false}}, Case{false, {false, false, false, true}}}) {
        SCOPED_TRACE(c.victory);
        // Objects created from here on live in this world, so the level and the player are made
        // again and local is stepped instead of the fixture's world.
        engine::World local;
        level = engine::CreateGameObject("LevelManager")->AddComponent<game::LevelManager>();
        MakePlayer();
        Panels p = Controller();
        local.Step(Frame);
        EXPECT_EQ(Shown(p), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(p.kills->text, "Kills : 100%");  // a level without enemies
        level->OnLevelStarted.Raise();
        EXPECT_EQ(Shown(p), (std::vector<bool>{false, true, false, false}));
        // A win comes from finishing the level, a loss from a hit big enough to kill the player.
        if (c.victory)
            level->FinishLevel();
        else
            stats->TakeDamage(1000);
        // 70 frames are about 1.2 s, which leaves room for a delay between the end of the level
        // and its panel.
        for (int i = 0; i < 70; ++i) local.Step(Frame);
        EXPECT_EQ(Shown(p), c.shownAtEnd);
    }
}

TEST_F(LevelHudTest, LinesAndBarShowTheKilledPoints) {
    Panels p = Controller();
    auto* bar = engine::CreateGameObject("Bar")->AddComponent<game::KillsBarUI>();
    auto* fill = engine::CreateGameObject("Fill")->AddComponent<engine::Image>();
    engine::Text* percent = Label("Percent");
    SetField(*bar, "_slider", engine::Ref<engine::Image>(fill));
    SetField(*bar, "_text", engine::Ref<engine::Text>(percent));
    struct Case {
        int enemies, killed, targets, targetsKilled;
        const char* kills;
        const char* targetsLine;
        float fill;
        const char* barText;
    };
    // The kills line shows the share of enemies still alive, while the bar fills with enemies and
    // targets together: with 3 of 10 enemies and 1 of 2 targets killed, the line says 70% and the
    // bar 4 / 12, or 33%. With nothing to kill the line stays at 100% and the bar at 0, with no
    // division by zero showing through.
    for (Case c : {Case{8, 2, 0, 0, "Kills : 75%", "Targets left : 0", 0.25f, "25%"},
                   Case{10, 3, 2, 1, "Kills : 70%", "Targets left : 1", 4.0f / 12, "33%"},
                   Case{0, 0, 0, 0, "Kills : 100%", "Targets left : 0", 0.0f, "0%"}}) {
        game::LevelManagerAccess::SetCounts(*level, c.enemies, c.killed, c.targets,
                                            c.targetsKilled);
        Frames(1);
        EXPECT_EQ(p.kills->text, c.kills);
        EXPECT_EQ(p.targets->text, c.targetsLine);
        EXPECT_FLOAT_EQ(fill->fillAmount, c.fill);
        EXPECT_EQ(percent->text, c.barText);
    }
}

TEST_F(LevelHudTest, OneStarIsLostPerDeadAllyAndTheStarsAppearOneAfterAnother) {
    for (int dead : {0, 1, 2}) {
        SCOPED_TRACE(dead);
        engine::World local;
        level = engine::CreateGameObject("LevelManager")->AddComponent<game::LevelManager>();
        MakePlayer();
        std::vector<game::HumanBehaviour*> allies{Ally({3, 0, 0}), Ally({-3, 0, 0})};
        auto* victory = engine::CreateGameObject("VictoryUI")->AddComponent<game::VictoryUI>();
        std::vector<engine::Ref<engine::Image>> stars;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* s = engine::CreateGameObject("Star");
            stars.emplace_back(s->AddComponent<engine::Image>());
            // Stars start switched off, so each one counted later was lit by the victory screen.
            s->SetActive(false);
        }
        SetField(*victory, "_stars", stars);
        local.Step(Frame);
        // The allies die before the finish is raised, so the losses are already there when the
        // stars are awarded.
        for (int i = 0; i < dead; ++i) allies[i]->Stats()->TakeDamage(1000);
        auto shown = [&] {
            int n = 0;
            for (auto& s : stars) n += s->gameObject().activeSelf();
            return n;
        };
        level->OnLevelFinished.Raise(true);
        EXPECT_EQ(shown(), 1);
        for (int i = 0; i < 21; ++i) local.Step(Frame);  // 0.35 s
        // By now the second star is due but not the third. With two dead allies only one star was
        // earned, so the count stays at 1.
        EXPECT_EQ(shown(), std::min(2, 3 - dead));
        // 81 frames in all, 1.35 s, are enough for every earned star: 3, 2 or 1 for 0, 1 or 2
        // dead.
        for (int i = 0; i < 60; ++i) local.Step(Frame);
        EXPECT_EQ(shown(), 3 - dead);
    }
}

TEST_F(LevelHudTest, TheTargetsLineAndTheBarMoveWhenAMotherDies) {
    Panels p = Controller();
    auto* bar = engine::CreateGameObject("Bar")->AddComponent<game::KillsBarUI>();
    auto* fill = engine::CreateGameObject("Fill")->AddComponent<engine::Image>();
    // The bar's text is left unset here, so it also has to work without a label.
    SetField(*bar, "_slider", engine::Ref<engine::Image>(fill));
    game::MomBehaviour* moms[] = {Enemy<game::MomBehaviour>({8, 0, 8}, 10),
                                  Enemy<game::MomBehaviour>({-8, 0, 8}, 10)};
    Enemy<game::EnemyBehaviour>({0, 0, 12}, 10);
    Enemy<game::EnemyBehaviour>({0, 0, 14}, 10);
    Frames(1);
    EXPECT_EQ(p.targets->text, "Targets left : 0");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    moms[0]->Stats()->InstaDeath();
    Frames(1);
    EXPECT_EQ(p.targets->text, "Targets left : 1");
    // One death among two mothers and two plain enemies is 1 / 4 of the bar.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
    EXPECT_EQ(p.kills->text, "Kills : 100%") << "mothers are not kills";
}

}  // namespace
}  // namespace enemies_test
