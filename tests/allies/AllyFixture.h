#pragma once
// The running level of the enemy tests with the player's two formation points, and helpers
// that build the melee and the ranged ally in code the way their templates do: a capsule,
// ally stats, controller physics, an animator, a shooting component holding one weapon, and
// the ally behaviour with its designer fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "allies/AllyStats.h"
#include "allies/MeleeAllyBehaviour.h"
#include "allies/RangerAllyBehaviour.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemyFixture.h"
#include "enemies/states/State.h"

namespace allies_test {

using engine::Vector3;
using hbtest::SetField;

// An enemy without a mind: it stands where it is put.
class StandingEnemy : public game::EnemyBehaviour {};

inline game::WeaponDataAccess::Values AllyBat() {
    game::WeaponDataAccess::Values v;
    v.name = game::UsableWeapon::Bat;
    v.type = game::WeaponType::Bat;
    v.damage = 20;
    v.fireRate = 1;
    v.applyDamageDeley = 0.3f;
    return v;
}

inline game::WeaponDataAccess::Values AllyRifle() {
    game::WeaponDataAccess::Values v;
    v.name = game::UsableWeapon::Rifle;
    v.type = game::WeaponType::Rifle;
    v.damage = 5;
    v.fireRate = 0.5f;
    v.applyDamageDeley = 0.2f;
    return v;
}

class AllyFixture : public enemies_test::EnemyFixture {
protected:
    // The player at the origin facing +z, disarmed, with its melee point on the left and its
    // ranger point on the right.
    void MakeSquadPlayer() {
        MakePlayer();
        DisarmPlayer();
        auto point = [this](const char* name, Vector3 at) {
            engine::GameObject* p = engine::CreateGameObject(name, &player->transform());
            p->transform().SetLocalPosition(at);
            return engine::Ref<engine::GameObject>(p);
        };
        SetField(*behaviour, "_meleePoint", point("MeleePoint", {-1.5f, 0, -1}));
        SetField(*behaviour, "_rangerPoint", point("RangerPoint", {1.5f, 0, -1}));
    }

    template <class A>
    A* Ally(const Vector3& feet, const game::WeaponDataAccess::Values& weaponData,
            const std::function<void(A&)>& configure, const char* name) {
        engine::GameObject* go = engine::CreateGameObject(name);
        go->SetActive(false);
        go->SetLayer(game::GameConstants::AllyLayerIndex);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = {0, 0.9f, 0};
        auto* stats = go->AddComponent<game::AllyStats>();
        SetField(*stats, "_type", game::EntityType::Player);
        SetField(*stats, "_maxHealth", 100.0f);
        SetField(*stats, "_disableTime", 100.0f);
        go->AddComponent<game::ControllerPhysics>()->GroundSurface =
            1 << game::GameConstants::SolidLayerIndex;
        go->AddComponent<engine::Animator>();
        auto* shooting = go->AddComponent<game::ShootingBehaviour>();
        SetField(*shooting, "_shootingMask",
                 engine::LayerMask::GetMask({"Solid", "Enemy", "Destroyable"}));
        game::WeaponObject* w = AddWeapon(weaponData, go);
        SetField(*shooting, "_weapon", engine::Ref<game::WeaponObject>(w));
        A* a = go->AddComponent<A>();
        if (configure) configure(*a);
        go->SetActive(true);
        return a;
    }

    game::MeleeAllyBehaviour* Melee(
        const Vector3& feet = {-1.5f, 0, -1},
        const std::function<void(game::MeleeAllyBehaviour&)>& configure = {}) {
        return Ally<game::MeleeAllyBehaviour>(feet, AllyBat(), configure, "Melee");
    }
    game::RangerAllyBehaviour* Ranger(
        const Vector3& feet = {1.5f, 0, -1},
        const std::function<void(game::RangerAllyBehaviour&)>& configure = {}) {
        return Ally<game::RangerAllyBehaviour>(feet, AllyRifle(), configure, "Ranger");
    }

    StandingEnemy* Standing(const Vector3& feet, float health = 1000, int priority = 1) {
        return Enemy<StandingEnemy>(
            feet, health, [priority](StandingEnemy& e) { SetField(e, "_priority", priority); });
    }

    static std::string StateOf(const game::BaseAllyBehaviour* a) {
        const game::AI::State* s = a->Machine().CurrentState();
        return s ? std::string(s->Name()) : std::string();
    }
};

}  // namespace allies_test
