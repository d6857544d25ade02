// The weapon effects: timings of the minigun's stop, the emission heat, the delayed switch-off
// and the tesla's glow curve.
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "combat/TeslaWeaponObject.h"
#include "effects/DisableDeleyed.h"
#include "effects/EmissionScaler.h"
#include "effects/MinigunFX.h"
#include "effects/TeslaFX.h"
#include "platform/particles/ParticleSystem.h"

namespace effects_test {
namespace {

// Drives each effect by raising its weapon's OnShoot by hand, or by calling the effect directly,
// and then stepping time. The effects get their weapon and targets through private fields, which
// have to be set before the first frame is stepped. The delays themselves are not read from the
// effects: a test checks shortly before and shortly after the expected moment, so a changed timing
// shows up as a failure on one side.
class WeaponEffectsTest : public EffectsFixture {
protected:
    engine::ParticleSystem* Particles(const char* name) {
        auto* p = engine::CreateGameObject(name)->AddComponent<engine::ParticleSystem>();
        // Looping keeps the system from ending by itself, which would look like a stop made by the
        // effect.
        p->looping = true;
        p->playOnAwake = false;
        return p;
    }
};

TEST_F(WeaponEffectsTest, MinigunEffectsRunWhileFiringAndStopEmittingAfterAQuietSpell) {
    auto a = Holder(gun);
    auto* bullets = Particles("bullets");
    auto* smoke = Particles("smoke");
    auto* fx = engine::CreateGameObject("MinigunFX")->AddComponent<game::MinigunFX>();
    hbtest::SetField(*fx, "_weapon", engine::Ref<game::WeaponObject>(a.weapon));
    hbtest::SetField(*fx, "_bulletFX", engine::Ref<engine::ParticleSystem>(bullets));
    hbtest::SetField(*fx, "_smokeFX", engine::Ref<engine::ParticleSystem>(smoke));
    Frames(1);
    for (int i = 0; i < 10; ++i) {  // a shot every 0.1 s
        a.weapon->OnShoot.Raise();
        Seconds(0.1f);
        EXPECT_TRUE(bullets->isEmitting());
        EXPECT_TRUE(smoke->isEmitting());
    }
    // The loop already waited 0.1 s after the last shot, so this check comes at 0.25 s of quiet
    // and the next one at 0.35 s. The stop has to fall between them.
    Seconds(0.15f);
    EXPECT_TRUE(bullets->isEmitting());
    Seconds(0.1f);
    EXPECT_FALSE(bullets->isEmitting());
    EXPECT_FALSE(smoke->isEmitting());
}

TEST_F(WeaponEffectsTest, AShotEveryFrameHeatsTheGlowFullyInFifteenFramesAndItCoolsInASecond) {
    auto a = Holder(gun);
    auto* body = engine::CreateGameObject("body")->AddComponent<engine::PrimitiveRenderer>();
    auto* heat = engine::CreateGameObject("heat")->AddComponent<game::EmissionScaler>();
    hbtest::SetField(*heat, "_weapon", engine::Ref<game::WeaponObject>(a.weapon));
    hbtest::SetField(*heat, "_material", engine::Ref<engine::Renderer>(body));
    hbtest::SetField(*heat, "_maxColor", engine::Color(1, 0, 0, 1));
    Frames(1);
    // Each shot adds 5/60 and each frame cools by 1/60.
    for (int frame = 1; frame <= 15; ++frame) {
        a.weapon->OnShoot.Raise();
        // A frame nets 4/60, so shot 14 reads 13 * 4/60 + 5/60 = 57/60, still below full. Shot 15
        // would reach 61/60, which is why it is left out here.
        if (frame < 15) {
            EXPECT_LT(heat->Progress(), 1 - 1e-4f) << frame;
        }
        Frames(1);
    }
    a.weapon->OnShoot.Raise();
    EXPECT_FLOAT_EQ(heat->Progress(), 1);
    EXPECT_FLOAT_EQ(body->emission.r, 1);
    // Cooling from 1 takes 60 frames, and the extra one absorbs rounding. The exact zero also
    // shows that progress does not go negative.
    Frames(61);
    EXPECT_FLOAT_EQ(heat->Progress(), 0);
    EXPECT_FLOAT_EQ(body->emission.r, 0);
}

TEST_F(WeaponEffectsTest, DisableWithDeleyStartsItsWaitOverWhenCalledAgain) {
    engine::GameObject* go = engine::CreateGameObject("flash");
    auto* d = go->AddComponent<game::DisableDeleyed>();
    d->DisableWithDeley();
    Seconds(0.5f);
    d->DisableWithDeley();
    // By now 1.4 s have passed since the first call but only 0.9 s since the second. A first wait
    // still running would have switched the object off already.
    Seconds(0.9f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(WeaponEffectsTest, TeslaGlowFollowsItsCurveOverOneFirePeriodAfterAShot) {
    WeaponData tesla;
    WeaponDataAccess::Set(tesla, {.damage = 20, .fireRate = 1, .attackRadius = 9});
    auto a = Holder<game::TeslaWeaponObject>(tesla);
    engine::GameObject* glow = engine::CreateGameObject("glow");
    engine::GameObject* fxObject = engine::CreateGameObject("TeslaFX");
    // Kept inactive while the fields are filled in, so the effect is switched on with its weapon
    // and curve in place.
    fxObject->SetActive(false);
    auto* fx = fxObject->AddComponent<game::TeslaFX>();
    game::TeslaFX::ParticlesFX entry;
    entry.Particle = glow;
    // The curve falls from 2 to 0.5, and Size multiplies it: the scale is 2 * 0.5 = 1 at rest.
    entry.ScaleCurve = engine::AnimationCurve::Linear(0, 2, 1, 0.5f);
    entry.Size = 2;
    hbtest::SetField(*fx, "_scaleableParticles", std::vector<game::TeslaFX::ParticlesFX>{entry});
    hbtest::SetField(*fx, "_tesla", engine::Ref<game::TeslaWeaponObject>(a.weapon));
    fxObject->SetActive(true);
    Frames(1);
    EXPECT_NEAR(glow->transform().localScale().x, 2 * 0.5f, 1e-4f);  // resting at the end
    a.weapon->OnShoot.Raise();
    Seconds(0.5f);
    // Halfway the curve gives 1.25, so the scale is 2.5. It falls by 3 a second, which makes the
    // tolerance one frame's worth of change.
    EXPECT_NEAR(glow->transform().localScale().x, 2 * 1.25f, 0.05f);
}

}  // namespace
}  // namespace effects_test
