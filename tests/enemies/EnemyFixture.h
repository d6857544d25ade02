#pragma once
// The player's running level (floor, level manager, camera, the armed player) with helpers
// that build enemies and allies in code. Every enemy is a capsule controller with enemy stats,
// controller physics standing on the Solid layer, an animator and the behaviour under test.
#include <gtest/gtest.h>

#include <functional>

#include "TestFields.h"
#include "enemies/BurialBehaviour.h"
#include "enemies/KnockbackRagdoll.h"
#include "enemies/RagdollController.h"
#include "entities/ControllerPhysics.h"
#include "entities/HumanBehaviour.h"
#include "entities/PlayerFixture.h"
#include "platform/physics/PhysicsPuppet.h"

namespace enemies_test {

using engine::Vector3;
using hbtest::SetField;

class EnemyFixture : public hbtest::PlayerFixture {
protected:
    // An enemy of type E with its feet at feet; configure sets designer fields before Awake.
    // With ragdoll, a built humanoid puppet, its wrapper, the knock-back and the burial come
    // along. Bodies stay for 10 seconds after death.
    template <class E>
    E* Enemy(const Vector3& feet, float health = 100, const std::function<void(E&)>& configure = {},
             const char* name = "Enemy", bool active = true, bool ragdoll = false) {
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
        SetField(*stats, "_disableTime", 10.0f);
        auto* physics = go->AddComponent<game::ControllerPhysics>();
        physics->GroundSurface = 1 << game::GameConstants::SolidLayerIndex;
        go->AddComponent<engine::Animator>();
        E* e = go->AddComponent<E>();
        if (configure) configure(*e);
        if (ragdoll) {
            go->AddComponent<engine::PhysicsPuppet>()->buildHumanoid = true;
            go->AddComponent<game::RagdollController>();
            go->AddComponent<game::KnockbackRagdoll>();
            go->AddComponent<game::BurialBehaviour>();
        }
        if (active) go->SetActive(true);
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
        game::HumanBehaviour* h = go->AddComponent<hbtest::CountedAlly>();
        SetField(*h, "_maxAttackersCount", maxAttackers);
        go->SetActive(true);
        return h;
    }

    // Stops the player's own aiming loop, so that it does not shoot the enemies under test.
    void DisarmPlayer() { aim->SetEnabled(false); }

    // How often the trigger fired since the last call (the renderer would consume it).
    static int Fired(game::EntityBehaviour* e, int trigger) {
        return AnimatorOf(e)->ConsumeTrigger(trigger) ? 1 : 0;
    }

    static engine::Animator* AnimatorOf(game::EntityBehaviour* e) {
        return e->gameObject().GetComponent<engine::Animator>();
    }
};

}  // namespace enemies_test
