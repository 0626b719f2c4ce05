/*
 * Holds the table of component types and the parsing of number arrays, rotations and colours from
 * JSON. Add files each description under its name and maps the C++ type to that name, so a lookup
 * by type goes through the name to the same entry. The field readers report bad input by throwing
 * LoadError through FieldContext::Fail, whose message says where in the file reading stood.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Registry {
    std::unordered_map<std::string, TypeInfo> byName;
    std::unordered_map<std::type_index, std::string> nameByType;
    std::map<std::type_index, std::string> demangled;
};
Registry& R() {
    // Built on first use, so it is ready whichever caller comes first.
    static Registry r;
    return r;
}
}  // namespace

std::string FieldContext::Where() const {
    // The component is mentioned only along with a field. With no file and objectPath "a/b" the
    // text is: <memory>: object "a/b".
    std::string msg = file.empty() ? std::string("<memory>") : file;
    if (!objectPath.empty()) msg += ": object \"" + objectPath + "\"";
    if (!field.empty()) {
        msg += ": field \"" + field + "\"";
        if (!component.empty()) msg += " of " + component;
    }
    return msg;
}

void FieldContext::Fail(const std::string& what) const { throw LoadError(Where() + ": " + what); }

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

void TypeRegistry::Add(TypeInfo info) {
    auto& r = R();
    r.nameByType[info.type] = info.name;
    // Copied out first, since moving info could empty the string serving as the key. Adding a
    // known name replaces its description.
    const std::string name = info.name;
    r.byName.insert_or_assign(name, std::move(info));
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) {
    auto& r = R();
    auto it = r.nameByType.find(std::type_index(type));
    return it == r.nameByType.end() ? nullptr : Find(it->second);
}

void TypeRegistry::RemapRefs(Component& c, const RemapTable& table) {
    const TypeInfo* info = Find(typeid(c));
    if (!info) return;
    // Fields without references have an empty remap, and calling an empty std::function would
    // throw.
    for (const auto& f : info->fields)
        if (f.remap) f.remap(c, table);
}

const char* RegisteredTypeName(const std::type_info& type) {
    auto& r = R();
    auto it = r.nameByType.find(std::type_index(type));
    if (it != r.nameByType.end()) return it->second.c_str();
    auto d = r.demangled.find(std::type_index(type));
    if (d == r.demangled.end()) {
        int status = 0;
        char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        // Kept in the table because the caller gets a bare pointer into the string. If demangling
        // fails, the raw type name is stored.
        d = r.demangled.emplace(std::type_index(type), status == 0 && name ? name : type.name())
                .first;
        // __cxa_demangle allocates with malloc; the table has its own copy by now, and freeing
        // null does nothing.
        std::free(name);
    }
    return d->second.c_str();
}

void LogUncopyable(const char* typeName) {
    Debug::LogError(
        fmt::format("Instantiate: component {} cannot be copied; a default one is "
                    "added instead",
                    typeName));
}

// Callers pass the address of a first component, so the n floats must lie next to each other. A
// bad element throws after the earlier ones are written.
void ReadFloats(const Json& j, float* out, int n, FieldContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        ctx.Fail(fmt::format("expected an array of {} numbers", n));
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) ctx.Fail("expected numbers");
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
}

void FieldCodec<Quat>::Read(const Json& j, Quat& v, FieldContext& ctx) {
    // Four numbers are a quaternion, with w last in the file but first in the constructor: [0, 0,
    // 0, 1] is no rotation. Anything else must be three Euler angles.
    if (j.is_array() && j.size() == 4) {
        float q[4];
        ReadFloats(j, q, 4, ctx);
        v = Quat(q[3], q[0], q[1], q[2]);  // x, y, z, w
        return;
    }
    Vec3 e;
    ReadFloats(j, &e.x, 3, ctx);
    v = Euler(e);
}

void FieldCodec<Color>::Read(const Json& j, Color& v, FieldContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        char* end = nullptr;
        const unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
        // strtoul stops at the first character that is not a hex digit, so "#12G456" leaves end on
        // the G and fails.
        if (!end || *end) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Eight digits carry alpha in the low byte: "#FF000080" splits into 0xFF0000 and 0x80 /
        // 255, about 0.5.
        if (s.size() == 7)
            v = Color::FromHex(static_cast<unsigned>(x));
        else
            v = Color::FromHex(static_cast<unsigned>(x >> 8), static_cast<float>(x & 0xFF) / 255.f);
        return;
    }
    if (j.is_array() && j.size() == 3) {
        ReadFloats(j, &v.r, 3, ctx);
        v.a = 1;
        return;
    }
    // Every other shape ends here too, and fails unless it is four numbers.
    ReadFloats(j, &v.r, 4, ctx);
}

}  // namespace engine
