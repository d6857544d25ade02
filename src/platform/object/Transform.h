#pragma once
// Position, rotation and scale of a scene object relative to its parent. World values are
// cached and recomputed lazily: changing a transform only marks it and its descendants dirty.
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {

class GameObject;

// Told when a transform's world pose may have changed (its own or an ancestor's). The physics
// world uses this to move only the colliders whose objects moved.
class TransformWatcher {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_gameObject; }

    // Local space (relative to the parent).
    const Vector3& localPosition() const { return _localPosition; }
    const Quaternion& localRotation() const { return _localRotation; }
    const Vector3& localScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r);

    // World space.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 forward() const { return rotation() * Vectors::forward; }
    Vector3 right() const { return rotation() * Vectors::right; }
    Vector3 up() const { return rotation() * Vectors::up; }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns so that forward points at the target (up as the vertical).
    void LookAt(const Vector3& target, const Vector3& worldUp = Vectors::up);

    // Hierarchy. keepWorld keeps the world pose; otherwise the local values are kept.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* newParent, bool keepWorld = true);
    Transform* root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(index); }
    const std::vector<Transform*>& children() const { return _children; }
    // Direct child by name; "a/b" walks down the hierarchy.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;

    // One watcher per transform (none by default). It hears every change from a clean world
    // pose to a dirty one, so it must read the pose (which cleans it) after each notice.
    void SetWatcher(TransformWatcher* watcher) { _watcher = watcher; }
    TransformWatcher* watcher() const { return _watcher; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    TransformWatcher* _watcher = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    mutable Matrix4 _localToWorld{1};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable bool _dirty = true;
    // A root's pose was read without building its matrix (its world pose is its local one):
    // the matrix is built when something asks for it.
    mutable bool _matrixStale = false;
    void CleanRoot() const;
};

}  // namespace engine
