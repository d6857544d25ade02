#include "platform/graphics/CharacterRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER(CharacterRenderer)

void CharacterRenderer::Reflect(Reflector<CharacterRenderer>& r) {
    r.Field(HB_FIELD(headColor))
        .Field(HB_FIELD(limbColor))
        .Field(HB_FIELD(weaponColor))
        .Field(HB_FIELD(height))
        .Field(HB_FIELD(held));
}

namespace {

// Proportions of a figure this tall; everything scales with `height`.
constexpr float ReferenceHeight = 1.8f;
constexpr float HipY = 0.9f, HipX = 0.12f;
constexpr float LegLength = 0.9f, LegThickness = 0.16f;
constexpr Vector3 TorsoSize{0.42f, 0.6f, 0.24f};
constexpr float TorsoCentreY = 0.32f;  // above the hips
constexpr float HeadCentreY = 0.76f, HeadDiameter = 0.26f;
constexpr float ShoulderY = 0.56f, ShoulderX = 0.27f;
constexpr float ArmLength = 0.62f, ArmThickness = 0.13f;
constexpr Vector3 GunSize{0.09f, 0.5f, 0.14f};  // long along the arm
constexpr float GunCentre = 0.1f;               // past the hand
constexpr Vector3 BatSize{0.08f, 0.85f, 0.08f};
constexpr float BatCentre = 0.36f;

// Share of the aim elevation taken by the upper body; the arms holding a gun take the rest,
// so the barrel points at the target without the figure folding in half.
constexpr float UpperBodyAimShare = 0.4f;
constexpr float FallDuration = 0.4f;   // seconds from standing to lying
constexpr float HitDuration = 0.25f;   // seconds of the flinch
constexpr float AgonyDuration = 1.5f;  // seconds of shaking after the trigger alone
constexpr float BatRaised = 200.0f;    // degrees from hanging: up and behind the shoulder
constexpr float BatSweep = 140.0f;     // degrees; the swing ends forward and low

const int VelocityMagnitudeId = Animator::StringToHash("VelocityMagnitude");
const int ForwardVelocityId = Animator::StringToHash("ForwardVelocity");
const int HorizontalVelocityId = Animator::StringToHash("HorizontalVelocity");
const int AimVerticalId = Animator::StringToHash("AimVertical");
const int AimHorizontalId = Animator::StringToHash("AimHorizontal");
const int WeaponTypeId = Animator::StringToHash("WeaponType");
const int AttackNumberId = Animator::StringToHash("AttackNumber");
const int ShootId = Animator::StringToHash("Shoot");    // the player's and the allies' attacks
const int AttackId = Animator::StringToHash("Attack");  // the enemies' attacks
const int OnHittedId = Animator::StringToHash("OnHitted");
const int OnAgonyId = Animator::StringToHash("OnAgony");
const int HeadcrabAttachedId = Animator::StringToHash("HeadcrabAttached");
const int OnDeadId = Animator::StringToHash("OnDead");
const int IsDeadId = Animator::StringToHash("IsDead");
// A body lying alive (a corpse that will rise); it gets up more slowly than it falls.
const int IsLyingId = Animator::StringToHash("IsLying");
constexpr float RiseDuration = 1.5f;  // seconds
constexpr int BatWeaponType = 2;

bool HasParameter(const Animator& animator, int id) {
    for (const AnimatorParameter& p : animator.parameters())
        if (p.id == id) return true;
    return false;
}

Matrix4 Translate(float x, float y, float z) {
    return glm::translate(Matrix4(1.0f), {x, y, z});
}
Matrix4 Rotate(const Quaternion& q) {
    return glm::mat4_cast(q);
}
// Degrees, with the engine's signs: negative pitch raises a hanging limb forward, leans the
// body back and tilts the view up.
Matrix4 Rotate(float pitch, float yaw, float roll) {
    return Rotate(Mathf::Euler(pitch, yaw, roll));
}

float SmoothStep01(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// 0 at both ends of a timed gesture, 1 in the middle.
float Envelope(float left, float duration) {
    if (left <= 0) return 0;
    return std::sin(Mathf::PI * (1 - left / duration));
}

}  // namespace

void CharacterRenderer::LateUpdate() {
    const float dt = Time::deltaTime();
    Animator* animator = gameObject().GetComponentInParent<Animator>();
    // A stopped animator holds its pose, as a switched-off animation would.
    if (animator && !animator->isActiveAndEnabled()) return;
    _sampled = true;
    if (animator) {
        ReadAnimator(*animator);
    } else {
        _velocityMagnitude = _forwardVelocity = _horizontalVelocity = 0;
        _aimVertical = _aimHorizontal = 0;
        _headcrabAttached = false;
        _shownWeapon = held;
    }

    float m = Mathf::Clamp01(_velocityMagnitude);
    if (m > 0.01f && !_dead) {
        // About 1.25 strides a second at a walk, 1.7 at a run.
        _phase += dt * 2 * Mathf::PI * (0.8f + 0.9f * m);
        _phase = Mathf::Repeat(_phase, 2 * Mathf::PI);
    }
    _gestureLeft = std::max(0.0f, _gestureLeft - dt);
    _hitLeft = std::max(0.0f, _hitLeft - dt);
    _agonyLeft = std::max(0.0f, _agonyLeft - dt);
    if (_agonyLeft > 0 || _headcrabAttached) _agonyClock += dt;
    const bool down = _dead || _lying;
    _fall = Mathf::MoveTowards(_fall, down ? 1.0f : 0.0f,
                               dt / (down || !_rising ? FallDuration : RiseDuration));
    if (!down && _fall <= 0) _rising = false;
}

void CharacterRenderer::ReadAnimator(Animator& a) {
    _velocityMagnitude = a.GetFloat(VelocityMagnitudeId);
    _forwardVelocity = a.GetFloat(ForwardVelocityId);
    _horizontalVelocity = a.GetFloat(HorizontalVelocityId);
    _aimVertical = a.GetFloat(AimVerticalId);
    _aimHorizontal = a.GetFloat(AimHorizontalId);
    _headcrabAttached = a.GetBool(HeadcrabAttachedId);
    _alternateAttack = a.GetFloat(AttackNumberId) >= 0.5f;
    if (HasParameter(a, WeaponTypeId))
        _shownWeapon = static_cast<int>(std::lround(a.GetFloat(WeaponTypeId))) == BatWeaponType
                           ? HeldWeapon::Bat
                           : HeldWeapon::Gun;
    else
        _shownWeapon = held;

    if (a.ConsumeTrigger(OnDeadId)) _dead = true;
    const bool lying = HasParameter(a, IsLyingId) && a.GetBool(IsLyingId);
    if (_lying && !lying) _rising = true;
    _lying = lying;
    // "IsDead" going back to false is a resurrection; a trigger alone keeps the body down.
    if (HasParameter(a, IsDeadId)) {
        bool isDead = a.GetBool(IsDeadId);
        if (isDead)
            _dead = true;
        else if (_wasDeadParameter)
            _dead = false;
        _wasDeadParameter = isDead;
    }

    // Triggers are consumed even while dead, so an attack fired at the moment of death does
    // not play after a resurrection.
    bool attack = a.ConsumeTrigger(ShootId);
    attack = a.ConsumeTrigger(AttackId) || attack;
    bool hit = a.ConsumeTrigger(OnHittedId);
    bool agony = a.ConsumeTrigger(OnAgonyId);
    if (_dead) {
        _gestureLeft = _hitLeft = _agonyLeft = 0;
        return;
    }
    if (attack) _gestureLeft = GestureDuration;
    if (hit) _hitLeft = HitDuration;
    if (agony) _agonyLeft = AgonyDuration;
}

std::vector<PosedPart> CharacterRenderer::Pose() const {
    std::vector<PosedPart> parts;
    Pose(parts);
    return parts;
}

void CharacterRenderer::Pose(std::vector<PosedPart>& out) const {
    out.clear();
    const float s = height / ReferenceHeight;
    const float fall = SmoothStep01(_fall);
    const float standing = 1 - fall;

    // Falling backwards about the heels, lifted so that the back rests on the ground.
    const Matrix4 body = transform().localToWorldMatrix() *
                         Translate(0, TorsoSize.z * 0.5f * s * fall, 0) * Rotate(-90 * fall, 0, 0);

    // Legs swing in the plane of travel, in opposite phase.
    const float m = Mathf::Clamp01(_velocityMagnitude);
    const float amplitude = Mathf::Clamp01(m / 0.2f) * (25 + 20 * m) * standing;  // degrees
    const float swing = amplitude * std::sin(_phase);
    Vector3 travel(_horizontalVelocity, 0, _forwardVelocity);
    travel = glm::length(travel) < 0.05f ? Vectors::forward : glm::normalize(travel);
    // Turning about this axis by a positive angle moves a hanging foot along the travel.
    const Vector3 swingAxis(-travel.z, 0, travel.x);
    auto swingRotation = [&](float degrees) {
        return glm::angleAxis(degrees * Mathf::Deg2Rad, swingAxis);
    };
    const Vector3 legSize(LegThickness * s, LegLength * s, LegThickness * s);
    for (float side : {-1.0f, 1.0f}) {
        float legSwing = side < 0 ? swing : -swing;
        Matrix4 leg = body * Translate(side * HipX * s, HipY * s, 0) *
                      Rotate(swingRotation(legSwing)) * Translate(0, -LegLength * s * 0.5f, 0);
        out.push_back({side < 0 ? CharacterPart::LeftLeg : CharacterPart::RightLeg,
                       PrimitiveShape::Capsule, legSize, leg, limbColor});
    }

    // Upper body: aim, gestures, flinch and shaking, all about the hips.
    const HeldWeapon weapon = _headcrabAttached ? HeldWeapon::None : shownWeapon();
    const float gesture = Envelope(_gestureLeft, GestureDuration);
    const float gestureT = _gestureLeft > 0 ? 1 - _gestureLeft / GestureDuration : 0;
    const bool agony = (_agonyLeft > 0 || _headcrabAttached) && !_dead;
    float lean = 12 * Envelope(_hitLeft, HitDuration);  // degrees back
    float yaw = _aimHorizontal * standing;
    float roll = 0;
    const float aimUp = _aimVertical * UpperBodyAimShare * standing;
    const float twistSign = _alternateAttack ? -1.0f : 1.0f;
    switch (weapon) {
        case HeldWeapon::Gun:
            lean += 6 * gesture;
            break;
        case HeldWeapon::Bat:
            yaw -= twistSign * 35 * gesture;
            break;
        case HeldWeapon::None:
            yaw -= 20 * gesture;
            break;
    }
    if (agony) {
        roll += 10 * std::sin(_agonyClock * 37);
        yaw += 8 * std::sin(_agonyClock * 23);
    }
    const Matrix4 upper = body * Translate(0, HipY * s, 0) * Rotate(-(aimUp + lean), yaw, roll);

    out.push_back({CharacterPart::Torso, PrimitiveShape::Box, TorsoSize * s,
                   upper * Translate(0, TorsoCentreY * s, 0), color});
    Matrix4 head = upper * Translate(0, HeadCentreY * s, 0);
    if (agony) head = head * Rotate(12 * std::sin(_agonyClock * 29), 0, 0);
    out.push_back(
        {CharacterPart::Head, PrimitiveShape::Sphere, Vector3(HeadDiameter * s), head, headColor});

    // Arms: each one's turn from hanging, in the upper body's frame.
    const float armAim = _aimVertical * (1 - UpperBodyAimShare) * standing;
    auto swingingArm = [&](float side) {
        // Each arm goes with the opposite leg.
        float armSwing = (side < 0 ? -swing : swing) * 0.8f;
        return swingRotation(armSwing) * Mathf::Euler(0, 0, side * 6);
    };
    auto armRotation = [&](float side) -> Quaternion {
        const bool right = side > 0;
        if (agony) {
            // Clawing at whatever sits on the head.
            return Mathf::Euler(-(140 + 12 * std::sin(_agonyClock * 31 + side)), -side * 20, 0);
        }
        switch (weapon) {
            case HeldWeapon::Gun: {
                // Shouldered: the right hand on the grip, the left one under the barrel.
                float raise = (right ? 90.0f : 80.0f) + armAim + 25 * gesture;
                return Mathf::Euler(-raise, right ? 0.0f : 25.0f, 0);
            }
            case HeldWeapon::Bat:
                if (!right) return swingingArm(side);
                // Raised behind the shoulder, swung down through the front and back up.
                return Mathf::Euler(-(BatRaised - BatSweep * std::sin(Mathf::PI * gestureT)), 0,
                                    side * 10);
            case HeldWeapon::None:
                if (right && gesture > 0)
                    return glm::slerp(swingingArm(side), Mathf::Euler(-90, -10, 0), gesture);
                return swingingArm(side);
        }
        return IdentityRotation();
    };
    const Vector3 armSize(ArmThickness * s, ArmLength * s, ArmThickness * s);
    Matrix4 rightHand(1.0f);
    for (float side : {-1.0f, 1.0f}) {
        Quaternion turn = armRotation(side);
        // Lying, the arms fall open beside the body.
        turn = glm::slerp(turn, Mathf::Euler(0, 0, side * 25), fall);
        Matrix4 shoulder = upper * Translate(side * ShoulderX * s, ShoulderY * s, 0) * Rotate(turn);
        out.push_back({side < 0 ? CharacterPart::LeftArm : CharacterPart::RightArm,
                       PrimitiveShape::Capsule, armSize,
                       shoulder * Translate(0, -ArmLength * s * 0.5f, 0), limbColor});
        if (side > 0) rightHand = shoulder * Translate(0, -ArmLength * s, 0);
    }

    switch (weapon) {
        case HeldWeapon::Gun:
            out.push_back({CharacterPart::Weapon, PrimitiveShape::Box, GunSize * s,
                           rightHand * Translate(0, -GunCentre * s, 0), weaponColor});
            break;
        case HeldWeapon::Bat:
            out.push_back({CharacterPart::Weapon, PrimitiveShape::Cylinder, BatSize * s,
                           rightHand * Translate(0, -BatCentre * s, 0), weaponColor});
            break;
        case HeldWeapon::None:
            break;
    }
}

Bounds CharacterRenderer::bounds() const {
    std::vector<PosedPart> parts;
    Pose(parts);
    Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (const PosedPart& p : parts) {
        Bounds b = Bounds::Transformed({Vectors::zero, p.size * 0.5f}, p.world);
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
