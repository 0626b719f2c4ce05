#pragma once
// Finding a panel's parts by path under its own object, and wiring its buttons, without
// failing on a part the scene left out.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class PanelParts {
  public:
    static engine::GameObject* Child(const engine::Component* owner, const char* path) {
        engine::Transform* t = owner->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    static T* Part(const engine::Component* owner, const char* path) {
        engine::GameObject* go = Child(owner, path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The listener lives as long as `owner`.
    static void OnClick(engine::Button* button, engine::Component* owner,
                        std::function<void()> fn) {
        if (button) button->onClick.AddListener(engine::Ref<engine::Object>(owner), std::move(fn));
    }
    static void SetShown(engine::GameObject* go, bool shown) {
        if (go) go->SetActive(shown);
    }
    // A language text with its "{0}" slots filled.
    static std::string WithArgument(std::string format, const std::string& value) {
        const std::string slot = "{0}";
        for (size_t at = format.find(slot); at != std::string::npos;
             at = format.find(slot, at + value.size()))
            format.replace(at, slot.size(), value);
        return format;
    }
};
