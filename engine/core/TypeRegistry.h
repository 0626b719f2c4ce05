#pragma once
// Component types by name, with their settable fields. Scenes and prefabs (JSON) create
// components through the factory and set fields by name; Instantiate uses the reference fields to
// point a copy's references at the copied objects.
//
// Registration is explicit (a module's RegisterTypes function), never by static initialisers,
// which static libraries would drop:
//   TypeRegistry::Register<Text>("Text", [](TypeBuilder<Text>& t) {
//       t.Field("text", &Text::text).Field("fontSize", &Text::fontSize);
//   });
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {

using Json = nlohmann::json;

// A fault in a scene or prefab file: the loader turns it into one clear message.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Given while fields are read from a file.
struct FieldContext {
    std::string file;
    std::string objectPath;  // path of the object whose fields are read
    std::string field;
    std::string component;  // registered type name of the component whose field is read
    // Finds an object by path inside the file being loaded ("" when not found); set by the loader.
    std::function<Object*(const std::string& path, const std::type_info& type)> resolve;
    // Finds an asset (sprite, material, clip, prefab...) by name; set by the loader.
    std::function<std::shared_ptr<void>(const std::string& kind, const std::string& name)> asset;
    // Work run once the whole tree exists (references by path).
    std::vector<std::function<void()>> deferred;

    // "file: object \"a/b\": field \"f\" of Type": where the reading stands, for messages.
    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;
};

using RemapTable = std::unordered_map<uint32_t, ObjectId>;  // by old id index

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct RefRemapper {
    static constexpr bool kHasRefs = false;
    static void Remap(T&, const RemapTable&) {}
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<void(Component&, const RemapTable&)> remap;  // empty when no references
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(const std::string& name) const;
};

template <class D>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const Json& j, FieldContext& ctx) {
            FieldCodec<M>::Read(j, static_cast<D&>(c).*member, ctx);
        };
        if constexpr (RefRemapper<M>::kHasRefs) {
            f.remap = [member](Component& c, const RemapTable& t) {
                RefRemapper<M>::Remap(static_cast<D&>(c).*member, t);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A setting that is not a plain field (a setter, or a value with its own parsing).
    TypeBuilder& Property(const char* name,
                          std::function<void(D&, const Json&, FieldContext&)> set) {
        FieldInfo f;
        f.name = name;
        f.read = [set = std::move(set)](Component& c, const Json& j, FieldContext& ctx) {
            set(static_cast<D&>(c), j, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Takes over the fields of a registered base type.
    TypeBuilder& Inherit(const std::string& baseName);

  private:
    TypeInfo& info_;
};

class TypeRegistry {
  public:
    template <class D>
    static void Register(const std::string& name,
                         const std::function<void(TypeBuilder<D>&)>& describe = {}) {
        TypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(D));
        if constexpr (std::is_default_constructible_v<D>) {
            info.create = [] { return std::make_unique<D>(); };
        }
        TypeBuilder<D> b(info);
        if (describe) describe(b);
        Add(std::move(info));
    }
    static void Add(TypeInfo info);
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(const std::type_info& type);
    // Points every reference field of `c` that targets an original at its copy.
    static void RemapRefs(Component& c, const RemapTable& table);
};

// ---- Codecs for the field types scenes use ----

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, FieldContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number");
        v = j.get<T>();
    }
};
template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& v, FieldContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<int>() != 0;
        else
            ctx.Fail("expected true or false");
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& v, FieldContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer");
        v = static_cast<T>(j.get<int>());
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& v, FieldContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string");
        v = j.get<std::string>();
    }
};
void ReadFloats(const Json& j, float* out, int n, FieldContext& ctx);
template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& v, FieldContext& ctx) { ReadFloats(j, &v.x, 2, ctx); }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& v, FieldContext& ctx) { ReadFloats(j, &v.x, 3, ctx); }
};
template <>
struct FieldCodec<Vec4> {
    static void Read(const Json& j, Vec4& v, FieldContext& ctx) { ReadFloats(j, &v.x, 4, ctx); }
};
// Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void Read(const Json& j, Quat& v, FieldContext& ctx);
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& v, FieldContext& ctx);
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, FieldContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Read(j[i], v[i], ctx);
    }
};
// A reference by path inside the same file: "a/b/c" from the file's root object, "" or null for
// none. Resolved once the whole tree exists.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, FieldContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path");
        const std::string path = j.get<std::string>();
        if (path.empty()) {
            v.Reset();
            return;
        }
        Ref<T>* target = &v;
        FieldContext where = ctx;
        where.deferred.clear();
        ctx.deferred.push_back([target, path, where] {
            Object* o = where.resolve ? where.resolve(path, typeid(T)) : nullptr;
            T* t = dynamic_cast<T*>(o);
            if (!t) where.Fail("no object of the wanted type at path \"" + path + "\"");
            *target = Ref<T>(t);
        });
    }
};

// An asset by path ("sprites/button"), loaded through Resources; null or "" for none.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::void_t<decltype(AssetKind<T>::kName)>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, FieldContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an asset path");
        const std::string path = j.get<std::string>();
        std::shared_ptr<void> a = ctx.asset ? ctx.asset(AssetKind<T>::kName, path)
                                            : Resources::LoadKind(AssetKind<T>::kName, path);
        if (!a) ctx.Fail(std::string("no ") + AssetKind<T>::kName + " asset \"" + path + "\"");
        v = std::static_pointer_cast<T>(a);
    }
};

template <class T>
struct RefRemapper<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static void Remap(Ref<T>& r, const RemapTable& t) {
        auto it = t.find(r.id().index);
        if (it != t.end() && r.get()) r = Ref<T>::FromId(it->second);
    }
};
template <class T>
struct RefRemapper<std::vector<T>> {
    static constexpr bool kHasRefs = RefRemapper<T>::kHasRefs;
    static void Remap(std::vector<T>& v, const RemapTable& t) {
        for (auto& e : v)
            RefRemapper<T>::Remap(e, t);
    }
};

template <class D>
TypeBuilder<D>& TypeBuilder<D>::Inherit(const std::string& baseName) {
    if (const TypeInfo* base = TypeRegistry::Find(baseName))
        for (const auto& f : base->fields)
            info_.fields.push_back(f);
    return *this;
}

}  // namespace engine
