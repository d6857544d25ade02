/*
 * Records where the object has been as a list of timed points, oldest first. LateUpdate() drops
 * expired points, then adds one at the head or refreshes it, and bounds() encloses what is left.
 */
#include "platform/graphics/TrailRenderer.h"

#include <algorithm>

#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/VisualEffects.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER(TrailRenderer)

void TrailRenderer::Reflect(Reflector<TrailRenderer>& r) {
    r.Field(HB_FIELD(time))
        .Field(HB_FIELD(startWidth))
        .Field(HB_FIELD(endWidth))
        .Field(HB_FIELD(endColor))
        .Field(HB_FIELD(minVertexDistance))
        .Field(HB_FIELD(emitting))
        .Field(HB_FIELD(jitter));
}

void TrailRenderer::OnEnable() {
    _points.clear();
}

void TrailRenderer::LateUpdate() {
    if (!VisualEffects::Enabled()) {
        _points.clear();
        return;
    }
    const double now = Time::time();
    // Runs before the emitting check, so a trail that has stopped emitting still fades out.
    std::erase_if(_points, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vector3 at = transform().position();
    // The distance is taken to the stored head, jitter included.
    if (_points.empty() || glm::length(at - _points.back().position) >= minVertexDistance) {
        Vector3 off(0);
        if (jitter > 0 && !_points.empty()) {
            auto next = [this] {
                _noise = _noise * 1664525u + 1013904223u;
                // Maps the shifted value to a signed fraction: 12582912 / 8388608 - 1 = 0.5.
                return static_cast<float>(_noise >> 8) / 8388608.0f - 1.0f;
            };
            off = Vector3(next(), next(), next()) * jitter;
        }
        _points.push_back({at + off, now});
    } else
        _points.back().time = now;  // the head stays fresh while the object rests
}

Bounds TrailRenderer::bounds() const {
    if (_points.empty()) return Bounds{transform().position(), Vector3(0.01f)};
    Vector3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (const Point& p : _points) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    // Pads by the wider end: points at x = 0 and 4 with width 0.5 give centre 2 and half extent
    // 2.5.
    float w = std::max(startWidth, endWidth);
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3(w)};
}

}  // namespace engine
