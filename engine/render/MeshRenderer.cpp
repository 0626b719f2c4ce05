/*
 * Looks up the filter on every call, so a swapped mesh shows without any notification.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::renderMesh() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    return f && f->sharedMesh ? f->sharedMesh.get() : nullptr;
}

}  // namespace engine
