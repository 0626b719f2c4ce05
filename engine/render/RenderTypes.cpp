/*
 * Ties JSON property names to the members of the rendering components, and animation property
 * names to setters. RegisterRenderTypes is the entry point: it hands TypeRegistry one lambda per
 * component, which fills a TypeBuilder with plain fields and custom readers. Values with more than
 * one accepted form, such as ranges, curves, bursts and enumerations, go through the helpers above
 * it. Those helpers report bad input through the FieldContext they are given.
 */
#include "engine/render/RenderTypes.h"

#include <initializer_list>
#include <utility>

#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimatedProperties.h"
#include "engine/render/Animator.h"
#include "engine/render/AssetJson.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// An enumeration by name or by number.
template <class D, class C, class E>
void EnumField(TypeBuilder<D>& b, const char* name, E C::*member,
               std::initializer_list<std::pair<const char*, E>> names) {
    // The names are copied into a vector because the storage behind an initializer list ends with
    // the registering call, while the reader that captures them lives on.
    std::vector<std::pair<const char*, E>> table(names);
    b.Property(name, [member, table](D& d, const Json& j, FieldContext& ctx) {
        E v{};
        bool found = false;
        // A number counts only if it equals one of the listed values; any other is refused like an
        // unknown name.
        if (j.is_number_integer()) {
            for (const auto& [n, e] : table)
                if (static_cast<int>(e) == j.get<int>()) v = e, found = true;
        } else if (j.is_string()) {
            // The comparison is exact, so "local" does not match "Local".
            for (const auto& [n, e] : table)
                if (j.get<std::string>() == n) v = e, found = true;
        }
        if (!found) {
            // Lists the accepted names for the message, for example "Local", "World", each in
            // quotes.
            std::string all;
            for (const auto& [n, e] : table)
                all += (all.empty() ? "\"" : ", \"") + std::string(n) + "\"";
            ctx.Fail("expected one of " + all);
        }
        // Written only after a match, so a refused value leaves the component unchanged. The
        // member's class C is deduced apart from D, which also lets a member of a base class be
        // bound.
        d.*member = v;
    });
}

// Adds the properties common to the mesh, skinned mesh, line and trail renderers. D must offer
// setSharedMaterials and setSharedMaterial and derive from Renderer, whose members are bound
// directly.
template <class D>
void RendererFields(TypeBuilder<D>& b) {
    auto many = [](D& d, const Json& j, FieldContext& ctx) {
        // Read into a local list first and handed over in one call, so a failed entry does not
        // leave the component with half a list.
        std::vector<std::shared_ptr<Material>> mats;
        FieldCodec<std::vector<std::shared_ptr<Material>>>::Read(j, mats, ctx);
        d.setSharedMaterials(std::move(mats));
    };
    auto one = [](D& d, const Json& j, FieldContext& ctx) {
        std::shared_ptr<Material> m;
        FieldCodec<std::shared_ptr<Material>>::Read(j, m, ctx);
        d.setSharedMaterial(std::move(m));
    };
    // Each pair of names leads to the same reader, so JSON may use either spelling. "material"
    // takes a single value where "materials" takes a list.
    b.Property("materials", many)
        .Property("sharedMaterials", many)
        .Property("material", one)
        .Property("sharedMaterial", one)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

// Accepts 2 or [1, 3]. A single number goes to the one-argument constructor of FloatRange, a pair
// gives both ends.
void ReadRange(const Json& j, FloatRange& r, FieldContext& ctx) {
    if (j.is_number()) {
        r = FloatRange(j.get<float>());
        return;
    }
    Vec2 v;
    // Writes two floats starting at v.x, which relies on x and y lying next to each other in Vec2.
    ReadFloats(j, &v.x, 2, ctx);
    // The ends are passed on in the order given; nothing here sorts them.
    r = FloatRange(v.x, v.y);
}

void ReadIntRange(const Json& j, IntRange& r, FieldContext& ctx) {
    // 3 is a whole number to the JSON library but 3.0 is not, so 3.0 is refused further down.
    if (j.is_number_integer()) {
        r = IntRange(j.get<int>());
        return;
    }
    // The array and size tests come first, so the elements are looked at only when both exist.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        ctx.Fail("expected a whole number or [min, max]");
    r = IntRange(j[0].get<int>(), j[1].get<int>());
}

void ReadColorRange(const Json& j, ColorRange& r, FieldContext& ctx) {
    // A single colour can itself be an array, so the first element decides: [[1, 0, 0, 1], [0, 0,
    // 1, 1]] is a pair of colours, while [1, 0, 0, 1] goes whole to the colour reader.
    if (j.is_array() && j.size() == 2 && (j[0].is_array() || j[0].is_string())) {
        FieldCodec<Color>::Read(j[0], r.a, ctx);
        FieldCodec<Color>::Read(j[1], r.b, ctx);
        return;
    }
    Color c;
    FieldCodec<Color>::Read(j, c, ctx);
    // One colour goes through the one-argument constructor, as a plain number does in ReadRange.
    r = ColorRange(c);
}

void ReadColorCurve(const Json& j, Curve& c, FieldContext& ctx) {
    // Two keys at least, which also keeps the division by size - 1 below away from zero.
    if (!j.is_array() || j.size() < 2)
        ctx.Fail("expected [colour, colour] or [{\"time\", \"color\"}]");
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        Keyframe k;
        Color col;
        // An object brings its own time. Any other entry is read as a colour and placed evenly
        // from 0 to 1, so three colours land at 0, 0.5 and 1.
        if (j[i].is_object()) {
            FieldContext at = assetjson::Sub(ctx, "", i);
            assetjson::Required(j[i], "time", k.time, at);
            assetjson::Required(j[i], "color", col, at);
        } else {
            FieldCodec<Color>::Read(j[i], col, ctx);
            k.time = static_cast<float>(i) / static_cast<float>(j.size() - 1);
        }
        // Equal times are allowed; only a step back fails. The check also covers lists that mix
        // both kinds of entry.
        if (!keys.empty() && k.time < keys.back().time) ctx.Fail("keys must be in increasing time");
        k.value = ToVec4(col);
        keys.push_back(k);
    }
    // Four channels, one for each component of the colour.
    c = Curve(std::move(keys), 4);
}

// Works like ReadColorCurve, but for single numbers: [0, 1, 0] gives keys at 0, 0.5 and 1, while
// [[0, 1], [0.3, 2]] states the times itself.
void ReadFloatCurve(const Json& j, Curve& c, FieldContext& ctx) {
    if (!j.is_array() || j.size() < 2) ctx.Fail("expected [a, b] or [[time, value], ...]");
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        Keyframe k;
        if (j[i].is_array()) {
            Vec2 tv;
            ReadFloats(j[i], &tv.x, 2, ctx);
            // The first number of a pair is the time, the second the value. Only x of the key's
            // value is used, which matches the single channel passed to Curve below.
            k.time = tv.x;
            k.value.x = tv.y;
        } else {
            if (!j[i].is_number()) ctx.Fail("expected numbers");
            k.time = static_cast<float>(i) / static_cast<float>(j.size() - 1);
            k.value.x = j[i].get<float>();
        }
        if (!keys.empty() && k.time < keys.back().time) ctx.Fail("keys must be in increasing time");
        keys.push_back(k);
    }
    c = Curve(std::move(keys), 1);
}

void ReadBursts(const Json& j, std::vector<ParticleBurst>& out, FieldContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of bursts");
    // The list in the JSON replaces the bursts already there rather than adding to them.
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        // The index goes into the context so that a message can tell which burst is wrong.
        FieldContext at = assetjson::Sub(ctx, "", i);
        assetjson::AllowOnly(j[i], {"time", "count", "cycles", "interval"}, at);
        // Only these four fields are accepted. Each may be left out, and the burst then keeps its
        // default for it.
        ParticleBurst b;
        assetjson::Optional(j[i], "time", b.time, at);
        // The count may be a number or a pair, so it needs ReadIntRange and its own context
        // instead of Optional.
        if (j[i].contains("count")) {
            FieldContext c = assetjson::Sub(at, "count");
            ReadIntRange(j[i]["count"], b.count, c);
        }
        assetjson::Optional(j[i], "cycles", b.cycles, at);
        assetjson::Optional(j[i], "interval", b.interval, at);
        out.push_back(b);
    }
}

// Makes a property reader for one FloatRange member. The member pointer is captured by value, so
// the reader stays valid after this call returns.
template <class D>
auto RangeProperty(FloatRange D::*member) {
    return [member](D& d, const Json& j, FieldContext& ctx) { ReadRange(j, d.*member, ctx); };
}

// Plain members are bound with Field; ranges, colours, curves and bursts need a Property with a
// reader, because their JSON has several forms.
void RegisterParticleSystem() {
    using P = ParticleSystem;
    TypeRegistry::Register<P>("ParticleSystem", [](TypeBuilder<P>& t) {
        t.Field("duration", &P::duration)
            .Field("loop", &P::loop)
            .Property("startDelay", RangeProperty(&P::startDelay))
            .Property("startLifetime", RangeProperty(&P::startLifetime))
            .Property("startSpeed", RangeProperty(&P::startSpeed))
            .Property("startSize", RangeProperty(&P::startSize))
            .Property("startRotation", RangeProperty(&P::startRotation))
            .Property("startAngularVelocity", RangeProperty(&P::startAngularVelocity))
            .Property("startColor", [](P& p, const Json& j,
                                       FieldContext& c) { ReadColorRange(j, p.startColor, c); })
            .Field("gravityModifier", &P::gravityModifier)
            .Field("drag", &P::drag)
            .Field("simulationSpeed", &P::simulationSpeed)
            .Field("useUnscaledTime", &P::useUnscaledTime)
            .Field("playOnAwake", &P::playOnAwake)
            .Field("maxParticles", &P::maxParticles)
            .Field("useAutoRandomSeed", &P::useAutoRandomSeed)
            .Field("randomSeed", &P::randomSeed)
            .Field("emissionEnabled", &P::emissionEnabled)
            .Field("rateOverTime", &P::rateOverTime)
            .Property("bursts",
                      [](P& p, const Json& j, FieldContext& c) { ReadBursts(j, p.bursts, c); })
            .Field("shapeEnabled", &P::shapeEnabled)
            .Field("shapeAngle", &P::shapeAngle)
            .Field("shapeRadius", &P::shapeRadius)
            .Field("shapeBoxSize", &P::shapeBoxSize)
            .Field("shapeRotation", &P::shapeRotation)
            .Field("shapeRandomDirection", &P::shapeRandomDirection)
            .Field("colorOverLifetimeEnabled", &P::colorOverLifetimeEnabled)
            .Property("colorOverLifetime",
                      [](P& p, const Json& j, FieldContext& c) {
                          ReadColorCurve(j, p.colorOverLifetime, c);
                          // Giving a curve also turns the effect on, so JSON need not set the flag
                          // too. If it does, whichever of the two is applied last stands.
                          p.colorOverLifetimeEnabled = true;
                      })
            .Field("sizeOverLifetimeEnabled", &P::sizeOverLifetimeEnabled)
            .Property("sizeOverLifetime",
                      [](P& p, const Json& j, FieldContext& c) {
                          ReadFloatCurve(j, p.sizeOverLifetime, c);
                          // The same rule as for the colour curve. It comes after the read, so a
                          // curve that fails does not switch the effect on.
                          p.sizeOverLifetimeEnabled = true;
                      })
            .Field("material", &P::material)
            .Field("mesh", &P::mesh);
        // EnumField is a free function that takes the builder, so these calls cannot join the
        // chain above.
        EnumField(t, "simulationSpace", &P::simulationSpace,
                  {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});
        EnumField(t, "shape", &P::shape,
                  {{"Cone", ParticleShape::Cone},
                   {"Sphere", ParticleShape::Sphere},
                   {"Hemisphere", ParticleShape::Hemisphere},
                   {"Box", ParticleShape::Box},
                   {"Circle", ParticleShape::Circle}});
        EnumField(
            t, "renderMode", &P::renderMode,
            {{"Billboard", ParticleRenderMode::Billboard}, {"Mesh", ParticleRenderMode::Mesh}});
        EnumField(t, "stopAction", &P::stopAction,
                  {{"None", ParticleStopAction::None},
                   {"Disable", ParticleStopAction::Disable},
                   {"Destroy", ParticleStopAction::Destroy}});
    });
}

// Names the properties that animation can drive on components. Every setter receives a Vec4;
// properties with a single number use only its x.
void RegisterAnimatedProperties() {
    AnimatedProperties::Register<Renderer>("color", [](Renderer& r, const Vec4& v) {
        // A renderer without a material is skipped. The whole colour is replaced, so when "color"
        // and "alpha" are both animated, the one applied last decides the alpha.
        if (auto m = r.material()) m->color = ToColor(v);
    });
    AnimatedProperties::Register<Renderer>("alpha", [](Renderer& r, const Vec4& v) {
        // Changes only the alpha and leaves red, green and blue as they are.
        if (auto m = r.material()) m->color.a = v.x;
    });
    AnimatedProperties::Register<Light>("color",
                                        [](Light& l, const Vec4& v) { l.color = ToColor(v); });
    AnimatedProperties::Register<Light>("intensity",
                                        [](Light& l, const Vec4& v) { l.intensity = v.x; });
    AnimatedProperties::Register<Camera>("fieldOfView",
                                         [](Camera& c, const Vec4& v) { c.fieldOfView = v.x; });
}

}  // namespace

// Call this before reading JSON that uses these components, since the names used there are the
// ones registered here.
void RegisterRenderTypes() {
    TypeRegistry::Register<MeshFilter>("MeshFilter", [](TypeBuilder<MeshFilter>& t) {
        // Two names for one member, so JSON may use either.
        t.Field("mesh", &MeshFilter::sharedMesh).Field("sharedMesh", &MeshFilter::sharedMesh);
    });
    TypeRegistry::Register<MeshRenderer>("MeshRenderer",
                                         [](TypeBuilder<MeshRenderer>& t) { RendererFields(t); });
    TypeRegistry::Register<SkinnedMeshRenderer>(
        "SkinnedMeshRenderer", [](TypeBuilder<SkinnedMeshRenderer>& t) {
            // The material and shadow properties come from the shared helper; only the mesh is
            // added here.
            RendererFields(t);
            t.Field("mesh", &SkinnedMeshRenderer::sharedMesh)
                .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
        });
    TypeRegistry::Register<Camera>("Camera", [](TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("targetTexture", &Camera::targetTexture)
            .Property("rect", [](Camera& c, const Json& j, FieldContext& ctx) {
                // Four numbers, passed to Rect in the order given. They go through a local Vec4,
                // so the camera keeps its old rect if the read fails.
                Vec4 r;
                FieldCodec<Vec4>::Read(j, r, ctx);
                c.rect = Rect{r.x, r.y, r.z, r.w};
            });
        // Like every EnumField property, this takes the quoted name or the enumerator's number.
        EnumField(t, "clearFlags", &Camera::clearFlags,
                  {{"Skybox", CameraClearFlags::Skybox},
                   {"SolidColor", CameraClearFlags::SolidColor},
                   {"Depth", CameraClearFlags::Depth},
                   {"Nothing", CameraClearFlags::Nothing}});
    });
    TypeRegistry::Register<Light>("Light", [](TypeBuilder<Light>& t) {
        t.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("range", &Light::range)
            .Field("spotAngle", &Light::spotAngle)
            .Field("cullingMask", &Light::cullingMask);
        EnumField(t, "type", &Light::type,
                  {{"Spot", LightType::Spot},
                   {"Directional", LightType::Directional},
                   {"Point", LightType::Point}});
        EnumField(t, "shadows", &Light::shadows,
                  {{"None", LightShadows::None},
                   {"Hard", LightShadows::Hard},
                   {"Soft", LightShadows::Soft}});
    });
    RegisterParticleSystem();
    TypeRegistry::Register<LineRenderer>("LineRenderer", [](TypeBuilder<LineRenderer>& t) {
        // Lines and trails draw with materials too, so they take the same shared properties as the
        // mesh renderers.
        RendererFields(t);
        t.Field("positions", &LineRenderer::positions)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("loop", &LineRenderer::loop)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("startColor", &LineRenderer::startColor)
            .Field("endColor", &LineRenderer::endColor);
    });
    TypeRegistry::Register<TrailRenderer>("TrailRenderer", [](TypeBuilder<TrailRenderer>& t) {
        RendererFields(t);
        t.Field("time", &TrailRenderer::time)
            .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Field("startWidth", &TrailRenderer::startWidth)
            .Field("endWidth", &TrailRenderer::endWidth)
            .Field("startColor", &TrailRenderer::startColor)
            .Field("endColor", &TrailRenderer::endColor)
            .Field("emitting", &TrailRenderer::emitting)
            .Field("autodestruct", &TrailRenderer::autodestruct);
    });
    TypeRegistry::Register<Animator>("Animator", [](TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller)
            .Property("clips",
                      [](Animator& a, const Json& j, FieldContext& ctx) {
                          // The clips are collected first and given to SetClips in one call, so
                          // the animator never sees a partly read list.
                          std::vector<std::shared_ptr<AnimationClip>> clips;
                          FieldCodec<std::vector<std::shared_ptr<AnimationClip>>>::Read(j, clips,
                                                                                        ctx);
                          a.SetClips(clips);
                      })
            .Field("defaultState", &Animator::defaultState)
            .Field("speed", &Animator::speed);
        EnumField(t, "updateMode", &Animator::updateMode,
                  {{"Normal", AnimatorUpdateMode::Normal},
                   {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    });
    // Separate from the registrations above: those serve reading from JSON, this one serves values
    // that change during animation.
    RegisterAnimatedProperties();
}

}  // namespace engine
