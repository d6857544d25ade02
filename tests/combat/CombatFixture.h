#pragma once
// A small fighting ground built in code: a holder with a shooting component and a weapon in
// its hand, damageable targets, enemies that record the recoils and slow-downs they take,
// and props.
#include <gtest/gtest.h>

#include <vector>

#include "TestFields.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "combat/WeaponObject.h"
#include "core/GameConstants.h"
#include "enemies/EnemyBehaviour.h"
#include "entities/EntityBehaviour.h"
#include "entities/EntityStats.h"
#include "entities/ITakeDamage.h"
#include "platform/physics/PhysicsFixture.h"

namespace combat_test {

using engine::Vector3;
using namespace game;

// A damageable box whose health the test sets directly (even below 0, which a living entity
// never shows to a ray because the dead leave the entity layers).
class TestTarget : public engine::Component, public ITakeDamage {
public:
    engine::GameObject& DamageableObject() override { return gameObject(); }
    EntityType TypeOfEntity() const override { return EntityType::Enemy; }
    float MaxHealth() const override { return 100; }
    float CurrentHealth() const override { return health; }
    void TakeDamage(const AttackInfo& info) override { hits.push_back(info.Damage()); }

    float health = 100;
    std::vector<float> hits;
};

struct SlowDown {
    float time, strength;
};

// An enemy that records the knock-backs, slow-downs and hits it takes instead of reacting
// (hits land as on any entity: no scaling, no retaliation).
class TestEnemy : public EnemyBehaviour {
public:
    void TakeRecoil(const Vector3& direction) override { recoils.push_back(direction); }
    void TakeSlowDown(float time, float strength) override {
        slowDowns.push_back({time, strength});
    }
    void TakeDamage(const AttackInfo& info) override {
        EntityBehaviour::TakeDamage(info);
        attackers.push_back(info.Attacker());
        criticals.push_back(info.IsCritical());
    }
    float Lost() const { return MaxHealth() - CurrentHealth(); }

    std::vector<Vector3> recoils;
    std::vector<SlowDown> slowDowns;
    std::vector<EntityBehaviour*> attackers;
    std::vector<bool> criticals;
};

// A destroyable thing: an entity that cannot be pushed or slowed.
class TestProp : public EntityBehaviour {
public:
    float Lost() const { return MaxHealth() - CurrentHealth(); }
};

// The holder: a player-side entity, its shooting component, and a weapon object whose muzzle
// sits 1.5 up and 0.5 ahead of the holder's feet.
template <class W>
struct Armed {
    EntityBehaviour* holder;
    ShootingBehaviour* shooting;
    W* weapon;
    engine::GameObject* muzzle;
};

class TestHolder : public EntityBehaviour {};

class CombatFixture : public physics_test::PhysicsFixture {
protected:
    static constexpr float MuzzleHeight = 1.5f;

    CombatFixture() {
        using D = WeaponDataAccess::Values;
        WeaponDataAccess::Set(gun, D{.damage = 30, .fireRate = 0.5f, .attackRadius = 10});
        WeaponDataAccess::Set(bat, D{.name = UsableWeapon::Bat,
                                     .damage = 60,
                                     .fireRate = 0.8f,
                                     .attackRadius = 2.5f,
                                     .type = WeaponType::Bat});
    }

    template <class E>
    E* Entity(const Vector3& feet, float health, EntityType type, int layer, const char* name) {
        engine::GameObject* go = engine::CreateGameObject(name);
        go->SetActive(false);
        go->SetLayer(layer);
        go->transform().SetPosition(feet);
        go->AddComponent<engine::CharacterController>();
        auto* stats = go->AddComponent<EntityStats>();
        hbtest::SetField(*stats, "_maxHealth", health);
        hbtest::SetField(*stats, "_type", type);
        E* e = go->AddComponent<E>();
        go->SetActive(true);
        return e;
    }
    TestEnemy* Enemy(const Vector3& feet, float health = 100, const char* name = "enemy") {
        return Entity<TestEnemy>(feet, health, EntityType::Enemy, GameConstants::EnemyLayerIndex,
                                 name);
    }
    TestProp* Prop(const Vector3& feet, float health = 100) {
        return Entity<TestProp>(feet, health, EntityType::Destroyable,
                                GameConstants::EnemyLayerIndex, "prop");
    }
    // A damageable box 1 wide and 2 high standing on the ground at feet.
    TestTarget* Target(const Vector3& feet, float health = 100, const char* name = "target") {
        engine::BoxCollider* box =
            Box(feet + Vector3(0, 1, 0), {1, 2, 1}, GameConstants::EnemyLayerIndex, name);
        auto* t = box->gameObject().AddComponent<TestTarget>();
        t->health = health;
        return t;
    }
    engine::BoxCollider* Wall(const Vector3& centre) {
        return Box(centre, {4, 4, 0.5f}, GameConstants::SolidLayerIndex, "wall");
    }

    // A ready holder at feet facing +z; the weapon is held and equipped, no period running.
    template <class W = WeaponObject>
    Armed<W> Holder(const WeaponData& data, const Vector3& feet = {0, 0, 0},
                    int mask = (1 << GameConstants::EnemyLayerIndex) |
                               (1 << GameConstants::SolidLayerIndex)) {
        auto* holder = Entity<TestHolder>(feet, 100, EntityType::Player,
                                          GameConstants::AllyLayerIndex, "holder");
        engine::GameObject& go = holder->gameObject();
        auto* shooting = go.AddComponent<ShootingBehaviour>();
        hbtest::SetField(*shooting, "_shootingMask", mask);
        engine::GameObject* weaponObject = engine::CreateGameObject("weapon");
        weaponObject->transform().SetParent(&go.transform(), false);
        engine::GameObject* muzzle = engine::CreateGameObject("ShootPoint");
        muzzle->transform().SetParent(&weaponObject->transform(), false);
        muzzle->transform().SetLocalPosition({0, MuzzleHeight, 0.5f});
        W* weapon = weaponObject->AddComponent<W>();
        weapon->SetData(&data);
        hbtest::SetField(*weapon, "_shootPoint", engine::Ref<engine::GameObject>(muzzle));
        hbtest::SetField(*shooting, "_weapon", engine::Ref<WeaponObject>(weapon));
        weapon->Equip(holder, shooting);
        return {holder, shooting, weapon, muzzle};
    }

    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    WeaponData gun, bat;
};

}  // namespace combat_test
