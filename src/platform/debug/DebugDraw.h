#pragma once
// The debug view's line list: any system adds coloured world-space lines and short texts
// during the frame (in LateUpdate, or from a registered provider), the renderer draws them
// over the scene and clears the lists once the frame is shown. Off by default; while off every call
// returns at once, so systems may leave their drawing calls in place.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector.h"

namespace engine {

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

// A text centred over a point: in the world while the frame is drawn, then on the screen
// (pixels, bottom-left origin) for the UI pass that writes it.
struct DebugText {
    Vector3 position;
    std::string text;
    Color color;
};

class DebugDraw {
public:
    using ProviderId = std::uint64_t;

    static bool Enabled() { return _enabled; }
    // Switching off also drops whatever was drawn so far.
    static void SetEnabled(bool enabled);

    static void Line(const Vector3& from, const Vector3& to, const Color& color = White());
    static void WireBox(const Bounds& box, const Color& color = White());
    // A box of the given full size, turned by rotation about its centre.
    static void WireBox(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                        const Color& color = White());
    // Three great circles, one per axis plane.
    static void WireSphere(const Vector3& center, float radius, const Color& color = White());
    // An upright capsule (along the rotation's up) of total height, like the controller's
    // and the capsule renderer's; a height below 2 * radius draws a sphere.
    static void WireCapsule(const Vector3& center, float radius, float height,
                            const Quaternion& rotation = IdentityRotation(),
                            const Color& color = White());

    // A line of text centred just above a world point.
    static void Text(const Vector3& position, std::string text, const Color& color = White());

    static const std::vector<DebugLine>& Lines() { return _lines; }
    static const std::vector<DebugText>& Texts() { return _texts; }
    // Drops the frame's lines and world texts; the texts already on the screen stay for the
    // UI pass.
    static void Clear() {
        _lines.clear();
        _texts.clear();
    }

    // The scene renderer turns the frame's texts into screen texts with its view (the texts
    // behind the eye are dropped); the UI pass draws those and clears them.
    static void ProjectTexts(const Matrix4& viewProjection, int width, int height);
    static const std::vector<DebugText>& ScreenTexts() { return _screenTexts; }
    static void ClearScreenTexts() { _screenTexts.clear(); }

    // Providers draw on behalf of a system that has no per-frame hook of its own (colliders,
    // the navigation mesh, paths). Each is called once per rendered frame while enabled.
    static ProviderId AddProvider(std::function<void()> provider);
    // False when the id is unknown. Safe from inside a provider.
    static bool RemoveProvider(ProviderId id);
    // Called by the renderer before it draws the lines.
    static void RunProviders();

private:
    static constexpr Color White() { return Color(1, 1, 1, 1); }
    static void Circle(const Vector3& center, const Vector3& axisA, const Vector3& axisB,
                       float radius, float fromAngle, float toAngle, const Color& color);

    struct Provider {
        ProviderId id;
        std::function<void()> fn;
    };
    static inline bool _enabled = false;
    static inline std::vector<DebugLine> _lines;
    static inline std::vector<DebugText> _texts;
    static inline std::vector<DebugText> _screenTexts;
    static inline std::vector<Provider> _providers;
    static inline ProviderId _nextProviderId = 1;
};

}  // namespace engine
