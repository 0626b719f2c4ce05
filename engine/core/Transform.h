#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy. World values are
// computed from the parent chain when asked.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public ComponentOf<Transform> {
  public:
    Transform() = default;
    Transform(const Transform& o);

    Transform* parent() const { return parent_; }
    // Keeps the local values (the world pose follows the new parent) unless worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Child by name, or by path "a/b/c" below this transform; inactive objects included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) { localRotation_ = q; }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { localRotation_ = Euler(e); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(Euler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kVecForward; }
    Vec3 up() const { return rotation() * kVecUp; }
    Vec3 right() const { return rotation() * kVecRight; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

    void Translate(const Vec3& delta) { setPosition(position() + delta); }
    // Rotates about the object's own axes by Euler angles in degrees.
    void Rotate(const Vec3& eulerDegrees) { localRotation_ = localRotation_ * Euler(eulerDegrees); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kVecUp);

    // Engine use: hierarchy maintenance without activation side effects.
    void DetachChild(Transform* child);
    void AttachChild(Transform* child, int index = -1);

  private:
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
