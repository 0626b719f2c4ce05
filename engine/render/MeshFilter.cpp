/*
 * Replaces sharedMesh itself with the clone, so renderers reading that field draw the edited
 * geometry.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (sharedMesh && !own_) {
        sharedMesh = sharedMesh->Clone();
        sharedMesh->MarkModified();
        own_ = true;
    }
    return sharedMesh;
}

}  // namespace engine
