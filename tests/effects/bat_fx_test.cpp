// The bat's swing trails on the real attack loop: which trail each swing plays.
#include "effects/BatFX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/PlayerFixture.h"
#include "platform/particles/ParticleSystem.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::SetField;

class BatFXTest : public hbtest::PlayerFixture {
protected:
    // Makes a short trail under the given parent. The object stays inactive until playOnAwake is
    // off, so switching it on does not start the trail by itself.
    engine::ParticleSystem* Trail(const char* name, engine::GameObject* parent) {
        engine::GameObject* go = engine::CreateGameObject(name, &parent->transform());
        go->SetActive(false);
        // This turn is there to be undone: the test later expects an identity local rotation,
        // which an untouched trail would fail.
        go->transform().SetLocalRotation(engine::Mathf::Euler(0, 30, 0));
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->playOnAwake = false;
        // Duration and lifetime are both a tenth of a second, so an earlier trail has run out
        // before the next swing is examined.
        p->duration = 0.1f;
        p->bursts = {{0, 4}};
        p->startLifetimeMin = p->startLifetimeMax = 0.1f;
        go->SetActive(true);
        return p;
    }
};

TEST_F(BatFXTest, TheFirstSwingPlaysRightToLeftAndTheTrailsAlternateWithTheAttackNumber) {
    auto v = hbtest::PlainRifle();
    v.fireRate = 0.6f;
    MakePlayer(v);
    engine::GameObject* fxObject = engine::CreateGameObject("BatFX", &weapon->transform());
    // The effect object is inactive while its references are set, so the component first becomes
    // active with all of them in place.
    fxObject->SetActive(false);
    engine::ParticleSystem* lr = Trail("SlashLR", fxObject);
    engine::ParticleSystem* rl = Trail("SlashRL", fxObject);
    auto* fx = fxObject->AddComponent<BatFX>();
    SetField(*fx, "_bat", engine::Ref<WeaponObject>(weapon));
    SetField(*fx, "_slashLR", engine::Ref<engine::ParticleSystem>(lr));
    SetField(*fx, "_slashRL", engine::Ref<engine::ParticleSystem>(rl));
    SetField(*fx, "_offset", Vector3(0, 1.1f, 0.7f));
    fxObject->SetActive(true);
    // The trails were created under the effect object. Switching it on has to hang them on the
    // player at the set offset, with their own turn cleared.
    for (engine::ParticleSystem* t : {lr, rl}) {
        SCOPED_TRACE(t->gameObject().name());
        EXPECT_EQ(t->transform().parent(), &player->transform());
        EXPECT_EQ(t->transform().localPosition(), Vector3(0, 1.1f, 0.7f));
        EXPECT_EQ(t->transform().localRotation(), engine::IdentityRotation());
    }

    std::string played;
    std::vector<int> numbers;
    // A trail counts as played by this swing only if it is emitting and its time is still 0. That
    // needs BatFX to have started it before this handler runs, so the handler is subscribed after
    // the effect object is switched on.
    weapon->OnPreShoot.Subscribe([&] {
        numbers.push_back(aim->AnimationAttackNumber());
        played += rl->isEmitting() && rl->time() == 0 ? "RL " : "";
        played += lr->isEmitting() && lr->time() == 0 ? "LR " : "";
    });
    Start();
    Dummy({0, 0, 4}, 1000);
    Seconds(2.5f);
    ASSERT_GE(numbers.size(), 3u);
    // The pre-shot comes before the attack number advances: the first swing hears 0.
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 3), (std::vector<int>{0, 1, 0}));
    // Every entry is three characters long, so nine characters cover the first three swings.
    EXPECT_EQ(played.substr(0, 9), "RL LR RL ") << "one trail per swing, alternating";
    // Three characters per swing over the whole run: a swing with no trail, or with both, would
    // change the length.
    EXPECT_EQ(played.size(), 3 * numbers.size());
}

}  // namespace
}  // namespace game
