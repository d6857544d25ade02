#pragma once
// The player's running level (floor, level manager, camera, the armed player) with helpers
// that build enemies and allies in code. Every enemy is a capsule controller with enemy stats,
// controller physics standing on the Solid layer, an animator and the behaviour under test.
#include <gtest/gtest.h>

#include <functional>

#include "TestFields.h"
#include "entities/ControllerPhysics.h"
#include "entities/HumanBehaviour.h"
#include "entities/PlayerFixture.h"

namespace enemies_test {

using engine::Vector3;
using hbtest::SetField;

class EnemyFixture : public hbtest::PlayerFixture {
protected:
    // An enemy of type E with its feet at feet; configure sets designer fields before Awake.
    template <class E>
    E* Enemy(const Vector3& feet, float health = 100, const std::function<void(E&)>& configure = {},
             const char* name = "Enemy") {
        engine::GameObject* go = engine::CreateGameObject(name);
        go->SetActive(false);
        go->SetLayer(game::GameConstants::EnemyLayerIndex);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
        auto* stats = go->AddComponent<game::EntityStats>();
        SetField(*stats, "_type", game::EntityType::Enemy);
        SetField(*stats, "_maxHealth", health);
        auto* physics = go->AddComponent<game::ControllerPhysics>();
        physics->GroundSurface = 1 << game::GameConstants::SolidLayerIndex;
        go->AddComponent<engine::Animator>();
        E* e = go->AddComponent<E>();
        if (configure) configure(*e);
        go->SetActive(true);
        return e;
    }

    // An ally: a human on the player's side, with its own slots.
    game::HumanBehaviour* Ally(const Vector3& feet, int maxAttackers = 5,
                               const char* name = "Ally") {
        engine::GameObject* go = engine::CreateGameObject(name);
        go->SetActive(false);
        go->SetLayer(game::GameConstants::AllyLayerIndex);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = {0, 1, 0};
        auto* stats = go->AddComponent<game::EntityStats>();
        SetField(*stats, "_type", game::EntityType::Player);
        SetField(*stats, "_maxHealth", 100.0f);
        auto* h = go->AddComponent<game::HumanBehaviour>();
        SetField(*h, "_maxAttackersCount", maxAttackers);
        go->SetActive(true);
        return h;
    }

    static engine::Animator* AnimatorOf(game::EntityBehaviour* e) {
        return e->gameObject().GetComponent<engine::Animator>();
    }
};

}  // namespace enemies_test
