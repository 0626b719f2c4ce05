/*
 * Makes meshes from short names such as "prism8" and from JSON lists of parts. Each part of a
 * composite is a primitive built from its parameters or another mesh asset fetched through
 * Resources, and is appended to one MeshBuilder with its own placement, colour and repeats.
 * Fetching a mesh can lead back into this reader, so the files in progress are held in a shared
 * set that reveals cycles.
 */
#include <algorithm>
#include <cctype>
#include <set>

#include "engine/render/AssetJson.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

using namespace assetjson;

// "cylinder12" -> ("cylinder", 12); no digits -> fallback.
bool SplitCount(const std::string& name, const std::string& stem, int fallback, int& count) {
    // The name must start with the stem, and what follows decides the count.
    if (name.compare(0, stem.size(), stem) != 0) return false;
    const std::string rest = name.substr(stem.size());
    // Handled before the digit test, which an empty string would pass, and before stoi, which
    // would throw on it.
    if (rest.empty()) {
        count = fallback;
        return true;
    }
    // At most three digits are accepted, so stoi cannot overflow: "cone999" passes, while
    // "cone1000" and "cone12x" do not match.
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(c); }) ||
        rest.size() > 3)
        return false;
    count = std::stoi(rest);
    return true;
}

// Each branch sets defaults, lets the JSON replace them and checks ranges before building. The
// code relies on Fail not returning: nothing after a failed check stops the build, and the last
// branch returns no mesh.
MeshPtr PrimitivePart(const std::string& kind, const Json& p, const FieldContext& ctx) {
    using primitives::RingSegmentShape;
    if (kind == "box" || kind == "cube") {
        Vec3 size(1.0f);
        Optional(p, "size", size, ctx);
        return primitives::Box(size);
    }
    if (kind == "cylinder" || kind == "prism" || kind == "cone") {
        // A prism reads its count from "sides" and starts at 6; the round shapes read "segments"
        // and start at 16.
        int segments = kind == "prism" ? 6 : 16;
        float radius = 0.5f, height = 1.0f, topRadius = -1.0f;
        Optional(p, kind == "prism" ? "sides" : "segments", segments, ctx);
        Optional(p, "radius", radius, ctx);
        Optional(p, "height", height, ctx);
        if (segments < 3 || segments > 256)
            Sub(ctx, kind == "prism" ? "sides" : "segments").Fail("expected 3 to 256");
        if (kind == "prism") return primitives::Prism(segments, radius, height);
        if (kind == "cone") return primitives::Cone(segments, radius, height);
        // Without this field, Cylinder receives the -1 set above. Cones and prisms return before
        // it is read.
        Optional(p, "topRadius", topRadius, ctx);
        return primitives::Cylinder(segments, radius, height, topRadius);
    }
    if (kind == "sphere") {
        int subdivisions = 1;
        float radius = 0.5f;
        Optional(p, "subdivisions", subdivisions, ctx);
        Optional(p, "radius", radius, ctx);
        if (subdivisions < 0 || subdivisions > 4) Sub(ctx, "subdivisions").Fail("expected 0 to 4");
        return primitives::Sphere(subdivisions, radius);
    }
    if (kind == "plane" || kind == "quad") {
        Vec2 size(1.0f);
        Optional(p, "size", size, ctx);
        if (kind == "quad") return primitives::Quad(size);
        int subdivisions = 1;
        Optional(p, "subdivisions", subdivisions, ctx);
        // Plane subdivisions are clamped, so 100 becomes 64, unlike the sphere's, which are
        // rejected when out of range.
        return primitives::Plane(size, std::clamp(subdivisions, 1, 64));
    }
    if (kind == "ringSegment") {
        RingSegmentShape s;
        Optional(p, "innerRadius", s.innerRadius, ctx);
        Optional(p, "outerRadius", s.outerRadius, ctx);
        Optional(p, "height", s.height, ctx);
        Optional(p, "startAngle", s.startAngle, ctx);
        Optional(p, "arcAngle", s.arcAngle, ctx);
        Optional(p, "segments", s.segments, ctx);
        // Equal radii are refused too, since the ring would have no width.
        if (s.outerRadius <= s.innerRadius)
            Sub(ctx, "outerRadius").Fail("must be larger than innerRadius");
        return primitives::RingSegment(s);
    }
    Sub(ctx, "primitive")
        .Fail("unknown primitive \"" + kind +
              "\" (box, cylinder, prism, cone, sphere, plane, quad, ringSegment)");
}

// Files of the composites being read right now, to catch one that contains itself.
std::set<std::string>& Loading() {
    // One set serves all calls, so a nested read sees the files that the outer reads have open.
    static std::set<std::string> s;
    return s;
}

// Marks a file as being read for the length of a scope. The destructor also runs when an exception
// leaves the reader, so a failed file can be tried again without seeming to contain itself. An
// empty name is not recorded.
struct LoadingGuard {
    explicit LoadingGuard(std::string f) : file(std::move(f)) {
        if (!file.empty()) Loading().insert(file);
    }
    ~LoadingGuard() {
        if (!file.empty()) Loading().erase(file);
    }
    // A copy would erase the entry when it died, while the first guard was still in scope.
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
    std::string file;
};

}  // namespace

MeshPtr PrimitiveByName(const std::string& name, std::string& error) {
    int n = 0;
    if (name == "box" || name == "cube") return primitives::Box();
    if (name == "plane") return primitives::Plane();
    if (name == "quad") return primitives::Quad();
    // Too small a count falls through to the error below: "cylinder2" splits well but fails the
    // test for 3.
    if (SplitCount(name, "cylinder", 16, n) && n >= 3) return primitives::Cylinder(n);
    if (SplitCount(name, "prism", 6, n) && n >= 3) return primitives::Prism(n);
    if (SplitCount(name, "cone", 16, n) && n >= 3) return primitives::Cone(n);
    if (SplitCount(name, "sphere", 1, n) && n <= 4) return primitives::Sphere(n);
    error = "unknown primitive \"" + name +
            "\" (box, cube, cylinder<N>, prism<N>, cone<N>, sphere<0-4>, plane, quad)";
    return nullptr;
}

MeshPtr MeshFromJson(const Json& j, FieldContext& ctx) {
    AllowOnly(j, {"name", "parts"}, ctx);
    // Has to be in place before the parts are read, so that a nested mesh naming this file is
    // caught.
    const LoadingGuard guard(ctx.file);
    const Json& parts = Require(j, "parts", ctx);
    if (!parts.is_array() || parts.empty()) Sub(ctx, "parts").Fail("expected a list of parts");
    MeshBuilder b;
    for (size_t i = 0; i < parts.size(); ++i) {
        const FieldContext at = Sub(ctx, "parts", i);
        const Json& p = parts[i];
        AllowOnly(p,
                  {"primitive", "mesh", "position", "rotation", "scale", "color", "submesh",
                   "repeat", "size", "segments", "sides", "radius", "height", "topRadius",
                   "subdivisions", "innerRadius", "outerRadius", "startAngle", "arcAngle"},
                  at);
        Vec3 position(0), scale(1);
        Quat rotation(1, 0, 0, 0);
        Color color = Color::White();
        bool newSubMesh = false;
        Optional(p, "position", position, at);
        Optional(p, "rotation", rotation, at);
        Optional(p, "scale", scale, at);
        Optional(p, "color", color, at);
        Optional(p, "submesh", newSubMesh, at);
        MeshPtr part;
        if (p.contains("mesh")) {
            std::string path;
            Required(p, "mesh", path, at);
            const std::string file = Locate(path, "meshes");
            // Tested before LoadKind, which might otherwise start reading the same file again. If
            // A uses B and B uses A, the error is raised at B's part. The match needs Locate and
            // ctx.file to spell a path the same way.
            if (!file.empty() && Loading().count(file))
                Sub(at, "mesh").Fail("\"" + path + "\" contains itself");
            part = std::static_pointer_cast<Mesh>(Resources::LoadKind("mesh", path));
            if (!part) Sub(at, "mesh").Fail("no mesh \"" + path + "\"");
        } else {
            std::string kind;
            Required(p, "primitive", kind, at);
            part = PrimitivePart(kind, p, at);
        }
        int count = 1;
        Vec3 stepPosition(0);
        Quat stepRotation(1, 0, 0, 0);
        if (p.contains("repeat")) {
            const FieldContext rc = Sub(at, "repeat");
            const Json& r = p["repeat"];
            AllowOnly(r, {"count", "position", "rotation"}, rc);
            Required(r, "count", count, rc);
            if (count < 1 || count > 1024) Sub(rc, "count").Fail("expected 1 to 1024");
            Optional(r, "position", stepPosition, rc);
            Optional(r, "rotation", stepRotation, rc);
        }
        // Done once per part, ahead of the copies, so all repeats share the new submesh. Parts
        // without the flag join the current one.
        if (newSubMesh) b.BeginSubMesh();
        Mat4 step(1.0f);
        const Mat4 stepOnce = ComposeTrs(stepPosition, stepRotation, Vec3(1));
        for (int k = 0; k < count; ++k) {
            // The step is applied after the part's own placement, so it moves and turns copies
            // about the composite's origin. A part at x = 1 with a step of 2 and a count of 3
            // lands at 1, 3 and 5; a step of 90 degrees about Y with a count of 4 sets copies in a
            // ring.
            b.Append(*part, step * ComposeTrs(position, rotation, scale), color);
            // The first copy uses the identity, and copy k has the step applied k times.
            step = stepOnce * step;
        }
    }
    auto mesh = b.Build();
    Optional(j, "name", mesh->name, ctx);
    return mesh;
}

}  // namespace engine
