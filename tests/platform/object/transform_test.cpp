#include "platform/object/Transform.h"

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/object/World.h"

namespace {

using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, ChildFollowsParentAndDirtyWorldValuesRefresh) {
    engine::World world;
    auto* parent = engine::CreateGameObject("p");
    auto* child = engine::CreateGameObject("c", &parent->transform());
    child->transform().SetLocalPosition(Vector3(0, 0, 2));
    parent->transform().SetPosition(Vector3(10, 0, 0));
    parent->transform().SetRotation(engine::Mathf::Euler(0, 90, 0));  // +z turns to +x
    ExpectNear(child->transform().position(), Vector3(12, 0, 0));
    ExpectNear(child->transform().forward(), Vector3(1, 0, 0));
    parent->transform().SetLocalScale(Vector3(2, 2, 2));
    ExpectNear(child->transform().position(), Vector3(14, 0, 0));
    ExpectNear(child->transform().InverseTransformPoint(Vector3(14, 0, 0)), Vector3(0, 0, 0));
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    engine::World world;
    auto* a = engine::CreateGameObject("a");
    a->transform().SetPosition(Vector3(5, 0, 0));
    auto* b = engine::CreateGameObject("b");
    b->transform().SetPosition(Vector3(1, 2, 3));
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), Vector3(1, 2, 3));
    ExpectNear(b->transform().localPosition(), Vector3(-4, 2, 3));
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), Vector3(-4, 2, 3));
    EXPECT_EQ(a->transform().childCount(), 0);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivatesTheChild) {
    engine::World world;
    auto* hidden = engine::CreateGameObject("hidden");
    hidden->SetActive(false);
    auto* c = engine::CreateGameObject("c");
    c->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(hidden->transform().Find("c"), &c->transform());
}

}  // namespace
