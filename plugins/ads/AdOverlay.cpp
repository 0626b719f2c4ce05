/*
 * Builds the overlay's object tree in code and then drives its progress bar and countdown. The
 * constructor makes a canvas root that outlives scene loads, lays the backdrop and the video panel
 * on it, and hands the two callbacks to the panel's and the close button's click events. The
 * references kept for later are checked before use, because the objects can be removed from
 * outside while this one lives.
 */
#include "plugins/ads/AdOverlay.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace plugins::ads {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace {

// Equal anchors pin the element to one point of its parent and make `size` its real size. Anchors
// from {0, 0} to {1, 1} stretch it with the parent, and a zero size then fills the parent exactly.
RectTransform* Element(const char* name, engine::Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = go->transformAs<RectTransform>();
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

RectTransform* Centered(const char* name, engine::Transform* parent, Vec2 position, Vec2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

engine::Image* Fill(RectTransform* rt, Color color) {
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    return img;
}

engine::Text* Label(RectTransform* rt, const std::string& text, int size) {
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->color = Color::White();
    // Text takes no touches, so a press on a label reaches the button under it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

AdOverlay::AdOverlay(const Look& look, std::function<void()> onClose, std::function<void()> onClick)
    : look_(look) {
    GameObject* root = GameObject::Create<RectTransform>(kRootName);
    engine::DontDestroyOnLoad(root);
    root_ = root;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    canvas->FitToScreen();

    // The backdrop catches every touch, so nothing under the ad can be pressed.
    Fill(Element("Backdrop", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}),
         Color(0.02f, 0.02f, 0.04f, 0.92f));

    RectTransform* video = Centered("Video", root->transform(), {0, 0}, {940, 1500});
    Fill(video, Color(0.12f, 0.13f, 0.18f, 1.0f));
    video->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));

    Label(Centered("Title", video, {0, 560}, {860, 140}), look.title, 72);

    RectTransform* progress = Centered("Progress", video, {0, -520}, {800, 28});
    // The bar and its fill ignore touches too, so a press there still counts as a click on the
    // video panel.
    Fill(progress, Color(0.3f, 0.3f, 0.35f, 1.0f))->raycastTarget = false;
    engine::Image* fill = Fill(Element("Fill", progress, {0, 0}, {1, 1}, {0, 0}, {0, 0}),
                               Color(0.95f, 0.75f, 0.2f, 1.0f));
    fill->raycastTarget = false;
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->setFillAmount(0);
    fill_ = fill;

    countdown_ = Label(Centered("Countdown", video, {0, -620}, {860, 100}), "", 56);

    // Anchored to the panel's top right corner and moved 90 units inwards on both axes.
    RectTransform* close = Element("Close", video, {1, 1}, {1, 1}, {-90, -90}, {140, 140});
    Fill(close, Color(0.25f, 0.25f, 0.3f, 1.0f));
    close->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClose));
    Label(Element("Label", close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), look.closeLabel, 44);
}

AdOverlay::~AdOverlay() {
    if (GameObject* root = root_.get()) engine::Destroy(root);
}

void AdOverlay::ShowProgress(float fraction, float secondsLeft) {
    if (auto* f = fill_.get()) f->setFillAmount(fraction);
    if (auto* t = countdown_.get()) {
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is used up; a
        // negative rest also reads 0.
        const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
        // The pattern is known only at run time, so fmt can't check it when compiling; a malformed
        // one throws here.
        t->text = fmt::format(fmt::runtime(look_.countdownFormat), whole);
    }
}

}  // namespace plugins::ads
