#pragma once
// A text box. Selecting it (a click) gives it the keyboard focus; the window then feeds it
// typed text (InsertText), deletions (Backspace) and the enter key (Submit). Losing the focus
// ends the edit (onEndEdit). The content type limits what may be typed; characterLimit counts
// characters, not bytes.
#include <string>
#include <string_view>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public ComponentOf<InputField, Selectable>, public IPointerClickHandler {
  public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
    };
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    InputField() = default;
    // A copy starts without the focus.
    InputField(const InputField& o)
        : ComponentOf<InputField, Selectable>(o),
          IPointerClickHandler(o),
          textComponent(o.textComponent),
          placeholder(o.placeholder),
          characterLimit(o.characterLimit),
          contentType(o.contentType),
          lineType(o.lineType),
          readOnly(o.readOnly),
          onValueChanged(o.onValueChanged),
          onEndEdit(o.onEndEdit),
          text_(o.text_) {}

    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // 0: no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Filtered by the content type and the limit like typed text.
    void setText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    bool isFocused() const { return focused_; }

    void ActivateInputField();
    void DeactivateInputField();

    // Keyboard input while focused (ignored otherwise).
    void InsertText(std::string_view utf8Text);
    void Backspace();
    // The enter key: a new line in a multi-line newline field, the end of the edit otherwise.
    void Submit();

    // The field that has the keyboard focus, if any.
    static InputField* focused();

    void OnPointerClick(PointerEventData&) override;
    void OnSelect(PointerEventData&) override;
    void OnDeselect(PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend void RegisterUiTypes();
    // Appends what the content type allows, up to the limit; returns whether anything changed.
    bool Append(std::u32string& current, std::u32string_view typed) const;
    bool Accepts(const std::u32string& current, char32_t c) const;
    void Assign(std::string_view value, bool notify);
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
