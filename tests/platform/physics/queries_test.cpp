#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"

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

namespace physics_test {
namespace {

// A controller's queries reuse what an earlier query of it gathered nearby, and the sweeps of
// one move look only at what the whole move can reach. Whatever was gathered or expected
// before, each answer must be the one a world that never asked before gives, to the bit.
class ControllerQueryTest : public PhysicsFixture {
protected:
    // Something of each kind a crowd walks among, by name.
    static void BuildCourse() {
        auto box = [](const char* name, const Vector3& at, const Vector3& size) {
            GameObject* go = CreateGameObject(name);
            go->SetLayer(7);
            go->transform().SetPosition(at);
            go->AddComponent<BoxCollider>()->size = size;
            return go;
        };
        box("floor", {0, -0.5f, 0}, {40, 1, 40});
        box("wall", {3, 1, 0}, {0.5f, 2, 6});
        box("step", {-3, 0.125f, 0}, {2, 0.25f, 2});
        box("ramp", {0, 0, 8}, {10, 1, 4})
            ->transform()
            .SetRotation(glm::angleAxis(glm::radians(30.0f), Vector3(0, 0, 1)));
        box("turned", {-3, 1, 4}, {1, 2, 1})
            ->transform()
            .SetRotation(glm::angleAxis(glm::radians(40.0f), Vector3(0, 1, 0)));
        GameObject* ball = CreateGameObject("ball");
        ball->SetLayer(7);
        ball->transform().SetPosition({2, 0.5f, -4});
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        for (auto [name, feet] : {std::pair{"near", Vector3(0, 0.08f, 1.0f)},
                                  std::pair{"diagonal", Vector3(0.75f, 0.08f, -0.75f)},
                                  std::pair{"inside", Vector3(-1.3f, 0.08f, -3.0f)}}) {
            GameObject* go = CreateGameObject(name);
            go->SetLayer(8);
            go->transform().SetPosition(feet);
            go->AddComponent<CharacterController>();
        }
    }

    struct Sweep {
        const char* what;
        Vector3 feet, delta;
    };
    static std::vector<Sweep> Sweeps() {
        return {
            {"touching a controller", {0, 0.08f, 0}, {0, 0, 0.1f}},
            {"grazing a controller", {-1.5f, 0.08f, 0}, {3, 0, 0}},
            {"between two controllers", {0, 0.08f, 0}, {0.2f, 0, -0.2f}},
            {"into the wall", {2.2f, 0.08f, 0}, {0.3f, 0, 0}},
            {"along the wall", {2.2f, 0.08f, -1}, {0.05f, 0, 2}},
            {"grazing the wall's end", {2.24f, 0.08f, 3.5f}, {0, 0, -0.4f}},
            {"up against the step", {-1.6f, 0.08f, 0}, {-0.3f, 0, 0}},
            {"up the step", {-1.6f, 0.4f, 0}, {-0.3f, 0, 0}},
            {"down onto the step", {-3, 0.5f, 0}, {0, -0.6f, 0}},
            {"down onto the floor", {1, 0.3f, -1}, {0, -0.4f, 0}},
            {"down onto the ramp", {1, 1.5f, 8}, {0.1f, -1.5f, 0}},
            {"into the turned box", {-3.8f, 0.08f, 3.1f}, {0.4f, 0, 0.4f}},
            {"into the ball", {2, 0.08f, -3}, {0, 0, -0.3f}},
            {"out of an overlap", {-1.0f, 0.08f, -3.0f}, {0.2f, 0, 0}},
            {"up into nothing", {1, 0.08f, -1}, {0, 0.38f, 0}},
            {"a long stride", {-8, 0.08f, -8}, {12, 0, 10}},
        };
    }

    static std::string Describe(bool met, const SweepHit& hit) {
        if (!met) return "nothing";
        std::ostringstream s;
        s << std::hexfloat << hit.collider->gameObject().name() << " at " << hit.distance
          << " point " << hit.point.x << " " << hit.point.y << " " << hit.point.z << " normal "
          << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
        return s.str();
    }
    static std::string Describe(const Vector3& push) {
        std::ostringstream s;
        s << std::hexfloat << push.x << " " << push.y << " " << push.z;
        return s.str();
    }

    // In a new world, the controller at feet sweeps centre to centre + delta, or with no
    // delta says how far it must move out of overlaps.
    static std::string Fresh(const Vector3& feet, const Vector3& delta, bool penetration) {
        World fresh;
        BuildCourse();
        GameObject* go = CreateGameObject("mover");
        go->SetLayer(8);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        PhysicsWorld& physics = PhysicsWorld::Of(fresh.scene());
        physics.SyncTransforms();
        const Vector3 centre = physics.ControllerCentre(*cc);
        if (penetration) return Describe(physics.ControllerPenetration(*cc, centre));
        SweepHit hit;
        const bool met = physics.SweepController(*cc, centre, centre + delta, hit);
        return Describe(met, hit);
    }
};

TEST_F(ControllerQueryTest, SweepsMeetWhatAFreshWorldMeetsWhateverTheMoveExpected) {
    BuildCourse();
    auto* cc = Controller({0, 0.08f, 0}, 8, "mover");
    auto* other = Controller({-10, 0.08f, -10}, 8, "elsewhere");
    PhysicsWorld& physics = PhysicsWorld::Of(world.scene());
    enum class Expect { Nothing, TheMove, TheMoveAfterAnother, TooLittle, ForAnother, Stale };
    for (Expect expect : {Expect::Nothing, Expect::TheMove, Expect::TheMoveAfterAnother,
                          Expect::TooLittle, Expect::ForAnother, Expect::Stale}) {
        for (const Sweep& s : Sweeps()) {
            SCOPED_TRACE(testing::Message() << s.what << ", expectation " << int(expect));
            cc->transform().SetPosition(s.feet);
            physics.SyncTransforms();
            const Vector3 centre = physics.ControllerCentre(*cc);
            const float stride = std::sqrt(s.delta.x * s.delta.x + s.delta.z * s.delta.z);
            switch (expect) {
                case Expect::Nothing:
                    break;
                case Expect::TheMoveAfterAnother: {
                    // Gathered for the other just before, after a run of gathers that served
                    // no move each, as in a crowd where everyone moves once.
                    for (CharacterController* asker : {cc, other, cc, other, cc, other}) {
                        SweepHit hit;
                        const Vector3 c = physics.ControllerCentre(*asker);
                        physics.SweepController(*asker, c, c + Vector3(0.1f, 0, 0), hit);
                    }
                }
                    [[fallthrough]];
                case Expect::TheMove:  // as a move by delta expects, which holds the sweeps
                    physics.ExpectControllerSweeps(
                        *cc, centre, 0.3f + std::max(s.delta.y, 0.0f) + stride + 0.08f,
                        stride + 0.08f, std::max(-s.delta.y, 0.0f) + stride + 0.16f);
                    break;
                case Expect::TooLittle:
                    physics.ExpectControllerSweeps(*cc, centre, 0, 0, 0);
                    break;
                case Expect::ForAnother:
                    physics.ExpectControllerSweeps(*other, centre, 1, 1, 1);
                    break;
                case Expect::Stale:  // made at the first position, never renewed
                    if (std::string(s.what) == Sweeps().front().what)
                        physics.ExpectControllerSweeps(*cc, centre, 0.5f, 0.5f, 0.5f);
                    break;
            }
            // The same sweep twice and its first half: the second answers from what the
            // first gathered and listed.
            for (const Vector3& d : {s.delta, s.delta, s.delta * 0.5f}) {
                SweepHit hit;
                const bool met = physics.SweepController(*cc, centre, centre + d, hit);
                EXPECT_EQ(Describe(met, hit), Fresh(s.feet, d, false));
            }
            EXPECT_EQ(Describe(physics.ControllerPenetration(*cc, centre)),
                      Fresh(s.feet, {}, true));
        }
    }
}

// The overlap test answers from the neighbours gathered around the capsule; pushes out of
// capsules, boxes and several at once agree with a fresh world's.
TEST_F(ControllerQueryTest, PushesOutOfOverlapsAgreeWithAFreshWorld) {
    BuildCourse();
    auto* cc = Controller({0, 0.08f, 0}, 8, "mover");
    PhysicsWorld& physics = PhysicsWorld::Of(world.scene());
    const Vector3 feet[] = {
        {0, 0.08f, 0.3f},      // into the near controller
        {0.4f, 0.08f, -0.4f},  // into the diagonal one
        {0.1f, 0.08f, 0.4f},   // into both
        {2.6f, 0.08f, 0},      // into the wall
        {2.6f, -0.2f, 2.8f},   // into the wall's end and the floor
        {-2.2f, 0.08f, 0.5f},  // into the step's side
        {-3, 0.1f, 0},         // sunk in the step
        {-1.3f, 0.08f, -3},    // right on the controller inside
        {1.8f, 0.08f, -3.8f},  // into the ball
        {5, 0.2f, 5},          // clear of everything
    };
    for (int round = 0; round < 2; ++round)
        for (const Vector3& f : feet) {
            SCOPED_TRACE(testing::Message() << f.x << " " << f.y << " " << f.z);
            cc->transform().SetPosition(f);
            physics.SyncTransforms();
            const Vector3 centre = physics.ControllerCentre(*cc);
            const std::string fresh = Fresh(f, {}, true);
            EXPECT_EQ(Describe(physics.ControllerPenetration(*cc, centre)), fresh);
            // Nudged, within what was gathered for the first.
            const Vector3 nudge(0.03f, 0.01f, -0.02f);
            EXPECT_EQ(Describe(physics.ControllerPenetration(*cc, centre + nudge)),
                      Fresh(f + nudge, {}, true));
        }
}

}  // namespace
}  // namespace physics_test
