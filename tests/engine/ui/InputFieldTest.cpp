/*
 * Drives an InputField through focus, typing, submitting and losing focus, and checks its text,
 * its label and the events it raises. The fixture puts the field on a background image with a
 * label and a placeholder as children, and two listeners collect every value change and every
 * finished edit. Typing counts only while the field has the focus, so the tests click it or call
 * ActivateInputField first. The focused field is shared static state, which also decides whether
 * the screen keyboard shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScreenKeyboard.h"

using namespace engine;
using engine::test::UiTest;

namespace {

class InputFieldTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* bg = ImageBox("EmailText", root(), {0, 200}, {600, 100});
        label = Box("Text", bg->transform(), {0, 0}, {580, 80})->gameObject()->AddComponent<Text>();
        // The texts lie over the background, so they are taken out of raycasts and clicks land on
        // the field's own object.
        label->raycastTarget = false;
        hint = Box("Placeholder", bg->transform(), {0, 0}, {580, 80})
                   ->gameObject()
                   ->AddComponent<Text>();
        hint->raycastTarget = false;
        hint->text = "e-mail";
        field = bg->gameObject()->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](std::string s) { values.push_back(s); });
        field->onEndEdit.AddListener([this](std::string s) { ended.push_back(s); });
        // A place to click that is not the field, 400 units below the centre.
        ImageBox("elsewhere", root(), {0, -400}, {100, 100});
    }
    // The listeners write into this fixture, which is gone before the harness tears the
    // objects down (and a focused field ends its edit then).
    void TearDown() override {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> values, ended;
};

TEST_F(InputFieldTest, ClickFocusesTypingShowsAndLeavingEndsTheEdit) {
    field->InsertText("ignored");  // no focus yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());
    es().Click(field->gameObject());
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::focused(), field);
    field->InsertText("ab");
    field->InsertText("c");
    field->Backspace();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(label->text, "ab");
    EXPECT_FALSE(hint->enabled());
    // One entry for each change, not for each character: inserting "ab" reports once, and
    // Backspace reports as well.
    EXPECT_EQ(values, (std::vector<std::string>{"ab", "abc", "ab"}));
    // The centre of the other image. The click takes the focus away, and that ends the edit.
    es().ClickAt({540, 960 - 400});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
}

TEST_F(InputFieldTest, ACopyOfAFocusedFieldIsNotFocused) {
    field->ActivateInputField();
    field->InsertText("x");
    GameObject* copy = Instantiate(field->gameObject(), root());
    auto* other = copy->GetComponent<InputField>();
    // The copy takes over the text but not the focus, since only one field can be the focused one.
    EXPECT_EQ(other->text(), "x");
    EXPECT_FALSE(other->isFocused());
    EXPECT_EQ(InputField::focused(), field);
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    field->ActivateInputField();
    // Text over the limit is cut, not refused. The cut must fall between characters: counting
    // bytes would split the second one.
    field->InsertText("反馈成功了");  // five characters, fifteen bytes
    EXPECT_EQ(field->text(), "反馈成功");
    field->InsertText("x");
    EXPECT_EQ(field->text(), "反馈成功");
    // Setting the text from code obeys the same limit as typing.
    field->setText("abcdefg");
    EXPECT_EQ(field->text(), "abcd");
}

struct ContentCase {
    InputField::ContentType type;
    const char* typed;
    const char* kept;
};

class ContentTypes : public InputFieldTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ContentTypes, OnlyAllowedCharactersAreTaken) {
    const ContentCase& c = GetParam();
    // Set before typing, because the filter works on characters as they are inserted.
    field->contentType = c.type;
    field->ActivateInputField();
    field->InsertText(c.typed);
    EXPECT_EQ(field->text(), c.kept);
}

using CT = InputField::ContentType;
// Refused characters are skipped and the rest is kept. A minus counts only at the start, so
// "-12a-3.5" gives "-1235". A decimal takes one point, so "1.2.3" gives "1.23". The e-mail row
// loses its second @, the second of two dots in a row, the space and the accented letter. A
// single-line field drops the newline.
INSTANTIATE_TEST_SUITE_P(Table, ContentTypes,
                         ::testing::Values(ContentCase{CT::Standard, "a b\n", "a b"},
                                           ContentCase{CT::IntegerNumber, "-12a-3.5", "-1235"},
                                           ContentCase{CT::DecimalNumber, "1.2.3", "1.23"},
                                           ContentCase{CT::Pin, "12ab34", "1234"},
                                           ContentCase{CT::Alphanumeric, "a_b-1", "ab1"},
                                           ContentCase{CT::EmailAddress, "me@x@y..com é",
                                                       "me@xy.com"}));

TEST_F(InputFieldTest, SubmitEndsASingleLineEditAndPasswordsAreMasked) {
    field->contentType = CT::Password;
    field->ActivateInputField();
    field->InsertText("pässword");
    // Eight stars for eight characters, although the text takes nine bytes. Only the label is
    // masked: onEndEdit gets the real text.
    EXPECT_EQ(label->text, "********");
    field->Submit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"pässword"}));

    field->contentType = CT::Standard;
    field->lineType = InputField::LineType::MultiLineNewline;
    field->ActivateInputField();
    // In this line type Submit types a newline into the text kept from the first edit, and the
    // field keeps the focus.
    field->Submit();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "pässword\n");
}

TEST_F(InputFieldTest, KeyboardShowsOnAPhoneWhileAFieldHasTheFocus) {
    field->ActivateInputField();
    EXPECT_FALSE(TouchScreenKeyboard::visible());  // the desktop window has no screen keyboard
    // The field already has the focus, so the keyboard shows at once without a new activation.
    TouchScreenKeyboard::setSupported(true);
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    // The keyboard takes 40 percent of the screen height, 768 of 1920 pixels.
    EXPECT_NEAR(TouchScreenKeyboard::area().height, 1920 * 0.4f, 1e-3f);
    field->gameObject()->SetActive(false);  // a hidden field loses the focus
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    // Losing the focus by being hidden ends the edit just as a click elsewhere does.
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
