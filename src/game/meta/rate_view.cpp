/*
 * Builds the rating popup in code and answers its two buttons. Build lays out the panel, ribbon,
 * stars, body text and buttons and returns the popup's root object. Both listeners hold a Handle
 * to the view and test it before calling in. The two handlers take the same path, a click gate,
 * the button sound and the animated hide, and differ in that rating opens the store page before
 * hiding.
 */
#include "game/meta/rate_view.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/meta_look.h"
#include "game/meta/store_link.h"
#include "game/ui/popup_builder.h"
#include "game/ui/text_id.h"
#include "game/ui/ui_style.h"

namespace {
constexpr glm::vec2 kPanel{620.0f, 620.0f};
constexpr int kStars = 5;
constexpr float kStar = 88.0f;
}  // namespace

engine::GameObject* RateView::Build() {
    PopupParts parts = PopupBuilder::Make("RateView", kPanel);
    auto* view = parts.root->AddComponent<RateView>();
    PopupBuilder::Wire(view, parts);
    engine::Handle<RateView> self(view);
    UiStyle::Ribbon(parts.face, UiStyle::kRibbonBlue, TextId::RATE_TITLE);
    engine::Transform* face = &parts.face->Transform();

    // Five gold stars across the middle.
    for (int i = 0; i < kStars; ++i) {
        // The 2 is the middle index of the five stars, so the row is centred: with a pitch of 88 +
        // 16 = 104 the stars stand at -208, -104, 0, 104 and 208. Another star count needs another
        // middle index.
        engine::ui::RectTransform* star =
            UiStyle::Box("Star" + std::to_string(i), face, glm::vec2(0.5f),
                         glm::vec2((i - 2) * (kStar + 16.0f), 120.0f), glm::vec2(kStar));
        // Without a "star" picture a plain shape in the same gold takes its place, with a radius
        // of half the side (44).
        if (engine::ui::Image* icon = MetaLook::Icon(star, "star"))
            icon->SetColor(UiStyle::Hex(UiStyle::kCoin));
        else
            UiStyle::Shape(star, UiStyle::kCoin, kStar * 0.5f);
    }
    engine::ui::RectTransform* body = UiStyle::Box(
        "Body", face, glm::vec2(0.5f), glm::vec2(0.0f, -10.0f), glm::vec2(540.0f, 120.0f));
    engine::ui::Text* text = UiStyle::Label(body, TextId::RATE_BODY, UiStyle::kBodySize, false);
    text->SetWrap(true);
    text->SetBestFit(true, 22, UiStyle::kBodySize);

    UiStyle::PushButton("BtnLater", face, glm::vec2(-135.0f, -200.0f), glm::vec2(240.0f, 110.0f),
                        UiStyle::kSecondary, UiStyle::kSecondaryLip, TextId::LATER)
        ->onClick.AddListener([self] {
            if (self)
                self->OnClickClose();
        });
    UiStyle::PushButton("BtnRate", face, glm::vec2(135.0f, -200.0f), glm::vec2(240.0f, 110.0f),
                        UiStyle::kPrimary, UiStyle::kPrimaryLip, TextId::RATE)
        ->onClick.AddListener([self] {
            if (self)
                self->OnRate();
        });
    return parts.root;
}

void RateView::OnRate() {
    if (!IsAllowClick())
        return;
    MetaLook::PlayButtonSound();
    StoreLink::Open();
    OnClickHide(true);
}

void RateView::OnClickClose() {
    if (!IsAllowClick())
        return;
    MetaLook::PlayButtonSound();
    OnClickHide(true);
}
