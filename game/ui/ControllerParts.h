#pragma once
// Small helpers shared by the interface controller and its screens (home, HUD, revive panel,
// counters, reward routing): finding parts under an object, showing them, reading and writing
// their texts, and the counter tween. Each skips a part the scene left out.
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleReach.h"
#include "game/data/DataManager.h"

namespace controller_parts {

inline engine::GameObject* ChildObject(const engine::GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(const engine::GameObject* parent, std::string_view path) {
    engine::GameObject* go = ChildObject(parent, path);
    return go ? go->GetComponent<T>() : nullptr;
}

inline void Show(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

template <class T>
void Show(const engine::Ref<T>& part, bool visible) {
    if (T* p = part.get()) p->gameObject()->SetActive(visible);
}
inline void Show(const engine::Ref<engine::GameObject>& go, bool visible) {
    Show(go.get(), visible);
}

inline bool Visible(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The number a counter shows, 0 when it shows none.
inline int ShownNumber(const engine::Text* text) {
    if (!text) return 0;
    int value = 0;
    const std::string& s = text->text;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

inline void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

inline void SetSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image) image->sprite = sprite;
}

// The sprite of a template image child (the strips' active / inactive looks).
inline std::shared_ptr<engine::Sprite> SpriteOf(const engine::GameObject* parent,
                                                std::string_view path) {
    const auto* image = ChildComponent<engine::Image>(parent, path);
    return image ? image->sprite : nullptr;
}

inline Script::Data::User& Player() { return Script::Data::DataManager::Instance().User(); }

// The level run this interface drives; every call through it is skipped without one.
inline GameAllManager* Battle() { return BattleReach::Manager(); }

}  // namespace controller_parts
