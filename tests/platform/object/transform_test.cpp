/*
 * Checks that a Transform's world values follow from its local values and its parents, through
 * moves, reparenting and repeated reads. Each test makes a World first and then creates its
 * objects. Results that pass through rotations are compared within a tolerance, while a root's
 * position is compared bit by bit with a matrix built separately in the test. The last test also
 * counts the notices sent to a watcher, which depend on whether the transform was read since its
 * last change.
 */
#include "platform/object/Transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/math/Mathf.h"
#include "platform/object/World.h"

namespace {

using engine::Vector3;

// The tolerance is absolute and applies to each axis, which suits the small coordinates used here;
// a NaN on either side fails.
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
    // The child's offset of 2 along z turns to +x, giving 10 + 2 = 12. Reading here also lets the
    // child settle its world values, so the scale change below has to make them stale again.
    ExpectNear(child->transform().position(), Vector3(12, 0, 0));
    ExpectNear(child->transform().forward(), Vector3(1, 0, 0));
    parent->transform().SetLocalScale(Vector3(2, 2, 2));
    // The parent's scale doubles the offset: 10 + 2 * 2 = 14. That point is the child's own
    // origin, so the inverse transform below maps it back to zero.
    ExpectNear(child->transform().position(), Vector3(14, 0, 0));
    ExpectNear(child->transform().InverseTransformPoint(Vector3(14, 0, 0)), Vector3(0, 0, 0));
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    engine::World world;
    auto* a = engine::CreateGameObject("a");
    a->transform().SetPosition(Vector3(5, 0, 0));
    auto* b = engine::CreateGameObject("b");
    b->transform().SetPosition(Vector3(1, 2, 3));
    // With true the world position stays and the local one is worked out anew: 1 - 5 = -4 on x.
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), Vector3(1, 2, 3));
    ExpectNear(b->transform().localPosition(), Vector3(-4, 2, 3));
    // With false the local values stay, so without a parent (-4, 2, 3) becomes the world position.
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), Vector3(-4, 2, 3));
    // Detaching must also take the child off its former parent's list.
    EXPECT_EQ(a->transform().childCount(), 0);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivatesTheChild) {
    engine::World world;
    auto* hidden = engine::CreateGameObject("hidden");
    hidden->SetActive(false);
    auto* c = engine::CreateGameObject("c");
    c->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // Find looks the child up by name and returns it even though it is inactive.
    EXPECT_EQ(hidden->transform().Find("c"), &c->transform());
}

// Gives the float's bit pattern for comparison, because == treats -0 and +0 as equal and a NaN as
// unequal even to itself.
std::uint32_t Bits(float f) {
    std::uint32_t bits = 0;  // the browser build's libc++ has no std::bit_cast
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

void ExpectSameBits(const Vector3& a, const Vector3& b) {
    EXPECT_EQ(Bits(a.x), Bits(b.x));
    EXPECT_EQ(Bits(a.y), Bits(b.y));
    EXPECT_EQ(Bits(a.z), Bits(b.z));
}

// A root's world position, whichever way it is read, is the translation of its full matrix
// to the bit: signed zeros, infinities and NaN included.
TEST(Transform, RootPositionIsTheMatrixTranslationToTheBit) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const engine::Quaternion turned = engine::Mathf::Euler(10, 200, -30);
    struct Case {
        Vector3 position;
        // The w component comes first, so {1, 0, 0, 0} is no rotation.
        engine::Quaternion rotation;
        Vector3 scale;
    } cases[] = {
        {{1.5f, -2.25f, 1e7f}, {1, 0, 0, 0}, {1, 1, 1}},
        {{-0.0f, 0.0f, -0.0f}, turned, {2, 3, 4}},
        {{-0.0f, -0.0f, -0.0f}, {1, 0, 0, 0}, {-1, 1, 1}},
        {{1e-42f, -1e-42f, 3.0f}, turned, {0, 0, 0}},
        {{inf, 1, 2}, {1, 0, 0, 0}, {1, 1, 1}},
        {{1, -inf, 0}, turned, {1, 1, 1}},
        {{nan, 1, 2}, {1, 0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {nan, 0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, turned, {inf, 1, nan}},
    };
    engine::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << " " << c.position.y << " "
                                        << c.position.z << " w " << c.rotation.w);
        // Multiplied out in full because the zeros in these matrices count: zero times infinity or
        // NaN is NaN, so a bad value on one axis can spread to others, and -0 plus +0 gives +0. A
        // plain copy of the local position would differ in such cases.
        const engine::Matrix4 full = glm::translate(engine::Matrix4(1), c.position) *
                                     glm::mat4_cast(c.rotation) *
                                     glm::scale(engine::Matrix4(1), c.scale);
        // GLM matrices are stored by column, so index 3 is the translation.
        const Vector3 expected(full[3]);
        auto* go = engine::CreateGameObject("root");
        engine::Transform& t = go->transform();
        // Set directly, as a setter would normalise the rotation.
        t.SetLocalPositionAndRotation(c.position, c.rotation);
        t.SetLocalScale(c.scale);
        // Reads back the rotation actually stored, so the expected matrix holds even if the setter
        // altered what it was given.
        const engine::Quaternion kept = t.localRotation();
        const engine::Matrix4 keptFull = glm::translate(engine::Matrix4(1), c.position) *
                                         glm::mat4_cast(kept) *
                                         glm::scale(engine::Matrix4(1), c.scale);
        // Position is read before the matrix is asked for and again afterwards, so both ways of
        // getting it are compared.
        ExpectSameBits(t.position(), Vector3(keptFull[3]));
        ExpectSameBits(Vector3(t.localToWorldMatrix()[3]), Vector3(keptFull[3]));
        ExpectSameBits(t.position(), Vector3(keptFull[3]));
        // A NaN rotation never equals itself, so that case skips this check and relies on the
        // three above.
        if (kept == c.rotation) ExpectSameBits(t.position(), expected);
    }
}

// Counts the notices it receives, so a test can tell a change that was announced from one that was
// not.
struct CountingWatcher final : engine::TransformWatcher {
    int notices = 0;
    void OnTransformChanged() override { ++notices; }
};

// Reading a root's pose without its matrix still cleans it: the watcher hears the next
// change, and the matrix and the children read afterwards follow the new pose.
TEST(Transform, RootPoseReadsKeepTheWatcherAndTheMatrixCurrent) {
    engine::World world;
    auto* root = engine::CreateGameObject("root");
    auto* child = engine::CreateGameObject("child", &root->transform());
    child->transform().SetLocalPosition(Vector3(0, 0, 2));
    engine::Transform& t = root->transform();
    CountingWatcher watcher;
    t.SetWatcher(&watcher);
    // Reading the matrix cleans the transform, so the first SetPosition below counts as a new
    // change and is announced.
    t.localToWorldMatrix();
    const struct {
        bool readRotation;
        Vector3 to;
    } steps[] = {{false, {1, 0, 0}}, {true, {2, 0, 0}}, {false, {3, 5, 0}}, {true, {-4, 0, 1}}};
    int expectedNotices = 0;
    for (const auto& step : steps) {
        t.SetPosition(step.to);
        EXPECT_EQ(watcher.notices, ++expectedNotices);
        t.SetPosition(step.to + Vector3(0, 1, 0));  // still dirty: not heard again
        EXPECT_EQ(watcher.notices, expectedNotices);
        // Alternates between the two pose reads, since each has to leave the transform in a state
        // from which the matrix can still be brought up to date.
        if (step.readRotation)
            t.rotation();
        else
            t.position();
        const Vector3 now = step.to + Vector3(0, 1, 0);
        // The pose read just above must not pass off an old matrix as current. For the first step
        // the translation has to be exactly (1, 1, 0).
        ExpectSameBits(Vector3(t.localToWorldMatrix()[3]), now);
        ExpectNear(child->transform().position(), now + Vector3(0, 0, 2));
        t.SetRotation(engine::Mathf::Euler(0, 90, 0));
        EXPECT_EQ(watcher.notices, ++expectedNotices);
        t.position();
        // The quarter turn swings the child's offset from +z to +x: in the first step it moves
        // from (1, 1, 2) to (3, 1, 0).
        ExpectNear(child->transform().position(), now + Vector3(2, 0, 0));
        t.SetRotation(engine::Quaternion(1, 0, 0, 0));
        EXPECT_EQ(watcher.notices, ++expectedNotices);
        // The only read between this rotation change and the next round's SetPosition, so the
        // notice expected there depends on rotation() alone having cleaned the transform.
        t.rotation();
    }
    // The watcher is declared after the world and so destroyed before it; unhooking it first
    // leaves the transform no pointer to a dead object.
    t.SetWatcher(nullptr);
}

}  // namespace
