#pragma once
// A small running level built in code: a floor, a started level, a camera looking along +z
// from the origin, and the player with its shooting, input, aiming and one weapon. Targets,
// walls and more weapons are added by the tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TempDataDir.h"
#include "TestFields.h"
#include "combat/PlayerAimBehaviour.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "combat/WeaponObject.h"
#include "core/GameConstants.h"
#include "economy/Inventory.h"
#include "entities/ControllerPhysics.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "entities/PlayerInput.h"
#include "entities/TrainingDummy.h"
#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"

namespace hbtest {

using engine::Vector3;
using game::WeaponDataAccess;

constexpr float Frame = 1.0f / 60.0f;

// Numbers that keep the tests' arithmetic plain: no delays, no fire period, long reach.
inline WeaponDataAccess::Values PlainRifle() {
    WeaponDataAccess::Values v;
    v.name = game::UsableWeapon::Rifle;
    v.damage = 10;
    v.attackRadius = 12;
    v.visionRadius = 14;
    v.type = game::WeaponType::Rifle;
    return v;
}

// A human on the player's side that counts as one of its fighting allies, with no mind of its
// own: the aiming loop registers it, its death costs the player.
class CountedAlly : public game::HumanBehaviour {
public:
    bool CountsAsAlly() const override { return true; }
};

class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() {
        game::Inventory::ResetForTests();
        game::LevelManager::CurrentLevelIndex = 0;
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
        Floor();
        level = engine::CreateGameObject("LevelManager")->AddComponent<game::LevelManager>();
        engine::Log::SetDebugEnabled(true);
        engine::GameObject* cam = engine::CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        pointer = std::make_shared<engine::ManualInput>();
        engine::Input::SetSource(pointer);
    }
    ~PlayerFixture() override {
        engine::Input::Reset();
        game::Inventory::ResetForTests();
    }

    void Start() { game::LevelManagerAccess::SetStarted(*level); }

    void Floor() {
        engine::GameObject* f = engine::CreateGameObject("Floor");
        f->SetLayer(game::GameConstants::SolidLayerIndex);
        f->transform().SetPosition({0, -0.5f, 0});
        f->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    }
    engine::GameObject* Wall(const Vector3& centre, const Vector3& size) {
        engine::GameObject* w = engine::CreateGameObject("Wall");
        w->SetLayer(game::GameConstants::SolidLayerIndex);
        w->transform().SetPosition(centre);
        w->AddComponent<engine::BoxCollider>()->size = size;
        return w;
    }

    game::WeaponData* Data(const WeaponDataAccess::Values& v) {
        _data.push_back(std::make_unique<game::WeaponData>());
        WeaponDataAccess::Set(*_data.back(), v);
        return _data.back().get();
    }

    // A weapon object in the player's hand: the muzzle 1.2 above the feet, 0.5 ahead.
    template <class W = game::WeaponObject>
    W* AddWeapon(const WeaponDataAccess::Values& v, engine::GameObject* holder = nullptr) {
        engine::GameObject* w =
            engine::CreateGameObject("Weapon", &(holder ? holder : player)->transform());
        w->transform().SetLocalPosition({0, 1.2f, 0.5f});
        auto* weapon = w->AddComponent<W>();
        weapon->SetData(Data(v));
        return weapon;
    }

    // The player stands on the floor at its feet position, facing +z, holding a W.
    template <class W = game::WeaponObject>
    W* MakePlayer(const WeaponDataAccess::Values& heldData = PlainRifle(), Vector3 at = {0, 0, 0},
                  float scanTime = 0) {
        player = engine::CreateGameObject("Player");
        player->SetLayer(game::GameConstants::AllyLayerIndex);
        player->transform().SetPosition(at);
        player->SetActive(false);
        player->AddComponent<engine::CharacterController>();
        AddConfigured<game::EntityStats>(player, [](game::EntityStats& s) {
            SetField(s, "_type", game::EntityType::Player);
            SetField(s, "_maxHealth", 100.0f);
        });
        shooting = player->AddComponent<game::ShootingBehaviour>();
        SetField(*shooting, "_shootingMask",
                 engine::LayerMask::GetMask({"Solid", "Enemy", "Destroyable"}));
        input = player->AddComponent<game::PlayerInput>();
        aim = player->AddComponent<game::PlayerAimBehaviour>();
        SetField(*aim, "_scanTime", scanTime);
        behaviour = player->AddComponent<game::PlayerBehaviour>();
        animator = player->AddComponent<engine::Animator>();
        W* held = AddWeapon<W>(heldData);
        weapon = held;
        SetField(*shooting, "_weapon", engine::Ref<game::WeaponObject>(this->weapon));
        player->SetActive(true);
        weapon->Equip(behaviour, shooting);
        stats = player->GetComponent<game::EntityStats>();
        return held;
    }

    // A standing target of radius 0.5 and height 2, its transform at its feet.
    game::TrainingDummy* Dummy(const Vector3& feet, float health = 100,
                               game::EntityType type = game::EntityType::Enemy, int priority = 1) {
        engine::GameObject* d = engine::CreateGameObject("Dummy");
        d->SetLayer(type == game::EntityType::Destroyable
                        ? engine::LayerMask::NameToLayer("Destroyable")
                        : game::GameConstants::EnemyLayerIndex);
        d->transform().SetPosition(feet);
        d->SetActive(false);
        d->AddComponent<engine::CharacterController>();
        AddConfigured<game::EntityStats>(d, [&](game::EntityStats& s) {
            SetField(s, "_type", type);
            SetField(s, "_maxHealth", health);
        });
        auto* dummy = d->AddComponent<game::TrainingDummy>();
        SetField(*dummy, "_priority", priority);
        d->SetActive(true);
        return dummy;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Frame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The screen pixel whose ray meets the input plane at this offset from its centre.
    engine::Vector2 ScreenAt(engine::Vector2 planeOffset, float distance = 1) {
        const engine::Transform& t = camera->transform();
        Vector3 world = t.position() + t.forward() * distance + t.right() * planeOffset.x +
                        t.up() * planeOffset.y;
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    TempDataDir data;
    engine::World world;
    game::LevelManager* level = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::ManualInput> pointer;

    engine::GameObject* player = nullptr;
    game::EntityStats* stats = nullptr;
    game::ShootingBehaviour* shooting = nullptr;
    game::PlayerInput* input = nullptr;
    game::PlayerAimBehaviour* aim = nullptr;
    game::PlayerBehaviour* behaviour = nullptr;
    engine::Animator* animator = nullptr;
    game::WeaponObject* weapon = nullptr;

private:
    std::vector<std::unique_ptr<game::WeaponData>> _data;
};

}  // namespace hbtest
