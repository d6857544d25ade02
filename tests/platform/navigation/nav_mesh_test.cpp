/*
 * Bakes small levels of boxes and triangle meshes into navigation meshes and checks what paths,
 * nearest-point queries and debug triangles report about them. The NavMeshLevel tests query one
 * mesh that is baked once and shared, so they must leave it unchanged; the others bake their own.
 * Expected positions come from the level's measurements less the agent radius of 0.4, with
 * tolerances for the bake's rounding to cells. The tests on ramps and source kinds use the path
 * status to tell whether a surface was walkable.
 */
#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Scene.h"
#include "platform/object/World.h"

using namespace engine;

namespace {

NavMeshBuildSource Box(Vector3 centre, Vector3 size) {
    return NavMeshBuildSource::Box(glm::translate(Matrix4(1), centre), size);
}

// A slab of floor whose top face is at the given height.
NavMeshBuildSource FloorBox(float x, float z, float sizeX, float sizeZ, float top = 0) {
    return Box({x, top - 0.5f, z}, {sizeX, 1, sizeZ});
}

// The shared level: a floor 30 x 20, a wall across the middle, a platform too high to climb
// with no way up, and a separate floor piece out of reach.
constexpr float WallHalfX = 1, WallHalfZ = 4;
// The wall spans x -1 to 1 and z -4 to 4, while the floor runs on to z -10 and 10, which leaves
// room for paths around it. The platform covers x 8 to 12 and z 4 to 8 with its top at 2. The far
// piece starts at x 35, 20 past the main floor's edge at 15. The coordinates in the NavMeshLevel
// tests rely on these numbers.
std::vector<NavMeshBuildSource> Level() {
    return {FloorBox(0, 0, 30, 20), Box({0, 1.5f, 0}, {2 * WallHalfX, 3, 2 * WallHalfZ}),
            Box({10, 1, 6}, {4, 2, 4}), FloorBox(40, 0, 10, 10)};
}

float HorizontalDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavMeshLevel : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The mesh is static because each test gets its
    // own fixture object and could not otherwise share it.
    static void SetUpTestSuite() {
        _mesh = std::make_unique<NavMesh>();
        ASSERT_TRUE(_mesh->Bake(Level()));
    }
    static void TearDownTestSuite() { _mesh.reset(); }
    static inline std::unique_ptr<NavMesh> _mesh;
};

TEST_F(NavMeshLevel, PathBendsAroundTheWallAndStaysOnTheMesh) {
    const Vector3 from(-6, 0, 1), to(6, 0, -1);
    NavMeshPath path;
    ASSERT_TRUE(_mesh->CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The straight line passes through the wall's middle, so a valid route needs at least one turn
    // between its two ends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(HorizontalDistance(path.corners.front(), from), 1e-3f);
    EXPECT_LT(HorizontalDistance(path.corners.back(), to), 1e-3f);

    for (const Vector3& c : path.corners) {
        NavMeshHit hit;
        EXPECT_TRUE(_mesh->SamplePosition(c, hit, 0.5f));
        EXPECT_LT(hit.distance, 0.25f) << c.x << ", " << c.y << ", " << c.z;
    }
    // Walk every leg finely: no point of it may cut through the wall's footprint.
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        for (int s = 0; s <= 100; ++s) {
            Vector3 p = glm::mix(path.corners[i], path.corners[i + 1], s / 100.0f);
            EXPECT_FALSE(std::abs(p.x) < WallHalfX && std::abs(p.z) < WallHalfZ)
                << "leg " << i << " crosses the wall at " << p.x << ", " << p.z;
        }
    }
}

TEST_F(NavMeshLevel, PathStatusTellsCompletePartialAndInvalid) {
    struct Case {
        std::string name;
        Vector3 from, to;
        NavMeshPathStatus status;
        float minEndShortfall;  // horizontal gap between the last corner and the target
    };
    // Partial is expected where the target lies on a piece of mesh that cannot be reached, invalid
    // where an end has no mesh near it. The platform's target is 2 from the nearest platform edge,
    // so a path that stays on the floor must stop more than 1.5 away. The main floor ends at x 15,
    // which leaves a gap of 25 to the target at 40, well over 20.
    const Case cases[] = {
        {"straight line", {-6, 0, 8}, {6, 0, 8}, NavMeshPathStatus::PathComplete, 0},
        {"from an actor's centre height",
         {-6, 0.95f, 8},
         {6, 0.95f, 8},
         NavMeshPathStatus::PathComplete,
         0},
        {"onto the platform with no ramp",
         {-6, 0, 6},
         {10, 2, 6},
         NavMeshPathStatus::PathPartial,
         1.5f},
        {"onto the far floor piece", {-6, 0, 0}, {40, 0, 0}, NavMeshPathStatus::PathPartial, 20},
        {"end high above the mesh", {-6, 0, 0}, {6, 20, 0}, NavMeshPathStatus::PathInvalid, 0},
        {"start outside the level", {-60, 0, 0}, {6, 0, 0}, NavMeshPathStatus::PathInvalid, 0},
    };
    NavMeshPath path;
    path.corners.assign(5, Vector3(99));  // a previous query's leftovers must not survive
    path.status = NavMeshPathStatus::PathComplete;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = _mesh->CalculatePath(c.from, c.to, path);
        EXPECT_EQ(path.status, c.status);
        // A partial path also returns true, so a caller that must arrive has to check the status
        // as well.
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_LT(HorizontalDistance(path.corners.front(), c.from), 1e-3f);
        const float shortfall = HorizontalDistance(path.corners.back(), c.to);
        if (c.status == NavMeshPathStatus::PathComplete)
            EXPECT_LT(shortfall, 1e-3f);
        else
            EXPECT_GT(shortfall, c.minEndShortfall);
        // Ends lie on the floor, not at the query height.
        EXPECT_NEAR(path.corners.back().y, 0, 0.25f);
    }
}

TEST_F(NavMeshLevel, SamplePositionFindsTheNearestMeshPointWithinRange) {
    struct Case {
        std::string name;
        Vector3 point;
        float range;
        bool hit;
        Vector3 expected;  // when hit
        float tolerance;
    };
    // The last case in numbers: the mesh ends near x 14.6, which is 1.6 short of the point, and
    // lies 1.6 below it, so the straight distance is about 2.26. Even with the surface 0.2 higher
    // it is about 2.13, still over the range of 2.
    const Case cases[] = {
        // Straight above the surface the point keeps its x and z exactly.
        {"above open floor", {-6.3f, 0.5f, 3.7f}, 1, true, {-6.3f, 0, 3.7f}, 1e-4f},
        // The floor stops one agent radius short of the wall's face at x = 1.
        {"inside the wall", {0.7f, 0.5f, 0}, 2, true, {1.4f, 0, 0}, 0.21f},
        {"far from the level", {0, 0, 50}, 2, false, {}, 0},
        {"above the range", {-6, 3, 0}, 2, false, {}, 0},
        // Within the search box on each axis, but more than the range away in a straight line.
        {"past the floor edge on the diagonal", {16.2f, 1.6f, 0}, 2, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(_mesh->SamplePosition(c.point, hit, c.range), c.hit);
        // The flag in the result must agree with the return value on a miss too.
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, c.tolerance);
        EXPECT_NEAR(hit.position.z, c.expected.z, c.tolerance);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.25f);
        EXPECT_NEAR(hit.distance, glm::length(hit.position - c.point), 1e-4f);
        EXPECT_LE(hit.distance, c.range);
    }
}

TEST(NavMesh, TwoBakesOfOneLevelAreIdentical) {
    NavMesh a, b;
    ASSERT_TRUE(a.Bake(Level()));
    ASSERT_TRUE(b.Bake(Level()));
    EXPECT_EQ(a.vertexCount(), b.vertexCount());
    EXPECT_EQ(a.polygonCount(), b.polygonCount());
    // Two empty meshes would also compare equal, so this makes sure that there is something to
    // compare.
    EXPECT_GT(a.polygonCount(), 0);
    const std::vector<Vector3> ta = a.DebugTriangles(), tb = b.DebugTriangles();
    ASSERT_EQ(ta.size(), tb.size());
    // Compared exactly and in order, so the same surface cut or listed differently would fail. The
    // sizes are asserted equal first, which keeps the index within both lists.
    for (std::size_t i = 0; i < ta.size(); ++i) ASSERT_EQ(ta[i], tb[i]) << "corner " << i;

    NavMeshPath pa, pb;
    a.CalculatePath({-12, 0, -8}, {12, 0, 9}, pa);
    b.CalculatePath({-12, 0, -8}, {12, 0, 9}, pb);
    EXPECT_EQ(pa.corners, pb.corners);
}

TEST(NavMesh, DebugTrianglesCoverTheWalkableSurface) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake({FloorBox(0, 0, 10, 6)}));
    const std::vector<Vector3> tris = mesh.DebugTriangles();
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3)
        area += 0.5f * glm::length(glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]));
    // The floor shrunk by the agent radius on every side, give or take a cell.
    EXPECT_LE(area, (10 - 0.8f) * (6 - 0.8f));
    // With 0.4 off each side the area is at most 9.2 * 5.2 = 47.84; with another 0.2 lost per side
    // it is still 8.8 * 4.8 = 42.24. Large overlaps between triangles would break the upper bound,
    // and large holes the lower one.
    EXPECT_GE(area, (10 - 1.2f) * (6 - 1.2f));
    for (const Vector3& v : tris) {
        EXPECT_LE(std::abs(v.x), 5 - 0.4f + 1e-4f);
        EXPECT_LE(std::abs(v.z), 3 - 0.4f + 1e-4f);
        EXPECT_NEAR(v.y, 0, 0.25f);
    }
}

// A slope from the floor up to a platform whose top is 2 above it (too high to step onto).
struct RampCase {
    std::string name;
    float degrees;
    bool asMesh;  // a single-sided triangle mesh, or else a tilted slab box
    bool walkable;
};

std::vector<NavMeshBuildSource> RampLevel(const RampCase& c) {
    const float rise = 2, width = 3, platformEdge = 4;
    const float angle = glm::radians(c.degrees);
    // The foot moves with the angle so that the upper edge stays at the platform: at 20 degrees it
    // is at 4 - 2 / 0.364, about -1.5, and at 70 degrees at about 3.3.
    const float foot = platformEdge - rise / std::tan(angle);
    std::vector<NavMeshBuildSource> sources = {FloorBox(0, 0, 24, 12),
                                               Box({6, rise / 2, 0}, {4, rise, 6})};
    if (c.asMesh) {
        // The corner order makes the cross product of the first two edges point upwards. In the
        // reverse order the single side would face down, and such a surface does not count as
        // floor.
        sources.push_back(NavMeshBuildSource::Mesh(Matrix4(1),
                                                   {{foot, 0, -width / 2},
                                                    {foot, 0, width / 2},
                                                    {platformEdge, rise, width / 2},
                                                    {platformEdge, rise, -width / 2}},
                                                   {0, 1, 2, 0, 2, 3}));
    } else {
        const float thickness = 0.2f, length = rise / std::sin(angle);
        const Vector3 topMiddle((foot + platformEdge) / 2, rise / 2, 0);
        const Vector3 normal(-std::sin(angle), std::cos(angle), 0);
        // The centre lies half a thickness below the slope along its normal, so that the slab's
        // top face, not its middle, runs from the floor to the platform edge. The rotation is
        // multiplied in after the translation and therefore turns the box about its own centre.
        Matrix4 m = glm::translate(Matrix4(1), topMiddle - normal * (thickness / 2));
        m = glm::rotate(m, angle, Vector3(0, 0, 1));
        sources.push_back(NavMeshBuildSource::Box(m, {length, thickness, width}));
    }
    return sources;
}

TEST(NavMesh, RampsUpToTheSlopeLimitAreWalkable) {
    // The platform is too high to step onto, so the ramp alone decides whether the path is
    // complete or partial. The default slope limit must lie between 35 and 55 degrees for these
    // cases to hold.
    const RampCase cases[] = {
        {"20 degree mesh", 20, true, true},  {"35 degree mesh", 35, true, true},
        {"55 degree mesh", 55, true, false}, {"70 degree mesh", 70, true, false},
        {"30 degree slab", 30, false, true}, {"60 degree slab", 60, false, false},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake(RampLevel(c)));
        NavMeshPath path;
        ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {6, 2, 0}, path));
        EXPECT_EQ(path.status,
                  c.walkable ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
    }
}

TEST(NavMesh, FloorsFromEveryKindOfSourceAreWalkable) {
    const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    const std::vector<int> clockwiseFromAbove = {0, 1, 2, 0, 2, 3};
    struct Case {
        std::string name;
        NavMeshBuildSource source;
    };
    // Each source covers the same 10 by 10 square with its top at 0, so one pair of points fits
    // them all. A mirroring transform reverses the winding of triangles; the bake has to allow for
    // that, or the mirrored floors would face down and give no mesh.
    const Case cases[] = {
        {"box", FloorBox(0, 0, 10, 10)},
        {"box turned about y",
         NavMeshBuildSource::Box(glm::rotate(glm::translate(Matrix4(1), Vector3(0, -0.5f, 0)),
                                             glm::radians(90.0f), Vector3(0, 1, 0)),
                                 {10, 1, 10})},
        {"box mirrored",
         NavMeshBuildSource::Box(
             glm::scale(glm::translate(Matrix4(1), Vector3(0, -0.5f, 0)), Vector3(-1, 1, 1)),
             {10, 1, 10})},
        {"mesh", NavMeshBuildSource::Mesh(Matrix4(1), quad, clockwiseFromAbove)},
        {"mesh mirrored", NavMeshBuildSource::Mesh(glm::scale(Matrix4(1), Vector3(1, 1, -1)), quad,
                                                   clockwiseFromAbove)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake({c.source}));
        NavMeshPath path;
        EXPECT_TRUE(mesh.CalculatePath({-4, 0, -4}, {4, 0, 4}, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    }
}

TEST(NavMesh, BadBakesFailAndLeaveNoMesh) {
    NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    NavMeshBuildSettings vertical;
    vertical.agentMaxSlope = 90;
    struct Case {
        std::string name;
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuildSettings settings;
    };
    const std::vector<Vector3> quad = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // Each case spoils one thing. The 0.6 floor is narrower than the agent's 0.8, so nothing is
    // left once the radius is taken off; index 4 is one past the four vertices; two indices make
    // no whole triangle; the NaN fills the matrix diagonal.
    const Case cases[] = {
        {"no sources", {}, {}},
        {"a floor narrower than the agent", {FloorBox(0, 0, 0.6f, 0.6f)}, {}},
        {"a floor facing down",
         {NavMeshBuildSource::Mesh(Matrix4(1), quad, {0, 2, 1, 0, 3, 2})},
         {}},
        {"an index past the vertices", {NavMeshBuildSource::Mesh(Matrix4(1), quad, {0, 1, 4})}, {}},
        {"a broken triangle list", {NavMeshBuildSource::Mesh(Matrix4(1), quad, {0, 1})}, {}},
        {"a transform that is not finite",
         {NavMeshBuildSource::Box(Matrix4(std::nanf("")), {1, 1, 1})},
         {}},
        {"a zero cell size", {FloorBox(0, 0, 10, 10)}, zeroCell},
        {"a vertical slope limit", {FloorBox(0, 0, 10, 10)}, vertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        // A good bake comes first, so the checks below show that a failed one drops the old mesh
        // instead of keeping it.
        ASSERT_TRUE(mesh.Bake({FloorBox(0, 0, 10, 10)}));
        EXPECT_FALSE(mesh.Bake(c.sources, c.settings));
        EXPECT_FALSE(mesh.isBaked());
        EXPECT_EQ(mesh.polygonCount(), 0);
        NavMeshPath path;
        EXPECT_FALSE(mesh.CalculatePath({-4, 0, -4}, {4, 0, 4}, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        NavMeshHit hit;
        EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, hit, 1));
        EXPECT_TRUE(mesh.DebugTriangles().empty());
    }
}

TEST(NavMesh, CurrentMeshFollowsTheActiveScene) {
    World world;
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::Current(), nullptr);
    EXPECT_FALSE(NavMesh::CalculatePathOnCurrent({-4, 0, 0}, {4, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::SamplePositionOnCurrent({0, 0, 0}, hit, 1));

    auto mesh = std::make_shared<NavMesh>();
    ASSERT_TRUE(mesh->Bake({FloorBox(0, 0, 10, 10)}));
    world.scene().SetNavMesh(mesh);
    EXPECT_EQ(NavMesh::Current(), mesh.get());
    EXPECT_TRUE(NavMesh::CalculatePathOnCurrent({-4, 0, 0}, {4, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(NavMesh::SamplePositionOnCurrent({0, 0.5f, 0}, hit, 1));

    // The local pointer still owns the mesh, so the null result comes from the change of scene and
    // not from the mesh being destroyed.
    world.SetScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(NavMesh::Current(), nullptr);
    EXPECT_FALSE(NavMesh::CalculatePathOnCurrent({-4, 0, 0}, {4, 0, 0}, path));
}

}  // namespace
