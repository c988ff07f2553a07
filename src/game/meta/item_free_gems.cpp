#include "game/meta/item_free_gems.h"

#include "engine/object/game_object.h"
#include "game/core/user_data.h"
#include "game/meta/meta_look.h"
#include "game/services/meta_services.h"
#include "game/ui/localization.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"

void ItemFreeGems::SetButton(engine::Transform* btnGem) {
    _btnGem = btnGem ? btnGem->GameObject() : nullptr;
}

void ItemFreeGems::OnClickFreeGems() {
    MetaLook::PlayButtonSound();
    engine::Handle<ItemFreeGems> self(this);
    MetaServices::ShowRewarded([self](bool success) {
        if (success) {
            // Earned is earned: the tickets are paid even if the shop closed meanwhile.
            if (self)
                self->Grant();
            else
                UserData::SetTicket(UserData::SaturatingAdd(UserData::Ticket(), DEFAULT_GEMS_FREE));
            return;
        }
        if (UIManager* ui = UIManager::Instance())
            ui->ShowToast(Localization::Get()->GetStr(TextId::TOAST_NO_VIDEO));
    });
}

void ItemFreeGems::Grant() {
    UserData::SetTicket(UserData::SaturatingAdd(UserData::Ticket(), _gemsFree));
    if (UIManager* ui = UIManager::Instance()) {
        if (_btnGem)
            ui->ShowRewardAnimation(_btnGem->Transform().Position(), 1, _gemsFree);
        ui->UpdateTickets(true, true);
    }
}
