#pragma once
// The level's HUD over the board: how many passengers still wait, the level label ("Level 12"),
// the settings gear and, from level 2 on, the row of booster buttons and the coin and ticket
// counters. It is driven by the bus: reset at each level start, the count on every queue
// change, hidden (no fade, no input) while a booster or the portal works, and the claim and
// hard-level banners on their notifications. The VIP pick panel (a hint and a cancel button)
// stands in for the HUD while the VIP slot booster waits for the player to pick a car.
//
// The debug inputs (a level number field and a theme picker) are built only for a --debug run.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class Dropdown;
class InputField;
class Text;
}  // namespace engine::ui
class BtnTools;
class Language;
class UIHardLevel;

class GameUI : public engine::Behaviour {
  public:
    // Between the board's labels and the interface root.
    static constexpr int SORT_ORDER = 50;

    // Builds the HUD canvas of the gameplay scene, hidden with the currency counters until the
    // level starts; withDebug adds the debug inputs.
    static GameUI* Create(bool withDebug);

    // --- bus handlers ---
    void ResetUI();
    void UpdatePassengerCount();
    void ToggleIngameUI(bool isEnable);
    void ClaimTool();
    void OnShowHardLevel();

    // --- buttons ---
    void OnClickSetting();
    void OnClickCancelTool(int toolIndex);
    void OnTest();
    void OnTestTheme();

    // Shows the tool row exactly from the level the boosters open at.
    void SetButtonState();

    // --- read by tests, the gallery and the scripted runs ---
    engine::ui::CanvasGroup* IngameElements() const { return _ingameElements.Get(); }
    engine::ui::Text* TextPassengerCount() const { return _textPassengerCount.Get(); }
    engine::GameObject* BtnToolsRow() const { return _btnTools.Get(); }
    engine::GameObject* ToolUI() const { return _toolUI.Get(); }
    Language* TextLevel() const { return _textLevel.Get(); }
    UIHardLevel* HardLevel() const { return hardLevel.Get(); }
    BtnTools* Tool(int idTool) const;
    engine::ui::Button* ToolButton(int idTool) const;
    engine::ui::Button* BtnSetting() const { return _btnSetting.Get(); }
    engine::ui::Button* BtnCancelTool() const { return _btnCancelTool.Get(); }
    engine::ui::InputField* TestBox() const { return _testBox.Get(); }
    engine::ui::Dropdown* TestTheme() const { return _testTheme.Get(); }
    const std::vector<engine::Transform*>& PosIcons() const { return _posIcons; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class GameUILayout;

    engine::Handle<engine::ui::CanvasGroup> _ingameElements;
    engine::Handle<engine::ui::Text> _textPassengerCount;
    engine::Handle<engine::GameObject> _btnTools;
    engine::Handle<engine::ui::InputField> _testBox;
    engine::Handle<engine::ui::Dropdown> _testTheme;
    engine::Handle<engine::GameObject> _toolUI;
    engine::Handle<Language> _textLevel;
    std::vector<engine::Transform*> _posIcons;
    engine::Handle<UIHardLevel> hardLevel;

    engine::Handle<BtnTools> _tools[3];
    engine::Handle<engine::ui::Button> _toolButtons[3];
    engine::Handle<engine::ui::Button> _btnSetting;
    engine::Handle<engine::ui::Button> _btnCancelTool;
    bool _listening = false;
};
