#pragma once
// A crude humanoid built from primitives (torso, head, two arms, two legs and a weapon in the
// right hand), posed from the Animator on its own object or on a parent: the velocity
// parameters drive a walk/run cycle, the aim angles tilt the upper body, the attack triggers
// play a short recoil or swing, and death lays the figure flat. Or, with the roach body, a low
// insect: head, thorax and a segmented abdomen on six legs that scurry with the speed, a bite
// that lunges the head, the abdomen swelling and flashing while "Exploding" is set, and death
// on its back, legs up.
//
// The posing state (cycle phase, gesture and fall timers) lives here and advances in
// LateUpdate with the frame delta, after gameplay has written the frame's parameters. Pose()
// turns that state into world matrices without touching OpenGL, so posing works headless and
// the renderer only draws what Pose() says.
//
// The object's origin is the figure's feet; +z is the way it faces.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/Renderer.h"

namespace engine {

class Animator;
class CharacterPartLink;

enum class HeldWeapon { None, Gun, Bat };

enum class CharacterBody { Humanoid, Roach };

// A roach's legs are LeftLeg and RightLeg (two segments each, three a side) and its thorax is
// the Torso.
enum class CharacterPart {
    Torso,
    Head,
    LeftArm,
    RightArm,
    LeftLeg,
    RightLeg,
    Weapon,
    Abdomen,
    Antenna
};

struct PosedPart {
    CharacterPart part = CharacterPart::Torso;
    PrimitiveShape shape = PrimitiveShape::Box;
    // Box: its size; sphere: the diameter on every axis; capsule and cylinder: (2r, height, 2r),
    // upright along the part's local y.
    Vector3 size{1, 1, 1};
    // The part's frame: its shape is centred on the origin. Limbs hang along local -y.
    Matrix4 world{1.0f};
    Color color;
};

class CharacterRenderer : public Renderer {
    HB_REFLECT(CharacterRenderer, Renderer)
public:
    // The union of the posed parts' boxes, so culling follows a raised bat or a fallen body.
    Bounds bounds() const override;
    // A box about the object's origin, as far out every way as any pose reaches.
    std::optional<Bounds> looseBounds() const override;

    // Every part's world matrix for the current posing state. The weapon comes last and only
    // while one is shown.
    std::vector<PosedPart> Pose() const;
    // The same into a caller's list (cleared first), so a renderer can reuse its storage.
    void Pose(std::vector<PosedPart>& out) const;

    // Parts hidden by an inactive CharacterPartLink among the children (a severed limb).
    bool IsPartHidden(CharacterPart part) const { return (_hidden >> static_cast<int>(part)) & 1u; }

    // The look actually shown: the animator's "WeaponType" when gameplay writes one (Bat is
    // the bat, every other type a gun), `held` otherwise.
    HeldWeapon shownWeapon() const { return _sampled ? _shownWeapon : held; }
    float walkPhase() const { return _phase; }  // radians, 0..2pi
    bool isGesturing() const { return _gestureLeft > 0; }
    bool isDead() const { return _dead; }

    // `color` (from Renderer) is the body's.
    Color headColor{0.93f, 0.76f, 0.62f, 1};
    Color limbColor{0.25f, 0.27f, 0.33f, 1};
    Color weaponColor{0.15f, 0.15f, 0.17f, 1};
    float height = 1.8f;  // units, feet to the top of the head
    HeldWeapon held = HeldWeapon::None;
    // With the roach body `height` is the top of its back, and everything scales with it.
    CharacterBody body = CharacterBody::Humanoid;

    // 0 unswollen .. 1 about to burst (the roach body while "Exploding" is set).
    float swelling() const { return _swell; }

    // How long the attack gesture plays, seconds.
    static constexpr float GestureDuration = 0.3f;

protected:
    void LateUpdate() override;

private:
    void ReadAnimator(Animator& animator);
    void PoseRoach(std::vector<PosedPart>& out) const;
    void ReadPartLinks();
    // Every figure the pose is made from, bit for bit: the object's world matrix, the posing
    // state and the designer's fields that shape the figure.
    using PoseKey = std::array<std::uint32_t, 41>;
    PoseKey MakePoseKey() const;

    unsigned _hidden = 0;  // bit per CharacterPart
    // The part links among the children, as found at _linksVersion of the object's subtree.
    std::vector<CharacterPartLink*> _links;
    std::uint64_t _linksVersion = 0;
    bool _linksFound = false;

    // Sampled from the animator each frame.
    float _velocityMagnitude = 0;
    float _forwardVelocity = 0;
    float _horizontalVelocity = 0;
    float _aimVertical = 0;    // degrees, positive up
    float _aimHorizontal = 0;  // degrees, positive right
    bool _headcrabAttached = false;
    bool _alternateAttack = false;  // "AttackNumber" 1 swings the other way
    HeldWeapon _shownWeapon = HeldWeapon::None;
    bool _sampled = false;  // until the first LateUpdate the designer's look shows

    float _phase = 0;        // radians
    float _gestureLeft = 0;  // seconds
    float _hitLeft = 0;      // seconds
    float _agonyLeft = 0;    // seconds
    float _agonyClock = 0;   // seconds, drives the shake
    bool _dead = false;
    bool _wasDeadParameter = false;
    float _fall = 0;       // 0 standing .. 1 lying
    bool _lying = false;   // "IsLying": down, though alive
    bool _rising = false;  // getting up from lying
    bool _exploding = false;
    float _swell = 0;

    // The exact bounds of the pose last measured: a figure standing still or lying dead is
    // asked again frame after frame.
    mutable PoseKey _boundsKey{};
    mutable Bounds _boundsOfKey;
    mutable bool _boundsKnown = false;
};

// Stands for one part of the figure on a parent CharacterRenderer: while this object is
// inactive the part is not drawn, so a body part can be switched off like any object.
class CharacterPartLink : public Component {
    HB_REFLECT(CharacterPartLink, Component)
public:
    CharacterPart part = CharacterPart::Head;
};

}  // namespace engine

HB_ENUM_NAMES(engine::HeldWeapon, "None", "Gun", "Bat")
HB_ENUM_NAMES(engine::CharacterBody, "Humanoid", "Roach")
HB_ENUM_NAMES(engine::CharacterPart, "Torso", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg",
              "Weapon", "Abdomen", "Antenna")
