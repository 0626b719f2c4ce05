#pragma once
// The shared body of the JSON holders: the single instance, parsing into `jsonData`, and lookup
// by position. `Doc` has a `datas` list of `Entry` and `bool Read(const nlohmann::json&,
// std::string& error)`.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "game/framework/IJsonData.h"
#include "game/framework/JsonData.h"
#include "game/framework/JsonFields.h"

namespace Quorl_Framework {

template <class Derived, class Doc, class Entry>
class JsonDataOf : public JsonData, public IJsonData<Entry> {
  public:
    // Created on first use; a reset of the engine drops it, so every test starts empty.
    static Derived& Instance() {
        static std::unique_ptr<Derived> instance;
        static const bool resetRegistered = (engine::OnReset([] { instance.reset(); }), true);
        (void)resetRegistered;
        if (!instance) instance = std::make_unique<Derived>();
        return *instance;
    }

    bool SetData(const std::string& text, std::string& error) override {
        nlohmann::json root;
        Doc doc;
        if (!JsonFields::ParseObject(text, root, error) || !doc.Read(root, error)) return false;
        jsonData = std::move(doc);
        return true;
    }

    int GetLength() const override { return static_cast<int>(jsonData.datas.size()); }

    const Entry* GetDataFromIndex(int index) const override {
        if (index < 0 || index >= GetLength()) return nullptr;
        return &jsonData.datas[static_cast<std::size_t>(index)];
    }

    Doc jsonData;
};

}  // namespace Quorl_Framework
