// The quick trigger answers against Bullet's own contact test of the same pair: wherever the
// quick test answers, Bullet must agree.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/TriggerOverlap.h"

namespace engine {
namespace {

// Bullet may report a point with a positive distance, which is a gap, so only zero or less counts
// as touching. The flag is set and never cleared: each query needs a new object.
struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

// The order matters: the random test casts 0 to 3 to this type, taking 0 to 2 for triggers, so
// EmptyCompound has to stay last and out of its reach.
enum class Kind { Sphere, Capsule, Box, Compound, EmptyCompound };

// Plain description of one placed shape, turned into Bullet objects by Make. What dims means
// depends on kind; a compound reads only x, as the offset of its two boxes from the centre.
struct Shape {
    Kind kind;
    btVector3 dims;  // sphere (r); capsule (r, height between the caps); box half extents
    btVector3 at;
    btVector3 axis{0, 1, 0};
    btScalar angle = 0;  // radians about axis
};

class TriggerOverlapTest : public ::testing::Test {
protected:
    // The dispatcher and the world keep pointers to the members above them, so the declaration
    // order is also the required order of construction, and destruction runs in reverse.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // These point at entries of shapes without owning them. Declared last, they are destroyed
    // first.
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Builds the shape, stores it in shapes and returns a plain pointer that is valid until shapes
    // is cleared.
    btCollisionShape* MakeShape(const Shape& s) {
        switch (s.kind) {
            case Kind::Sphere:
                shapes.push_back(std::make_unique<btSphereShape>(s.dims.x()));
                break;
            case Kind::Capsule:
                shapes.push_back(std::make_unique<btCapsuleShape>(s.dims.x(), s.dims.y()));
                break;
            case Kind::Box:
                shapes.push_back(std::make_unique<btBoxShape>(s.dims));
                break;
            case Kind::Compound: {
                // Two boxes side by side along x, dims apart.
                auto compound = std::make_unique<btCompoundShape>();
                // With dims.x = 2 the unit boxes cover x from -2.5 to -1.5 and from 1.5 to 2.5,
                // leaving the middle empty. The compound only points at its children, so they too
                // are kept in shapes.
                for (int side : {-1, 1}) {
                    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
                    compound->addChildShape(btTransform(btQuaternion::getIdentity(),
                                                        btVector3(side * s.dims.x(), 0, 0)),
                                            shapes.back().get());
                }
                // Goes in after its children, because the return below hands out the last entry.
                shapes.push_back(std::move(compound));
                break;
            }
            case Kind::EmptyCompound:
                shapes.push_back(std::make_unique<btCompoundShape>());
                break;
        }
        return shapes.back().get();
    }

    btCollisionObject* Make(const Shape& s) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(MakeShape(s));
        // The axis is read only for a non-zero angle, where it must not have zero length or
        // normalizing it would divide by zero.
        btQuaternion turn =
            s.angle != 0 ? btQuaternion(s.axis.normalized(), s.angle) : btQuaternion::getIdentity();
        o->setWorldTransform(btTransform(turn, s.at));
        objects.push_back(std::move(o));
        return objects.back().get();
    }

    // Runs Bullet's narrow phase on this pair directly, so neither object has to be added to the
    // world.
    bool BulletSays(btCollisionObject& a, btCollisionObject& b) {
        AnyContact cb;
        world.contactPairTest(&a, &b, cb);
        return cb.touching;
    }

    // The quick answer, after checking it against Bullet's.
    TriggerOverlap Checked(const Shape& trigger, const Shape& other) {
        // The reference stays good while the second object is added: a growing vector moves the
        // owning pointers, not the objects.
        btCollisionObject& a = *Make(trigger);
        btCollisionObject& b = *Make(other);
        const TriggerOverlap quick = QuickTriggerOverlap(a, b);
        // Unsure makes no claim, so there is nothing to compare. EXPECT is needed here because
        // gtest's ASSERT macros cannot be used in a function that returns a value.
        if (quick != TriggerOverlap::Unsure) {
            EXPECT_EQ(quick == TriggerOverlap::Touching, BulletSays(a, b));
        }
        return quick;
    }
};

constexpr auto Touching = TriggerOverlap::Touching;
constexpr auto Apart = TriggerOverlap::Apart;
constexpr auto Unsure = TriggerOverlap::Unsure;

TEST_F(TriggerOverlapTest, ClearCasesAreAnsweredAsBulletAnswersThem) {
    const btVector3 y(0, 1, 0), z(0, 0, 1), diagonal(1, 1, 1);
    // A quarter turn, 90 degrees. About z it lays an upright capsule along x; half of it sets a
    // box edge-on to the x and z axes.
    const btScalar quarter = SIMD_HALF_PI;
    // The top face is at y = 0 and the sides are at 10, so a height in the cases below is a height
    // above the floor.
    const Shape floor{Kind::Box, {10, 0.5f, 10}, {0, -0.5f, 0}};
    struct Case {
        const char* what;
        Shape trigger, other;
        // Unsure is a proper answer too: it is expected for two boxes and for a sphere inside a
        // compound's part.
        TriggerOverlap expected;
    };
    // A box's corners and edges are rounded by its margin (0.04 here): a sphere can sit in
    // the sharp corner's reach and still be apart.
    const btScalar cornerReach = 0.96f + (0.04f + 0.1f + 0.01f) / std::sqrt(3.0f);
    // The rounded corner is a ball of 0.04 centred at 0.96 on each axis. cornerReach is about
    // 1.047, which puts the sphere's centre 0.15 from there against radii adding up to 0.14: a gap
    // of 0.01. A sharp corner at 1 would be only 0.081 away, within the sphere's 0.1. For
    // capsules, half the height counts along the axis: tilted by 0.6 at y = 0.7, the lowest point
    // is 0.7 - 0.5 * cos(0.6) - 0.2, about 0.09 above the floor.
    const Case cases[] = {
        {"sphere sunk in the floor", {Kind::Sphere, {0.3f, 0, 0}, {1, 0.2f, 2}}, floor, Touching},
        {"sphere above the floor", {Kind::Sphere, {0.3f, 0, 0}, {1, 0.35f, 2}}, floor, Apart},
        {"sphere's centre inside the floor",
         {Kind::Sphere, {0.1f, 0, 0}, {1, -0.3f, 2}},
         floor,
         Touching},
        {"sphere past the floor's side",
         {Kind::Sphere, {0.3f, 0, 0}, {10.4f, -0.2f, 0}},
         floor,
         Apart},
        {"sphere by the rounded corner",
         {Kind::Sphere, {0.1f, 0, 0}, diagonal * cornerReach},
         {Kind::Box, {1, 1, 1}, {0, 0, 0}},
         Apart},
        {"sphere in the corner",
         {Kind::Sphere, {0.1f, 0, 0}, diagonal * 1.02f},
         {Kind::Box, {1, 1, 1}, {0, 0, 0}},
         Touching},
        {"sphere by a turned box",
         {Kind::Sphere, {0.2f, 0, 0}, {1.3f, 0, 0}},
         {Kind::Box, {1, 1, 1}, {0, 0, 0}, y, quarter / 2},
         Touching},
        {"sphere beyond a turned box's face",
         {Kind::Sphere, {0.2f, 0, 0}, {1.3f, 0, 1.3f}},
         {Kind::Box, {1, 1, 1}, {0, 0, 0}, y, quarter / 2},
         Apart},
        {"upright capsule standing in the floor",
         {Kind::Capsule, {0.2f, 1, 0}, {0, 0.65f, 0}},
         floor,
         Touching},
        {"upright capsule above the floor",
         {Kind::Capsule, {0.2f, 1, 0}, {0, 0.75f, 0}},
         floor,
         Apart},
        {"capsule lying on the floor",
         {Kind::Capsule, {0.2f, 1, 0}, {3, 0.15f, 1}, z, quarter},
         floor,
         Touching},
        {"tilted capsule over the floor",
         {Kind::Capsule, {0.2f, 1, 0}, {3, 0.7f, 1}, z, 0.6f},
         floor,
         Apart},
        {"tilted capsule dipping in",
         {Kind::Capsule, {0.2f, 1, 0}, {3, 0.4f, 1}, z, 1.0f},
         floor,
         Touching},
        {"capsule through a box's middle",
         {Kind::Capsule, {0.1f, 6, 0}, {0, 0, 0}, z, quarter},
         {Kind::Box, {1, 1, 1}, {0, 0, 0}},
         Touching},
        {"capsule past a turned box's edge",
         {Kind::Capsule, {0.1f, 6, 0}, {0, 0, 1.6f}, z, quarter},
         {Kind::Box, {1, 1, 1}, {0, 0, 0}, y, quarter / 2},
         Apart},
        {"two spheres",
         {Kind::Sphere, {0.5f, 0, 0}, {0, 0, 0}},
         {Kind::Sphere, {0.6f, 0, 0}, {1, 0, 0}},
         Touching},
        {"two spheres apart",
         {Kind::Sphere, {0.5f, 0, 0}, {0, 0, 0}},
         {Kind::Sphere, {0.4f, 0, 0}, {1, 0, 0}},
         Apart},
        {"sphere by a capsule's cap",
         {Kind::Sphere, {0.3f, 0, 0}, {0, 1.75f, 0}},
         {Kind::Capsule, {0.4f, 2, 0}, {0, 0, 0}},
         Apart},
        {"sphere on a capsule's side",
         {Kind::Sphere, {0.3f, 0, 0}, {0.6f, 0.5f, 0}},
         {Kind::Capsule, {0.4f, 2, 0}, {0, 0, 0}},
         Touching},
        {"crossed capsules",
         {Kind::Capsule, {0.2f, 2, 0}, {0, 0, 0.3f}, z, quarter},
         {Kind::Capsule, {0.2f, 2, 0}, {0, 0, 0}},
         Touching},
        {"crossed capsules apart",
         {Kind::Capsule, {0.2f, 2, 0}, {0, 0, 0.45f}, y, quarter},
         {Kind::Capsule, {0.2f, 2, 0}, {0, 0, 0}, z, quarter},
         Apart},
        {"capsule beside a controller",
         {Kind::Capsule, {0.3f, 1, 0}, {0.55f, 1, 0}},
         {Kind::Capsule, {0.3f, 1.2f, 0}, {0, 1, 0}},
         Touching},
        {"body with no parts",
         {Kind::Sphere, {0.5f, 0, 0}, {0, 0, 0}},
         {Kind::EmptyCompound, {0, 0, 0}, {0, 0, 0}},
         Apart},
        {"between a body's parts",
         {Kind::Sphere, {0.3f, 0, 0}, {0, 0, 0}},
         {Kind::Compound, {2, 0, 0}, {0, 0, 0}},
         Apart},
        {"in a body's part",
         {Kind::Sphere, {0.3f, 0, 0}, {2, 0, 0}},
         {Kind::Compound, {2, 0, 0}, {0, 0, 0}},
         Unsure},
        {"two boxes", {Kind::Box, {1, 1, 1}, {0, 0, 0}}, {Kind::Box, {1, 1, 1}, {1, 0, 0}}, Unsure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two checks in one: Checked compares a definite answer with Bullet, then the table pins
        // which answer is given, so falling back to Unsure in a clear case fails as well.
        EXPECT_EQ(Checked(c.trigger, c.other), c.expected);
    }
}

// Where Bullet's answer turns on rounding, the quick test leaves it to Bullet.
TEST_F(TriggerOverlapTest, ShapesJustTouchingAreLeftToBullet) {
    const Shape floor{Kind::Box, {14, 0.5f, 25}, {0, -0.5f, 15}};
    // Has no expected answer, since each case must come out Unsure.
    struct Case {
        const char* what;
        Shape trigger, other;
    };
    // The gaps are tiny or nil: the resting sphere sinks by 0.0000009, the next one hovers by
    // 0.0001, and the two spheres are exactly 0.5 + 0.5 apart.
    const Case cases[] = {
        {"sphere resting on the floor",
         {Kind::Sphere, {0.08f, 0, 0}, {-9.15f, 0.0799991f, 15}},
         floor},
        {"sphere a hair above", {Kind::Sphere, {0.08f, 0, 0}, {-9.15f, 0.0801f, 15}}, floor},
        {"capsule lying on the floor",
         {Kind::Capsule, {0.1f, 0.5f, 0}, {2, 0.1f, 3}, {0, 0, 1}, SIMD_HALF_PI},
         floor},
        {"touching spheres",
         {Kind::Sphere, {0.5f, 0, 0}, {0, 0, 0}},
         {Kind::Sphere, {0.5f, 0, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Checked(c.trigger, c.other), Unsure);
    }
}

// Shapes thrown about one another: every answer given must be Bullet's, and most of them are
// given.
TEST_F(TriggerOverlapTest, RandomPlacementsAgreeWithBullet) {
    // A fixed seed repeats the same placements with the same standard library, so the index in the
    // trace is enough to find a failing pair again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    auto any = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    auto shape = [&](bool trigger) {
        Shape s{};
        // Scales to a whole number: 0.7 gives 2 (Box) from either range. The remainder catches a
        // draw that rounds up to 1, where 4 would otherwise lie past Compound. A trigger is never
        // a compound.
        const int pick = static_cast<int>(unit(rng) * (trigger ? 3 : 4)) % (trigger ? 3 : 4);
        s.kind = static_cast<Kind>(pick);
        switch (s.kind) {
            case Kind::Sphere:
                s.dims = {any(0.05f, 1), 0, 0};
                break;
            case Kind::Capsule:
                // The height may be 0, which leaves a capsule that is just a sphere.
                s.dims = {any(0.05f, 0.6f), any(0, 2), 0};
                break;
            case Kind::Box:
                s.dims = {any(0.02f, 2), any(0.02f, 2), any(0.02f, 2)};
                break;
            // Only Compound gets here. At 0.5 its two boxes meet in the middle; at 2 they are 3
            // apart.
            default:
                s.dims = {any(0.5f, 2), 0, 0};
                break;
        }
        // A small range compared with the sizes, so both overlapping and separate pairs turn up.
        s.at = {any(-1.5f, 1.5f), any(-1.5f, 1.5f), any(-1.5f, 1.5f)};
        // z is at least 0.1, so the axis can never have zero length.
        s.axis = {any(-1, 1), any(-1, 1), any(0.1f, 1)};
        s.angle = any(0, 6.28f);
        return s;
    };
    int answered = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // The two declarators are evaluated in order, so the draws for a always come before those
        // for b.
        const Shape a = shape(true), b = shape(false);
        SCOPED_TRACE(i);
        if (Checked(a, b) != Unsure) ++answered;
        // Objects go first because they point at the shapes. Clearing each round also keeps 40000
        // of them from piling up.
        objects.clear();
        shapes.clear();
    }
    // Agreement alone would also pass if the quick test always said Unsure; it has to settle more
    // than 10000 pairs itself.
    EXPECT_GT(answered, n / 2);
}

}  // namespace
}  // namespace engine
