/*
 * Replaces the pictures of a freshly created rating panel with those found under "Texture/". Apply
 * reaches buttons and input fields through the panel's own references, and the remaining objects
 * by searching the hierarchy by name. Both routes end in SetImage, which changes nothing unless
 * the picture and an Image component are both there.
 */
#include "game/publisher/ImageLoad.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAssets.h"
#include "game/publisher/RatePanelController.h"

namespace a {

namespace {

engine::SpritePtr Picture(const char* name) {
    // A missing picture is allowed: only the ones that exist are applied.
    if (engine::Resources::Locate(std::string("Texture/") + name, {".json"}).empty())
        return nullptr;
    // Reached only after Locate has found the .json entry, so Load is not asked for a picture that
    // is known to be missing.
    return engine::Resources::Load<engine::Sprite>(std::string("Texture/") + name);
}

void SetImage(engine::GameObject* go, const char* name) {
    engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
    if (auto sprite = Picture(name); sprite && image) image->sprite = sprite;
}

// The normal and pressed pictures are independent: with only the normal one present, the button
// keeps the template's transition and sprite state.
void SetButton(engine::Button* button, const char* normal, const char* clicked) {
    if (!button) return;
    SetImage(button->gameObject(), normal);
    if (auto pressed = Picture(clicked)) {
        button->transition = engine::Selectable::Transition::SpriteSwap;
        // Starting from an empty state drops the template's sprites for the other states, which
        // would not match the new picture.
        button->spriteState = engine::SpriteState{};
        button->spriteState.pressedSprite = pressed;
    }
}

// Every object called `name` below `root`.
template <class F>
void ForEachNamed(engine::Transform* root, std::string_view name, const F& fn) {
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        // A match does not end the search: its children are visited too, and so are later siblings
        // of the same name. The root itself is not tested.
        if (child->gameObject()->name() == name) fn(child->gameObject());
        ForEachNamed(child, name, fn);
    }
}

}  // namespace

void ImageLoad::Apply(RatePanelController& panel) {
    SetButton(panel.CloseButton.get(), "CloseButton_Normal", "CloseButton_Clicked");
    SetButton(panel.LikeButton.get(), "LikeButton_Normal", "LikeButton_Clicked");
    SetButton(panel.DisLikeButton.get(), "DisLikeButton_Normal", "DisLikeButton_Clicked");
    engine::Transform* root = panel.transform();
    ForEachNamed(root, "LikeFace", [](engine::GameObject* g) { SetImage(g, "LikeFace"); });
    ForEachNamed(root, "DisLikeFace", [](engine::GameObject* g) { SetImage(g, "DisLikeFace"); });
    if (auto* bg = panel.BackgroundPanel.get()) SetImage(bg->gameObject(), "External_BackGround");
    ForEachNamed(root, "InternalBackground",
                 [](engine::GameObject* g) { SetImage(g, "Internal_Background"); });
    for (engine::InputField* f : {panel.EmailText.get(), panel.SuggestionText.get()})
        if (f) SetImage(f->gameObject(), "Input_Background");
    ForEachNamed(root, "Title", [](engine::GameObject* g) { SetImage(g, "Tiltle_Background"); });
}

}  // namespace a
