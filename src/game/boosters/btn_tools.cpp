#include "game/boosters/btn_tools.h"

#include "engine/object/game_object.h"
#include "engine/ui/text.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/queue_controller.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/services/sdk_manager.h"
#include "game/ui/localization.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"

namespace {
void Sound(Configs::SOUND_INDEX index) {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(index, 1.0f);
}
}  // namespace

void BtnTools::SetTextUseCount(engine::ui::Text* text, engine::GameObject* badge) {
    _textUseCount = text;
    _countBadge = badge;
}

void BtnTools::SetIconPlus(engine::GameObject* icon) { _iconPlus = icon; }

void BtnTools::SetToolUI(engine::GameObject* toolUI) { _toolUI = toolUI; }

void BtnTools::OnEnable() {
    if (!_listening) {
        EventManager::OnToggleUI.Add(this, &BtnTools::OnToggleUI);
        _listening = true;
    }
    UpdateState();
}

void BtnTools::OnDisable() {
    if (_listening) {
        EventManager::OnToggleUI.Remove(this, &BtnTools::OnToggleUI);
        _listening = false;
    }
}

void BtnTools::OnToggleUI(bool /*isEnable*/) { UpdateState(); }

void BtnTools::Update() {
    // The shop opened from the coin counter sells boosters in the middle of a level: the badge
    // shows the new stock, and a press uses the bought one instead of offering another.
    if (_isStackable && UserData::GetToolBoster(_data.IdTool) != _useCount)
        UpdateState();
}

void BtnTools::UpdateState() {
    if (!_isStackable)
        return;
    _useCount = UserData::GetToolBoster(_data.IdTool);
    if (_textUseCount) {
        _textUseCount->SetText(std::to_string(_useCount));
        _textUseCount->GameObject()->SetActive(_useCount > 0);
    }
    if (_countBadge)
        _countBadge->SetActive(_useCount > 0);
    if (_iconPlus)
        _iconPlus->SetActive(_useCount == 0);
}

void BtnTools::OnClick() {
    Sound(Configs::SOUND_INDEX::BUTTON_UI);
    GameController* game = GameController::Instance();
    if (!game || !game->Interactable() ||
        _data.IdTool > static_cast<int>(Configs::TYPE_TOOL::VIP_SLOT))
        return;
    if (_data.IdTool == static_cast<int>(Configs::TYPE_TOOL::VIP_SLOT)) {
        // The VIP slot's object is shown only while a car stands in it.
        BoardingSlot* vip = game->VipSlot();
        if (vip && vip->GameObject()->ActiveInHierarchy()) {
            if (UIManager* ui = UIManager::Instance())
                ui->ShowToast(Localization::Get()->GetStr(TextId::TOAST_VIP_SLOT_TAKEN));
            return;
        }
    }
    if (_useCount != 0) {
        OnEffect();
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui)
        return;
    engine::Handle<BtnTools> self(this);
    // Bought or watched for: one into the stock the moment it is earned (the coins' charge,
    // the video's end), and straight out again by the use once the offer closes. A game closed
    // in between keeps the booster in the stock.
    const int tool = _data.IdTool;
    ui->ShowToolView(
        _data,
        [self](bool taken) {
            if (!taken || !self)
                return;
            self->_useCount = UserData::GetToolBoster(self->_data.IdTool);
            self->OnEffect();
        },
        [tool] {
            UserData::SetToolBoster(tool,
                                    UserData::SaturatingAdd(UserData::GetToolBoster(tool), 1));
        });
}

void BtnTools::OnEffect() {
    UserData::SetToolBoster(_data.IdTool, _useCount - 1);  // stored as 0 when it would go below
    UpdateState();
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, false);
    GameController* game = GameController::Instance();
    switch (static_cast<Configs::TYPE_TOOL>(_data.IdTool)) {
        case Configs::TYPE_TOOL::SHUFFLE:
            QuillfenSDK::SDKManager::AddFirstTrackingEvent("First_use_ShuffleVehicles");
            if (LevelController* level = game ? game->CurrentLevel() : nullptr)
                level->ShuffleVehicles();
            break;
        case Configs::TYPE_TOOL::SORT:
            Sound(Configs::SOUND_INDEX::TOOL_SHUFFLE);
            QuillfenSDK::SDKManager::AddFirstTrackingEvent("First_use_OnSortData");
            if (QueueController* queue = QueueController::Instance())
                queue->OnSortData();
            break;
        case Configs::TYPE_TOOL::VIP_SLOT:
            // Armed: the next car tapped goes through the portal; the panel offers a cancel.
            if (game && game->UseVipSlot() && _toolUI)
                _toolUI->SetActive(true);
            break;
    }
    if (_effectDuration > 0.0f)
        StartRoutine(ShowUIAfterEffect());
}

engine::Routine BtnTools::ShowUIAfterEffect() {
    co_await engine::Wait(_effectDuration);
    // A level won or lost meanwhile keeps its HUD hidden under the end views.
    GameController* game = GameController::Instance();
    if (game && !game->IsPlaying())
        co_return;
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
}
