/*
 * Keeps the tree of transforms and works out world poses from it. Only local values are stored: a
 * read climbs the parent chain to the root, and a world setter converts its argument back through
 * the parent. The links run both ways, parent_ on the child and children_ on the parent, so they
 * have to change together. An object without a parent is listed with the Engine's roots instead.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Copies the pose only. The parent and children stay empty, so the copy belongs to no tree until
// it is attached.
Transform::Transform(const Transform& o)
    : ComponentOf<Transform>(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also counts the transform itself and everything deeper down. A cycle let through
    // here would keep root() and the world getters climbing without end.
    if (parent && (parent == this || parent->IsChildOf(this))) return;
    // Read before the links change, because both values are computed through the old parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    if (parent_)
        parent_->DetachChild(this);
    else
        Engine::Get().RemoveRoot(gameObject());
    if (parent)
        parent->AttachChild(this);
    else
        Engine::Get().AddRoot(gameObject());
    // Position and rotation are restored but localScale_ is not, so the world size can still
    // change under a scaled parent.
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
    }
    gameObject()->RefreshActiveInHierarchy();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return Engine::Get().RootIndex(gameObject());
    const auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // Clamped after the removal, so the index counts the other siblings: with 3 children, c.size()
    // is now 2 and SetAsLastSibling's 1 << 30 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // Without a slash, substr takes the whole rest and the loop ends below. For "a/b" the
        // first part is "a" and two characters are dropped, leaving "b". An empty path returns
        // this transform itself.
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Mat4 Transform::localToWorldMatrix() const {
    // Applied to a point from right to left: scale, rotation, translation, then the parent's
    // matrix.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse has to stand on the left.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * q : q;
}

Vec3 Transform::lossyScale() const {
    // Multiplied axis by axis with rotation left out: (2, 1, 1) over (1, 3, 1) gives (2, 3, 1).
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    // Left-handed look rotation: forward is +Z.
    const Vec3 f = glm::normalize(dir);
    Vec3 r = glm::cross(worldUp, f);
    // Looking along worldUp makes the cross product vanish, and it could not be normalised, so a
    // fixed right axis replaces it.
    if (glm::length(r) < 1e-6f) r = kVecRight;
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    setRotation(glm::quat_cast(m));
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

// Does not touch the old parent's list, so the child must be detached first. The default -1, or an
// index at or past the end, appends.
void Transform::AttachChild(Transform* child, int index) {
    child->parent_ = this;
    if (index < 0 || index >= childCount())
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
}

}  // namespace engine
