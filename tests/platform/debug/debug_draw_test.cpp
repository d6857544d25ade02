/*
 * Checks the static debug drawing store: shapes go in and come back as line segments, texts go in
 * as world points, and the tests compare what they read with geometry worked out here. The state
 * is shared through DebugDraw, so the fixture switches it on before each test and off after it.
 * Switching off empties the stored lines and the projected texts, while Clear drops the world
 * texts but leaves the projected ones to be read.
 */
#include "platform/debug/DebugDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/math/Mathf.h"

namespace {

using engine::DebugDraw;
using engine::Vector3;

class DebugDrawTest : public ::testing::Test {
protected:
    void SetUp() override { DebugDraw::SetEnabled(true); }
    // Switching off drops the collected lines, so a test does not begin with those of the one
    // before it.
    void TearDown() override { DebugDraw::SetEnabled(false); }
};

// Projects p onto the line through a and b and clamps t to the segment, so a point past an end is
// measured to that end. With a = (0,0,0), b = (2,0,0) and p = (3,0,0), t = 1.5 becomes 1 and the
// distance is 1. Equal ends would divide by zero, so t is 0 there.
float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

TEST_F(DebugDrawTest, DrawsNothingWhileOffAndDropsTheFrameWhenSwitchedOff) {
    DebugDraw::Line(Vector3(0), Vector3(1));
    ASSERT_EQ(DebugDraw::Lines().size(), 1u);
    DebugDraw::SetEnabled(false);
    EXPECT_TRUE(DebugDraw::Lines().empty());
    DebugDraw::Line(Vector3(0), Vector3(1));
    DebugDraw::WireBox(engine::Bounds{Vector3(0), Vector3(1)});
    DebugDraw::WireSphere(Vector3(0), 1);
    DebugDraw::WireCapsule(Vector3(0), 0.5f, 2);
    EXPECT_TRUE(DebugDraw::Lines().empty());
}

TEST_F(DebugDrawTest, ABoxIsItsTwelveEdges) {
    // Three different sizes make swapped axes fail: corners lie 1, 2 and 3 from the centre.
    const Vector3 centre(1, 2, 3), size(2, 4, 6);
    const engine::Quaternion turn = engine::Mathf::Euler(0, 30, 10);
    DebugDraw::WireBox(centre, size, turn);
    const auto& lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 12u);
    int perAxis[3] = {};
    for (const engine::DebugLine& l : lines) {
        // In the box's own frame every endpoint is a corner and every edge runs along one axis.
        Vector3 a = glm::inverse(turn) * (l.from - centre),
                b = glm::inverse(turn) * (l.to - centre);
        for (const Vector3& p : {a, b})
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::fabs(p[i]), size[i] / 2, 1e-4f);
        Vector3 d = glm::abs(b - a);
        // The longest component names the edge's axis; the pointer arithmetic relies on x, y and z
        // lying next to each other.
        int axis = static_cast<int>(std::max_element(&d.x, &d.x + 3) - &d.x);
        EXPECT_NEAR(d[axis], size[axis], 1e-4f);
        ++perAxis[axis];
    }
    EXPECT_EQ(perAxis[0], 4);
    EXPECT_EQ(perAxis[1], 4);
    EXPECT_EQ(perAxis[2], 4);
}

TEST_F(DebugDrawTest, RoundShapesLieOnTheirSurfaces) {
    const Vector3 c(2, 1, -3);
    const engine::Quaternion tilt = engine::Mathf::Euler(40, 0, 20);
    struct Case {
        const char* name;
        std::function<void()> draw;
        // Distance of a point from the shape's surface.
        std::function<float(const Vector3&)> offSurface;
    } cases[] = {
        {"sphere", [&] { DebugDraw::WireSphere(c, 1.5f); },
         [&](const Vector3& p) { return glm::length(p - c) - 1.5f; }},
        {"tilted capsule", [&] { DebugDraw::WireCapsule(c, 0.5f, 3, tilt); },
         [&](const Vector3& p) {
             // A capsule 3 tall with radius 0.5 has a core segment of 3 - 2 * 0.5 = 2, hence one
             // unit up and one down from c.
             Vector3 up = tilt * engine::Vectors::up;
             return DistanceToSegment(p, c - up, c + up) - 0.5f;
         }},
        {"capsule shorter than its width", [&] { DebugDraw::WireCapsule(c, 1, 1); },
         [&](const Vector3& p) { return glm::length(p - c) - 1.0f; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DebugDraw::Clear();
        k.draw();
        ASSERT_FALSE(DebugDraw::Lines().empty());
        for (const engine::DebugLine& l : DebugDraw::Lines()) {
            EXPECT_NEAR(k.offSurface(l.from), 0, 1e-4f);
            EXPECT_NEAR(k.offSurface(l.to), 0, 1e-4f);
        }
    }
}

TEST_F(DebugDrawTest, ProvidersMayRemoveThemselvesAndOthersWhileCalled) {
    std::vector<int> calls;
    // Declared before the first provider because that lambda captures both ids by reference and
    // reads them only when run, after they are assigned.
    DebugDraw::ProviderId second = 0;
    DebugDraw::ProviderId first = DebugDraw::AddProvider([&] {
        calls.push_back(1);
        DebugDraw::RemoveProvider(first);
        DebugDraw::RemoveProvider(second);
    });
    second = DebugDraw::AddProvider([&] { calls.push_back(2); });
    DebugDraw::ProviderId third = DebugDraw::AddProvider([&] { calls.push_back(3); });
    DebugDraw::RunProviders();
    // The first call removes itself and the second provider, which must then be skipped in the
    // same pass while the third still runs.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    DebugDraw::RunProviders();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
    EXPECT_FALSE(DebugDraw::RemoveProvider(first));
    DebugDraw::SetEnabled(false);
    DebugDraw::RunProviders();
    EXPECT_EQ(calls.size(), 3u) << "providers ran with the debug view off";
    EXPECT_TRUE(DebugDraw::RemoveProvider(third));
}

}  // namespace

namespace {

TEST_F(DebugDrawTest, TextsAreProjectedToThePixelsOfTheViewAndBehindTheEyeDropped) {
    DebugDraw::Text(Vector3(0, 0, 0), "centre");
    DebugDraw::Text(Vector3(0, 0, 5), "behind");
    // Looking down -z from z = 1 is glm's right-handed view; the point at 5 lies behind it.
    const engine::Matrix4 vp = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f) *
                               glm::lookAt(glm::vec3(0, 0, 1), glm::vec3(0), glm::vec3(0, 1, 0));
    // The origin lies on the view axis, so it lands in the middle of the 200 by 100 view, at (100,
    // 50).
    DebugDraw::ProjectTexts(vp, 200, 100);
    DebugDraw::Clear();
    EXPECT_TRUE(DebugDraw::Texts().empty());
    ASSERT_EQ(DebugDraw::ScreenTexts().size(), 1u) << "kept for the UI pass after Clear";
    EXPECT_EQ(DebugDraw::ScreenTexts()[0].text, "centre");
    EXPECT_NEAR(DebugDraw::ScreenTexts()[0].position.x, 100, 1e-3f);
    EXPECT_NEAR(DebugDraw::ScreenTexts()[0].position.y, 50, 1e-3f);
    DebugDraw::SetEnabled(false);
    EXPECT_TRUE(DebugDraw::ScreenTexts().empty());
}

}  // namespace
