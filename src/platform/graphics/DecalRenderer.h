#pragma once
// A mark laid on a surface (blood on the ground): a splat in the object's local xy plane,
// its forward pointing into the surface. At most MaxDecals are drawn; the newest win, so an
// old mark fades out of the picture when too many have been laid.
#include <cstdint>

#include "platform/graphics/Renderer.h"

namespace engine {

class DecalRenderer : public Renderer {
    HB_REFLECT(DecalRenderer, Renderer)
public:
    static constexpr int MaxDecals = 32;

    Bounds bounds() const override;
    // Later activations have higher serials.
    std::uint64_t serial() const { return _serial; }

    Vector2 size{1, 1};       // units, before the object's scale
    float roughness = 0.35f;  // 0 a round spot .. 1 ragged, splashed edges

protected:
    void OnEnable() override;

private:
    std::uint64_t _serial = 0;
};

}  // namespace engine
