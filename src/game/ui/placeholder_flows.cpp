#include "game/ui/placeholder_flows.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/board/game_controller.h"
#include "game/core/configs.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/services/sdk_manager.h"
#include "game/ui/localization.h"
#include "game/ui/placeholder_view.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_texts.h"

#include <memory>
#include <string>

namespace {

using Self = engine::Handle<PlaceholderView>;

void Sound(Configs::SOUND_INDEX index) {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(index, 1.0f);
}

void SetDetail(PlaceholderView* view, const std::string& text) { view->SetDetail(text); }

// A view without a main button is left as it is.
void SetMainEnabled(PlaceholderView* view, bool enabled) {
    if (engine::ui::Button* main = view->MainButton())
        main->SetInteractable(enabled);
}

// The reward is stored before the first wait, so a view that goes away during the 1.75 s of
// waiting does not cost the player the coins. The handle is taken by value because the routine
// goes on after the press handler has returned.
engine::Routine WinClaim(Self view) {
    UIManager* ui = UIManager::Instance();
    UserData::SetCoin(UserData::Coin() + PlaceholderFlows::kWinReward);
    if (ui && view->MainButton())
        ui->ShowRewardAnimation(view->MainButton()->Transform().Position(), 0,
                                PlaceholderFlows::kWinReward);
    co_await engine::Wait(0.75);
    // Looked up again, since the manager found before the wait may be gone by now.
    if (UIManager* again = UIManager::Instance())
        again->UpdateCoin(true, true);
    co_await engine::Wait(1.0);
    engine::SceneManager& scenes = engine::World::Current().Scenes();
    const int home = static_cast<int>(Configs::SCENE_INDEX::HOME);
    // With the counter at 3 and a registered home scene the player goes home; at 4, or at 3
    // without that scene, the board loads the level the counter names.
    if (UserData::CurrentLevel() == 3 && scenes.IsRegistered(home))
        scenes.LoadSceneAsync(home);
    else if (GameController* game = GameController::Instance())
        game->LoadLevel();
    // Loading may have removed the view, so the handle is tested once more before the fade.
    if (view)
        view->OnClickHide(true);
}

}  // namespace

void PlaceholderFlows::Win(PlaceholderView* view) {
    if (GameController* game = GameController::Instance())
        game->SetEnableClickBtn();
    if (UIManager* ui = UIManager::Instance())
        ui->EnableCurrencyOverlay(true);
    SetDetail(view, "+" + std::to_string(kWinReward));
    // A claim leaves the button disabled, so a view that is opened again needs it switched back
    // on.
    SetMainEnabled(view, true);
    Self self(view);
    view->SetActions([self] {
        if (!self)
            return;
        Sound(Configs::SOUND_INDEX::BUTTON_UI);
        // Disabled before the routine starts, or a second press during the waits would pay the 100
        // coins twice.
        SetMainEnabled(self.Get(), false);
        self->StartRoutine(WinClaim(self));
    });
}

void PlaceholderFlows::Lose(PlaceholderView* view) {
    if (GameController* game = GameController::Instance())
        game->SetEnableClickBtn();
    SetDetail(view, Localization::Get()->GetStr(TextId::LEVEL) + " " +
                        std::to_string(UserData::CurrentLevel()));
    Self self(view);
    view->SetActions([self] {
        if (!self)
            return;
        self->OnClickHide(true);
        const int level = UserData::CurrentLevel();
        // Retries are tracked up to level 20: level 20 sends "Retry_level_20", level 21 sends
        // nothing.
        if (level <= 20)
            QuillfenSDK::SDKManager::AddTrackingEvent("Retry_level_" + std::to_string(level));
        if (GameController* game = GameController::Instance())
            game->LoadLevel();
    });
}

void PlaceholderFlows::Rate(PlaceholderView* view) {
    SetDetail(view, "");
    Self self(view);
    view->SetActions([self] {
        if (!self)
            return;
        engine::Log::Info("Rate: the store page would open here");
        self->OnClickHide(true);
    });
}

void PlaceholderFlows::Setting(PlaceholderView* view, bool isGamePlay) {
    (void)isGamePlay;
    SetDetail(view, "");
    Self self(view);
    view->SetActions([self] {
        if (!self)
            return;
        Sound(Configs::SOUND_INDEX::BUTTON_UI);
        self->OnClickHide(true);
    });
}

void PlaceholderFlows::Rank(PlaceholderView* view) {
    SetDetail(view, "");
    // With no action installed, the main button falls back to closing the view.
    view->SetActions(nullptr);
}

void PlaceholderFlows::Internet(PlaceholderView* view) {
    SetDetail(view, "");
    Self self(view);
    view->SetActions([self] {
        if (!self)
            return;
        Sound(Configs::SOUND_INDEX::BUTTON_UI);
        self->OnClickHide(true);
        if (UIManager* ui = UIManager::Instance())
            ui->SetIsShowPopup(false);
    });
}

void PlaceholderFlows::Reward(PlaceholderView* view, glm::vec3 posgift, const RewardBoxData& data,
                              std::function<void()> callback) {
    (void)posgift;
    SetDetail(view, "+" + std::to_string(data.Currency().x));
    Self self(view);
    // This flow starts the opening animation itself; the other flows here leave that to their
    // caller.
    view->OnFadeIn();
    // The box data and the callback are copied into the action, because the press comes after the
    // caller's references may have ended.
    view->SetActions([self, data, callback = std::move(callback)] {
        if (!self)
            return;
        UserData::SetCoin(UserData::Coin() + data.Currency().x);
        if (UIManager* ui = UIManager::Instance())
            ui->UpdateCoin(true, false);
        const int tool = data.GrantedTool();
        // Adds one to the stored count of the granted tool, so 2 becomes 3.
        UserData::SetToolBoster(tool, UserData::GetToolBoster(tool) + 1);
        // The callback runs after the shrink-out, when the coins and the tool are already stored.
        self->OnHide(callback);
    });
}

void PlaceholderFlows::Shop(PlaceholderView* view) {
    SetDetail(view, "");
    UIManager* ui = UIManager::Instance();
    // Read at opening and kept by the action, so closing the shop puts the overlay back as it was,
    // shown or hidden. Without a manager it counts as hidden.
    const bool overlayState = ui && ui->CurrencyOverlayState();
    Self self(view);
    view->SetActions([self, overlayState] {
        if (!self)
            return;
        Sound(Configs::SOUND_INDEX::BUTTON_UI);
        if (UIManager* manager = UIManager::Instance())
            manager->EnableCurrencyOverlay(overlayState);
        self->OnClickHide(true);
    });
}
