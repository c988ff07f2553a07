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
    // The amount of the offer pressed, even if the shop is gone by the video's end.
    const int gems = _gemsFree;
    MetaServices::ShowRewarded(
        [self, gems](bool success) {
            if (success) {
                if (self)
                    self->ShowGrant(gems);
                return;
            }
            if (UIManager* ui = UIManager::Instance())
                ui->ShowToast(Localization::Get()->GetStr(TextId::TOAST_NO_VIDEO));
        },
        // Earned is earned: stored at the video's end, whatever happens to the shop after.
        [gems] { UserData::SetTicket(UserData::SaturatingAdd(UserData::Ticket(), gems)); });
}

void ItemFreeGems::ShowGrant(int gems) {
    if (UIManager* ui = UIManager::Instance()) {
        if (_btnGem)
            ui->ShowRewardAnimation(_btnGem->Transform().Position(), 1, gems);
        ui->UpdateTickets(true, true);
    }
}
