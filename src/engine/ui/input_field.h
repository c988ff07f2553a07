#pragma once
// A one-line text entry. Tapping it gives it the focus; tapping anywhere else takes the focus
// away and ends the edit (onEndEdit). Typed text reaches the focused field through the static
// entry points the platform calls (SDL's text input events and the backspace and return keys);
// the platform should turn the system's text input on while WantsTextInput() is true.
//
// The character limit counts characters (code points), not bytes; 0 means none. Control
// characters are dropped. While focused, a blinking caret is shown after the text.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"

#include <string>

namespace engine::ui {

class Text;
class Graphic;

class InputField : public Behaviour,
                   public PointerClickHandler,
                   public SelectHandler,
                   public DeselectHandler {
  public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    // --- the platform's side ---
    static void OnTextInput(const std::string& utf8);
    static void OnKeyBackspace();
    // Return: ends the edit of the focused field.
    static void OnKeySubmit();
    static InputField* Focused();
    static bool WantsTextInput() { return Focused() != nullptr; }

    const std::string& GetText() const { return text_; }
    // Cut to the character limit; raises onValueChanged when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    // Shown while the text is empty.
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsInteractable() const;
    bool IsFocused() const { return Focused() == this; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override { DeactivateInputField(); }

  protected:
    void OnEnable() override { RefreshDisplay(); }
    void OnDisable() override { DeactivateInputField(); }
    void Update() override;

  private:
    void Set(std::string text, bool notify);
    void Append(const std::string& utf8);
    void Backspace();
    void RefreshDisplay();

    std::string text_;
    int characterLimit_ = 0;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
    bool interactable_ = true;
    bool caretShown_ = false;
    double focusedAt_ = 0.0;
};

}  // namespace engine::ui
