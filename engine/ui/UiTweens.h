#pragma once
// Tween shortcuts of the interface, on Tweening::To; each tween stops silently with its target.
// A null target gives an inert handle. Scaling a RectTransform uses the Transform shortcut.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Alpha of an image, text or raw image (its colour's alpha), or of a canvas group.
TweenHandle TweenFade(Graphic* g, float end, float duration);
TweenHandle TweenFade(CanvasGroup* g, float end, float duration);
// The whole colour, alpha included.
TweenHandle TweenColor(Graphic* g, const Color& end, float duration);
TweenHandle TweenFillAmount(Image* image, float end, float duration);
TweenHandle TweenSizeDelta(RectTransform* rt, const Vec2& end, float duration);
TweenHandle TweenAnchorPos(RectTransform* rt, const Vec2& end, float duration);
TweenHandle TweenAnchorPosX(RectTransform* rt, float end, float duration);
TweenHandle TweenAnchorPosY(RectTransform* rt, float end, float duration);

}  // namespace engine
