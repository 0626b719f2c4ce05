/*
 * Draws the uvRect part of a texture stretched over the element's rectangle, and reports that
 * part's pixel size as the preferred size, which SetNativeSize applies.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture || !rt) return;
    // With both anchors together the parent's size adds nothing, so sizeDelta becomes the exact
    // size.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({preferredWidth(), preferredHeight()});
}

void RawImage::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {uvRect.x, uvRect.y},
              {uvRect.x + uvRect.width, uvRect.y + uvRect.height}, drawColor());
}

float RawImage::preferredWidth() const {
    // A texture 256 wide with a uvRect width of 0.5 prefers 128.
    return texture ? static_cast<float>(texture->width) * uvRect.width : 0.0f;
}
float RawImage::preferredHeight() const {
    return texture ? static_cast<float>(texture->height) * uvRect.height : 0.0f;
}

}  // namespace engine
