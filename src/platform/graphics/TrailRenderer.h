#pragma once
// A ribbon behind a moving object (tracers, bolts, lightning): the places it passed over the
// last `time` seconds, drawn facing the camera, narrowing and fading towards the tail. The
// points are kept on the CPU (headless too); a fresh activation starts a fresh trail.
#include <cstdint>
#include <vector>

#include "platform/graphics/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
    HB_REFLECT(TrailRenderer, Renderer)
public:
    struct Point {
        Vector3 position;
        double time;  // seconds, game time when recorded
    };

    Bounds bounds() const override;
    void Clear() { _points.clear(); }
    const std::vector<Point>& points() const { return _points; }

    float time = 0.15f;        // seconds a point lasts
    float startWidth = 0.06f;  // units, at the head
    float endWidth = 0.0f;     // units, at the tail
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;  // units between recorded points
    bool emitting = true;
    float jitter = 0;  // units: each point thrown off the path by up to this (lightning)

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<Point> _points;
    std::uint32_t _noise = 0x9E3779B9u;  // the jitter's own sequence: a look, not the game's
};

}  // namespace engine
