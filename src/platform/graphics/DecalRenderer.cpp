/*
 * Gives a decal a fresh, higher serial at every enabling and bounds its splat as a thin slab in
 * local space.
 */
#include "platform/graphics/DecalRenderer.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"

namespace engine {

HB_REGISTER(DecalRenderer)

void DecalRenderer::Reflect(Reflector<DecalRenderer>& r) {
    r.Field(HB_FIELD(size)).Field(HB_FIELD(roughness));
}

void DecalRenderer::OnEnable() {
    // Shared by all decals; serial 0 is left to those not yet enabled.
    static std::uint64_t next = 0;
    _serial = ++next;
}

Bounds DecalRenderer::bounds() const {
    Bounds local{Vectors::zero, Vector3(size.x * 0.5f, size.y * 0.5f, 0.01f)};
    return Bounds::Transformed(local, transform().localToWorldMatrix());
}

}  // namespace engine
