#include "platform/graphics/CharacterRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <type_traits>

#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/debug/Assert.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER(CharacterRenderer)
HB_REGISTER(CharacterPartLink)

void CharacterPartLink::Reflect(Reflector<CharacterPartLink>& r) {
    r.Field(HB_FIELD(part));
}

void CharacterRenderer::Reflect(Reflector<CharacterRenderer>& r) {
    r.Field(HB_FIELD(headColor))
        .Field(HB_FIELD(limbColor))
        .Field(HB_FIELD(weaponColor))
        .Field(HB_FIELD(height))
        .Field(HB_FIELD(held))
        .Field(HB_FIELD(body));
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
const int ExplodingId = Animator::StringToHash("Exploding");

// The roach: proportions of one whose back is this high.
constexpr float RoachReferenceHeight = 0.3f;
constexpr float SwellDuration = 0.5f;  // seconds from the first swelling to bursting size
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
    ReadPartLinks();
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
    _swell = _exploding ? Mathf::MoveTowards(_swell, 1, dt / SwellDuration) : 0.0f;
    if (body == CharacterBody::Roach && m > 0.01f && !_dead) {
        // Insects scurry: several steps a second.
        _phase += dt * 2 * Mathf::PI * (1.5f + 3.5f * m);
        _phase = Mathf::Repeat(_phase, 2 * Mathf::PI);
    }
}

void CharacterRenderer::ReadAnimator(Animator& a) {
    _velocityMagnitude = a.GetFloat(VelocityMagnitudeId);
    _forwardVelocity = a.GetFloat(ForwardVelocityId);
    _horizontalVelocity = a.GetFloat(HorizontalVelocityId);
    _aimVertical = a.GetFloat(AimVerticalId);
    _aimHorizontal = a.GetFloat(AimHorizontalId);
    _headcrabAttached = a.GetBool(HeadcrabAttachedId);
    _exploding = a.GetBool(ExplodingId);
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
    if (body == CharacterBody::Roach) {
        PoseRoach(out);
        return;
    }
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
                   upper * Translate(0, TorsoCentreY * s, 0), shownColor()});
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
    if (_hidden) std::erase_if(out, [this](const PosedPart& p) { return IsPartHidden(p.part); });
}

void CharacterRenderer::ReadPartLinks() {
    // Searched again only when something below came or went; whether a part shows is read
    // every frame.
    const std::uint64_t version = gameObject().subtreeVersion();
    if (!_linksFound || version != _linksVersion) {
        _links = gameObject().GetComponentsInChildren<CharacterPartLink>(true);
        _linksVersion = version;
        _linksFound = true;
    }
    _hidden = 0;
    for (CharacterPartLink* link : _links)
        if (!link->gameObject().activeSelf()) _hidden |= 1u << static_cast<int>(link->part);
}

namespace {

// A capsule (upright along its local y) from a to b in the frame `base`.
Matrix4 Between(const Matrix4& base, const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    float length = glm::length(d);
    Quaternion turn = IdentityRotation();
    if (length > 1e-6f) {
        const Vector3 dir = d / length;
        if (dir.y < -0.9999f)
            turn = glm::angleAxis(Mathf::PI, Vector3(1, 0, 0));
        else if (dir.y < 0.9999f)
            turn = glm::angleAxis(std::acos(dir.y), glm::normalize(glm::cross(Vectors::up, dir)));
    }
    return base * Translate((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2) * Rotate(turn);
}

Color Mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a);
}

}  // namespace

void CharacterRenderer::PoseRoach(std::vector<PosedPart>& out) const {
    const float s = height / RoachReferenceHeight;
    const float fall = SmoothStep01(_fall);
    const float backY = 0.2f * s;  // the thorax's centre above the feet
    // Dead, it rolls onto its back about its length and rests on it, legs up.
    const Matrix4 body = transform().localToWorldMatrix() *
                         Translate(0, backY + (0.09f * s - backY) * fall, 0) *
                         Rotate(0, 0, 180 * fall);
    const float bite = Envelope(_gestureLeft, GestureDuration);
    const float swell = _swell;
    // Flashing faster the nearer the burst.
    const float flash = swell > 0 ? 0.5f + 0.5f * std::sin(swell * swell * 60) : 0.0f;
    const Color glow(1.0f, 0.95f, 0.7f, 1);
    const Color bodyColor = Mix(color, glow, flash * swell);

    out.push_back({CharacterPart::Torso, PrimitiveShape::Sphere, Vector3(0.34f, 0.16f, 0.3f) * s,
                   body * Translate(0, 0, 0.04f * s), bodyColor});
    // The bite lunges the head forward and down.
    const Matrix4 head = body *
                         Translate(0, -0.02f * s - 0.03f * s * bite, (0.24f + 0.1f * bite) * s) *
                         Rotate(20 * bite, 0, 0);
    out.push_back({CharacterPart::Head, PrimitiveShape::Sphere, Vector3(0.2f, 0.13f, 0.16f) * s,
                   head, headColor});
    for (float side : {-1.0f, 1.0f}) {
        Vector3 root(side * 0.04f * s, 0.03f * s, 0.06f * s);
        Vector3 tip(side * 0.2f * s, (0.14f + 0.05f * bite) * s, 0.42f * s);
        out.push_back({CharacterPart::Antenna, PrimitiveShape::Capsule,
                       Vector3(0.025f * s, glm::length(tip - root), 0.025f * s),
                       Between(head, root, tip), limbColor});
    }
    // Three overlapping plates, widening with the swelling.
    const float grow = 1 + 0.7f * swell;
    const struct {
        float z, width, thickness, length;
    } plates[] = {
        {-0.14f, 0.38f, 0.17f, 0.2f}, {-0.3f, 0.34f, 0.15f, 0.2f}, {-0.44f, 0.24f, 0.12f, 0.16f}};
    for (const auto& p : plates)
        out.push_back(
            {CharacterPart::Abdomen, PrimitiveShape::Sphere,
             Vector3(p.width * grow, p.thickness * grow, p.length * (1 + 0.3f * swell)) * s,
             body * Translate(0, 0.01f * s, p.z * s * (1 + 0.2f * swell)), bodyColor});

    // Six legs in two tripods; each a thigh rising out of the thorax and a shin to the ground.
    const float m = Mathf::Clamp01(_velocityMagnitude) * (1 - fall);
    const float amplitude = Mathf::Clamp01(m / 0.15f);
    const float thickness = 0.045f * s;
    const struct { float z, yaw; } hips[] = {{0.12f, 40}, {0.03f, 0}, {-0.07f, -45}};
    for (int i = 0; i < 3; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const bool tripodA = (i == 1) == (side > 0);
            const float phase = _phase + (tripodA ? 0.0f : Mathf::PI);
            const float yaw = hips[i].yaw + 22 * amplitude * std::sin(phase);
            const float lift = 0.06f * s * amplitude * std::max(0.0f, std::cos(phase));
            const float out1 = side * std::cos(yaw * Mathf::Deg2Rad);
            const float along = std::sin(yaw * Mathf::Deg2Rad);
            const Vector3 hip(side * 0.13f * s, -0.03f * s, hips[i].z * s);
            const Vector3 outward(out1, 0, along);
            // Standing, a thigh rises out of the thorax and a shin comes down to the ground;
            // dead, both fold up over the belly (the body's -y once it lies on its back).
            const Vector3 kneeStanding =
                hip + outward * (0.16f * s) + Vector3(0, 0.08f * s + lift, 0);
            const Vector3 kneeDead = hip + outward * (0.1f * s) + Vector3(0, -0.08f * s, 0);
            const Vector3 knee = kneeStanding + (kneeDead - kneeStanding) * fall;
            const Vector3 footStanding =
                kneeStanding + outward * (0.12f * s) + Vector3(0, -(backY + 0.05f * s + lift), 0);
            const Vector3 footDead = kneeDead + Vector3(-side * 0.04f * s, -0.14f * s, 0.02f * s);
            const Vector3 foot = footStanding + (footDead - footStanding) * fall;
            const CharacterPart part = side < 0 ? CharacterPart::LeftLeg : CharacterPart::RightLeg;
            out.push_back({part, PrimitiveShape::Capsule,
                           Vector3(thickness, glm::length(knee - hip), thickness),
                           Between(body, hip, knee), limbColor});
            out.push_back({part, PrimitiveShape::Capsule,
                           Vector3(thickness, glm::length(foot - knee), thickness),
                           Between(body, knee, foot), limbColor});
        }
    }
}

CharacterRenderer::PoseKey CharacterRenderer::MakePoseKey() const {
    PoseKey k{};
    std::size_t n = 0;
    auto put = [&](auto v) {
        if constexpr (std::is_same_v<decltype(v), float>)
            k[n++] = std::bit_cast<std::uint32_t>(v);
        else
            k[n++] = static_cast<std::uint32_t>(v);
    };
    const Matrix4& world = transform().localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) put(world[c][r]);
    for (float f :
         {height, _velocityMagnitude, _forwardVelocity, _horizontalVelocity, _aimVertical,
          _aimHorizontal, _phase, _gestureLeft, _hitLeft, _agonyLeft, _agonyClock, _fall, _swell})
        put(f);
    for (bool b : {_headcrabAttached, _alternateAttack, _sampled, _dead, _wasDeadParameter, _lying,
                   _rising, _exploding})
        put(b);
    put(static_cast<int>(held));
    put(static_cast<int>(_shownWeapon));
    put(static_cast<int>(body));
    put(_hidden);
    HB_ASSERT(n == k.size(), "The pose key must hold every figure the pose reads.");
    return k;
}

Bounds CharacterRenderer::bounds() const {
    const PoseKey key = MakePoseKey();
    if (_boundsKnown && key == _boundsKey) return _boundsOfKey;
    std::vector<PosedPart> parts;
    Pose(parts);
    Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (const PosedPart& p : parts) {
        Bounds b = Bounds::Transformed({Vectors::zero, p.size * 0.5f}, p.world);
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    _boundsKey = key;
    _boundsOfKey = Bounds::FromMinMax(lo, hi);
    _boundsKnown = true;
    return _boundsOfKey;
}

std::optional<Bounds> CharacterRenderer::looseBounds() const {
    // Every pose of the body lies within this box in the object's own frame, in heights: a
    // raised bat, an aimed gun, a body fallen back, a roach on its back or swollen (the
    // posing tests check it), with room to spare.
    const float h = std::abs(height);
    const Bounds local = body == CharacterBody::Roach
                             ? Bounds::FromMinMax(Vector3(-3.0f * h, -1.0f * h, -2.6f * h) - 0.1f,
                                                  Vector3(3.0f * h, 2.0f * h, 3.6f * h) + 0.1f)
                             : Bounds::FromMinMax(Vector3(-1.0f * h, -0.2f * h, -1.3f * h) - 0.1f,
                                                  Vector3(1.0f * h, 1.8f * h, 1.0f * h) + 0.1f);
    return Bounds::Transformed(local, transform().localToWorldMatrix());
}

}  // namespace engine
