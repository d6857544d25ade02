#pragma once
// A world with helpers that build static boxes, controllers and bodies in code.
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

constexpr float Frame = 1.0f / 60.0f;

class PhysicsFixture : public ::testing::Test {
protected:
    void TearDown() override { LayerTable::Get().ResetToDefaults(); }

    BoxCollider* Box(const Vector3& position, const Vector3& size, int layer = 7,
                     const char* name = "box") {
        GameObject* go = CreateGameObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        // Built on enable with the default size; a step or query picks up the new one.
        return box;
    }
    // A floor whose top is at y = 0.
    BoxCollider* Floor(float halfWidth = 50) {
        return Box({0, -0.5f, 0}, {halfWidth * 2, 1, halfWidth * 2}, 7, "floor");
    }
    CharacterController* Controller(const Vector3& feet, int layer = 8, const char* name = "cc") {
        GameObject* go = CreateGameObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(feet);
        return go->AddComponent<CharacterController>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Frame);
    }

    World world;
};

}  // namespace physics_test
