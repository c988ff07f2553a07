/*
 * Drives a text field the way a platform would: a tap gives it the focus, then static InputField
 * calls deliver typed text, backspace and submit to whichever field has it. Listeners record each
 * value change and each end of editing, so the tests can compare the whole sequence. The shown
 * text may carry a blinking caret, which the field's own value never contains.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/text.h"
#include "ui_fixture.h"

#include <set>

using namespace ui_test;

class InputFieldTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Image* box = ImageBox("Name", Root(), {0, 0}, {500, 100});
        field = box->GameObject()->AddComponent<InputField>();
        text = world->CreateObject("Text", &box->Transform())->AddComponent<Text>();
        placeholder = world->CreateObject("Hint", &box->Transform())->AddComponent<Text>();
        placeholder->SetText("Your name");
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        ImageBox("Elsewhere", Root(), {0, 500}, {100, 100});
    }
    // Focus is reached through static calls, not through the fixture, so it is given up while the
    // field still exists, before the base class tears down.
    void TearDown() override {
        field->DeactivateInputField();
        UiFixture::TearDown();
    }
    // The shown text without the caret.
    std::string Shown() {
        // The caret blinks, so the last character may or may not be one; stripping it makes the
        // comparison independent of the phase.
        std::string s = text->GetText();
        if (!s.empty() && s.back() == '|')
            s.pop_back();
        return s;
    }

    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> values, ended;
};

TEST_F(InputFieldTest, TapFocusesTypingAppendsAndTappingElsewhereEnds) {
    InputField::OnTextInput("ignored");  // nothing has the focus yet
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(InputField::WantsTextInput());

    Tap(Px({0, 0}));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(InputField::WantsTextInput());
    InputField::OnTextInput("Ho");
    InputField::OnTextInput("àn");
    EXPECT_EQ(field->GetText(), "Hoàn");
    EXPECT_EQ(Shown(), "Hoàn");
    EXPECT_FALSE(placeholder->Enabled());
    InputField::OnKeyBackspace();
    EXPECT_EQ(field->GetText(), "Hoà");
    InputField::OnKeyBackspace();  // a two-byte letter goes as one
    EXPECT_EQ(field->GetText(), "Ho");
    EXPECT_EQ(values, (std::vector<std::string>{"Ho", "Hoàn", "Hoà", "Ho"}));

    Tap(Px({0, 500}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Ho"});
    EXPECT_EQ(text->GetText(), "Ho");  // no caret once unfocused
    InputField::OnTextInput("x");
    EXPECT_EQ(field->GetText(), "Ho");
}

TEST_F(InputFieldTest, LimitCountsLettersAndControlCharactersAreDropped) {
    field->SetCharacterLimit(5);
    field->ActivateInputField();
    // With the newline and tab dropped, seven characters remain and the first five are kept. Those
    // take ten bytes in UTF-8, so a limit counted in bytes would cut the word short.
    InputField::OnTextInput("Иг\nра\tть!");
    EXPECT_EQ(field->GetText(), "Играт");
    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
    field->SetText("abcdefgh");
    EXPECT_EQ(field->GetText(), "abcde");
    InputField::OnKeySubmit();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abcde"});
}

TEST_F(InputFieldTest, CaretBlinksWhileFocused) {
    field->SetText("Hi");
    Tap(Px({0, 0}));
    std::set<std::string> seen;
    // The frames must cover both caret phases. The set folds repeats together, and any third
    // string would fail the comparison.
    for (int i = 0; i < 90; ++i) {
        Frame();
        seen.insert(text->GetText());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Hi", "Hi|"}));
}
