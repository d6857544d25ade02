// The engine's documented contracts stop the program with the sentence that names the broken
// rule, in every build. (The browser build's test run has no child processes to die in.)
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/World.h"
#include "platform/physics/Physics.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;

TEST(AssertDeathTest, DereferencingAnEmptyRefNamesTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<GameObject> empty;
    EXPECT_DEATH_IF_SUPPORTED((void)empty->name(), "Dereferenced an empty Ref");
}

TEST(AssertDeathTest, SteppingAWorldThatIsNoLongerCurrentNamesTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH_IF_SUPPORTED(
        {
            World first;
            World second;
            first.Step(1.0f / 60);
        },
        "Step the current world");
}

TEST(AssertDeathTest, ScenesCannotBeSearchedWithoutAWorld) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_DEATH_IF_SUPPORTED((void)engine::SceneManager::GetActiveScene(), "No world is running");
}

TEST(AssertDeathTest, PhysicsQueriesWithoutAWorldNameTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_DEATH_IF_SUPPORTED((void)engine::Physics::OverlapSphere({0, 0, 0}, 1),
                              "Physics queries need a running World");
}

}  // namespace
