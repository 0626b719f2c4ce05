/*
 * Keeps GPU copies of meshes, uploading one again only when it seems to have changed, and drops
 * copies that a frame did not use. Cached meshes are keyed by address, while streamed ones share a
 * single set of buffers that is refilled on each call. Both go through the same upload, which
 * interleaves the attributes into one vertex buffer. Ending the frame is what ages the cache, so
 * it belongs after the frame's last lookup.
 */
#include "engine/backend/MeshCache.h"

#include <vector>

namespace engine::backend {
namespace {

// Position, normal, colour, texture coordinate.
constexpr int kFloats = 3 + 3 + 4 + 2;

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, e] : entries_)
        Destroy(e.gpu);
    Destroy(stream_);
}

void MeshCache::Create(GpuMesh& g) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // A vertex is 12 floats, 48 bytes; the four attributes start at floats 0, 3, 6 and 10, which
    // is bytes 0, 12, 24 and 40.
    const GLsizei stride = kFloats * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[i]);
    }
    glBindVertexArray(0);
}

void MeshCache::Destroy(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

void MeshCache::Upload(GpuMesh& g, const Mesh& mesh, GLenum usage) {
    const size_t n = mesh.vertices.size();
    std::vector<float> data(n * kFloats);
    // An optional array is used only if it has one entry per vertex. Otherwise all vertices get a
    // zero normal, white or a zero texture coordinate.
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasColors = mesh.colors.size() == n;
    const bool hasUv = mesh.uv.size() == n;
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * kFloats];
        const Vec3& p = mesh.vertices[i];
        const Vec3 nrm = hasNormals ? mesh.normals[i] : Vec3(0);
        const Color c = hasColors ? mesh.colors[i] : Color::White();
        const Vec2 uv = hasUv ? mesh.uv[i] : Vec2(0);
        const float vals[kFloats] = {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z,
                                     c.r, c.g, c.b, c.a,   uv.x,  uv.y};
        std::copy(vals, vals + kFloats, v);
    }
    // Indices past the vertex array would read outside the buffer: drop such triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    // One or two leftover indices at the end do not form a triangle and are skipped.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < n && b < n && c < n)
            indices.insert(indices.end(), {a, b, c});
        else
            indices.insert(indices.end(), {0u, 0u, 0u});  // keeps submesh offsets valid
    }
    // The buffers keep their old contents here; the zero count alone marks the mesh as having
    // nothing to draw.
    if (n == 0) {
        g.indexCount = 0;
        return;
    }
    // The index buffer binding is stored in the bound vertex array, so binding it without this
    // line would alter some other mesh's array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), usage);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(indices.size());
}

const GpuMesh& MeshCache::Get(const Mesh& mesh) {
    Entry& e = entries_[&mesh];
    const Vec3 first = mesh.vertices.empty() ? Vec3(0) : mesh.vertices.front();
    if (!e.gpu.vao) Create(e.gpu);
    // The counts and first vertex are compared besides the revision because a new mesh can occupy
    // a freed one's address with an equal revision.
    if (e.revision != mesh.revision() || e.vertexCount != mesh.vertexCount() ||
        e.triangleCount != mesh.triangles.size() || e.firstVertex != first) {
        Upload(e.gpu, mesh, GL_STATIC_DRAW);
        e.revision = mesh.revision();
        e.vertexCount = mesh.vertexCount();
        e.triangleCount = mesh.triangles.size();
        e.firstVertex = first;
    }
    e.used = true;
    return e.gpu;
}

// Each call overwrites the previous streamed mesh, so the result has to be drawn before the next
// call.
const GpuMesh& MeshCache::Stream(const Mesh& mesh) {
    if (!stream_.vao) Create(stream_);
    Upload(stream_, mesh, GL_STREAM_DRAW);
    return stream_;
}

// Destroys entries not requested since the previous call and clears the mark on the rest. A mesh
// skipped for one frame is therefore uploaded afresh when it returns.
void MeshCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            Destroy(it->second.gpu);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine::backend
