#pragma once
// What every drawn component shares: its materials, one per submesh, and a few switches.
//
// sharedMaterials are the assets as assigned; material() / materials() give this renderer its own
// copies, made on first access (so changing them never changes another object that uses the same
// asset). A copy made by Instantiate shares the original's materials until it asks for its own.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public TypedComponent<Renderer> {
  public:
    Renderer() = default;
    Renderer(const Renderer& o);

    bool castShadows = true;
    bool receiveShadows = true;
    // Among transparent objects of one queue, higher orders draw later.
    int sortingOrder = 0;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> mats);
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);

    // This renderer's own copy of its first material (null when it has none).
    std::shared_ptr<Material> material();
    // Assigns the first material; a later material() still copies it before handing it out.
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> mats) {
        setSharedMaterials(std::move(mats));
    }
    // Whether slot `index` holds a copy made by this renderer.
    bool isInstanced(size_t index) const { return index < own_.size() && own_[index]; }

    // The mesh this renderer draws, if it draws one.
    virtual const Mesh* renderMesh() const { return nullptr; }
    // World-space box around what is drawn (empty at the object's position when nothing is).
    Bounds bounds() const;

  private:
    std::shared_ptr<Material> Own(size_t index);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;
};

}  // namespace engine
