/*
 * Works out where a message box sits from its text and the screen size alone, so equal input
 * always gives equal places. One scale factor sets every size, the wrapped message gives the panel
 * its height, and the parts are then placed inside: title and message down from the top edge,
 * button up from the bottom.
 */
#include "engine/backend/MessageBoxView.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

namespace engine::backend {

MessageBoxView MessageBoxView::Layout(const MessageBoxInfo& box, int width, int height) {
    // Sized for a portrait phone screen 1080 pixels wide and scaled from there.
    const float s = std::max(0.2f, std::min(width / 1080.0f, height / 1920.0f));
    MessageBoxView v;
    v.titleSize = 56 * s;
    v.messageSize = 44 * s;
    v.buttonTextSize = 48 * s;
    const float pad = 48 * s;
    // On a narrow screen the panel leaves half a pad free at each side. At 1080 x 1920, s is 1, so
    // the panel is min(900, 1032) = 900 wide and its text 804.
    const float panelWidth = std::min(900 * s, width - 2 * pad * 0.5f);
    const float textWidth = panelWidth - 2 * pad;
    TextSettings ts;
    ts.font = Font::Default();
    ts.fontSize = v.messageSize;
    float messageHeight = v.messageSize * 1.2f;
    if (ts.font)
        messageHeight =
            std::max(messageHeight, TextGenerator::PreferredHeight(box.message, ts, textWidth));
    // A long message gets at most 60% of the screen height, which leaves room for the title and
    // button.
    messageHeight = std::min(messageHeight, height * 0.6f);
    const float titleHeight = v.titleSize * 1.3f;
    const float buttonHeight = 110 * s;
    const float panelHeight =
        pad + titleHeight + pad * 0.5f + messageHeight + pad + buttonHeight + pad;
    v.panel = Rect{(width - panelWidth) / 2, (height - panelHeight) / 2, panelWidth, panelHeight};
    const float top = v.panel.y + panelHeight;
    v.title = Rect{v.panel.x + pad, top - pad - titleHeight, textWidth, titleHeight};
    v.message =
        Rect{v.panel.x + pad, v.title.y - pad * 0.5f - messageHeight, textWidth, messageHeight};
    const float buttonWidth = 300 * s;
    v.button = Rect{v.panel.x + (panelWidth - buttonWidth) / 2, v.panel.y + pad, buttonWidth,
                    buttonHeight};
    return v;
}

}  // namespace engine::backend
