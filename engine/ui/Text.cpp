/*
 * Gathers a text's fields into TextSettings and hands them to TextGenerator for the drawn layout,
 * the best-fit trials and the preferred sizes, so all of them follow the same layout rules.
 * Nothing is cached: each call lays the text out again, and with best fit on, several trial
 * layouts come first. The preferred sizes use fontSize, not the best-fit size.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Text::ShowWatcher showWatcher = nullptr;
}  // namespace

void Text::SetShowWatcher(ShowWatcher watcher) { showWatcher = watcher; }

void Text::OnEnable() {
    if (showWatcher) showWatcher(*this);
}

TextSettings Text::settings(float size) const {
    TextSettings s;
    s.font = activeFont();
    s.fontSize = size;
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.color = drawColor();
    return s;
}

float Text::drawnFontSize() const {
    if (!resizeTextForBestFit) return static_cast<float>(fontSize);
    const RectTransform* rt = rectTransform();
    if (!rt) return static_cast<float>(fontSize);
    const Rect r = rt->rect();
    int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
    int hi = std::max(resizeTextMinSize, resizeTextMaxSize);
    auto fits = [&](int size) {
        TextSettings s = settings(static_cast<float>(size));
        // Truncation would drop the overflowing lines, and what is left would then seem to fit.
        s.truncate = false;
        const TextLayout l = TextGenerator::Generate(text, s, r);
        return l.height <= r.height + 1e-3f && (s.wrap || l.width <= r.width + 1e-3f);
    };
    // The minimum is a floor: it is used even when the text does not fit at it.
    if (!fits(lo)) return static_cast<float>(lo);
    while (lo < hi) {  // the largest size that fits
        // Rounded up so that lo moves: between 10 and 11 it tries 11, where trying 10 would repeat
        // forever.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<float>(lo);
}

TextLayout Text::Layout() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    return TextGenerator::Generate(text, settings(drawnFontSize()), rt->rect());
}

float Text::preferredWidth() const {
    return TextGenerator::PreferredWidth(text, settings(static_cast<float>(fontSize)));
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const TextSettings s = settings(static_cast<float>(fontSize));
    // PreferredHeight takes 0 as no wrapping, so a collapsed rectangle passes a tiny positive
    // width instead.
    const float wrapAt = (s.wrap && rt) ? std::max(rt->rect().width, 1e-3f) : 0.0f;
    return TextGenerator::PreferredHeight(text, s, wrapAt);
}

}  // namespace engine
