#pragma once
// A material of the standard shader: a main colour, an optional texture, named integer, float
// and colour properties, shader keywords and a render queue. Materials are shared by renderers
// through std::shared_ptr; a renderer that needs its own copy clones it.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {

struct Texture2D;

class Material {
  public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string shader = "Standard";
    Color color = Color::White();  // the "_Color" property
    std::shared_ptr<Texture2D> mainTexture;
    // -1 means the shader's own queue (2000 for opaque geometry).
    int renderQueue = -1;

    void SetInt(const std::string& prop, int v) { ints_[prop] = v; }
    int GetInt(const std::string& prop) const {
        auto it = ints_.find(prop);
        return it == ints_.end() ? 0 : it->second;
    }
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop) const {
        auto it = floats_.find(prop);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void SetColor(const std::string& prop, const Color& c) {
        if (prop == "_Color")
            color = c;
        else
            colors_[prop] = c;
    }
    Color GetColor(const std::string& prop) const {
        if (prop == "_Color") return color;
        auto it = colors_.find(prop);
        return it == colors_.end() ? Color::Clear() : it->second;
    }
    bool HasProperty(const std::string& prop) const {
        return prop == "_Color" || ints_.count(prop) || floats_.count(prop) || colors_.count(prop);
    }
    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  private:
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::set<std::string> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

template <>
struct AssetKind<Material> {
    static constexpr const char* kName = "material";
};

}  // namespace engine
