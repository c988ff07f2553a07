#pragma once
// A choice among text options. Tapping the drop-down opens its list over everything else on
// its canvas (as the canvas's last children), with a transparent blocker behind the list that
// closes it when tapped; tapping an option chooses it and closes the list. The caption text
// shows the chosen option. The list opens below the drop-down, or above when there is no room
// below on the canvas.
//
// Needs a raycast target graphic on its object to be tapped.
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Text;

class Dropdown : public Behaviour, public PointerClickHandler {
  public:
    UiEvent<int> onValueChanged;

    // The list's look, in canvas units.
    float itemHeight = 96.0f;
    int itemFontSize = 40;
    float listCornerRadius = 16.0f;
    glm::vec4 listColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 itemColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 selectedItemColor{0.86f, 0.92f, 1.0f, 1.0f};
    glm::vec4 itemTextColor{0.16f, 0.18f, 0.24f, 1.0f};

    const std::vector<std::string>& Options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOption(std::string option);
    void ClearOptions();

    int Value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    Text* CaptionText() const { return caption_.Get(); }
    void SetCaptionText(Text* text);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool IsInteractable() const;

    void Show();
    void Hide();
    bool IsExpanded() const;
    // The open list (its children are the option rows, in order), or null.
    engine::GameObject* List() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnDisable() override { Hide(); }

  private:
    void Set(int value, bool notify);
    void RefreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<Text> caption_;
    Handle<engine::GameObject> list_;
    Handle<engine::GameObject> blocker_;
    bool interactable_ = true;
};

}  // namespace engine::ui
