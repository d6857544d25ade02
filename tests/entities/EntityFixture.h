#pragma once
// A world with helpers that build floors, walls and entities in code: each entity is a
// capsule controller with stats and a walker (a pathfinder with no AI of its own), optionally
// with controller physics, standing with its feet at the given point.
#include <gtest/gtest.h>

#include <functional>

#include "TestFields.h"
#include "entities/ControllerPhysics.h"
#include "entities/EntityPathfinder.h"
#include "entities/EntityStats.h"
#include "platform/navigation/SceneNavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

namespace entities_test {

using namespace engine;
using namespace game;

constexpr float Frame = 1.0f / 60.0f;

// Runs only the base steps, so a test drives its moves by hand.
class Walker : public EntityPathfinder {
public:
    using EntityPathfinder::ProcessDeath;
};

struct EntityOptions {
    EntityType type = EntityType::Enemy;
    float maxHealth = 100;
    bool physics = false;  // add controller physics standing on the Solid layer
    // Designer fields of the walker, set before its Awake.
    std::function<void(Walker&)> configure;
};

class EntityFixture : public ::testing::Test {
protected:
    BoxCollider* Box(const Vector3& centre, const Vector3& size, const char* name = "box",
                     int layer = 7) {
        GameObject* go = CreateGameObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(centre);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A floor slab whose top is at the given height.
    BoxCollider* Floor(float x, float z, float sizeX, float sizeZ, float top = 0) {
        return Box({x, top - 0.5f, z}, {sizeX, 1, sizeZ}, "floor");
    }

    Walker* Entity(const Vector3& feet, EntityOptions options = {}, const char* name = "entity") {
        GameObject* go = CreateGameObject(name);
        go->SetActive(false);  // every designer field in place before the first Awake
        go->SetLayer(options.type == EntityType::Player ? 8 : 9);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = Vector3(0, 0.9f, 0);
        auto* stats = go->AddComponent<EntityStats>();
        hbtest::SetField(*stats, "_type", options.type);
        hbtest::SetField(*stats, "_maxHealth", options.maxHealth);
        if (options.physics) {
            auto* physics = go->AddComponent<ControllerPhysics>();
            physics->GroundSurface = LayerMask::GetMask({"Solid"});
        }
        auto* walker = go->AddComponent<Walker>();
        if (options.configure) options.configure(*walker);
        go->SetActive(true);
        return walker;
    }

    void Bake() { ASSERT_NE(BakeSceneNavMesh(world.scene()), nullptr) << "nothing to walk on"; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Frame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    World world;
};

inline float Flat(const Vector3& a, const Vector3& b) {
    return glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
}

}  // namespace entities_test
