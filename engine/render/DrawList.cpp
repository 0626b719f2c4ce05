/*
 * Turns the scene, as one camera sees it, into a sorted list of draw items. Build copies the
 * camera's matrices and settings, then a Collector walks the object tree from the roots and adds
 * items for the renderers' own meshes and for ribbons and particle geometry made on the spot. The
 * camera position has to be set before the walk, because distances and ribbons are worked out from
 * it. Sorting comes last, once the items are all in.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

struct Collector {
    // Both members are references, so a Collector must not outlive the Build call that owns the
    // list.
    const Camera& camera;
    DrawList& out;
    Vec3 right, up, forward;

    bool Visible(const GameObject& go) const {
        // Shifting by a negative amount or by 32 and more is undefined, so the layer is clamped
        // first: layer 40 is tested as bit 31. The cast to unsigned makes a mask of -1 shift in
        // zeros.
        const int layer = std::clamp(go.layer(), 0, 31);
        return (static_cast<unsigned>(camera.cullingMask) >> layer) & 1u;
    }

    float DistanceTo(const Vec3& p) const { return glm::length(p - out.cameraPosition); }

    // Adds one item per material, or a single item without a material when the list is empty.
    // Slots past the last submesh draw that submesh again: 3 materials on 2 submeshes give items
    // for submeshes 0, 1 and 1.
    void AddMesh(const Mesh& mesh, const Mat4& model, const Renderer* r,
                 const std::vector<std::shared_ptr<Material>>& mats, const Vec3& centre) {
        const int subs = mesh.subMeshCount();
        const size_t slots = mats.empty() ? 1 : mats.size();
        for (size_t i = 0; i < slots; ++i) {
            DrawItem d;
            d.mesh = &mesh;
            d.submesh = std::min(static_cast<int>(i), subs - 1);
            d.material = i < mats.size() ? mats[i].get() : nullptr;
            d.model = model;
            d.blend = d.material ? ReadBlendState(*d.material) : BlendState{};
            d.distance = DistanceTo(centre);
            d.renderer = r;
            if (r) {
                d.sortingOrder = r->sortingOrder;
                d.castShadows = r->castShadows;
                d.receiveShadows = r->receiveShadows;
            }
            out.items.push_back(d);
        }
    }

    void AddDynamic(MeshPtr mesh, const Renderer* r,
                    const std::vector<std::shared_ptr<Material>>& mats) {
        // BuildRibbon returns null for fewer than two points, so a line or trail that short adds
        // nothing.
        if (!mesh || mesh->triangles.empty()) return;
        // The item made below holds a raw pointer, so the list must share ownership of the mesh.
        out.dynamicMeshes.push_back(mesh);
        // The vertices are already in world space, hence the identity matrix and the bounds centre
        // used untransformed.
        AddMesh(*mesh, Mat4(1.0f), r, mats, mesh->bounds.center);
    }

    void AddRenderer(const Renderer& r) {
        if (const Mesh* m = r.renderMesh()) {
            const Mat4 model = r.transform()->localToWorldMatrix();
            // The w of 1 makes the translation apply, giving the centre in world space for the
            // distance.
            AddMesh(*m, model, &r, r.sharedMaterials(), Vec3(model * Vec4(m->bounds.center, 1)));
        } else if (auto* line = dynamic_cast<const LineRenderer*>(&r)) {
            const std::vector<Vec3> pts = line->WorldPositions();
            std::vector<float> widths;
            std::vector<Color> colors;
            for (size_t i = 0; i < pts.size(); ++i) {
                // Width and colour advance by point index, not by length along the line: 5 points
                // get 0, 0.25, 0.5, 0.75 and 1 however far apart they are.
                const float t = pts.size() > 1 ? static_cast<float>(i) / (pts.size() - 1) : 0.0f;
                widths.push_back(mathf::LerpUnclamped(line->startWidth, line->endWidth, t));
                colors.push_back(engine::Lerp(line->startColor, line->endColor, t));
            }
            AddDynamic(BuildRibbon(pts, widths, colors, out.cameraPosition, line->loop), &r,
                       r.sharedMaterials());
        } else if (auto* trail = dynamic_cast<const TrailRenderer*>(&r)) {
            const float now = Time::time();
            std::vector<Vec3> pts;
            std::vector<float> widths;
            std::vector<Color> colors;
            for (const TrailPoint& p : trail->points()) {
                // Here a point's age sets its width and colour, not its place in the list.
                const float t = trail->AgeFraction(p, now);
                pts.push_back(p.position);
                widths.push_back(mathf::LerpUnclamped(trail->startWidth, trail->endWidth, t));
                colors.push_back(engine::Lerp(trail->startColor, trail->endColor, t));
            }
            AddDynamic(BuildRibbon(pts, widths, colors, out.cameraPosition), &r,
                       r.sharedMaterials());
        }
    }

    void Walk(const GameObject& go) {
        // An inactive object cuts off its whole subtree, while a layer hidden by the mask skips
        // just this object's components and its children are still visited.
        if (!go.activeInHierarchy()) return;
        if (Visible(go)) {
            for (const auto& c : go.components()) {
                if (c->engineState().destroyed || !c->enabled()) continue;
                if (auto* r = ComponentAs<Renderer>(c.get())) {
                    AddRenderer(*r);
                } else if (auto* ps = ComponentAs<ParticleSystem>(c.get())) {
                    // A system without a material passes an empty list, for which AddMesh still
                    // makes one item.
                    if (ps->particleCount() > 0)
                        AddDynamic(BuildParticleMesh(*ps, right, up, forward), nullptr,
                                   ps->material
                                       ? std::vector<std::shared_ptr<Material>>{ps->material}
                                       : std::vector<std::shared_ptr<Material>>{});
                }
            }
        }
        for (const Transform* child : go.transform()->children())
            Walk(*child->gameObject());
    }
};

}  // namespace

DrawList DrawList::Build(const Camera& camera) {
    DrawList list;
    list.view = camera.worldToCameraMatrix();
    list.projection = camera.projectionMatrix();
    const Transform* t = camera.transform();
    list.cameraPosition = t ? t->position() : Vec3(0);
    list.pixelRect = camera.pixelRect();
    list.clearFlags = camera.clearFlags;
    list.backgroundColor = camera.backgroundColor;
    list.target = camera.targetTexture;
    const Quat rot = t ? t->rotation() : Quat(1, 0, 0, 0);
    // The rotated unit axes span the plane of the particle quads, so these turn with the camera.
    Collector c{camera, list, rot * kVecRight, rot * kVecUp, rot * kVecForward};
    for (const GameObject* root : Engine::Get().Roots())
        c.Walk(*root);
    // Both items are in the same queue once the first test passes, so asking one of them whether
    // it is transparent is enough. sortingOrder counts for transparent queues alone, ahead of
    // distance. The stable sort keeps ties in walk order, so equal items do not swap from frame to
    // frame.
    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.blend.queue != b.blend.queue) return a.blend.queue < b.blend.queue;
                         if (a.blend.transparent()) {
                             if (a.sortingOrder != b.sortingOrder)
                                 return a.sortingOrder < b.sortingOrder;
                             return a.distance > b.distance;
                         }
                         return a.distance < b.distance;
                     });
    return list;
}

MeshPtr BuildRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths,
                    const std::vector<Color>& colors, const Vec3& viewer, bool loop) {
    const size_t n = points.size();
    if (n < 2) return nullptr;
    // The modulo lets a loop ask for index n and get the first point again.
    auto at = [&](size_t i) { return points[i % n]; };
    auto width = [&](size_t i) {
        // A list shorter than the points repeats its last entry.
        return widths.empty() ? 1.0f : widths[std::min(i % n, widths.size() - 1)];
    };
    auto color = [&](size_t i) {
        return colors.empty() ? Color::White() : colors[std::min(i % n, colors.size() - 1)];
    };
    // The two edge points of the strip at each point, across the line and the view.
    std::vector<Vec3> left, rightSide;
    // A loop gets its first point a second time, as a separate vertex pair, so the texture
    // coordinate can reach 1 at the seam: 4 points give 5 pairs and 4 quads.
    const size_t count = loop ? n + 1 : n;
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = at(i);
        // Ends of an open line use the point itself as the missing neighbour. In a loop, indices 0
        // and n see the same neighbours, so the two edges at the seam coincide.
        const Vec3 prev = i > 0 ? at(i - 1) : (loop ? at(n - 1) : p);
        const Vec3 next = i + 1 < n || loop ? at(i + 1) : p;
        Vec3 tangent = next - prev;
        // Repeated points leave no tangent, and a line aimed at the viewer leaves no cross
        // product. Each fallback replaces a near-zero vector, which normalize could not handle;
        // the last one covers a vertical line.
        if (glm::length(tangent) < 1e-6f) tangent = Vec3(1, 0, 0);
        Vec3 side = glm::cross(tangent, viewer - p);
        if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vec3(0, 1, 0));
        if (glm::length(side) < 1e-6f) side = Vec3(1, 0, 0);
        side = glm::normalize(side) * (width(i) * 0.5f);
        left.push_back(p - side);
        rightSide.push_back(p + side);
    }
    auto m = std::make_shared<Mesh>("Ribbon");
    for (size_t i = 0; i < count; ++i) {
        const Vec3 toViewer = viewer - at(i);
        const Vec3 normal =
            glm::length(toViewer) > 1e-6f ? glm::normalize(toViewer) : Vec3(0, 0, -1);
        const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        for (int k = 0; k < 2; ++k) {
            m->vertices.push_back(k == 0 ? left[i] : rightSide[i]);
            m->normals.push_back(normal);
            m->colors.push_back(color(i));
            m->uv.push_back(Vec2(u, static_cast<float>(k)));
        }
    }
    for (uint32_t i = 0; i + 1 < count; ++i) {
        // Point i owns vertices 2i and 2i + 1, so segment 1 joins 2, 3, 4 and 5.
        const uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        const Vec3 mid = (m->vertices[l0] + m->vertices[r1]) * 0.5f;
        const Vec3 front =
            glm::cross(m->vertices[r0] - m->vertices[l0], m->vertices[r1] - m->vertices[l0]);
        // When the front would face away from the viewer, the last two corners of both triangles
        // swap: segment 0 changes from 0,1,3 and 0,3,2 to 0,3,1 and 0,2,3.
        const bool keep = glm::dot(front, viewer - mid) >= 0;
        const uint32_t tris[6] = {l0, r0, r1, l0, r1, l1};
        for (int t = 0; t < 2; ++t) {
            m->triangles.push_back(tris[t * 3]);
            m->triangles.push_back(tris[t * 3 + (keep ? 1 : 2)]);
            m->triangles.push_back(tris[t * 3 + (keep ? 2 : 1)]);
        }
    }
    m->RecalculateBounds();
    return m;
}

MeshPtr BuildParticleMesh(const ParticleSystem& ps, const Vec3& cameraRight, const Vec3& cameraUp,
                          const Vec3& cameraForward) {
    MeshBuilder b("Particles");
    // Mesh mode without a mesh falls back to quads.
    const bool asMesh = ps.renderMode == ParticleRenderMode::Mesh && ps.mesh;
    for (const Particle& p : ps.particles()) {
        const Vec3 centre = ps.WorldPosition(p);
        if (asMesh) {
            b.Append(*ps.mesh, centre, Euler(0, 0, p.rotation), Vec3(p.size), p.color);
            continue;
        }
        const float a = p.rotation * mathf::kDeg2Rad;
        const float h = p.size * 0.5f;
        // The size is a full edge length, so each half axis gets half of it. At 90 degrees r
        // points along the camera's up and u along minus its right.
        const Vec3 r = (cameraRight * std::cos(a) + cameraUp * std::sin(a)) * h;
        const Vec3 u = (cameraUp * std::cos(a) - cameraRight * std::sin(a)) * h;
        b.SetColor(p.color);
        // Unrotated, the corners run bottom left, top left, top right, bottom right, which is
        // clockwise for the camera, and the normal points back at it.
        b.AddQuad(centre - r - u, centre - r + u, centre + r + u, centre + r - u, -cameraForward);
    }
    return b.Build();
}

}  // namespace engine
