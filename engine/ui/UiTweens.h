#pragma once
// Tween shortcuts of the interface, on DOTween::To; each tween stops silently with its target.
// A null target gives an inert handle. Scaling a RectTransform uses the Transform shortcut.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Alpha of an image, text or raw image (its colour's alpha), or of a canvas group.
TweenHandle DOFade(Graphic* g, float end, float duration);
TweenHandle DOFade(CanvasGroup* g, float end, float duration);
// The whole colour, alpha included.
TweenHandle DOColor(Graphic* g, const Color& end, float duration);
TweenHandle DOFillAmount(Image* image, float end, float duration);
TweenHandle DOSizeDelta(RectTransform* rt, const Vec2& end, float duration);
TweenHandle DOAnchorPos(RectTransform* rt, const Vec2& end, float duration);
TweenHandle DOAnchorPosX(RectTransform* rt, float end, float duration);
TweenHandle DOAnchorPosY(RectTransform* rt, float end, float duration);

}  // namespace engine
