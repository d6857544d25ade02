// The effects setting on level 1, switched with scripted touches through the pause panel's
// settings: the particles in the air go at once, and the fight that goes on spawns no blood,
// tracers or decals while the game itself plays as before.
#include <gtest/gtest.h>

#include "effects/ProjectileBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "menus/MenuFixture.h"
#include "platform/graphics/DecalRenderer.h"
#include "platform/graphics/VisualEffects.h"
#include "platform/particles/ParticleSystem.h"

namespace {

class EffectsSettingScenario : public hbtest::MenuFixture {
protected:
    static int Particles() {
        int n = 0;
        for (engine::ParticleSystem* p : engine::FindObjectsOfType<engine::ParticleSystem>())
            n += p->particleCount();
        return n;
    }
    template <class T>
    static int Active() {
        return static_cast<int>(engine::FindObjectsOfType<T>().size());
    }
    // A cannibal in front of the player: shots, hits and blows for a while.
    void Fight(int frames) {
        auto* player = engine::FindObjectOfType<game::PlayerBehaviour>();
        std::vector<game::EnemyBehaviour*> cannibals = Cannibals();
        ASSERT_FALSE(cannibals.empty());
        for (game::EnemyBehaviour* e : cannibals) {
            if (!e->gameObject().activeInHierarchy()) continue;
            if (e->Stats() && e->Stats()->IsDead()) continue;
            e->TeleportTo(player->transform().position() + engine::Vector3(0, 0, 4));
            break;
        }
        Steps(frames);
    }
};

TEST_F(EffectsSettingScenario, SwitchedOffInALevelEffectsGoAtOnceAndNoneAreSpawned) {
    OpenAndStartLevel(1);
    int seenParticles = 0, seenProjectiles = 0;
    for (int i = 0; i < 90; ++i) {
        Fight(1);
        seenParticles = std::max(seenParticles, Particles());
        seenProjectiles = std::max(seenProjectiles, Active<game::ProjectileBehaviour>());
    }
    ASSERT_GT(seenParticles, 0) << "the fight must show effects to begin with";
    ASSERT_GT(seenProjectiles, 0);

    Tap("PauseButton");
    Tap("pause_settings");
    ASSERT_TRUE(Find("SettingsPanel")->activeInHierarchy());
    Tap("effects_toggle");
    EXPECT_FALSE(engine::VisualEffects::Enabled());
    Tap("settings_close");
    Tap("resume", 1);
    EXPECT_EQ(Particles(), 0) << "what was in the air is gone";

    const int decalsBefore = Active<engine::DecalRenderer>();
    for (int i = 0; i < 150; ++i) {
        Fight(1);
        ASSERT_EQ(Particles(), 0) << "frame " << i;
        // A shot already on its way lands; no new one is sent.
        if (i >= 60) {
            ASSERT_EQ(Active<game::ProjectileBehaviour>(), 0) << "frame " << i;
        }
    }
    EXPECT_LE(Active<engine::DecalRenderer>(), decalsBefore) << "no new decal";
    EXPECT_EQ(Store().GetInt(game::GameSettings::EffectsKey, 1), 0);
}

TEST_F(EffectsSettingScenario, AStoredOffHoldsFromTheFirstFrame) {
    Store().SetInt(game::GameSettings::EffectsKey, 0);
    game::GameSettings::Reload();  // as the program does at its start
    OpenAndStartLevel(1);
    for (int i = 0; i < 120; ++i) {
        Fight(1);
        ASSERT_EQ(Particles(), 0) << "frame " << i;
        ASSERT_EQ(Active<game::ProjectileBehaviour>(), 0) << "frame " << i;
    }
}

}  // namespace
