// PhysicsWorld: the records that tie enabled colliders and rigid bodies to Bullet objects,
// built, rebuilt and removed as the components, their shapes and their layers change.
#include <algorithm>
#include <cmath>

#include "platform/debug/Assert.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

// Bullet's damping multiplies the velocity by (1 - d)^dt per step; drag here means the
// velocity is divided by (1 + drag * dt) per fixed step.
float DampingFor(float drag) {
    // Zero or negative drag means no damping, so the velocity is never made to grow.
    if (drag <= 0) return 0;
    const float dt = Time::fixedDeltaTime();
    float perStep = 1.0f / (1.0f + drag * dt);
    // Raising to 1/dt cancels the dt power Bullet applies each step. With drag 1 and dt 0.02,
    // perStep is 1/1.02 = 0.9804, its 50th power is about 0.37 and the damping about 0.63;
    // Bullet's 0.37^0.02 gives 0.9804 back.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

bool HeldByConstraint(const btDiscreteDynamicsWorld& world, const btRigidBody& body) {
    for (int i = 0; i < world.getNumConstraints(); ++i) {
        const btTypedConstraint& c = *world.getConstraint(i);
        if (&c.getRigidBodyA() == &body || &c.getRigidBodyB() == &body) return true;
    }
    return false;
}

}  // namespace

// The user index says which record type the user pointer holds, so it must be checked before the
// cast. Null comes back for objects of neither kind.
Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == ColliderRecordKind) {
        auto* r = static_cast<ColliderRecord*>(object->getUserPointer());
        HB_ASSERT(r->object.get() == object,
                  "A Bullet object marked as a collider record must point at the record that "
                  "owns it.");
        return r->collider;
    }
    if (object->getUserIndex() == BodyRecordKind) {
        auto* b = static_cast<BodyRecord*>(object->getUserPointer());
        HB_ASSERT(b->body.get() == object,
                  "A Bullet body marked as a body record must point at the record that owns it.");
        // Build appends to children and to the compound together, so Bullet's child index is also
        // the index here. With an index out of range, only a body with a single child can still be
        // resolved; with several the answer is null.
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[childIndex]->collider;
        if (b->children.size() == 1) return b->children[0]->collider;
    }
    return nullptr;
}

// Absolute values keep mirrored objects from giving negative extents. A controller ignores its
// object's scale, so isController must be set before this is called.
Vector3 PhysicsWorld::Impl::ScaleFor(const ColliderRecord& r, const Transform& t) {
    return r.isController ? Vector3(1) : glm::abs(t.lossyScale());
}

void PhysicsWorld::Impl::BuildShape(ColliderRecord& r, const Vector3& scale) {
    const ColliderShape s = r.collider->Shape();
    // The built values are a snapshot that ShapesChanged later compares with the live component.
    // StandaloneTransform and the child offset in Build also read builtScale, so this runs before
    // either.
    r.builtShape = s;
    r.builtScale = scale;
    r.builtCenter = r.collider->center;
    r.builtTrigger = r.collider->isTrigger && !r.isController;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // Bullet takes half extents: a side of 2 at scale 3 becomes 3. The floor keeps a flat
            // box from having no thickness.
            r.shape = std::make_unique<btBoxShape>(
                ToBt(glm::max(s.dimensions * scale * 0.5f, Vector3(1e-3f))));
            break;
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 3) gives 1.5.
            float k = std::max({scale.x, scale.y, scale.z});
            r.shape = std::make_unique<btSphereShape>(std::max(s.dimensions.x * k, 1e-3f));
            break;
        }
        case ColliderShape::Kind::Capsule: {
            float radius = std::max(s.dimensions.x * std::max(scale.x, scale.z), 1e-3f);
            float height = s.dimensions.y * scale.y;
            // Bullet's capsule height leaves out the two caps: a total height of 2 with radius 0.5
            // passes 1. When the caps alone exceed the height, the result is a sphere of that
            // radius.
            r.shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
            break;
        }
        case ColliderShape::Kind::Mesh: {
            auto& mc = static_cast<MeshCollider&>(*r.collider);
            r.meshVertices.clear();
            for (const Vector3& v : mc.vertices) {
                r.meshVertices.push_back(v.x * scale.x);
                r.meshVertices.push_back(v.y * scale.y);
                r.meshVertices.push_back(v.z * scale.z);
            }
            r.meshIndices.clear();
            const int n = static_cast<int>(mc.vertices.size());
            // Stopping at i + 2 drops an incomplete last triangle: seven indices give two
            // triangles.
            for (std::size_t i = 0; i + 2 < mc.indices.size(); i += 3) {
                int a = mc.indices[i], b = mc.indices[i + 1], c = mc.indices[i + 2];
                // Bullet reads vertices by these indices without a range check, so a triangle with
                // a bad index is left out whole.
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                r.meshIndices.insert(r.meshIndices.end(), {a, b, c});
            }
            if (r.meshIndices.empty()) {
                // Bullet refuses an empty mesh; an empty collider simply has no surface.
                r.shape = std::make_unique<btEmptyShape>();
                break;
            }
            // The array keeps pointers into meshVertices and meshIndices instead of copying them,
            // so both vectors must stay unchanged for as long as the shape is in use.
            r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(r.meshVertices.size() / 3),
                r.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
            break;
        }
    }
    r.shape->setUserPointer(&r);
}

btTransform PhysicsWorld::Impl::StandaloneTransform(const ColliderRecord& r,
                                                    const Transform& t) const {
    // A controller's capsule stays upright whichever way its object faces, and its centre
    // offset does not turn with it.
    if (r.isController)
        return btTransform(btMatrix3x3::getIdentity(), ToBt(t.position() + r.collider->center));
    Quaternion rot = t.rotation();
    // The centre is scaled, then turned with the object: centre (1, 0, 0) at scale 2 with a 90
    // degree turn about y lands at (0, 0, -2) from the position.
    Vector3 offset = rot * (r.collider->center * r.builtScale);
    return btTransform(ToBt(rot), ToBt(t.position() + offset));
}

btTransform PhysicsWorld::Impl::BodyTransform(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

// Compares only colliders that already have records; components added or removed do not show up
// here. Moving or turning the object alone leaves these values equal, so it costs no rebuild.
bool PhysicsWorld::Impl::ShapesChanged(const ObjectLink& l, const Transform& t) const {
    for (auto& r : l.colliders) {
        if (r->collider->Shape() != r->builtShape) return true;
        if (!ApproximatelyEqual(ScaleFor(*r, t), r->builtScale)) return true;
        if ((r->collider->isTrigger && !r->isController) != r->builtTrigger) return true;
        // A body's children carry their centre in the compound.
        if (r->childIndex >= 0 && !ApproximatelyEqual(r->collider->center, r->builtCenter))
            return true;
    }
    return false;
}

// Takes the objects out of Bullet but frees nothing. The world holds raw pointers, so Rebuild
// calls this before it clears the colliders and resets the body.
void PhysicsWorld::Impl::RemoveFromBullet(ObjectLink& l) {
    ++removals;
    // Colliders that joined the body have no object of their own and leave with it.
    for (auto& r : l.colliders)
        if (r->object) {
            queryTrees.Remove(r->query);
            world.removeCollisionObject(r->object.get());
        }
    if (l.body) {
        queryTrees.Remove(l.body->query);
        Rigidbody* rb = l.body->rigidbody;
        // Raised while the body is still in the world and its record still set, so listeners can
        // remove their constraints before the check that follows.
        self.OnBodyRemoving.Raise(rb);
        HB_ASSERT(!HeldByConstraint(world, *l.body->body),
                  "A body's Bullet object is being rebuilt while a constraint still holds it; "
                  "remove your constraints on it when OnBodyRemoving is raised.");
        // The velocities are kept on the component so that BuildBody can hand them to the next
        // dynamic body, and a rebuild does not stop its motion.
        rb->_velocity = FromBt(l.body->body->getLinearVelocity());
        rb->_angularVelocity = FromBt(l.body->body->getAngularVelocity());
        world.removeRigidBody(l.body->body.get());
        rb->_record = nullptr;
    }
    // Build asserts that a collider has no record, so the pointers are cleared before the records
    // go.
    for (auto& r : l.colliders) r->collider->_record = nullptr;
}

// Removes whatever the object had and builds again from its current components. If nothing is
// wanted, the link itself is destroyed, so callers must not use their ObjectLink after this
// returns.
void PhysicsWorld::Impl::Rebuild(GameObject& go) {
    // Sync skips the shape check for the link named here; after a rebuild that exemption no longer
    // holds, and the link may be gone.
    shapesChecked = nullptr;
    auto it = links.find(&go);
    ObjectLink* l = it == links.end() ? nullptr : it->second.get();

    std::vector<Collider*> before;
    if (l) {
        for (auto& r : l->colliders) before.push_back(r->collider);
        RemoveFromBullet(*l);
        l->colliders.clear();
        l->body.reset();
    }

    Rigidbody* rb = nullptr;
    std::vector<Collider*> wanted;
    // During teardown nothing is gathered, so the branch below drops the link.
    if (!tearingDown) {
        // Where an object has several wanted rigid bodies, the first in component order is used.
        for (auto& c : go.components()) {
            if (!Wanted(c.get())) continue;
            if (auto* col = dynamic_cast<Collider*>(c.get()))
                wanted.push_back(col);
            else if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && !rb)
                rb = body;
        }
    }

    if (wanted.empty() && !rb) {
        if (l) {
            // The watcher, linkOrder and dirty all hold raw pointers to the link, so they are
            // cleared before links.erase destroys it.
            go.transform().SetWatcher(nullptr);
            std::erase(linkOrder, l);
            std::erase(dirty, l);
            links.erase(it);
        }
    } else {
        if (!l) {
            auto owned = std::make_unique<ObjectLink>();
            l = owned.get();
            l->world = this;
            l->object = &go;
            links.emplace(&go, std::move(owned));
            linkOrder.push_back(l);
        }
        Build(*l, rb, wanted);
    }

    // Colliders that left take their trigger overlaps with them.
    for (Collider* c : before)
        if (std::find(wanted.begin(), wanted.end(), c) == wanted.end()) DropPairs(c);
}

// Expects a link whose old records are already gone. The compound is made first so colliders can
// join it, and the Bullet body last, because its inertia depends on the finished compound.
void PhysicsWorld::Impl::Build(ObjectLink& l, Rigidbody* rb, const std::vector<Collider*>& wanted) {
    GameObject& go = *l.object;
    Transform& t = go.transform();
    const int group = GroupOf(go), mask = MaskOf(go);
    if (rb) {
        l.body = std::make_unique<BodyRecord>();
        l.body->rigidbody = rb;
        l.body->link = &l;
        l.body->compound = std::make_unique<btCompoundShape>();
    }
    for (Collider* c : wanted) {
        auto r = std::make_unique<ColliderRecord>();
        r->collider = c;
        r->link = &l;
        r->isController = dynamic_cast<CharacterController*>(c) != nullptr;
        BuildShape(*r, ScaleFor(*r, t));
        if (r->isController) r->shape->getAabb(btTransform::getIdentity(), r->castLo, r->castHi);
        HB_ASSERT(!c->_record,
                  "A collider is built into one physics record at a time; the old record must "
                  "be removed from Bullet before its object is built again.");
        c->_record = r.get();
        // Triggers, controllers and meshes stay separate objects even beside a rigid body;
        // Bullet's triangle mesh shape is meant for static use. A body with a solid box, a trigger
        // sphere and a mesh gets one child and two standalone objects.
        const bool joinsBody = rb && !r->builtTrigger && !r->isController &&
                               r->builtShape.kind != ColliderShape::Kind::Mesh;
        if (joinsBody) {
            r->childIndex = static_cast<int>(l.body->children.size());
            // The body's transform carries no scale, so the child offset has to include it.
            btTransform local(btQuaternion::getIdentity(), ToBt(c->center * r->builtScale));
            l.body->compound->addChildShape(local, r->shape.get());
            l.body->children.push_back(r.get());
        } else {
            r->object = std::make_unique<btCollisionObject>();
            btCollisionObject& o = *r->object;
            o.setCollisionShape(r->shape.get());
            o.setUserPointer(r.get());
            o.setUserIndex(ColliderRecordKind);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (r->isController) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            // Overlaps are still found, but the trigger pushes nothing away.
            if (r->builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o.setCollisionFlags(flags);
            // Set before the object is added, because Bullet computes its first broadphase box
            // from this transform.
            o.setWorldTransform(StandaloneTransform(*r, t));
            world.addCollisionObject(&o, group, mask);
            queryTrees.Insert(r->query, &o, go.layer());
            // Never simulated: their boxes are refreshed when they move.
            o.forceActivationState(ISLAND_SLEEPING);
        }
        l.colliders.push_back(std::move(r));
    }
    if (rb) BuildBody(*l.body, group, mask);
    t.SetWatcher(&l);
    t.position();  // read, so that the next change is heard
    // Code sets shape fields right after AddComponent; the next sync looks again.
    if (!l.queued) {
        // The flag keeps a link from being listed twice. A rebuild inside Sync queues the link
        // again; the next pass finds the shapes matching and does not rebuild.
        l.queued = true;
        dirty.push_back(&l);
    }
}

void PhysicsWorld::Impl::BuildBody(BodyRecord& b, int group, int mask) {
    Rigidbody& rb = *b.rigidbody;
    Transform& t = rb.transform();
    b.kinematic = rb._isKinematic;
    b.mass = rb.mass;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.useGravity = rb.useGravity;
    // Bullet treats zero mass as immovable, so a dynamic body is held at 1e-4 or more.
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // Without child shapes the inertia stays zero, which Bullet takes as unable to be turned by
    // torque.
    if (mass > 0 && b.compound->getNumChildShapes() > 0)
        b.compound->calculateLocalInertia(mass, inertia);
    // No motion state is given: Sync and WriteBack carry the transforms instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = BodyTransform(t);
    info.m_linearDamping = DampingFor(rb.drag);
    info.m_angularDamping = DampingFor(rb.angularDrag);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserPointer(&b);
    body.setUserIndex(BodyRecordKind);
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    // Must precede addRigidBody, which gives world gravity to dynamic bodies lacking this flag.
    if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&body, group, mask);
    queryTrees.Insert(b.query, &body, rb.gameObject().layer());
    if (!rb.useGravity) body.setGravity(btVector3(0, 0, 0));
    if (!b.kinematic) {
        body.setLinearVelocity(ToBt(rb._velocity));
        body.setAngularVelocity(ToBt(rb._angularVelocity));
    }
    // Set before the event, so listeners that restore constraints can reach the new body through
    // its component.
    rb._record = &b;
    self.OnBodyBuilt.Raise(&rb);
}

// Settings a designer or gameplay may change between steps.
void PhysicsWorld::Impl::ApplySettings(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    // The record holds the values last applied, so Bullet is touched only when a setting differs.
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        body.setDamping(DampingFor(rb.drag), DampingFor(rb.angularDrag));
    }
    if (rb.mass != b.mass && !b.kinematic) {
        b.mass = rb.mass;
        const float mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        // setMassProps changes only the local inertia; the world-space tensor has to be recomputed
        // from it.
        body.updateInertiaTensor();
    }
    if (rb.useGravity != b.useGravity) {
        b.useGravity = rb.useGravity;
        if (rb.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            // Clearing the flag alone brings no gravity back, since Bullet reads it only when a
            // body is added or the world's gravity is set.
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would otherwise stay where it rests despite the new gravity.
        body.activate(true);
    }
}

}  // namespace engine
