/*
 * Keeps the text of an edit box, filters what enters it and tracks which single field owns the
 * keyboard. Typed and assigned text both pass through Append, which asks Accepts about one
 * character at a time, and are then stored as UTF-8 and shown by UpdateLabel. Focus is recorded
 * twice, in the field's own flag and in a shared reference, and the activate and deactivate
 * methods keep the two in step.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {
Ref<InputField>& Focus() {
    static Ref<InputField> f;
    // The static initialiser registers the reset callback once, on first use, however often the
    // function is called.
    static bool once = [] {
        OnReset([] { Focus().Reset(); });
        return true;
    }();
    (void)once;
    return f;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// A coarse test: from U+00C0 upwards everything counts except the multiplication and division
// signs.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }
}  // namespace

InputField* InputField::focused() { return Focus().get(); }

bool InputField::Accepts(const std::u32string& cur, char32_t c) const {
    // Line breaks are decided before the control character check, which would otherwise refuse
    // them.
    if (c == U'\n' || c == U'\r') return lineType == LineType::MultiLineNewline;
    if (c < 0x20 && c != U'\t') return false;
    if (c == U'\t') return lineType != LineType::SingleLine;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && cur.empty());
        case ContentType::DecimalNumber:
            // The answer depends on the text so far: typing -1.5.2 leaves -1.52, because the
            // second point is refused.
            return IsDigit(c) || (c == U'-' && cur.empty()) ||
                   (c == U'.' && cur.find(U'.') == std::u32string::npos);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            if (IsLetter(c)) return true;
            // Single spaces and apostrophes between letters.
            return (c == U' ' || c == U'\'' || c == U'-') && !cur.empty() && IsLetter(cur.back());
        case ContentType::EmailAddress: {
            if (IsDigit(c) || IsAsciiLetter(c)) return true;
            if (c == U'@') return cur.find(U'@') == std::u32string::npos;
            static const std::u32string kSpecial = U"!#$%&'*+-/=?^_`{|}~";
            if (kSpecial.find(c) != std::u32string::npos) return true;
            // No two dots in a row.
            if (c == U'.') return cur.empty() || cur.back() != U'.';
            return false;
        }
    }
    return false;
}

bool InputField::Append(std::u32string& cur, std::u32string_view typed) const {
    bool changed = false;
    for (char32_t c : typed) {
        if (characterLimit > 0 && cur.size() >= static_cast<size_t>(characterLimit)) break;
        // A refused character is skipped and the rest still goes in, so a paste of 12a3 into an
        // integer field adds 123.
        if (!Accepts(cur, c)) continue;
        cur.push_back(c == U'\r' ? U'\n' : c);
        changed = true;
    }
    return changed;
}

void InputField::Assign(std::string_view value, bool notify) {
    std::u32string filtered;
    // Filtering starts from an empty string, so rules about the first character and the limit
    // apply to the new value alone.
    Append(filtered, utf8::Decode(value));
    std::string next = utf8::Encode(filtered);
    // An unchanged value raises no event, but the label is still refreshed because its target or
    // the content type may have changed.
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::setText(std::string_view value) { Assign(value, true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Assign(value, false); }

void InputField::InsertText(std::string_view typed) {
    if (!focused_ || readOnly) return;
    std::u32string cur = utf8::Decode(text_);
    if (!Append(cur, utf8::Decode(typed))) return;
    text_ = utf8::Encode(cur);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    std::u32string cur = utf8::Decode(text_);
    // Removing from the decoded text takes a whole code point, not one byte of a longer UTF-8
    // sequence.
    cur.pop_back();
    text_ = utf8::Encode(cur);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::Submit() {
    if (!focused_) return;
    if (lineType == LineType::MultiLineNewline) {
        InsertText("\n");
        return;
    }
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // The previous owner is ended first, so its onEndEdit runs before this field takes the focus.
    if (InputField* other = Focus().get(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    Focus() = Ref<InputField>(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // The flag is cleared before the event, so a handler that deactivates or disables this field
    // does not raise onEndEdit again.
    focused_ = false;
    if (Focus().get() == this) Focus().Reset();
    onEndEdit.Invoke(text_);
}

// Submit can end the edit without a deselect, so a click has to be able to restart it. When
// selection has already activated the field, this does nothing.
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(PointerEventData& d) {
    Selectable::OnSelect(d);
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& d) {
    DeactivateInputField();
    Selectable::OnDeselect(d);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling counts as the end of an edit: onEndEdit fires and the shared focus is released.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        // Only the label is masked; text_ and the events carry the real value. Stars are counted
        // per character, not per byte.
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            t->text = std::string(utf8::Length(text_), '*');
        else
            t->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
