#pragma once
// Something drawn in the world. Visibility is decided on the CPU from the cameras' view
// frusta against the renderer's world bounds, so culling works the same with no window.
#include <optional>

#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"
#include "platform/graphics/MaterialPropertyBlock.h"
#include "platform/math/Bounds.h"
#include "platform/object/Component.h"

namespace engine {

class Camera;

class Renderer : public Component {
    HB_REFLECT(Renderer, Component)
public:
    virtual Bounds bounds() const = 0;
    // A box that surely holds bounds() and costs far less, for renderers whose bounds are
    // dear to work out; culling asks for the exact bounds only where this one straddles the
    // edge of a view.
    virtual std::optional<Bounds> looseBounds() const { return std::nullopt; }
    // Seen by an enabled camera of the active scene this frame.
    bool isVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;

    // The renderer's own material: its colour ("_Color"), the light it gives off
    // ("_EmissionColor") and the strength of its see-through outline ("_Threshold", 0: none).
    Color color{0.8f, 0.8f, 0.8f, 1};
    Color emission{0, 0, 0, 1};
    float threshold = 0;
    void SetMaterialColor(const std::string& name, const Color& value);

    // Overrides over the material for this renderer alone.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    // What is drawn: the material with the block's overrides.
    Color shownColor() const { return _block.GetColor("_Color").value_or(color); }
    Color shownEmission() const { return _block.GetColor("_EmissionColor").value_or(emission); }
    float shownThreshold() const { return _block.GetFloat("_Threshold").value_or(threshold); }

private:
    MaterialPropertyBlock _block;
};

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder };

// The primitive shapes the world is drawn with: a unit box scaled by size, a sphere, or an
// upright capsule or cylinder, around the object's origin plus an offset.
class PrimitiveRenderer : public Renderer {
    HB_REFLECT(PrimitiveRenderer, Renderer)
public:
    Bounds bounds() const override;
    // The local size of the shape (box: size; sphere: 2r; capsule and cylinder: 2r, height, 2r).
    Vector3 LocalSize() const;

    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule, cylinder
    float height = 2;       // capsule, cylinder (total)
    Vector3 offset{0, 0, 0};
};

// True when the box is at least partly inside the frustum of the view-projection matrix.
bool FrustumContains(const Matrix4& viewProjection, const Bounds& box);

// Where a box lies against the frustum, with a margin past any rounding: wholly inside,
// wholly beyond one of its planes, or neither.
enum class FrustumSide { Inside, Outside, Straddles };
FrustumSide SideOfFrustum(const Matrix4& viewProjection, const Bounds& box);

}  // namespace engine

HB_ENUM_NAMES(engine::PrimitiveShape, "Box", "Sphere", "Capsule", "Cylinder")
