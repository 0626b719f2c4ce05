/*
 * Keeps a renderer's materials, either shared or copied on first access, and derives its world
 * box. materials_ and own_ run in parallel, so whatever replaces a material also clears its flag,
 * and Own alone sets one.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace engine {

// Material pointers are shared even where o held its own copies, so the flags start false and the
// new renderer clones before handing any out.
Renderer::Renderer(const Renderer& o)
    : TypedComponent<Renderer>(o),
      castShadows(o.castShadows),
      receiveShadows(o.receiveShadows),
      sortingOrder(o.sortingOrder),
      materials_(o.materials_),
      own_(o.materials_.size(), false) {}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> mats) {
    materials_ = std::move(mats);
    own_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.assign(1, false);
        return;
    }
    materials_[0] = std::move(m);
    own_[0] = false;
}

std::shared_ptr<Material> Renderer::Own(size_t index) {
    std::shared_ptr<Material>& slot = materials_[index];
    // An owned slot returns the same copy on later calls, so edits made through material() add up;
    // an empty slot stays null and unowned.
    if (!slot || own_[index]) return slot;
    auto copy = slot->Clone();
    copy->name += " (Instance)";
    slot = std::move(copy);
    own_[index] = true;
    return slot;
}

std::shared_ptr<Material> Renderer::material() { return materials_.empty() ? nullptr : Own(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        Own(i);
    return materials_;
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    const Mesh* m = renderMesh();
    if (!t) return Bounds();
    if (!m) return Bounds(t->position(), Vec3(0));
    return m->bounds.Transformed(t->localToWorldMatrix());
}

}  // namespace engine
