#include <algorithm>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsFixture;

CapsuleCollider* Entity(const Vector3& feet, int layer, const char* name) {
    GameObject* go = CreateGameObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(feet);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->center = {0, 1, 0};
    return c;
}

TEST_F(QueryTest, ARayIsStoppedByAWallBeforeTheEntityBehindIt) {
    BoxCollider* wall = Box({0, 1, 5}, {4, 2, 0.2f});
    CapsuleCollider* enemy = Entity({0, 0, 8}, 9, "enemy");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 25, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_EQ(hit.transform(), &wall->transform());

    // Only the enemy's layer: the wall no longer stops the ray.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 25, hit, LayerMask::Bit(9)));
    EXPECT_EQ(hit.collider, enemy);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Too short to reach either.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4.8f));
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    // Created far to near, so that creation order differs from distance order.
    Entity({0, 0, 9}, 9, "far");
    Box({0, 1, 6}, {4, 2, 0.2f}, 7, "middle");
    Entity({0, 0, 3}, 8, "near");
    auto hits = Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 25);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"near", "middle", "far"}));
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // The mask leaves out the wall.
    EXPECT_EQ(
        Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 25, LayerMask::GetMask({"Ally", "Enemy"})).size(),
        2u);
}

TEST_F(QueryTest, OverlapSphereGivesColliderCreationOrderEveryRun) {
    auto run = [] {
        World w;
        // Shuffled positions; a fixed pattern of layers.
        std::vector<Collider*> made;
        for (int i = 0; i < 40; ++i) {
            GameObject* go = CreateGameObject("e" + std::to_string(i));
            go->SetLayer(i % 3 == 0 ? 8 : 9);
            float x = static_cast<float>((i * 17) % 40) * 0.25f - 5;
            go->transform().SetPosition({x, 0, static_cast<float>((i * 7) % 5) - 2});
            made.push_back(go->AddComponent<SphereCollider>());
        }
        std::vector<std::string> names;
        for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 3, LayerMask::Bit(9)))
            names.push_back(c->gameObject().name());
        // Creation order is also the order of the made list.
        auto found = Physics::OverlapSphere({0, 0, 0}, 3, LayerMask::Bit(9));
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end(), [](Collider* a, Collider* b) {
            return a->creationOrder() < b->creationOrder();
        }));
        for (Collider* c : found) EXPECT_EQ(c->gameObject().layer(), 9);
        return names;
    };
    auto first = run();
    EXPECT_GT(first.size(), 5u);
    EXPECT_EQ(run(), first);
}

TEST_F(QueryTest, OverlapSphereNonAllocFillsAtMostTheCapacityInTheSameOrder) {
    for (int i = 0; i < 6; ++i) Entity({static_cast<float>(i) * 0.5f, 0, 0}, 9, "e");
    auto all = Physics::OverlapSphere({1, 1, 0}, 4);
    ASSERT_EQ(all.size(), 6u);
    Collider* out[4] = {};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({1, 1, 0}, 4, out, 4), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], all[i]);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 1, 0}, 4, out, 0), 0);
}

TEST_F(QueryTest, QueriesSeeTransformChangesMadeThisFrame) {
    CapsuleCollider* e = Entity({0, 0, 0}, 9, "e");
    GameObject* parent = CreateGameObject("parent");
    e->transform().SetParent(&parent->transform());
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.5f).size(), 1u);
    parent->transform().SetPosition({20, 0, 0});  // moved through its parent, no step since
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, 0}, 0.5f).empty());
    EXPECT_EQ(Physics::OverlapSphere({20, 1, 0}, 0.5f).size(), 1u);
    // Scale reaches the shape too.
    parent->transform().SetLocalScale({3, 3, 3});
    EXPECT_EQ(Physics::OverlapSphere({20, 4.5f, 1.4f}, 0.1f).size(), 1u);
}

TEST_F(QueryTest, ChangingLayerMovesAnObjectOutOfMaskedQueries) {
    CapsuleCollider* e = Entity({0, 0, 3}, 9, "enemy");
    const int enemies = LayerMask::Bit(9);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, hit, enemies));
    e->gameObject().SetLayer(0);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, hit, enemies));
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, 3}, 1, enemies).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 3}, 1, LayerMask::Bit(0)).size(), 1u);
    e->gameObject().SetLayer(9);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 3}, 1, enemies).size(), 1u);
}

TEST_F(QueryTest, TriggersCountOnlyWhenAskedAndDisabledCollidersNever) {
    BoxCollider* zone = Box({0, 0, 4}, {2, 2, 2}, 0, "zone");
    zone->isTrigger = true;
    BoxCollider* wall = Box({0, 0, 8}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    wall->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    wall->gameObject().SetActive(false);
    wall->SetEnabled(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    wall->gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
}

TEST_F(QueryTest, SphereCastHitsWhatTheRayMissesAndIgnoresWhatItStartsIn) {
    BoxCollider* post = Box({0.8f, 0, 5}, {0.4f, 4, 0.4f});
    Box({0, 0, 0}, {1, 1, 1}, 7, "start");  // the cast begins inside this one
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, AllLayers));
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.7f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, post);
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.8f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 20));
}

TEST_F(QueryTest, RaysGrazingABoxEdgeHitOnlyWhenTheyTouchIt) {
    // The box spans x and z in [-1, 1]; each ray runs along z at some x, and one diagonal ray
    // passes its corner.
    BoxCollider* box = Box({0, 1, 0}, {2, 2, 2});
    struct Case {
        Vector3 origin, direction;
        bool hits;
    };
    const Case cases[] = {
        {{0.995f, 1, -5}, {0, 0, 1}, true},
        {{1.005f, 1, -5}, {0, 0, 1}, false},
        {{-1.005f, 1, -5}, {0, 0, 1}, false},
        // Diagonal past the corner (1, -1): 4 mm inside it, then 4 mm outside.
        {{-3.0057f, 1, -5}, glm::normalize(Vector3(1, 0, 1)), true},
        {{-2.9943f, 1, -5}, glm::normalize(Vector3(1, 0, 1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin.x);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, 20, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider, box);
        // The point is on the surface, where the ray is.
        EXPECT_NEAR(std::max(std::abs(hit.point.x), std::abs(hit.point.z)), 1, 1e-4f);
        EXPECT_NEAR(glm::length(c.origin + c.direction * hit.distance - hit.point), 0, 1e-4f);
    }
}

TEST_F(QueryTest, OverlapSphereTouchesSpheresCapsulesAndBoxesExactlyHoweverTurned) {
    // Each shape stands alone at the origin; a sphere of radius 0.25 is set 2 mm short of
    // touching its surface, then 2 mm into it, along the surface's normal.
    enum class Shape { Sphere, LyingCapsule, TurnedBox, BodySphere };
    struct Case {
        const char* what;
        Shape shape;
        Vector3 from;       // on the shape's core
        Vector3 direction;  // the surface normal there
        float surface;      // how far from `from` the surface is
    };
    const Case cases[] = {
        {"sphere", Shape::Sphere, {0, 0, 0}, {0, 0, 1}, 0.5f},
        {"capsule end", Shape::LyingCapsule, {0, 0, 0}, {1, 0, 0}, 1.0f},
        {"capsule side", Shape::LyingCapsule, {0, 0, 0}, {0, 1, 0}, 0.5f},
        {"capsule shoulder",
         Shape::LyingCapsule,
         {-0.5f, 0, 0},
         glm::normalize(Vector3(-1, 0, 1)),
         0.5f},
        {"box corner", Shape::TurnedBox, {0, 0, 0}, {1, 0, 0}, std::sqrt(2.0f)},
        {"box face", Shape::TurnedBox, {0, 0, 0}, glm::normalize(Vector3(1, 0, 1)), 1.0f},
        {"sphere on a body", Shape::BodySphere, {0, 0, 0}, {0, 1, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World local;
        GameObject* go = CreateGameObject(c.what);
        Collider* target = nullptr;
        switch (c.shape) {
            case Shape::Sphere:
                target = go->AddComponent<SphereCollider>();
                break;
            case Shape::LyingCapsule:
                go->transform().SetEulerAngles({0, 0, 90});  // the capsule's axis along x
                target = go->AddComponent<CapsuleCollider>();
                break;
            case Shape::TurnedBox:
                go->transform().SetEulerAngles({0, 45, 0});  // corners on the x and z axes
                target = go->AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(target)->size = {2, 2, 2};
                break;
            case Shape::BodySphere:
                target = go->AddComponent<SphereCollider>();
                go->AddComponent<Rigidbody>()->SetIsKinematic(true);
                break;
        }
        for (float gap : {0.002f, -0.002f}) {
            const Vector3 at = c.from + c.direction * (c.surface + 0.25f + gap);
            auto found = Physics::OverlapSphere(at, 0.25f);
            if (gap > 0) {
                EXPECT_TRUE(found.empty()) << "short by " << gap;
            } else {
                ASSERT_EQ(found.size(), 1u) << "into it by " << -gap;
                EXPECT_EQ(found[0], target);
            }
        }
    }
}

TEST_F(QueryTest, ARayAskedOnlyWhetherItHitsAgreesWithTheRayThatReportsTheHit) {
    // Laid out along z: a box the rays may start in, a trigger, then a wall.
    Box({0, 1, 0}, {2, 2, 2}, 7, "start");
    BoxCollider* zone = Box({0, 1, 4}, {2, 2, 1}, 7, "zone");
    zone->isTrigger = true;
    Box({0, 1, 8}, {2, 2, 1}, 7, "wall");
    struct Case {
        const char* what;
        Vector3 origin;
        float length;
        bool hits;
    };
    const Case cases[] = {
        {"inside the first box, short of the trigger", {0, 1, 0}, 3, false},
        {"inside the first box, through the trigger", {0, 1, 0}, 5, false},
        {"inside the first box, on to the wall", {0, 1, 0}, 9, true},
        {"from before everything", {0, 1, -5}, 30, true},
        {"beside everything", {3, 1, -5}, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(c.origin, {0, 0, 1}, c.length), c.hits);
        EXPECT_EQ(Physics::Raycast(c.origin, {0, 0, 1}, c.length, hit), c.hits);
    }
}

TEST_F(QueryTest, QueriesFindBodiesWhereTheSimulationLeftThem) {
    Floor();
    GameObject* go = CreateGameObject("ball");
    go->transform().SetPosition({3, 5, 0});
    go->AddComponent<SphereCollider>()->radius = 0.5f;
    go->AddComponent<Rigidbody>();
    Frames(120);
    const float y = go->transform().position().y;
    ASSERT_LT(y, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 20, hit, LayerMask::Bit(0)));
    EXPECT_EQ(hit.collider->gameObject().name(), "ball");
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
    EXPECT_TRUE(Physics::OverlapSphere({3, 5, 0}, 0.6f, LayerMask::Bit(0)).empty());
}

TEST_F(QueryTest, MeshCollidersAreHitOnTheirTriangles) {
    GameObject* go = CreateGameObject("ground");
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}, {-5, 2, 5}};  // a ramp rising to +z
    mesh->indices = {0, 2, 1, 0, 3, 2};
    mesh->SetEnabled(false);  // triangles are read on enable
    mesh->SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.9f);
    EXPECT_LT(hit.normal.z, -0.1f);
    Bounds b = mesh->bounds();
    EXPECT_NEAR(b.min().y, 0, 0.1f);
    EXPECT_NEAR(b.max().z, 5, 0.1f);
}

}  // namespace
}  // namespace physics_test
