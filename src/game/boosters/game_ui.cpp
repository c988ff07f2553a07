/*
 * Keeps the level's HUD in step with the game while the component is enabled. Bus handlers
 * subscribed in OnEnable rewrite the labels, the tool row and the visibility. The button handlers
 * pass presses on to the game controller or the UI manager, both looked up at each call and
 * skipped when absent. ResetUI is the full refresh at a level's start, and the other handlers each
 * change one part of what it set. Widgets are held in handles that may be empty, so nearly every
 * use is checked first.
 */
#include "game/boosters/game_ui.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "engine/resource/log_text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/board/game_controller.h"
#include "game/board/queue_controller.h"
#include "game/boosters/btn_tools.h"
#include "game/boosters/ui_hard_level.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/ui/language.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/ui_manager.h"

#include <charconv>
#include <string>

void GameUI::OnEnable() {
    // Set without notifying, because a change notice would run OnTestTheme, which stores the theme
    // and loads it again just for showing the current one.
    if (_testTheme)
        _testTheme->SetValueWithoutNotify(UserData::CurrentTheme());
    // The flag pairs the subscriptions with their removal: a repeated enable adds nothing, and
    // OnDisable removes only what was added. A handler added here needs its Remove there.
    if (_listening)
        return;
    _listening = true;
    EventManager::OnLevelStart.Add(this, &GameUI::ResetUI);
    EventManager::OnUpdatePassenger.Add(this, &GameUI::UpdatePassengerCount);
    EventManager::OnToggleUI.Add(this, &GameUI::ToggleIngameUI);
    EventManager::OnClaimTool.Add(this, &GameUI::ClaimTool);
    EventManager::OnShowHardLevel.Add(this, &GameUI::OnShowHardLevel);
}

void GameUI::OnDisable() {
    if (!_listening)
        return;
    _listening = false;
    EventManager::OnLevelStart.Remove(this, &GameUI::ResetUI);
    EventManager::OnUpdatePassenger.Remove(this, &GameUI::UpdatePassengerCount);
    EventManager::OnToggleUI.Remove(this, &GameUI::ToggleIngameUI);
    EventManager::OnClaimTool.Remove(this, &GameUI::ClaimTool);
    EventManager::OnShowHardLevel.Remove(this, &GameUI::OnShowHardLevel);
}

// Gives null for an id outside 0 to 2, and also when the slot's handle is empty, so callers must
// check the result.
BtnTools* GameUI::Tool(int idTool) const {
    return idTool >= 0 && idTool < 3 ? _tools[idTool].Get() : nullptr;
}

engine::ui::Button* GameUI::ToolButton(int idTool) const {
    return idTool >= 0 && idTool < 3 ? _toolButtons[idTool].Get() : nullptr;
}

void GameUI::ResetUI() {
    const int level = UserData::CurrentLevel();
    if (_textLevel)
        _textLevel->SetAddOnValue(" " + std::to_string(level));
    // The first level is the player's first look at the board: nothing over it but the cars.
    ToggleIngameUI(level != 1);
    // Sets the row's own active flag, apart from the group's alpha set above: on level 1 the row
    // stays unseen whatever this decides.
    SetButtonState();
    if (UIManager* ui = UIManager::Instance())
        ui->EnableCurrencyOverlay(level != 1);
    UpdatePassengerCount();
}

void GameUI::SetButtonState() {
    if (_btnTools)
        _btnTools->SetActive(UserData::CurrentLevel() >= Configs::ENABLE_TOOL_LEVEL);
    // Stocks granted between levels (the reward box, the wheel) show from the level's start,
    // and a press counts what the player really has.
    for (const auto& tool : _tools)
        if (tool)
            tool->UpdateState();
}

// Hides through the group's alpha and input flags and leaves the objects active, so the labels can
// still be updated while hidden.
void GameUI::ToggleIngameUI(bool isEnable) {
    if (engine::ui::CanvasGroup* group = _ingameElements.Get()) {
        group->SetInteractable(isEnable);
        group->SetAlpha(isEnable ? 1.0f : 0.0f);
        // Hidden elements let taps through to the board below them.
        group->SetBlocksRaycasts(isEnable);
    }
    // Closed in both directions, since the panel stands outside the group and would not hide with
    // it. Code that wants the pick panel up must open it after hiding the HUD, not before.
    if (_toolUI)
        _toolUI->SetActive(false);
}

void GameUI::UpdatePassengerCount() {
    QueueController* queue = QueueController::Instance();
    if (_textPassengerCount && queue)
        _textPassengerCount->SetText(std::to_string(queue->PassengerCount()));
}

// The click sounds before the checks, so a press is heard even when a popup or a busy board keeps
// the settings shut.
void GameUI::OnClickSetting() {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI, 1.0f);
    GameController* game = GameController::Instance();
    UIManager* ui = UIManager::Instance();
    if (game && game->Interactable() && ui && !ui->IsShowPopup())
        ui->ShowSetting();
}

void GameUI::OnClickCancelTool(int toolIndex) {
    if (_toolUI)
        _toolUI->SetActive(false);
    if (GameController* game = GameController::Instance())
        game->CancelUsingTool(toolIndex);
}

void GameUI::ClaimTool() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsShowPopup())
        ui->ShowClaimToolView(_posIcons);
}

void GameUI::OnShowHardLevel() {
    if (!hardLevel)
        return;
    // The banner is built inactive, so it is switched on before its announcement starts.
    hardLevel->GameObject()->SetActive(true);
    hardLevel->InitData();
}

void GameUI::OnTest() {
    if (!_testBox)
        return;
    const std::string& text = _testBox->GetText();
    // The field ends its edit whenever it loses the focus: an empty one was only looked at.
    if (text.empty())
        return;
    int level = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, level);
    // from_chars stops at the first character it can't use, so both checks are needed: "12" ends
    // at the end of the text and passes, "12a" yields 12 but stops at the "a" and is refused, and
    // "abc" sets ec.
    if (ec != std::errc() || ptr != end) {
        engine::Log::Error("Test level {}: not a whole number", engine::Quoted(text));
        return;
    }
    // "0" and "-3" are whole numbers and get through the parse, so they are caught here, before
    // anything is stored.
    if (level < 1) {
        engine::Log::Error("Test level {}: levels start at 1", level);
        return;
    }
    // Stored first, because LoadLevel takes no level number.
    UserData::SetCurrentLevel(level);
    if (GameController* game = GameController::Instance())
        game->LoadLevel();
}

void GameUI::OnTestTheme() {
    if (!_testTheme)
        return;
    UserData::SetCurrentTheme(_testTheme->Value());
    if (GameController* game = GameController::Instance())
        game->LoadCurrentTheme();
}
