/*
 * Collects coloured lines and texts in static lists for a renderer to read, breaking every wire
 * shape down into straight lines. Drawing calls append only while the view is enabled.
 * RunProviders lets registered callbacks add their shapes, so it has to run before the lines are
 * read. ProjectTexts copies the world texts into a separate screen list, so it has to run before
 * Clear empties them; the screen list survives that Clear.
 */
#include "platform/debug/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/debug/Assert.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {
constexpr int CircleSegments = 24;
}

// Providers stay registered while the view is off, so switching it on again brings their drawings
// back.
void DebugDraw::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        Clear();
        ClearScreenTexts();
    }
}

void DebugDraw::Text(const Vector3& position, std::string text, const Color& color) {
    if (!_enabled) return;
    _texts.push_back({position, std::move(text), color});
}

// Replaces the previous screen texts even when disabled, so stale ones never linger.
void DebugDraw::ProjectTexts(const Matrix4& viewProjection, int width, int height) {
    _screenTexts.clear();
    if (!_enabled) return;
    for (const DebugText& t : _texts) {
        glm::vec4 clip = viewProjection * glm::vec4(t.position, 1);
        // At w of zero or less the point is not in front of the eye, and the division below would
        // fail or mirror it onto the screen.
        if (clip.w <= 0) continue;
        Vector3 ndc = Vector3(clip) / clip.w;
        if (ndc.z < -1 || ndc.z > 1) continue;
        // Maps -1..1 to pixels: at width 1280, an x of -0.5 lands on 320. Texts beyond the side
        // edges are kept.
        Vector3 screen((ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
                       (ndc.y * 0.5f + 0.5f) * static_cast<float>(height), 0);
        _screenTexts.push_back({screen, t.text, t.color});
    }
}

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color) {
    if (!_enabled) return;
    _lines.push_back({from, to, color});
}

void DebugDraw::WireBox(const Bounds& box, const Color& color) {
    WireBox(box.center, box.size(), IdentityRotation(), color);
}

void DebugDraw::WireBox(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                        const Color& color) {
    if (!_enabled) return;
    Vector3 half = size * 0.5f;
    Vector3 corners[8];
    // Each bit of i picks the sign of one axis: corner 5 (binary 101) is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                      (i & 4) ? half.z : -half.z);
        corners[i] = center + rotation * local;
    }
    // Corners differing in exactly one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) _lines.push_back({corners[i], corners[i | bit], color});
}

// Does not check _enabled itself; its callers do. The axes must be perpendicular unit vectors, or
// the curve is no circle of this radius.
void DebugDraw::Circle(const Vector3& center, const Vector3& axisA, const Vector3& axisB,
                       float radius, float fromAngle, float toAngle, const Color& color) {
    // Keeps the step size alike for arcs and rings: a full turn gets 24 lines, a half turn 12.
    int segments = std::max(
        1, static_cast<int>(std::ceil(CircleSegments * (toAngle - fromAngle) / (2 * Mathf::PI))));
    auto at = [&](int i) {
        float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / segments;
        return center + (axisA * std::cos(a) + axisB * std::sin(a)) * radius;
    };
    Vector3 previous = at(0);
    for (int i = 1; i <= segments; ++i) {
        Vector3 next = at(i);
        _lines.push_back({previous, next, color});
        previous = next;
    }
}

void DebugDraw::WireSphere(const Vector3& center, float radius, const Color& color) {
    if (!_enabled) return;
    const float full = 2 * Mathf::PI;
    Circle(center, Vectors::right, Vectors::up, radius, 0, full, color);
    Circle(center, Vectors::right, Vectors::forward, radius, 0, full, color);
    Circle(center, Vectors::up, Vectors::forward, radius, 0, full, color);
}

void DebugDraw::WireCapsule(const Vector3& center, float radius, float height,
                            const Quaternion& rotation, const Color& color) {
    if (!_enabled) return;
    const float pi = Mathf::PI;
    Vector3 up = rotation * Vectors::up;
    Vector3 right = rotation * Vectors::right;
    Vector3 forward = rotation * Vectors::forward;
    // The height includes both caps: height 2 with radius 0.5 leaves 0.5 on either side of the
    // centre. The clamp stops a short capsule from swapping its top and bottom.
    float halfSpine = std::max(0.0f, height * 0.5f - radius);
    Vector3 top = center + up * halfSpine;
    Vector3 bottom = center - up * halfSpine;
    // Rings where the hemispheres meet the sides, the four side lines, and two arcs over
    // each cap.
    Circle(top, right, forward, radius, 0, 2 * pi, color);
    Circle(bottom, right, forward, radius, 0, 2 * pi, color);
    for (const Vector3& side : {right, -right, forward, -forward})
        _lines.push_back({top + side * radius, bottom + side * radius, color});
    // With up as the second axis, angles 0 to pi bulge upwards, and pi to 2 pi, used for the
    // bottom cap, downwards.
    Circle(top, right, up, radius, 0, pi, color);
    Circle(top, forward, up, radius, 0, pi, color);
    Circle(bottom, right, up, radius, pi, 2 * pi, color);
    Circle(bottom, forward, up, radius, pi, 2 * pi, color);
}

DebugDraw::ProviderId DebugDraw::AddProvider(std::function<void()> provider) {
    HB_ASSERT(provider, "DebugDraw::AddProvider was given an empty function; nothing could draw.");
    if (!provider) return 0;
    // Ids only count up, so a removed provider's id never comes to mean a later one.
    ProviderId id = _nextProviderId++;
    _providers.push_back({id, std::move(provider)});
    return id;
}

bool DebugDraw::RemoveProvider(ProviderId id) {
    auto it = std::find_if(_providers.begin(), _providers.end(),
                           [id](const Provider& p) { return p.id == id; });
    if (it == _providers.end()) return false;
    _providers.erase(it);
    return true;
}

void DebugDraw::RunProviders() {
    if (!_enabled) return;
    // A provider may add or remove providers; walk a snapshot of who was there at the start,
    // skipping any removed on the way.
    std::vector<ProviderId> ids;
    ids.reserve(_providers.size());
    for (const Provider& p : _providers) ids.push_back(p.id);
    // Ids are kept instead of iterators, which an add or a removal could invalidate. A provider
    // added on the way first runs on the next call.
    for (ProviderId id : ids) {
        auto it = std::find_if(_providers.begin(), _providers.end(),
                               [id](const Provider& p) { return p.id == id; });
        if (it == _providers.end()) continue;
        auto fn = it->fn;  // the provider may remove itself while running
        fn();
    }
}

}  // namespace engine
