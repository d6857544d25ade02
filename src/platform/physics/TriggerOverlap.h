#pragma once
// A quick answer to whether a trigger touches another object, for the pairs that nearly every
// trigger test meets: spheres, capsules and boxes against each other, and bodies whose parts
// are all far from the trigger. Internal to the physics room: Bullet's headers stay behind it.
//
// Each of these shapes is, to Bullet's distance routine, a core (a point, a segment, a box)
// grown by a radius (the sphere's, the capsule's, the box's margin), so the shapes touch where
// their cores are nearer than the two radii together. Only answers well clear of that edge are
// given: near it the general test decides, so the answers are Bullet's own.
#include <btBulletCollisionCommon.h>

namespace engine {

enum class TriggerOverlap { Touching, Apart, Unsure };

// Whether Bullet's contact test of trigger against other finds a contact at or below zero
// distance (Touching), none (Apart), or the pair needs the general test (Unsure).
TriggerOverlap QuickTriggerOverlap(const btCollisionObject& trigger,
                                   const btCollisionObject& other);

}  // namespace engine
