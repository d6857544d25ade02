/*
 * Follows a crate from its death to the disappearance of its pieces. The crate is put together
 * while inactive, with one intact child and two hidden pieces that have bodies of their own, and
 * then switched on. Killing it through its stats has to swap the look at once, while the flight
 * and the vanishing are checked as time is run forward.
 */
#include "effects/BreakApart.h"

#include <gtest/gtest.h>

#include "entities/PlayerFixture.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::SetField;

class BreakApartTest : public hbtest::PlayerFixture {};

TEST_F(BreakApartTest, ADeathSendsThePiecesFlyingHidesTheIntactLookAndThePiecesVanishLater) {
    engine::GameObject* crate = engine::CreateGameObject("Crate");
    crate->SetActive(false);
    crate->transform().SetPosition({0, 0, 5});
    auto* stats = crate->AddComponent<EntityStats>();
    SetField(*stats, "_type", EntityType::Destroyable);
    SetField(*stats, "_disableTime", 5.0f);
    engine::GameObject* intact = engine::CreateGameObject("Intact", &crate->transform());
    engine::GameObject* pieces[2];
    for (int i = 0; i < 2; ++i) {
        pieces[i] = engine::CreateGameObject("Piece", &crate->transform());
        // One piece sits left of the centre and one right, so flying apart shows as opposite signs
        // of x.
        pieces[i]->transform().SetLocalPosition({i == 0 ? -0.4f : 0.4f, 0.5f, 0});
        pieces[i]->AddComponent<engine::Rigidbody>();
        pieces[i]->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        pieces[i]->SetActive(false);
    }
    auto* b = crate->AddComponent<BreakApart>();
    SetField(*b, "_pieces", std::vector<engine::Ref<engine::GameObject>>{pieces[0], pieces[1]});
    SetField(*b, "_intact", std::vector<engine::Ref<engine::GameObject>>{intact});
    crate->SetActive(true);
    Frames(1);

    stats->InstaDeath();
    EXPECT_TRUE(b->Broken());
    EXPECT_FALSE(intact->activeSelf());
    for (engine::GameObject* p : pieces) {
        EXPECT_TRUE(p->activeSelf());
        // The pieces have left the crate, so switching the crate off can no longer hide them.
        EXPECT_EQ(p->transform().parent(), nullptr);
    }
    Seconds(0.3f);
    // The crate stands at x = 0 and this piece began at -0.4, so passing -0.5 takes more than a
    // tenth of a unit of outward travel.
    EXPECT_LT(pieces[0]->transform().position().x, -0.5f) << "apart from the centre";
    EXPECT_GT(pieces[1]->transform().position().x, 0.5f);
    Seconds(3);
    // The pieces have no parent any more, so activeSelf being false means each was switched off
    // itself.
    for (engine::GameObject* p : pieces) EXPECT_FALSE(p->activeSelf());
}

}  // namespace
}  // namespace game
