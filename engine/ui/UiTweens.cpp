/*
 * Wraps Tweening::To for common interface values: each shortcut hands over the target as a Ref, a
 * getter, a setter, the end value and the duration. The lambdas hold plain pointers, so they
 * depend on the tween ending with that Ref's object.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenHandle TweenFade(Graphic* g, float end, float duration) {
    if (!g) return {};
    return Tweening::To(
        Ref<Object>(g), [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, end,
        duration);
}

// Fades what is under the group through one value; the graphics' own colours stay as they are.
TweenHandle TweenFade(CanvasGroup* g, float end, float duration) {
    if (!g) return {};
    return Tweening::To(
        Ref<Object>(g), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, end, duration);
}

// Writes alpha as well, so this and a TweenFade running on the same graphic overwrite each other.
TweenHandle TweenColor(Graphic* g, const Color& end, float duration) {
    if (!g) return {};
    return Tweening::To(
        Ref<Object>(g), [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

// The end is clamped before the tween starts: asking for 1.5 runs to 1 over the full duration.
TweenHandle TweenFillAmount(Image* image, float end, float duration) {
    if (!image) return {};
    return Tweening::To(
        Ref<Object>(image), [image] { return image->fillAmount(); },
        [image](float v) { image->setFillAmount(v); }, mathf::Clamp01(end), duration);
}

TweenHandle TweenSizeDelta(RectTransform* rt, const Vec2& end, float duration) {
    if (!rt) return {};
    return Tweening::To(
        Ref<Object>(rt), [rt] { return rt->sizeDelta(); }, [rt](Vec2 v) { rt->setSizeDelta(v); },
        end, duration);
}

TweenHandle TweenAnchorPos(RectTransform* rt, const Vec2& end, float duration) {
    if (!rt) return {};
    return Tweening::To(
        Ref<Object>(rt), [rt] { return rt->anchoredPosition(); },
        [rt](Vec2 v) { rt->setAnchoredPosition(v); }, end, duration);
}

TweenHandle TweenAnchorPosX(RectTransform* rt, float end, float duration) {
    if (!rt) return {};
    return Tweening::To(
        Ref<Object>(rt), [rt] { return rt->anchoredPosition().x; },
        [rt](float x) {
            // y is read afresh at each step, so a TweenAnchorPosY on the same element can run
            // alongside.
            rt->setAnchoredPosition({x, rt->anchoredPosition().y});
        },
        end, duration);
}

TweenHandle TweenAnchorPosY(RectTransform* rt, float end, float duration) {
    if (!rt) return {};
    return Tweening::To(
        Ref<Object>(rt), [rt] { return rt->anchoredPosition().y; },
        [rt](float y) {
            rt->setAnchoredPosition({rt->anchoredPosition().x, y});
        },
        end, duration);
}

}  // namespace engine
