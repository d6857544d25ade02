/*
 * Keeps a pointer at the screen's edge for one target and turns it along the direction from the
 * player to that target. SetTarget picks the icon when a target is assigned; LateUpdate then
 * decides each frame whether the pointer shows, and where. The position is worked out in screen
 * pixels, clamped to a border and converted to canvas units last.
 */
#include "hud/UITracker.h"

#include <algorithm>
#include <cmath>

#include "entities/EntityBehaviour.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "platform/camera/Camera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace game {

HB_REGISTER(UITracker)

void UITracker::Reflect(engine::Reflector<UITracker>& r) {
    r.Field(HB_FIELD(_camera))
        .Field(HB_FIELD(_pointer))
        .Field(HB_FIELD(_borderSize))
        .Field(HB_FIELD(_iconImage))
        .Field(HB_FIELD(_defaultSprite))
        .Field(HB_FIELD(_momSprite))
        .Field(HB_FIELD(_corkSprite))
        .Field(HB_FIELD(_alphaImage));
}

void UITracker::Awake() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

namespace {
// Looks the class up by its name at run time, and a name without a type counts as no match.
// Renaming one of the classes therefore makes its icon fall back to the default without a build
// error.
bool IsA(const EntityBehaviour& target, const char* className) {
    const engine::TypeInfo* type = engine::Types::Find(className);
    const engine::TypeInfo* own = target.GetTypeInfo();
    return type && own && own->IsA(*type);
}
}  // namespace

std::string UITracker::IconFor(const EntityBehaviour& target) const {
    if (IsA(target, "MomBehaviour")) return _momSprite;
    if (IsA(target, "CorkBehaviour")) return _corkSprite;
    if (IsA(target, "AlphaRoach")) return _alphaImage;
    return _defaultSprite;
}

void UITracker::SetTarget(EntityBehaviour* target) {
    _target = target;
    if (!target) {
        ShowDefaultIcon();
        return;
    }
    std::string icon = IconFor(*target);
    // Ordinary targets get a fully transparent icon, so only the special ones show a picture.
    _isDeafultTracker = icon == _defaultSprite;
    if (engine::Image* image = _iconImage.get()) {
        image->sprite = icon;
        image->color = _isDeafultTracker ? engine::Color(1, 1, 1, 0) : engine::Color(1, 1, 1, 1);
    }
}

void UITracker::ShowDefaultIcon() {
    _isDeafultTracker = true;
    if (engine::Image* image = _iconImage.get()) {
        image->sprite = _defaultSprite;
        image->color = engine::Color(1, 1, 1, 0);
    }
}

void UITracker::LateUpdate() {
    engine::UiRect* pointer = _pointer.get();
    EntityBehaviour* target = _target.get();
    PlayerBehaviour* player = _player.get();
    // A target or player without stats counts as alive.
    const bool targetGone = !target || (target->Stats() && target->Stats()->IsDead());
    const bool playerGone = !player || (player->Stats() && player->Stats()->IsDead());
    engine::Camera* camera = engine::Camera::main();
    if (targetGone || playerGone || !camera) {
        ShowDefaultIcon();
        if (pointer) pointer->gameObject().SetActive(false);
        return;
    }
    if (!pointer) return;

    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float b = _borderSize;
    engine::Vector3 s = camera->WorldToScreenPoint(target->transform().position());
    // With a width of 1080 and a border of 50, the pointer appears once x is 50 or less, or 1030
    // or more. A target behind the camera gets it wherever its projection falls.
    const bool nearEdge = s.x - b <= 0 || s.x + b >= w || s.y - b <= 0 || s.y + b >= h;
    if (!nearEdge && s.z >= 0) {
        pointer->gameObject().SetActive(false);
        return;
    }
    pointer->gameObject().SetActive(true);
    // Behind the camera the projection comes out mirrored through the screen's centre.
    if (s.z < 0) {
        // On a screen 1080 wide, an x of 200 becomes 880.
        s.x = w - s.x;
        s.y = h - s.y;
    }
    // The inner maximum keeps the upper bound from dropping below the lower one on a screen
    // narrower than two borders, which std::clamp does not allow.
    const float x = std::clamp(s.x, b, std::max(b, w - b));
    const float y = std::clamp(s.y, b, std::max(b, h - b));

    // The pointer is laid out from its canvas's bottom-left corner, in reference units.
    engine::Canvas* canvas = engine::UiLayout::CanvasOf(pointer->gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    engine::Rect parent =
        pointer->transform().parent()
            ? engine::UiLayout::ScreenRectOf(pointer->transform().parent()->gameObject())
            : engine::Rect{0, 0, w, h};
    pointer->anchorMin = pointer->anchorMax = engine::Vector2(0, 0);
    // With the parent at 0 and a scale of 2, a pixel x of 1030 becomes 515.
    pointer->anchoredPosition = engine::Vector2((x - parent.x) / scale, (y - parent.y) / scale);

    engine::Vector3 d = target->transform().position() - player->transform().position();
    d.y = 0;
    // When both stand on the same spot the vector stays as it is, since normalising a zero length
    // would give NaN.
    if (glm::length(d) > 1e-6f) d = glm::normalize(d);
    // The angle is taken on the ground plane, not from the clamped screen position: a target along
    // +x gives 0 degrees, one along +z gives 90.
    const float angle = std::atan2(d.z, d.x) * engine::Mathf::Rad2Deg;
    if (auto* arrow = pointer->gameObject().GetComponent<engine::Image>()) arrow->rotation = angle;
    // Keeps the icon upright whatever way the arrow turns.
    if (engine::Image* icon = _iconImage.get()) icon->rotation = 0;
}

}  // namespace game
