/*
 * Builds the popup that blocks play while the network is away and handles its retry button. Build
 * assembles the view in code and returns its root, keeping the button in _retry. A click goes to
 * OnClickRetry, which asks NoInternet for the network state: still offline, it shows a toast and
 * leaves the view up; back online, it resets the watch's flag, hides the view and clears
 * UIManager's popup flag.
 */
#include "game/flow/internet_view.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/configs.h"
#include "game/flow/no_internet.h"
#include "game/ui/localization.h"
#include "game/ui/popup_builder.h"
#include "game/ui/sfx_manager.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_style.h"

namespace {
constexpr glm::vec2 kPanel{600.0f, 640.0f};
constexpr float kIcon = 150.0f;
}  // namespace

engine::GameObject* InternetView::Build() {
    PopupParts parts = PopupBuilder::Make("InternetView", kPanel);
    auto* view = parts.root->AddComponent<InternetView>();
    PopupBuilder::Wire(view, parts);
    view->SetTargetAlpha(0.7f);
    view->SetTargetScale(1.0f);
    engine::Transform* face = &parts.face->Transform();
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonBlue, TextId::NO_CONNECTION);

    // A round blue badge with the crossed-out signal; a red bar across it without the font.
    engine::ui::RectTransform* badge =
        UiStyle::Box("Badge", face, glm::vec2(0.5f), glm::vec2(0.0f, 105.0f), glm::vec2(kIcon));
    // The radius is half the side, 75 on a box of 150, which rounds the square into a full circle.
    UiStyle::Shape(badge, UiStyle::kSecondary, kIcon * 0.5f)
        ->SetShadow(glm::vec4(0.0f, 0.0f, 0.0f, 0.22f), glm::vec2(0.0f, -6.0f), 8.0f);
    engine::ui::RectTransform* glyph = UiStyle::Box("Icon", &badge->Transform(), glm::vec2(0.5f),
                                                    glm::vec2(0.0f), glm::vec2(kIcon * 0.62f));
    if (!UiStyle::Icon(glyph, "wifi_off")) {
        engine::ui::RectTransform* bar =
            UiStyle::Box("Cross", &badge->Transform(), glm::vec2(0.5f), glm::vec2(0.0f),
                         glm::vec2(kIcon * 0.7f, 14.0f));
        bar->Transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 45.0f));
        UiStyle::Shape(bar, UiStyle::kClose, 7.0f);
    }

    engine::ui::RectTransform* body =
        UiStyle::Box("Body", face, glm::vec2(0.5f), glm::vec2(0.0f, -40.0f),
                     glm::vec2(kPanel.x - 80.0f, 130.0f));
    // The text may shrink to size 24, so a longer translation still fits the fixed box.
    UiStyle::Label(body, TextId::NO_CONNECTION_BODY, UiStyle::kBodySize, false)
        ->SetBestFit(true, 24, UiStyle::kBodySize);

    engine::ui::Button* retry =
        UiStyle::PushButton("BtnRetry", face, glm::vec2(0.0f, -200.0f), glm::vec2(380.0f, 110.0f),
                            UiStyle::kPrimary, UiStyle::kPrimaryLip, TextId::RETRY);
    // The listener keeps a handle and tests it at each click, so it does not reach through a raw
    // pointer to a view that is gone.
    engine::Handle<InternetView> self(view);
    retry->onClick.AddListener([self] {
        if (self)
            self->OnClickRetry();
    });
    view->_retry = retry;
    return parts.root;
}

void InternetView::OnClickRetry() {
    if (!IsAllowClick())
        return;
    if (SFXManager* sfx = SFXManager::Instance())
        sfx->PlaySound(Configs::SOUND_INDEX::BUTTON_UI, 1.0f);
    // The watch's flag stays set on this path, so the view is not opened a second time and the
    // player can press retry again.
    if (!NoInternet::CheckInternetConnection()) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowToast(Localization::Get()->GetStr(TextId::TOAST_STILL_OFFLINE));
        return;
    }
    // Rearms the watch at once for the next loss of network. NoInternet::Update would otherwise
    // drop the flag only when it runs offline and finds the view no longer open.
    if (NoInternet* watch = NoInternet::Instance())
        watch->SetIsCheckShowNoInternet(false);
    engine::Log::Info("Connection back: the no-connection view closes");
    OnClickHide(true);
    if (UIManager::IsValid())
        if (UIManager* ui = UIManager::Instance())
            ui->SetIsShowPopup(false);
}
