/*
 * Keeps one focus slot for all fields and sends typed text and keys to the field in it. Edits
 * build a new string and hand it to Set, which cuts it to the limit, stores it, refreshes the
 * display and then notifies. ActivateInputField and DeactivateInputField open and close an edit,
 * and Update redraws only when the caret has to appear or vanish.
 */
#include "engine/ui/input_field.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

#include <cmath>

namespace engine::ui {

namespace {

Handle<InputField>& FocusedHandle() {
    static Handle<InputField> focused;
    return focused;
}

constexpr double kBlinkPeriod = 1.06;  // caret on for half of it

std::string CutToLimit(std::string text, int limit) {
    // Counted in code points: a limit of 3 keeps "äöü" whole, although it takes 6 bytes.
    if (limit > 0 && utf8::CodepointCount(text) > static_cast<size_t>(limit))
        text.resize(utf8::PrefixBytes(text, static_cast<size_t>(limit)));
    return text;
}

}  // namespace

InputField* InputField::Focused() { return FocusedHandle().Get(); }

void InputField::OnTextInput(const std::string& utf8Text) {
    if (InputField* f = Focused(); f && f->IsInteractable())
        f->Append(utf8Text);
}

void InputField::OnKeyBackspace() {
    if (InputField* f = Focused(); f && f->IsInteractable())
        f->Backspace();
}

void InputField::OnKeySubmit() {
    // Unlike text and backspace, this does not ask whether the field is interactable, so one
    // switched off during an edit can still end it.
    if (InputField* f = Focused())
        f->DeactivateInputField();
}

bool InputField::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Resolve(GameObject()).interactable;
}

void InputField::Set(std::string text, bool notify) {
    text = CutToLimit(std::move(text), characterLimit_);
    // Compared after the cut, so text that differs only beyond the limit raises no event.
    if (text == text_) {
        RefreshDisplay();
        return;
    }
    text_ = std::move(text);
    RefreshDisplay();
    if (notify)
        onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Runs the present text through the cut again: a new limit of 3 turns "hello" into "hel" and
    // raises onValueChanged.
    Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    RefreshDisplay();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    RefreshDisplay();
}

void InputField::Append(const std::string& utf8Text) {
    std::string next = text_;
    size_t count = utf8::CodepointCount(next);
    for (size_t i = 0; i < utf8Text.size();) {
        size_t start = i;
        // Next moves i past the code point, which is why the loop has no step of its own; start to
        // i are the bytes to copy.
        char32_t cp = utf8::Next(utf8Text, i);
        if (cp < 0x20 || cp == 0x7F || cp == U'\uFFFD')
            continue;
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_))
            break;
        next.append(utf8Text, start, i - start);
        ++count;
    }
    Set(std::move(next), true);
}

void InputField::Backspace() {
    if (text_.empty())
        return;
    std::string next = text_;
    utf8::PopBack(next);
    Set(std::move(next), true);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || IsFocused())
        return;
    // The other field's onEndEdit is raised while this one is not focused yet.
    if (InputField* other = Focused())
        other->DeactivateInputField();
    FocusedHandle() = this;
    focusedAt_ = Time::UnscaledNow();
    // Selected, so that a press anywhere else deselects it and ends the edit.
    EventSystem::Of(World::Current()).SetSelected(GameObject());
    RefreshDisplay();
}

void InputField::DeactivateInputField() {
    if (!IsFocused())
        return;
    // The focus goes before the event is raised, so a listener sees the field unfocused, and a
    // second call made meanwhile returns at the check above without raising onEndEdit twice.
    FocusedHandle().Reset();
    RefreshDisplay();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    bool caret = IsFocused() &&
                 std::fmod(Time::UnscaledNow() - focusedAt_, kBlinkPeriod) < kBlinkPeriod * 0.5;
    if (caret != caretShown_)
        RefreshDisplay();
}

void InputField::RefreshDisplay() {
    caretShown_ = IsFocused() && World::HasCurrent() &&
                  std::fmod(Time::UnscaledNow() - focusedAt_, kBlinkPeriod) < kBlinkPeriod * 0.5;
    if (Text* t = textComponent_.Get())
        t->SetText(caretShown_ ? text_ + "|" : text_);
    if (Graphic* p = placeholder_.Get())
        p->SetEnabled(text_.empty());
}

}  // namespace engine::ui
