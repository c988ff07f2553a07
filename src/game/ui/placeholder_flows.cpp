#include "game/ui/placeholder_flows.h"

#include "engine/core/log.h"
#include "game/core/configs.h"
#include "game/ui/placeholder_view.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/ui_manager.h"

#include <memory>
#include <string>

namespace {

using Self = engine::Handle<PlaceholderView>;

void Sound(Configs::SOUND_INDEX index) {
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(index, 1.0f);
}

void SetDetail(PlaceholderView* view, const std::string& text) { view->SetDetail(text); }

}  // namespace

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

void PlaceholderFlows::Shop(PlaceholderView* view) {
    SetDetail(view, "");
    UIManager* ui = UIManager::Instance();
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
