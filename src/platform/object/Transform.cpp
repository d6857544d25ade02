/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them through the parent chain. Setters write local values and call MarkDirty, which spreads down
 * the tree; the next world read rebuilds the cache, cleaning the ancestors on the way. World
 * setters first convert their input into the parent's space, so the parent's pose must be right
 * before they run. Roots take a shortcut that skips the matrix until something needs it.
 */
#include "platform/object/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/debug/Assert.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"

namespace engine {

void Transform::MarkDirty() {
    if (_dirty) return;  // descendants are dirty already: a clean child never has a dirty parent
    _dirty = true;
    if (_watcher) _watcher->OnTransformChanged();
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    _localRotation = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    _localPosition = p;
    _localRotation = glm::normalize(r);
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (_dirty || _matrixStale) {
        // Scale applies first, then rotation, then translation: with scale 2 and position 5 on an
        // axis, unrotated, local 1 lands at 7.
        Matrix4 local = glm::translate(Matrix4(1), _localPosition) *
                        glm::mat4_cast(_localRotation) * glm::scale(Matrix4(1), _localScale);
        if (_parent) {
            _localToWorld = _parent->localToWorldMatrix() * local;
            // Rotation is composed apart from the matrix, whose columns also carry scale and so
            // are no pure rotation.
            _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
        _matrixStale = false;
    }
    return _localToWorld;
}

// Clears the dirty flag so that the next change notifies the watcher again, while _matrixStale
// makes localToWorldMatrix() rebuild, also when a child asks for it.
void Transform::CleanRoot() const {
    if (!_dirty) return;
    _worldRotation = _localRotation;
    _dirty = false;
    _matrixStale = true;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

namespace {

bool Finite(const Vector3& p, const Quaternion& r) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(r.x) &&
           std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
}

}  // namespace

Vector3 Transform::position() const {
    // A root's matrix column adds only zeros to its local position, which turns -0 into +0;
    // an infinite or NaN pose spreads through the products, so that is left to the matrix.
    if (!_parent && Finite(_localPosition, _localRotation)) {
        CleanRoot();
        return _localPosition + Vector3(0.0f);
    }
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    if (!_parent) {
        CleanRoot();
        return _localRotation;
    }
    // Called for its side effect: it brings _worldRotation up to date.
    localToWorldMatrix();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    // A per-axis product that ignores rotation: parent (2, 1, 1) and local (3, 1, 1) give (6, 1,
    // 1).
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vector3& p) {
    // The w of 1 lets the parent's translation count: under an unrotated, unscaled parent at x =
    // 10, world x = 12 is stored as 2.
    if (_parent)
        _localPosition = Vector3(_parent->worldToLocalMatrix() * Vector4(p, 1));
    else
        _localPosition = p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& r) {
    // Solves parent * local = r for the local rotation.
    _localRotation =
        _parent ? glm::normalize(glm::inverse(_parent->rotation()) * r) : glm::normalize(r);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    // Each conversion depends only on the parent, so the order of the two calls does not affect
    // the pose.
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::eulerAngles() const {
    return Mathf::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(Mathf::Euler(d.x, d.y, d.z));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    // Only rotation is undone; position and scale leave directions alone.
    return glm::inverse(rotation()) * d;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // This is a squared length, so a target closer than about 1e-6 units gives no usable direction
    // and the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Mathf::LookRotation(dir, worldUp));
}

// Unlinks without marking this transform dirty; SetParent does that once the new link is in place.
// The remaining siblings keep their order.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent->gameObject().SubtreeChanged();
    _parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == _parent) return;
    HB_ASSERT((!newParent || !newParent->IsChildOf(*this)),
              "SetParent would make a transform its own ancestor; detach the parent first.");
    // The world pose must be read before unlinking, because afterwards these calls would go
    // through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    _parent = newParent;
    if (newParent) {
        newParent->_children.push_back(this);
        newParent->gameObject().SubtreeChanged();
    }
    _dirty = false;  // force the propagation below to reach every descendant
    MarkDirty();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
        // Divides the parent's scale out per axis: world 6 under parent 2 stores 3. The lower
        // bound keeps a zero parent scale from dividing by zero.
        _localScale = worldScale / glm::max(parentScale, Vector3(1e-6f));
        MarkDirty();
    }
    // Runs last, when links and pose are final.
    _gameObject->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Takes one path part per pass: "a/b" finds child a, then searches a's children for b. Among
// children of the same name the first wins, with no going back to try another. An empty path gives
// null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A transform counts as a child of itself, so the assert in SetParent also rejects making it its
// own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    // Roots have no sibling list here, so they all report 0.
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine
